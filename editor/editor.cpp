// The map editor (not built yet: an empty frame).
#include "app/screens.h"

void editorScreenFrame(AppContext&) {}
