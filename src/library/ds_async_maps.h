#pragma once
// The maps the asynchronous results travel in, as data-structure maps (what the wiring installs).
#include "io/async_request.h"

AsyncMapService& DataStructures_AsyncMaps();
