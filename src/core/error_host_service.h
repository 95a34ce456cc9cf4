#pragma once
// What the error report needs from the running game: the names of the event, object and timeline
// that raised an error, the running code's position, and the game's reactions to an error. The
// runner's wiring installs it; the null host answers "<undefined>" and "no code running", does
// nothing, and fails loudly in test builds, since a program without it is wired wrongly.
#include <cstdint>
#include <string>

#include "platform/service_slot.h"

// The running code object's position, as the source-line lookup finds it.
struct RunningCodePosition {
    std::string codeName;           // the code object's name
    bool hasPositionTable = false;  // without one, only the name is known
    int32_t line = -1;
    std::string entryName;          // the "#line" name at the position; empty when none
    std::string lineText;
};

class ErrorHostService {
public:
    virtual ~ErrorHostService() = default;
    virtual std::string EventName(int32_t eventType, int32_t eventNumber) = 0;
    virtual std::string ObjectName(int32_t objectIndex) = 0;
    virtual std::string TimelineName(int32_t timelineIndex) = 0;
    // False while no code object runs.
    virtual bool RunningCode(RunningCodePosition& position) = 0;
    virtual void ClearInput() = 0;   // all keyboard and mouse state
    virtual void SetPendingRoomChange(int32_t roomChange) = 0;
    virtual void PostQuit() = 0;
    virtual bool EveryErrorAborts() = 0;   // the game's option that makes every error end the game
};
// Installing null puts back the null host.
extern constinit ServiceSlot<ErrorHostService> ErrorHosts;
