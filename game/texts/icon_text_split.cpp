// Cutting a text with button-icon tokens into its pieces: find_im_next (the first "[[...]]"
// marker), string_count_im (how many different tokens it holds), string_explode (at every
// occurrence of a delimiter) and string_explode_im (text, marker, text, ..., marker, text).
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace global = global_slot;
using text_kit::Argument;

}  // namespace

void ksl_Script_find_im_next(CInstance* self, CInstance* other, ScriptValue& result, int32_t argumentCount,
                             ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_find_im_next");
    code.Line(1);
    const HeldValue text = code.Call(fn::string, Argument(argumentCount, arguments, 0));
    code.Line(2);
    const double open = code.Call(fn::string_pos, "[[", text).Real();
    const double close = code.Call(fn::string_pos, "]]", text).Real();
    code.Line(3);
    if (Real_IsZero(open) || Real_Less(close, open)) {
        result.Assign(code.Call(fn::string, "").value);
        return;
    }
    code.Line(4);
    result.Assign(code.Call(fn::string_copy, text, open, close - open + 2).value);
}

void ksl_Script_string_count_im(CInstance* self, CInstance* other, ScriptValue& result, int32_t argumentCount,
                                ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_string_count_im");
    const ScriptValue& text = Argument(argumentCount, arguments, 0);
    code.Line(1);
    const double tokens = code.Call(fn::array_length_1d, Global_Cell(global::im_string)).Real();
    double count = 0;
    for (double i = 0; Real_Less(i, tokens); ++i) {
        code.Line(2);
        const HeldValue token(Cell_Element(Global_Cell(global::im_string), Element(i)));
        if (Real_Above(code.Call(fn::string_pos, token, text).Real(), 0.0)) count += 1;
    }
    code.Line(3);
    result.Assign(ScriptValue::MakeReal(count));
}

// An empty delimiter never occurs in the text: the whole text is the one piece.
void ksl_Script_string_explode(CInstance* self, CInstance* other, ScriptValue& result, int32_t argumentCount,
                               ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_string_explode");
    const ScriptValue& delimiter = Argument(argumentCount, arguments, 1);
    HeldValue pieces;
    code.Line(1);
    HeldValue rest(Argument(argumentCount, arguments, 0));
    const double extra = code.Call(fn::string_length, delimiter).Real() - 1;
    code.Line(2);
    const double count = Real_Less(extra, 0.0) ? 0.0 : code.Call(fn::string_count, delimiter, rest).Real();
    for (double i = 0; !Real_Above(i, 2 * count); i += 2) {
        code.Line(3);
        const double position = code.Call(fn::string_pos, delimiter, rest).Real();
        if (Real_Above(position, 0.0)) {
            code.Line(4);
            Cell_SetElement(pieces.value, Element(i), code.Call(fn::string_copy, rest, 1, position - 1).value);
            Cell_SetElement(pieces.value, Element(i + 1), delimiter);
            rest = code.Call(fn::string_delete, rest, 1, position + extra);
        } else {
            code.Line(5);
            Cell_SetElement(pieces.value, Element(i), rest.value);
        }
    }
    code.Line(6);
    result.Assign(pieces.value);
}

// A text without any table token is one text piece. Markers are split off until none is left,
// so that a token named twice keeps the text after it, and a marker that is not a table token
// takes a token's place (draw_im_text draws it as its text).
void ksl_Script_string_explode_im(CInstance* self, CInstance* other, ScriptValue& result, int32_t argumentCount,
                                  ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_string_explode_im");
    HeldValue pieces;
    code.Line(1);
    HeldValue rest(Argument(argumentCount, arguments, 0));
    const double tokens = code.Run(ksl_Script_string_count_im, rest).Real();
    double index = 0;
    Cell_SetElement(pieces.value, Element(index), rest.value);
    if (Real_IsZero(tokens)) {
        result.Assign(pieces.value);
        return;
    }
    for (;;) {
        code.Line(2);
        const HeldValue marker = code.Run(ksl_Script_find_im_next, rest);
        code.Line(3);
        if (Cell_TextIs(marker.value, "")) break;
        code.Line(4);
        HeldValue parts = code.Run(ksl_Script_string_explode, rest, marker);
        code.Line(5);
        Cell_SetElement(pieces.value, Element(index), Cell_Element(parts.value, Element(0)));
        Cell_SetElement(pieces.value, Element(index + 1), Cell_Element(parts.value, Element(1)));
        // The text after the first occurrence, later occurrences of the marker included.
        HeldValue after(Cell_Element(parts.value, Element(2)));
        const double partCount = code.Call(fn::array_length_1d, parts).Real();
        for (double n = 3; Real_Less(n, partCount); ++n) after.value.AddAssign(Cell_Element(parts.value, Element(n)));
        Cell_SetElement(pieces.value, Element(index + 2), after.value);
        code.Line(6);
        index += 2;
        rest = std::move(after);
    }
    code.Line(7);
    result.Assign(pieces.value);
}
