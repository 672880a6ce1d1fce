// The game screen (not built yet: an empty frame).
#include "app/screens.h"

void runGameScreen(AppContext&) {}
