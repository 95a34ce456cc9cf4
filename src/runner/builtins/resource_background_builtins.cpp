// background_*: backgrounds queried, made from files, colours, gradients, the screen and surfaces,
// copied and deleted. The forms with an optional last preload flag take it as true when absent.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_string.h"
#include "draw/background_table.h"
#include "runner/builtins/resource_rows.h"

namespace {

// Null means that no background has this index; every handler using this helper tests for it
// before touching the background.
CBackgroundImage* BackgroundArg(const ScriptValue* args, int index = 0)
{
    return Background_Get(Arg_GetInt32(args, index));
}

// The preload flag at `index` when the call passed it, else true.
bool PreloadArg(int32_t argc, const ScriptValue* args, int index) { return argc > index ? Arg_GetBool(args, index) : true; }

// Shared by the number and flag getters: `read` runs only on an existing background, so it needs
// no null check of its own, and a missing one gives -1.
template <typename Read>
void AnswerBackground(ScriptValue& result, const ScriptValue* args, Read read)
{
    const CBackgroundImage* background = BackgroundArg(args);
    result.SetReal(background != nullptr ? static_cast<double>(read(*background)) : -1.0);
}

// The field is a template argument, so each instantiation has the plain handler signature and can
// stand directly in the row table, without a handler written for each field.
template <int32_t CBackgroundImage::*Field>
void GetNumber(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    AnswerBackground(result, args, [](const CBackgroundImage& b) { return b.*Field; });
}

// A script can tell three cases apart: 1 for a set flag, 0 for a clear one and -1 for a missing
// background. Code that tests the answer for non-zero would take -1 as set.
template <bool CBackgroundImage::*Flag>
void GetFlag(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    AnswerBackground(result, args, [](const CBackgroundImage& b) { return b.*Flag ? 1 : 0; });
}

GS_BUILTIN_HANDLER(background_exists) { result.SetReal(BackgroundArg(args) != nullptr ? 1.0 : 0.0); }

GS_BUILTIN_HANDLER(background_get_name)
{
    ScriptValue_SetString(result, Background_GetName(Arg_GetInt32(args, 0)));
}

// The row lists 3 arguments, and the fourth is looked at only when argc is above 3, so a
// three-argument call preloads.
GS_BUILTIN_HANDLER(background_add)
{
    result.SetReal(Background_Add(Arg_GetString(args, 0), Arg_GetBool(args, 1), Arg_GetBool(args, 2),
                                  PreloadArg(argc, args, 3)));
}

GS_BUILTIN_HANDLER(background_replace)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Checked before the file name and flags are read, so a missing index gets the message and 0,
    // and Background_Replace is not called.
    if (BackgroundArg(args) == nullptr) {
        Error_ReportRuntime("Trying to replace non-existing background.", false);
        result.SetReal(0.0);
        return;
    }
    const bool replaced = Background_Replace(index, Arg_GetString(args, 1), Arg_GetBool(args, 2), Arg_GetBool(args, 3),
                                             PreloadArg(argc, args, 4));
    result.SetReal(replaced ? 1.0 : 0.0);
}

GS_BUILTIN_HANDLER(background_create_colour)
{
    result.SetReal(Background_CreateColour(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetUInt32(args, 2),
                                           PreloadArg(argc, args, 3)));
}

GS_BUILTIN_HANDLER(background_create_gradient)
{
    result.SetReal(Background_CreateGradient(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetUInt32(args, 2),
                                             Arg_GetUInt32(args, 3), Arg_GetInt32(args, 4), PreloadArg(argc, args, 5)));
}

// Six arguments: not preloaded, keeping the alpha unless the background is removed; seven: the
// preload flag given, the alpha not kept. Any other count leaves the new background empty.
GS_BUILTIN_HANDLER(background_create_from_screen)
{
    if (argc != 6 && argc != 7) {
        // The answer is still the result of adding a background, not -1, so a call with 5 or 8
        // arguments does not look like a failure to the script.
        result.SetReal(Background_AddEmpty());
        return;
    }
    // These flags are compared as reals, so any value above zero turns them on: 0.3 counts as
    // true, 0 and -1 as false.
    const bool removeBackground = Arg_GetReal(args, 4) > 0.0;
    const bool smooth = Arg_GetReal(args, 5) > 0.0;
    // The argc test comes first so that args[6] is read only when it was passed. Unlike in the
    // other creating handlers, an absent flag means false here.
    const bool preload = argc == 7 && Arg_GetReal(args, 6) > 0.0;
    // Six arguments with a fifth of 0 give keepAlpha true and preload false; adding a seventh of 1
    // gives keepAlpha false and preload true.
    const bool keepAlpha = argc == 6 && !removeBackground;
    result.SetReal(Background_CreateFromScreen(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                               Arg_GetInt32(args, 3), removeBackground, smooth, preload, keepAlpha));
}

