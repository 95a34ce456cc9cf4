#include "runner/builtins/action_builtins.h"

#include <cmath>
#include <cstring>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/random.h"
#include "core/value_string.h"
#include "graphics/window_ops.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/input/input_state.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"
#include "runner/objects/objects_state.h"

namespace {

using Args = ScriptValue*;

constexpr int32_t kNoMoreLives = 6;
constexpr int32_t kNoMoreHealth = 9;
constexpr double kAlignedWithin = 0.001;
constexpr uint32_t kDiceThreshold = 1001;

enum Comparison { kLess = 1, kGreater = 2, kLessOrEqual = 3, kGreaterOrEqual = 4 };

bool Relative() { return ObjectsState_Get().actionRelative != 0; }

void SetTruth(ScriptValue& result, bool yes) { result.SetReal(yes ? 1.0 : 0.0); }

// Operation 1 less, 2 greater, anything else equal.
template <typename T>
bool CompareCounter(T counter, T value, int32_t operation)
{
    if (operation == kLess) return counter < value;
    if (operation == kGreater) return counter > value;
    return counter == value;
}

// The difference of a and b as action_if_variable orders them; false when they cannot be compared.
bool Difference(const ScriptValue& a, const ScriptValue& b, double& d)
{
    if (a.kindWord != b.kindWord) return false;
    if (a.Is(ValueKind::String)) {
        const char* ta = ScriptValue_GetText(a);
        const char* tb = ScriptValue_GetText(b);
        if (a.str == b.str) d = 0;
        else if (ta == nullptr || tb == nullptr) d = 1;
        else {
            const int c = std::strcmp(ta, tb);   // unsigned bytes; the end counts as 0
            d = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        return true;
    }
    double pa = 0, pb = 0;
    std::memcpy(&pa, &a.real, sizeof pa);
    std::memcpy(&pb, &b.real, sizeof pb);
    d = pa - pb;
    return true;
}

void action_set_relative(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 1) ObjectsState_Get().actionRelative = Arg_GetBool(args, 0) ? 1 : 0;
}

void action_if(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 1) result.Assign(args[0]);   // strings and arrays shared by reference
}

void action_if_question(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const std::string text = argc >= 1 ? Dialog_ValueText(args[0]) : std::string();
    SetTruth(result, Dialog_Question("", text.c_str()) == 1);
    IO_ClearAll();
}

void action_if_dice(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const double sides = argc >= 1 ? Arg_GetReal(args, 0) : 0.0;
    if (sides <= 1) {
        SetTruth(result, true);
        return;
    }
    SetTruth(result, Action_DiceHit(sides, Random_Int(static_cast<int32_t>(std::lround(sides * 1000)))));
}

void action_if_mouse(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const int32_t button = argc >= 1 ? Arg_GetInt32(args, 0) : 0;
    if (button >= 1 && button <= 3) SetTruth(result, IO_IsMouseButtonDown(button, 0) || IO_IsMouseButtonReleased(button, 0));
    else SetTruth(result, IO_GetMouseButton(0) == 0);
}

bool Aligned(double position, double snap) { return snap <= 0 || std::fabs(position - snap * std::nearbyint(position / snap)) < kAlignedWithin; }

void action_if_aligned(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (self == nullptr || argc < 2) {
        SetTruth(result, false);
        return;
    }
    SetTruth(result, Aligned(self->x, Arg_GetReal(args, 0)) && Aligned(self->y, Arg_GetReal(args, 1)));
}

void action_if_variable(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    SetTruth(result, false);
    if (argc < 3) return;
    double d = 0;
    if (!Difference(args[0], args[1], d)) {
        Error_ReportRuntime("Cannot compare arguments.", false);
        return;
    }
    switch (Arg_GetInt32(args, 2)) {
    case kLess: SetTruth(result, d < 0); break;
    case kGreater: SetTruth(result, d > 0); break;
    case kLessOrEqual: SetTruth(result, d <= 0); break;
    case kGreaterOrEqual: SetTruth(result, d >= 0); break;
    default: SetTruth(result, d == 0); break;
    }
}

void action_set_score(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    const int32_t value = Arg_GetInt32(args, 0);
    g_GameState.score = Relative() ? g_GameState.score + value : value;
}

void action_if_score(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    SetTruth(result, argc >= 2 && CompareCounter<double>(g_GameState.score, Arg_GetReal(args, 0), Arg_GetInt32(args, 1)));
}

// Falling from above 0 to 0 or less runs the "no more" event for every instance, once.
void action_set_life(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    const int32_t value = Arg_GetInt32(args, 0);
    const int32_t before = g_GameState.lives;
    g_GameState.lives = Relative() ? before + value : value;
    if (before > 0 && g_GameState.lives <= 0) Event_PerformAll(EventType::Other, kNoMoreLives);
}

