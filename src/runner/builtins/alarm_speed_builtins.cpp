// alarm_set and alarm_get on the calling instance; game_set_speed and game_get_speed on the
// runner's game-speed timer.
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "runner/load/frame_timer.h"
#include "runner/builtins/misc_groups.h"

namespace {

// Ties the two speed units together in both directions, since frames per second and microseconds
// per frame are each this number divided by the other.
constexpr double kMicrosecondsPerSecond = 1000000.0;
constexpr int32_t kSpeedFramesPerSecond = 0;
constexpr int32_t kSpeedMicrosecondsPerFrame = 1;
constexpr const char* kBackwardsSpeedMessage = "game_set_speed() - game time can't run backwards";

void AlarmSet(ScriptValue&, CInstance* self, CInstance*, int32_t argumentCount, ScriptValue* arguments)
{
    if (argumentCount < 2 || self == nullptr) return;
    const int32_t index = Arg_GetInt32(arguments, 0);
    const int32_t value = Arg_GetInt32(arguments, 1);
    self->SetAlarm(index, value);
}

void AlarmGet(ScriptValue& result, CInstance* self, CInstance*, int32_t argumentCount, ScriptValue* arguments)
{
    // Returning here leaves the result as the caller passed it in; nothing is written to it.
    if (argumentCount < 1 || self == nullptr) return;
    result.SetReal(self->GetAlarm(Arg_GetInt32(arguments, 0)));
}

void GameSetSpeed(ScriptValue&, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments)
{
    if (argumentCount < 2) return;
    const double value = Arg_GetReal(arguments, 0);
    const int32_t type = Arg_GetInt32(arguments, 1);
    // Negative speeds are turned away before the timer is fetched, so the previous target stays in
    // force.
    if (value < 0.0) {
        Error_Show(kBackwardsSpeedMessage, false);
        return;
    }
    CFrameTimer& timer = Runner_FrameTimer();
    // Zero is taken before the unit is looked at, because the microseconds branch would divide by
    // it. In either unit it sets a target of 0, which GameGetSpeed answers with 0.
    if (value == 0.0)
        timer.SetTargetFps(0.0);
    else if (type == kSpeedFramesPerSecond)
        timer.SetTargetFps(value);
    else if (type == kSpeedMicrosecondsPerFrame)
        timer.SetTargetFps(kMicrosecondsPerSecond / value);
}

void GameGetSpeed(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments)
{
    if (argumentCount < 1) return;
    const int32_t type = Arg_GetInt32(arguments, 0);
    const CFrameTimer& timer = Runner_FrameTimer();
    // Written as a negation so that a NaN target also answers 0.
    if (!(timer.TargetFps() > 0.0)) {
        result.SetReal(0.0);
        return;
    }
    const double fps = timer.CurrentFps();
    // The answer comes from the current rate, not the target tested above. Every type but 0 gets
    // microseconds: 50 frames per second reads as 20000.
    result.SetReal(type == kSpeedFramesPerSecond ? fps : kMicrosecondsPerSecond / fps);
}

}  // namespace

void Misc_RegisterAlarmBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"alarm_set", AlarmSet, 2},
        {"alarm_get", AlarmGet, 1},
    };
    Code_Function_RegisterRows(kRows);
}

void Misc_RegisterSpeedBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"game_set_speed", GameSetSpeed, 2},
        {"game_get_speed", GameGetSpeed, 2},
    };
    Code_Function_RegisterRows(kRows);
}
