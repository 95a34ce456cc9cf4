/*
 * Exposes text drawing and measuring to scripts. Each handler picks its arguments by position,
 * converts them and forwards them to the text drawing functions; kTextRows ties script names to
 * handlers, and Text_RegisterBuiltins hands the rows to the registry. Drawing handlers accept any
 * kind of value as text through TextArgument, while measuring handlers use Arg_GetString. The
 * typed functions at the end change the same settings from native integers, without script values.
 */
#include "draw/text_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_memory.h"
#include "core/value_string.h"
#include "core/value_text.h"
#include "draw/text_drawing.h"

namespace {

constexpr size_t kTextStartCapacity = 1024;

// The printable text of a drawing built-in's text argument, for the length of the call. A string
// is its own text; other values are written out into a buffer, so drawing strings each frame
// allocates nothing.
class TextArgument {
public:
    explicit TextArgument(const ScriptValue& value)
    {
        // The text is borrowed from the value, so the value must outlive this object. m_buffer
        // stays null and the destructor has nothing to free.
        if (value.Kind() == ValueKind::String) {
            const char* text = ScriptValue_GetText(value);
            m_text = text != nullptr ? text : "";
            return;
        }
        m_capacity = kTextStartCapacity;
        m_buffer = static_cast<char*>(Code_Main_Alloc(m_capacity));
        // Terminated at once, so the buffer is a valid empty string before anything is appended.
        m_buffer[0] = '\0';
        char* cursor = m_buffer;
        ScriptValue_AppendText(cursor, m_buffer, m_capacity, value);
        // Taken from m_buffer after the append, so Text() points into the same buffer the
        // destructor will free.
        m_text = m_buffer;
    }
    ~TextArgument()
    {
        if (m_buffer != nullptr) Code_Main_Free(m_buffer);
    }
    // A copy would share m_buffer, and both destructors would free it.
    TextArgument(const TextArgument&) = delete;
    TextArgument& operator=(const TextArgument&) = delete;
    // Good only while this object lives, which is why the handlers hold it in a local until the
    // draw call has returned.
    const char* Text() const { return m_text; }

private:
    size_t m_capacity = 0;
    char* m_buffer = nullptr;
    const char* m_text = "";
};

float F(const ScriptValue* args, int i) { return Arg_GetFloat(args, i); }
int32_t I(const ScriptValue* args, int i) { return Arg_GetInt32(args, i); }
// The cast keeps the bits, so a script value of -1 becomes 0xFFFFFFFF.
uint32_t Colour(const ScriptValue* args, int i) { return uint32_t(Arg_GetInt32(args, i)); }

GS_BUILTIN_HANDLER(draw_set_font) { Text_SetFont(I(args, 0)); }
GS_BUILTIN_HANDLER(draw_set_halign) { Text_SetHAlign(I(args, 0)); }
GS_BUILTIN_HANDLER(draw_set_valign) { Text_SetVAlign(I(args, 0)); }

// The plain forms pass -1 for both numbers that string_width_ext and string_height_ext read from
// arguments 1 and 2.
GS_BUILTIN_HANDLER(string_width) { result.SetReal(GR_Text_Width(Arg_GetString(args, 0), -1, -1)); }
GS_BUILTIN_HANDLER(string_height) { result.SetReal(GR_Text_Height(Arg_GetString(args, 0), -1, -1)); }
GS_BUILTIN_HANDLER(string_width_ext)
{
    const char* text = Arg_GetString(args, 0);
    result.SetReal(GR_Text_Width(text, I(args, 1), I(args, 2)));
}
GS_BUILTIN_HANDLER(string_height_ext)
{
    const char* text = Arg_GetString(args, 0);
    result.SetReal(GR_Text_Height(text, I(args, 1), I(args, 2)));
}

GS_BUILTIN_HANDLER(draw_text)
{
    // The text is argument 2 in all the drawing handlers, after the two position values.
    const TextArgument text(args[2]);
    GR_Text_Draw(F(args, 0), F(args, 1), text.Text(), -1, -1);
}
GS_BUILTIN_HANDLER(draw_text_ext)
{
    const TextArgument text(args[2]);
    // Arguments 3 and 4 are the pair that draw_text fixes at -1.
    GR_Text_Draw(F(args, 0), F(args, 1), text.Text(), I(args, 3), I(args, 4));
}
GS_BUILTIN_HANDLER(draw_text_transformed)
{
    const TextArgument text(args[2]);
    // Without that pair the three transform values start at argument 3; in the ext form they start
    // at 5. Changing one form's layout means changing its indices and its row in kTextRows
    // together.
    Text_DrawTransformed(F(args, 0), F(args, 1), text.Text(), -1, -1, F(args, 3), F(args, 4), F(args, 5));
}
GS_BUILTIN_HANDLER(draw_text_ext_transformed)
{
    const TextArgument text(args[2]);
    Text_DrawTransformed(F(args, 0), F(args, 1), text.Text(), I(args, 3), I(args, 4), F(args, 5), F(args, 6),
                         F(args, 7));
}
GS_BUILTIN_HANDLER(draw_text_colour)
{
    const TextArgument text(args[2]);
    // Four colours come from arguments 3 to 6, followed by one float at 7.
    GR_Text_DrawColour(F(args, 0), F(args, 1), text.Text(), -1, -1, Colour(args, 3), Colour(args, 4), Colour(args, 5),
                       Colour(args, 6), F(args, 7));
}
GS_BUILTIN_HANDLER(draw_text_ext_colour)
{
    const TextArgument text(args[2]);
    GR_Text_DrawColour(F(args, 0), F(args, 1), text.Text(), I(args, 3), I(args, 4), Colour(args, 5), Colour(args, 6),
                       Colour(args, 7), Colour(args, 8), F(args, 9));
}
GS_BUILTIN_HANDLER(draw_text_transformed_colour)
{
    const TextArgument text(args[2]);
    Text_DrawTransformedColour(F(args, 0), F(args, 1), text.Text(), -1, -1, F(args, 3), F(args, 4), F(args, 5),
                               Colour(args, 6), Colour(args, 7), Colour(args, 8), Colour(args, 9), F(args, 10));
}
GS_BUILTIN_HANDLER(draw_text_ext_transformed_colour)
{
    const TextArgument text(args[2]);
    // The longest layout: position 0 and 1, text 2, the integer pair 3 and 4, transform 5 to 7,
    // colours 8 to 11 and a last float at 12, which makes 13 arguments.
    Text_DrawTransformedColour(F(args, 0), F(args, 1), text.Text(), I(args, 3), I(args, 4), F(args, 5), F(args, 6),
                               F(args, 7), Colour(args, 8), Colour(args, 9), Colour(args, 10), Colour(args, 11),
                               F(args, 12));
}

// The number in each row is one more than the highest argument index its handler reads:
// draw_text_ext reads 0 to 4 and has 5. Keep them equal, since the handlers index args without
// checking a count. The "colour" and "color" spellings share one handler, so both rows must carry
// the same number.
constexpr BuiltinRow kTextRows[] = {
    {"draw_set_font", Builtin_draw_set_font, 1},
    {"draw_set_halign", Builtin_draw_set_halign, 1},
    {"draw_set_valign", Builtin_draw_set_valign, 1},
    {"string_width", Builtin_string_width, 1},
    {"string_height", Builtin_string_height, 1},
    {"string_width_ext", Builtin_string_width_ext, 3},
    {"string_height_ext", Builtin_string_height_ext, 3},
    {"draw_text", Builtin_draw_text, 3},
    {"draw_text_ext", Builtin_draw_text_ext, 5},
    {"draw_text_transformed", Builtin_draw_text_transformed, 6},
    {"draw_text_ext_transformed", Builtin_draw_text_ext_transformed, 8},
    {"draw_text_colour", Builtin_draw_text_colour, 8},
    {"draw_text_color", Builtin_draw_text_colour, 8},
    {"draw_text_ext_colour", Builtin_draw_text_ext_colour, 10},
    {"draw_text_ext_color", Builtin_draw_text_ext_colour, 10},
    {"draw_text_transformed_colour", Builtin_draw_text_transformed_colour, 11},
    {"draw_text_transformed_color", Builtin_draw_text_transformed_colour, 11},
    {"draw_text_ext_transformed_colour", Builtin_draw_text_ext_transformed_colour, 13},
    {"draw_text_ext_transformed_color", Builtin_draw_text_ext_transformed_colour, 13},
};

}  // namespace

// kTextRows has static storage, so the rows stay valid after this call returns.
void Text_RegisterBuiltins() { Code_Function_RegisterRows(kTextRows); }

// Same effect as the script handler of that name, with the integer passed straight through instead
// of being read from an argument array.
void draw_set_font_typed(int32_t font) { Text_SetFont(font); }
void draw_set_halign_typed(int32_t align) { Text_SetHAlign(align); }
void draw_set_valign_typed(int32_t align) { Text_SetVAlign(align); }