void action_if_life(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    SetTruth(result, argc >= 2 && CompareCounter<int32_t>(g_GameState.lives, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

void action_set_health(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    const double value = Arg_GetReal(args, 0);
    const double before = g_GameState.health;
    g_GameState.health = Relative() ? before + value : value;
    if (before > 0 && g_GameState.health <= 0) Event_PerformAll(EventType::Other, kNoMoreHealth);
}

void action_if_health(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    SetTruth(result, argc >= 2 && CompareCounter<double>(g_GameState.health, Arg_GetReal(args, 0), Arg_GetInt32(args, 1)));
}

void action_highscore_clear(ScriptValue&, CInstance*, CInstance*, int32_t, Args) { HighScore_Reset(); }

// A stopped alarm (-1) is set to the steps even when relative.
void action_set_alarm(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (self == nullptr || argc < 2) return;
    const int32_t steps = Arg_GetInt32(args, 0);
    const int32_t alarm = Arg_GetInt32(args, 1);
    if (alarm < 0 || alarm >= kInstanceAlarmCount) return;
    int32_t& counter = self->alarm[alarm];
    counter = Relative() && counter >= 0 ? counter + steps : steps;
}

// A relative amount is added in double precision and stored as single precision.
float Amount(float current, double value) { return static_cast<float>(Relative() ? static_cast<double>(current) + value : value); }

void action_set_timeline(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (self == nullptr || argc < 2) return;
    self->timelineIndex = Arg_GetInt32(args, 0);
    self->timelinePosition = static_cast<float>(Arg_GetReal(args, 1));
    self->timelineRunning = true;
}

void action_set_timeline_position(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (self != nullptr && argc >= 1) self->timelinePosition = Amount(self->timelinePosition, Arg_GetReal(args, 0));
}

void action_set_timeline_speed(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (self != nullptr && argc >= 1) self->timelineSpeed = Amount(self->timelineSpeed, Arg_GetReal(args, 0));
}

// Start 0 runs the timeline at once; loop 1 (and no other value) repeats it.
void action_timeline_set(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (self == nullptr || argc < 4) return;
    self->timelineIndex = Arg_GetInt32(args, 0);
    self->timelinePosition = static_cast<float>(Arg_GetReal(args, 1));
    self->timelineRunning = Arg_GetInt32(args, 2) == 0;
    self->timelineLoop = Arg_GetInt32(args, 3) == 1;
}

template <bool Running, bool Rewind>
void TimelineRun(ScriptValue&, CInstance* self, CInstance*, int32_t, Args)
{
    if (self == nullptr) return;
    self->timelineRunning = Running;
    if (Rewind) self->timelinePosition = 0.0f;
}

void action_sprite_color(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (self == nullptr || argc < 2) return;
    self->imageBlend = static_cast<uint32_t>(Arg_GetInt32(args, 0));
    self->imageAlpha = static_cast<float>(Arg_GetReal(args, 1));
}

constexpr BuiltinRow kRows[] = {
    {"action_set_relative", action_set_relative, 1},
    {"action_sprite_color", action_sprite_color, 2},
    {"action_sprite_colour", action_sprite_color, 2},
    {"action_set_alarm", action_set_alarm, 2},
    {"action_set_timeline", action_set_timeline, 2},
    {"action_set_timeline_position", action_set_timeline_position, 1},
    {"action_set_timeline_speed", action_set_timeline_speed, 1},
    {"action_timeline_set", action_timeline_set, 4},
    {"action_timeline_start", TimelineRun<true, false>, 0},
    {"action_timeline_pause", TimelineRun<false, false>, 0},
    {"action_timeline_stop", TimelineRun<false, true>, 0},
    {"action_if", action_if, 1},
    {"action_if_question", action_if_question, 1},
    {"action_if_dice", action_if_dice, 1},
    {"action_if_mouse", action_if_mouse, 1},
    {"action_if_aligned", action_if_aligned, 2},
    {"action_if_variable", action_if_variable, 3},
    {"action_set_score", action_set_score, 1},
    {"action_if_score", action_if_score, 2},
    {"action_highscore_clear", action_highscore_clear, 0},
    {"action_set_life", action_set_life, 1},
    {"action_if_life", action_if_life, 2},
    {"action_set_health", action_set_health, 1},
    {"action_if_health", action_if_health, 2},
};

}  // namespace

void Action_RegisterBuiltins() { Code_Function_RegisterRows(kRows); }

bool Action_DiceHit(double sides, uint32_t draw) { return sides <= 1 || draw < kDiceThreshold; }
