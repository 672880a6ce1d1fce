// The key help card ("Sterowanie"): every key and mouse action of the key table, in Polish,
// drawn over whatever screen is open.
#pragma once

#include "app/app_context.h"

void drawHelpCard(const AppContext& app);
