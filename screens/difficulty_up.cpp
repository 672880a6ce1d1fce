// The difficulty-up announcement (not built yet: an empty frame).
#include "app/screens.h"

void difficultyUpScreenFrame(AppContext&) {}
