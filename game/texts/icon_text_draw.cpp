// draw_im_text: a line of text with every button-icon token drawn as its icon, an icon as high
// as the letter M and centred on y, in the frame that button_layout names and at the caller's
// image_alpha. draw_iml_text_colour: the same with four corner colours and an alpha, icons twice
// as large and always their first frame.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
using text_kit::Argument;

struct IconStyle {
    double scalePerHeight;   // icon scale per pixel of string_height
    double lift;             // the icon's top lies this many icon heights above y
};

// Draws the pieces of text from x; drawPiece draws one text piece at (x + offset, y). A marker
// that is not a table token is drawn as its text.
template <typename DrawPiece, typename DrawIcon>
void DrawPieces(GameCode& code, int32_t firstLine, double x, const ScriptValue& text, const IconStyle& style,
                DrawPiece drawPiece, DrawIcon drawIcon)
{
    code.Line(firstLine);
    HeldValue pieces = code.Run(ksl_Script_string_explode_im, text);
    code.Line(firstLine + 1);
    double offset = 0;
    for (double i = 0; Real_Less(i, code.Call(fn::array_length_1d, pieces).Real()); ++i) {
        const HeldValue piece(Cell_Element(pieces.value, Element(i)));
        code.Line(firstLine + 2);
        const double scale = code.Call(fn::string_height, piece).Real() * style.scalePerHeight;
        const bool token = int64_t(i) % 2 == 1 && Real_Equal(code.Run(ksl_Script_is_im_string, piece).Real(), 1.0);
        if (!token) {
            code.Line(firstLine + 3);
            drawPiece(x + offset, piece);
            offset += code.Call(fn::string_width, piece).Real();
            continue;
        }
        code.Line(firstLine + 4);
        const HeldValue sprite = code.Run(ksl_Script_get_im_sprite, piece);
        const double width = code.Call(fn::sprite_get_width, sprite).Real() * scale;
        const double lift = code.Call(fn::sprite_get_height, sprite).Real() * -style.lift * scale;
        code.Line(firstLine + 5);
        drawIcon(sprite, x + offset, lift, scale);
        offset += width;
    }
}

}  // namespace

void ksl_Script_draw_im_text(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                             ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_draw_im_text");
    const ScriptValue& x = Argument(argumentCount, arguments, 0);
    const ScriptValue& y = Argument(argumentCount, arguments, 1);
    const double top = Cell_Real(y);
    DrawPieces(
        code, 1, Cell_Real(x), Argument(argumentCount, arguments, 2), IconStyle{1.0 / 50.0 * 0.5, 0.5},
        [&](double at, const HeldValue& piece) { code.Call(fn::draw_text, at, y, piece); },
        [&](const HeldValue& sprite, double at, double lift, double scale) {
            code.Call(fn::draw_sprite_ext, sprite, Global_Cell(global::button_layout), at, top + lift, scale, scale, 0,
                      text_kit::c_white, code.Builtin(var::image_alpha));
        });
}

void ksl_Script_draw_iml_text_colour(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                                     ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_draw_iml_text_colour");
    const ScriptValue& y = Argument(argumentCount, arguments, 1);
    const double top = Cell_Real(y);
    const ScriptValue& alpha = Argument(argumentCount, arguments, 7);
    DrawPieces(
        code, 1, Cell_Real(Argument(argumentCount, arguments, 0)), Argument(argumentCount, arguments, 2),
        IconStyle{1.0 / 50.0, 0.25},
        [&](double at, const HeldValue& piece) {
            code.Call(fn::draw_text_colour, at, y, piece, Argument(argumentCount, arguments, 3),
                      Argument(argumentCount, arguments, 4), Argument(argumentCount, arguments, 5),
                      Argument(argumentCount, arguments, 6), alpha);
        },
        [&](const HeldValue& sprite, double at, double lift, double scale) {
            code.Call(fn::draw_sprite_ext, sprite, 0, at, top + lift, scale, scale, 0, text_kit::c_white, alpha);
        });
}
