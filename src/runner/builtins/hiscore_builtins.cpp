/*
 * Connects script calls to the high-score table, its drawing and its display settings. Each
 * handler checks the argument count, converts the arguments and then passes them to the table
 * functions or stores them in the shared high-score state. The show calls open no view and only
 * clear the pending input. HighScore_RegisterBuiltins enters the handlers by name and has to run
 * before a script can call them.
 */
#include "runner/builtins/hiscore_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/game_state.h"
#include "core/value_string.h"
#include "runner/builtins/hiscore_drawing.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/input/input_state.h"

namespace {

using Args = ScriptValue*;

// The name that highscore_add_current gives its entry, as that call takes no name from the script.
constexpr const char* kCurrentScoreName = "DEFAULT";

// The text of a string argument, or null for any other kind (without a message).
const char* TextIfString(const ScriptValue& value) { return value.Is(ValueKind::String) ? ScriptValue_GetText(value) : nullptr; }

// The text of a string argument; any other kind reports the getter's message and gives "".
std::string TextOrEmpty(const Args args, int index)
{
    // The getter may return null, and building a std::string from null is undefined, so null
    // becomes empty text here.
    const char* text = Arg_GetString(args, index);
    return text != nullptr ? text : "";
}

// The table is shown nowhere here; the input that would have closed it is cleared as after a view.
void highscore_show(ScriptValue&, CInstance*, CInstance*, int32_t, Args) { IO_ClearAll(); }

void highscore_set_background(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // With too few arguments the setting keeps its value; the other setters follow the same rule.
    if (argc >= 1) HighScore_State().backgroundSprite = Arg_GetInt32(args, 0);
}

void highscore_set_border(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 1) HighScore_State().border = Arg_GetBool(args, 0);
}

void highscore_set_font(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 2) return;
    const char* name = TextIfString(args[0]);
    // Leaves before either field is written, so the font name and size change together or not at
    // all. The third argument is not read.
    if (name == nullptr) return;
    HighScore_State().fontName = name;
    HighScore_State().fontSize = Arg_GetInt32(args, 1);
}

void highscore_set_strings(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 3) return;
    HighScoreState& state = HighScore_State();
    state.caption = TextOrEmpty(args, 0);
    // Existing entries keep their names. The new text reaches the table at the next
    // HighScore_Reset.
    state.emptyName = TextOrEmpty(args, 1);
    state.hint = TextOrEmpty(args, 2);
}

void highscore_set_colors(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 3) return;
    HighScoreState& state = HighScore_State();
    state.backgroundColour = Arg_GetInt32(args, 0);
    state.newEntryColour = Arg_GetInt32(args, 1);
    state.otherColour = Arg_GetInt32(args, 2);
}

void highscore_show_ext(ScriptValue& result, CInstance* self, CInstance* other, int32_t argc, Args args)
{
    // All seven arguments are required, though the first is not read. The background colour,
    // caption and hint keep what the other setters stored.
    if (argc < 7) return;
    HighScoreState& state = HighScore_State();
    state.backgroundSprite = Arg_GetInt32(args, 1);
    state.border = Arg_GetBool(args, 2);
    state.newEntryColour = Arg_GetInt32(args, 3);
    state.otherColour = Arg_GetInt32(args, 4);
    state.fontName = TextOrEmpty(args, 5);
    state.fontSize = Arg_GetInt32(args, 6);
    highscore_show(result, self, other, argc, args);
}

void highscore_clear(ScriptValue&, CInstance*, CInstance*, int32_t, Args) { HighScore_Reset(); }

void highscore_add(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // A name that is not a string is passed on as null, so the score still enters the table, but
    // without a name.
    if (argc >= 2) HighScore_Add(TextIfString(args[0]), Arg_GetInt32(args, 1));
}

void highscore_add_current(ScriptValue&, CInstance*, CInstance*, int32_t, Args)
{
    // Takes the score from the game state at the moment of the call. The input is cleared below
    // even when the score is too low to enter the table.
    HighScore_Add(kCurrentScoreName, GameState_Get().score);
    IO_ClearAll();
}

void highscore_value(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(argc >= 1 ? HighScore_GetValue(Arg_GetInt32(args, 0)) : 0.0);
}

void highscore_name(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    // The name comes back as a temporary string, which lives until the end of this statement and
    // so covers the call that receives its text.
    ScriptValue_SetString(result, argc >= 1 ? HighScore_GetName(Arg_GetInt32(args, 0)).c_str() : "");
}

void draw_highscore(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 4) HighScore_Draw(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

// The rows are registered as listed, so a change of order here changes the registry order.
constexpr BuiltinRow kRows[] = {
    {"highscore_show", highscore_show, 1},
    {"highscore_set_background", highscore_set_background, 1},
    {"highscore_set_border", highscore_set_border, 1},
    {"highscore_set_font", highscore_set_font, 3},
    {"highscore_set_strings", highscore_set_strings, 3},
    {"highscore_set_colors", highscore_set_colors, 3},
    {"highscore_show_ext", highscore_show_ext, 7},
    {"highscore_clear", highscore_clear, 0},
    {"highscore_add", highscore_add, 2},
    {"highscore_add_current", highscore_add_current, 0},
    {"highscore_value", highscore_value, 1},
    {"highscore_name", highscore_name, 1},
    {"draw_highscore", draw_highscore, 4},
};

}  // namespace

void HighScore_RegisterBuiltins() { Code_Function_RegisterRows(kRows); }