// Arguments 0 to 6 are required; the preload flag is the eighth, at index 7, and counts as true in
// a seven-argument call.
GS_BUILTIN_HANDLER(background_create_from_surface)
{
    result.SetReal(Background_CreateFromSurface(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                                Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetBool(args, 5),
                                                Arg_GetBool(args, 6), PreloadArg(argc, args, 7)));
}

GS_BUILTIN_HANDLER(background_duplicate)
{
    // Failure is -1 here, while replacing and deleting answer 0, because those two return a
    // success flag and 0 would not stand out as a failure among indices.
    if (BackgroundArg(args) == nullptr) {
        Error_ReportRuntime("Trying to duplicate non-existing background.", false);
        result.SetReal(-1.0);
        return;
    }
    result.SetReal(Background_Duplicate(Arg_GetInt32(args, 0)));
}

// There is no existence check of its own: Background_Assign decides whether the pair is usable,
// and a false from it becomes the non-fatal message. The handler leaves `result` untouched either
// way.
GS_BUILTIN_HANDLER(background_assign)
{
    if (!Background_Assign(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)))
        Error_ReportRuntime("Error assigning a background.", false);
}

GS_BUILTIN_HANDLER(background_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // The lookup guards the delete, so deleting the same index again, once it is gone, reports the
    // message and answers 0.
    if (BackgroundArg(args) == nullptr) {
        Error_ReportRuntime("Trying to delete non-existing background.", false);
        result.SetReal(0.0);
        return;
    }
    result.SetReal(Background_Delete(index) ? 1.0 : 0.0);
}

// Argument 0 is the background that changes and argument 1 is only read. If either is missing,
// nothing happens and no message is reported.
GS_BUILTIN_HANDLER(background_set_alpha_from_background)
{
    CBackgroundImage* destination = BackgroundArg(args, 0);
    const CBackgroundImage* source = BackgroundArg(args, 1);
    if (destination != nullptr && source != nullptr)
        destination->SetAlphaFrom(*source);
}

// Writes to the debug console instead of raising a runtime error, so a script calling one of these
// names carries on with -1.
GS_BUILTIN_HANDLER(background_unsupported)
{
    DebugConsole.Output("unsupported function\n");
    result.SetReal(-1.0);
}

// The last number counts the arguments a call must have, without the optional preload flag:
// background_add lists 3 although its handler can read a fourth. Two spellings may share one
// handler, as the colour and color rows do, so a change to it reaches both names.
constexpr BuiltinRow kBackgroundRows[] = {
    {"background_exists", Builtin_background_exists, 1},
    {"background_get_name", Builtin_background_get_name, 1},
    {"background_name", Builtin_background_get_name, 1},
    {"background_get_width", GetNumber<&CBackgroundImage::width>, 1},
    {"background_get_height", GetNumber<&CBackgroundImage::height>, 1},
    {"background_get_transparent", GetFlag<&CBackgroundImage::transparent>, 1},
    {"background_get_smooth", GetFlag<&CBackgroundImage::smooth>, 1},
    {"background_get_preload", GetFlag<&CBackgroundImage::preload>, 1},
    {"background_add", Builtin_background_add, 3},
    {"background_replace", Builtin_background_replace, 4},
    {"background_create_colour", Builtin_background_create_colour, 3},
    {"background_create_color", Builtin_background_create_colour, 3},
    {"background_create_gradient", Builtin_background_create_gradient, 5},
    {"background_create_from_screen", Builtin_background_create_from_screen, 6},
    {"background_create_from_surface", Builtin_background_create_from_surface, 7},
    {"background_duplicate", Builtin_background_duplicate, 1},
    {"background_assign", Builtin_background_assign, 2},
    {"background_delete", Builtin_background_delete, 1},
    {"background_set_alpha_from_background", Builtin_background_set_alpha_from_background, 2},
};

// After the save and texture residency rows.
constexpr BuiltinRow kBackgroundUnsupportedRows[] = {
    {"background_add_background", Builtin_background_unsupported, 1},
    {"background_replace_background", Builtin_background_unsupported, 2},
};

}  // namespace

// The rows are split into two tables so that the save and texture registrations can come between
// them. Merging the tables or moving a call changes the order in which the names are registered.
void ResourceBackground_RegisterBuiltins()
{
    Code_Function_RegisterRows(kBackgroundRows);
    ResourceBackgroundSave_RegisterBuiltins();
    ResourceBackgroundTexture_RegisterBuiltins();
    Code_Function_RegisterRows(kBackgroundUnsupportedRows);
}
