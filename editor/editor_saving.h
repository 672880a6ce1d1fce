// The editor's three ways of saving the level being edited. Each returns the writer's result
// (MapWritten or a failed check or write).
#pragma once

#include "maps/map_file.h"

MapValidation saveMap();
MapValidation saveMapAsNew();
MapValidation saveMapAndPlay();
