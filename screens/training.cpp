// Training selection (not built yet: an empty frame).
#include "app/screens.h"

void trainingScreenFrame(AppContext&) {}
