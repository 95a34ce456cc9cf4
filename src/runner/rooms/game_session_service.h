#pragma once
// What starts and ends with a game beyond its rooms and extensions: at the end the window cursor,
// the text-drawing state,
// the GPU state cache and the collection of script objects. The parts that own them install
// themselves here; without them there is nothing to start or reset, so the null one does nothing.
#include "platform/service_slot.h"
class GameSessionService {
public:
    virtual ~GameSessionService() = default;
    virtual void GameStart() = 0;
    virtual void GameEnd() = 0;
};

// The installed service, or the null one.
// Installing null puts back the null one.
extern constinit ServiceSlot<GameSessionService> GameSession;
