// font_*: fonts queried, made from font files and sprites, replaced and deleted.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_string.h"
#include "draw/font_table.h"
#include "draw/sprite_table.h"
#include "runner/builtins/resource_rows.h"

namespace {

// Null when there is no such font; the getters test for it before reading a field.
CFontCL* FontArg(const ScriptValue* args) { return Font_Get(Arg_GetInt32(args, 0)); }

// Lets the handlers that build a font from a sprite refuse a missing sprite before the font table
// is asked to use it.
bool SpriteExists(int32_t index) { return Sprite_Get(index) != nullptr; }

// A number of the font, `missing` when there is none.
template <typename Read>
void AnswerFont(ScriptValue& result, const ScriptValue* args, double missing, Read read)
{
    const CFontCL* font = FontArg(args);
    result.SetReal(font != nullptr ? static_cast<double>(read(*font)) : missing);
}

GS_BUILTIN_HANDLER(font_exists) { result.SetReal(Font_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }

GS_BUILTIN_HANDLER(font_get_name) { ScriptValue_SetString(result, Font_GetName(Arg_GetInt32(args, 0))); }

GS_BUILTIN_HANDLER(font_get_fontname)
{
    const CFontCL* font = FontArg(args);
    ScriptValue_SetString(result, font != nullptr ? font->faceName.c_str() : nullptr);
}

// A missing font answers 0, not -1, so a script that must tell it from a real size has to ask
// font_exists first.
GS_BUILTIN_HANDLER(font_get_size)
{
    AnswerFont(result, args, 0.0, [](const CFontCL& f) { return f.size; });
}

// A missing font and one that is not bold both answer 0; font_get_italic behaves the same way.
GS_BUILTIN_HANDLER(font_get_bold)
{
    AnswerFont(result, args, 0.0, [](const CFontCL& f) { return f.bold ? 1 : 0; });
}

GS_BUILTIN_HANDLER(font_get_italic)
{
    AnswerFont(result, args, 0.0, [](const CFontCL& f) { return f.italic ? 1 : 0; });
}

// Missing is -1 here and in font_get_last, unlike the 0 of size, bold and italic, so a font whose
// first value is 0 can still be told from no font.
GS_BUILTIN_HANDLER(font_get_first)
{
    AnswerFont(result, args, -1.0, [](const CFontCL& f) { return f.first; });
}

GS_BUILTIN_HANDLER(font_get_last)
{
    AnswerFont(result, args, -1.0, [](const CFontCL& f) { return f.last; });
}

// All six arguments are required, with no optional flag at the end, and whatever Font_Add returns
// goes to the script unchanged.
GS_BUILTIN_HANDLER(font_add)
{
    result.SetReal(Font_Add(Arg_GetString(args, 0), Arg_GetInt32(args, 1), Arg_GetBool(args, 2), Arg_GetBool(args, 3),
                            Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}

GS_BUILTIN_HANDLER(font_add_sprite)
{
    const int32_t sprite = Arg_GetInt32(args, 0);
    // The sprite is checked before the remaining arguments are read; a missing one reports the
    // message, answers -1 and adds no font.
    if (!SpriteExists(sprite)) {
        Error_ReportRuntime("Trying to create font from non-existing sprite.", false);
        result.SetReal(-1.0);
        return;
    }
    result.SetReal(Font_AddSprite(sprite, Arg_GetInt32(args, 1), Arg_GetBool(args, 2), Arg_GetInt32(args, 3)));
}

// Differs from font_add_sprite only in argument 1, which is a string here and an integer there;
// the sprite check and the failure answer are the same.
GS_BUILTIN_HANDLER(font_add_sprite_ext)
{
    const int32_t sprite = Arg_GetInt32(args, 0);
    if (!SpriteExists(sprite)) {
        Error_ReportRuntime("Trying to create font from non-existing sprite.", false);
        result.SetReal(-1.0);
        return;
    }
    result.SetReal(Font_AddSpriteExt(sprite, Arg_GetString(args, 1), Arg_GetBool(args, 2), Arg_GetInt32(args, 3)));
}

GS_BUILTIN_HANDLER(font_replace)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // A missing font is reported and answered with 0, the same value as a replacement that fails,
    // so only the message tells the two apart.
    if (!Font_Exists(index)) {
        Error_ReportRuntime("Trying to replace non-existing font.", false);
        result.SetReal(0.0);
        return;
    }
    const bool replaced = Font_Replace(index, Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetBool(args, 3),
                                       Arg_GetBool(args, 4), Arg_GetInt32(args, 5), Arg_GetInt32(args, 6));
    result.SetReal(replaced ? 1.0 : 0.0);
}

// The font and the sprite must both exist; false (0) otherwise, with the message of what is missing.
bool ReplaceableFromSprite(ScriptValue& result, const ScriptValue* args)
{
    // The font is tested first and only one message is kept: with both the font and the sprite
    // missing, the script hears about the font alone.
    const char* message = nullptr;
    if (!Font_Exists(Arg_GetInt32(args, 0)))
        message = "Trying to replace non-existing font.";
    else if (!SpriteExists(Arg_GetInt32(args, 1)))
        message = "Trying to replace font from non-existing sprite.";
    if (message == nullptr)
        return true;
    // The result is set here as well as the message reported, so callers only have to return on
    // false.
    Error_ReportRuntime(message, false);
    result.SetReal(0.0);
    return false;
}

// The check must come before Font_ReplaceSprite; when it fails, `result` already holds 0 and
// nothing more is written.
GS_BUILTIN_HANDLER(font_replace_sprite)
{
    if (!ReplaceableFromSprite(result, args))
        return;
    const bool replaced = Font_ReplaceSprite(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                             Arg_GetBool(args, 3), Arg_GetInt32(args, 4));
    result.SetReal(replaced ? 1.0 : 0.0);
}

// The same path as font_replace_sprite, with a string as argument 2 in place of the integer.
GS_BUILTIN_HANDLER(font_replace_sprite_ext)
{
    if (!ReplaceableFromSprite(result, args))
        return;
    const bool replaced = Font_ReplaceSpriteExt(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetString(args, 2),
                                                Arg_GetBool(args, 3), Arg_GetInt32(args, 4));
    result.SetReal(replaced ? 1.0 : 0.0);
}

// Answers 1 only when the font existed and Font_Delete succeeded; the message is reported only for
// a font that did not exist.
GS_BUILTIN_HANDLER(font_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Font_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing font.", false);
        result.SetReal(0.0);
        return;
    }
    result.SetReal(Font_Delete(index) ? 1.0 : 0.0);
}

// A font's glyphs are all on its texture page from the start: there is no glyph cache to size.
GS_BUILTIN_HANDLER(font_set_cache_size) { result.SetReal(0.0); }

// Each number covers the arguments its handler reads, so font_replace, which reads indices 0 to 6,
// lists 7. font_set_cache_size lists 2 although its handler reads neither. Changing which
// arguments a handler reads means changing its number here too.
constexpr BuiltinRow kFontRows[] = {
    {"font_exists", Builtin_font_exists, 1},
    {"font_get_name", Builtin_font_get_name, 1},
    {"font_name", Builtin_font_get_name, 1},
    {"font_get_fontname", Builtin_font_get_fontname, 1},
    {"font_get_size", Builtin_font_get_size, 1},
    {"font_get_bold", Builtin_font_get_bold, 1},
    {"font_get_italic", Builtin_font_get_italic, 1},
    {"font_get_first", Builtin_font_get_first, 1},
    {"font_get_last", Builtin_font_get_last, 1},
    {"font_add", Builtin_font_add, 6},
    {"font_add_sprite", Builtin_font_add_sprite, 4},
    {"font_add_sprite_ext", Builtin_font_add_sprite_ext, 4},
    {"font_replace", Builtin_font_replace, 7},
    {"font_replace_sprite", Builtin_font_replace_sprite, 5},
    {"font_replace_sprite_ext", Builtin_font_replace_sprite_ext, 5},
    {"font_delete", Builtin_font_delete, 1},
    {"font_set_cache_size", Builtin_font_set_cache_size, 2},
};

}  // namespace

// One table holds the whole family, so the order of its rows is the order in which they are handed
// over.
void ResourceFont_RegisterBuiltins() { Code_Function_RegisterRows(kFontRows); }
