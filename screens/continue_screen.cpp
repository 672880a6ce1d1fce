// The continue screen with the score table (not built yet: an empty frame).
#include "app/screens.h"

void continueScreenFrame(AppContext&) {}
