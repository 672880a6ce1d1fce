// Places the buttons that follow the window size.
#pragma once

#include "app/app_context.h"

void applyLayout(const AppContext& app);
