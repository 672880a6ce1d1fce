// The main menu (not built yet: an empty frame).
#include "app/screens.h"

void mainMenuScreenFrame(AppContext&) {}
