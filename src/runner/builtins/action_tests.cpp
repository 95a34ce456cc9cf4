// The test actions (the answers the compiled game's conditional blocks test) and the script
// actions.
#include <cmath>
#include <cstring>
#include <string>

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "core/random.h"
#include "core/value_string.h"
#include "runner/builtins/action_builtins.h"
#include "runner/builtins/action_support.h"
#include "runner/builtins/misc_groups.h"
#include "runner/dialogs/dialog_queue.h"
#include "runner/input/input_state.h"
#include "runner/instances/instance_queries.h"
#include "script/bytecode/vm_error.h"
#include "script/script_table.h"

namespace {

constexpr int32_t kScriptArguments = 5;
constexpr double kAlignedWithin = 0.001;
constexpr uint32_t kDiceThreshold = 1001;
constexpr int32_t kLeftButton = 1, kMiddleButton = 3;

enum Comparison { kLess = 1, kGreater = 2, kLessOrEqual = 3, kGreaterOrEqual = 4 };

// Whether the caller placed at (x, y), relative to it when the flag is set, is free: of solid
// instances (which = 0) or of all instances.
bool FreeAt(CInstance* self, ActionArgs args, bool ofSolidOnly)
{
    const float x = Action_X(self, Arg_GetReal(args, 0));
    const float y = Action_Y(self, Arg_GetReal(args, 1));
    return ofSolidOnly ? Command_PlaceFree(self, x, y) : Command_PlaceEmpty(self, x, y);
}

bool Aligned(double position, double snap)
{
    return snap <= 0 || std::fabs(position - snap * std::nearbyint(position / snap)) < kAlignedWithin;
}

// The order of a and b as -1, 0 or 1; false when their kinds differ. Strings compare byte by
// byte; other kinds as values compare (reals exactly).
// The difference of two values of one kind, tested against 0 by action_if_variable: texts give -1, 0
// or 1 as their bytes order them; any other kind the difference of the two payloads, each read as a
// double (so a NaN in either fails every test). Values of different kinds cannot be compared.
bool Difference(const ScriptValue& a, const ScriptValue& b, double& difference)
{
    if (a.kindWord != b.kindWord) return false;
    if (!a.Is(ValueKind::String)) {
        difference = a.real - b.real;
        return true;
    }
    const char* ta = ScriptValue_GetText(a);
    const char* tb = ScriptValue_GetText(b);
    if (a.str == b.str) difference = 0;
    else if (ta == nullptr || tb == nullptr) difference = 1;
    else {
        const int c = std::strcmp(ta, tb);   // unsigned bytes; the end counts as 0
        difference = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return true;
}

}  // namespace

namespace action {

GS_ACTION_HANDLER(if_empty)
{
    if (self == nullptr || argc < 3) {
        Action_SetTruth(result, false);
        return;
    }
    Action_SetTruth(result, FreeAt(self, args, Arg_GetInt32(args, 2) == 0));
}

// Not the complement of if_empty: which = 0 asks for any instance, else for a solid one.
GS_ACTION_HANDLER(if_collision)
{
    if (self == nullptr || argc < 3) {
        Action_SetTruth(result, false);
        return;
    }
    Action_SetTruth(result, !FreeAt(self, args, Arg_GetInt32(args, 2) != 0));
}

GS_ACTION_HANDLER(if_)
{
    if (argc >= 1) result.Assign(args[0]);   // strings and arrays shared by reference
}

GS_ACTION_HANDLER(if_number)
{
    if (argc < 3) {
        Action_SetTruth(result, false);
        return;
    }
    const double count = Command_InstanceNumber(Arg_GetInt32(args, 0));
    const double number = Arg_GetReal(args, 1);
    const int32_t operation = Arg_GetInt32(args, 2);
    Action_SetTruth(result, operation == kLess ? count < number : (operation == kGreater ? count > number : count == number));
}

GS_ACTION_HANDLER(if_object)
{
    if (self == nullptr || argc < 3) {
        Action_SetTruth(result, false);
        return;
    }
    const int32_t object = Arg_GetInt32(args, 0);
    Action_SetTruth(result, Command_PlaceMeeting(self, object, Action_X(self, Arg_GetReal(args, 1)),
                                                 Action_Y(self, Arg_GetReal(args, 2))));
}

GS_ACTION_HANDLER(if_question)
{
    const std::string text = argc >= 1 ? Dialog_ValueText(args[0]) : std::string();
    Action_SetTruth(result, Dialog_Question("", text.c_str()) == 1);
    IO_ClearAll();
}

GS_ACTION_HANDLER(if_dice)
{
    const double sides = argc >= 1 ? Arg_GetReal(args, 0) : 0.0;
    if (sides <= 1) {
        Action_SetTruth(result, true);
        return;
    }
    const uint32_t draw = Random_Int(static_cast<int32_t>(std::lround(sides * 1000)));
    Action_SetTruth(result, Action_DiceHit(sides, draw));
}

// Buttons 1 to 3 held or released this step; any other value asks that no button is held.
GS_ACTION_HANDLER(if_mouse)
{
    const int32_t button = argc >= 1 ? Arg_GetInt32(args, 0) : 0;
    if (button >= kLeftButton && button <= kMiddleButton)
        Action_SetTruth(result, IO_IsMouseButtonDown(button, 0) || IO_IsMouseButtonReleased(button, 0));
    else
        Action_SetTruth(result, IO_GetMouseButton(0) == 0);
}

GS_ACTION_HANDLER(if_aligned)
{
    if (self == nullptr || argc < 2) {
        Action_SetTruth(result, false);
        return;
    }
    Action_SetTruth(result, Aligned(self->x, Arg_GetReal(args, 0)) && Aligned(self->y, Arg_GetReal(args, 1)));
}

// The script gets copies of the five values as its arguments and the action's result as its own;
// an error its run left pending (errors caught, as a watch evaluation runs) is reported, not fatal.
GS_ACTION_HANDLER(execute_script)
{
    if (argc < 1 + kScriptArguments) return;
    const int32_t script = Arg_GetInt32(args, 0);
    ScriptValue copies[kScriptArguments];
    for (int32_t i = 0; i < kScriptArguments; ++i) copies[i] = args[1 + i].RetainedCopy();
    if (!Script_Run(script, self, other, kScriptArguments, &result, copies))
        for (ScriptValue& copy : copies) copy.Release();
    VM_ReportPendingError();
}

GS_ACTION_HANDLER(inherited) { Event_RunInherited(self, other); }

GS_ACTION_HANDLER(if_variable)
{
    Action_SetTruth(result, false);
    if (argc < 3) return;
    double difference = 0;
    if (!Difference(args[0], args[1], difference)) {
        Error_ReportRuntime("Cannot compare arguments.", false);
        return;
    }
    switch (Arg_GetInt32(args, 2)) {
    case kLess: Action_SetTruth(result, difference < 0); break;
    case kGreater: Action_SetTruth(result, difference > 0); break;
    case kLessOrEqual: Action_SetTruth(result, difference <= 0); break;
    case kGreaterOrEqual: Action_SetTruth(result, difference >= 0); break;
    default: Action_SetTruth(result, difference == 0); break;
    }
}

}  // namespace action

bool Action_DiceHit(double sides, uint32_t draw) { return sides <= 1 || draw < kDiceThreshold; }
