#pragma once
// The background service over the background table: what rooms read of each background.
#include "runner/rooms/background_service.h"

BackgroundService& Backgrounds_Table();
