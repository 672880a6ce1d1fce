// The user maps browser (not built yet: an empty frame).
#include "app/screens.h"

void userMapsScreenFrame(AppContext&) {}
