// The new-game menu's drawing: each item a title in the large font with a subtitle in the small
// font under it, centred on the room; the highlighted item in the painted-wall colour; an item
// not yet open faint, with a lock left of its title. Some languages need their subtitles lower.
#include <initializer_list>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/menus/menu_input.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace menu_input;

// Each row in kItems is reduced by this before it is added to the instance's y, so a table row of
// 50 draws 20 pixels below y. Changing it moves titles, subtitles and locks together.
constexpr double kCommonOffset = 30.0;

// The palette positions count from first_colour, so a colour is reached by adding its position to
// that slot.
ScriptValue& Colour(int32_t position) { return Global_Cell(global::first_colour + position); }

// Compares against the instance's own _language, so the draw event has to copy the global language
// there before it asks.
bool LanguageIsOneOf(GameCode& code, std::initializer_list<const char*> languages)
{
    for (const char* language : languages)
        if (Cell_TextIs(code.Var(slot::_language), language)) return true;
    return false;
}

// One item's two text slots and its rows in pixels, before kCommonOffset is taken off. lockRow is
// read by Lock alone, which is not called for the first item, so that entry's 0 is never used.
struct ItemRows {
    int32_t titleText;
    int32_t subtitleText;
    double titleRow;
    double subtitleRow;
    double loweredSubtitleRow;
    double lockRow;
};

class NewGameDrawing {
public:
    explicit NewGameDrawing(GameCode& code) : m_code(code) {}

    // Sets the drawing colour and leaves it set, so it has to run before the item's texts are
    // drawn. The lock is not affected, since its sprite is drawn with c_white.
    void ItemColour(int32_t item)
    {
        const bool highlighted = Real_Equal(m_code.Real(slot::current_pos), item);
        m_code.Call(fn::draw_set_colour, Colour(highlighted ? palette::wallPaintedColor : palette::wallColor));
    }

    // The texts are read from the target named by the instance's text variable, not from this
    // instance.
    HeldValue Text(int32_t variable) { return Target_Get(m_code.Real(slot::text), variable); }

    double Y(double row) { return m_code.BuiltinReal(var::y) + row - kCommonOffset; }
    double CentreX() { return m_code.BuiltinReal(var::room_width) / 2.0; }

    // A locked item: faint, with the lock 60 pixels left of its centred title.
    void Lock(const ItemRows& rows)
    {
        // The large font must be current before string_width is called, because the width is
        // measured in the current font.
        m_code.Call(fn::draw_set_font, m_code.Var(slot::big_font));
        // Half the title's width, since the title is centred. A title 400 pixels wide gives 200,
        // which puts the lock 260 pixels left of the room's centre.
        m_code.Set(slot::t_width, m_code.Call(fn::string_width, Text(rows.titleText)).Real() * 0.5);
        // This alpha stays in force after the call, which is what makes the title and subtitle
        // drawn next faint too. It is taken from the alpha variable, not the current drawing
        // alpha, so two locked items in a row both get 0.2 at alpha 1.
        m_code.Call(fn::draw_set_alpha, m_code.Real(slot::alpha) / 5.0);
        // The sprite takes its own alpha, so the fifth is passed again. The scale is relative to
        // 1920 by 1080: a 1280 by 720 window draws the lock at two thirds of its size.
        m_code.Call(fn::draw_sprite_ext, game_sprite::spr_lock, 0,
                    m_code.BuiltinReal(var::room_width) * 0.5 - m_code.Real(slot::t_width) - 60.0, Y(rows.lockRow),
                    Global_Real(global::game_window_width) / 1920.0, Global_Real(global::game_window_height) / 1080.0, 0, c_white,
                    m_code.Real(slot::alpha) / 5.0);
    }

    // Draws with whatever colour, alpha and horizontal alignment are current, and leaves the small
    // font set.
    void TitleAndSubtitle(const ItemRows& rows, bool lowered)
    {
        m_code.Call(fn::draw_set_font, m_code.Var(slot::big_font));
        m_code.Call(fn::draw_text, CentreX(), Y(rows.titleRow), Text(rows.titleText));
        m_code.Call(fn::draw_set_font, m_code.Var(slot::small_font));
        m_code.Call(fn::draw_text, CentreX(), Y(lowered ? rows.loweredSubtitleRow : rows.subtitleRow), Text(rows.subtitleText));
    }

private:
    GameCode& m_code;
};

// Titles stand 155 pixels apart with the subtitle 80 below, or 87 to 88 when lowered. The three
// subtitle slots directly follow the three title slots, hence the +3 between an item's two texts.
constexpr ItemRows kItems[] = {
    {slot::newgame_text_0, slot::newgame_text_0 + 3, 50, 130, 137, 0},
    {slot::newgame_text_0 + 1, slot::newgame_text_0 + 4, 205, 285, 293, 265},
    {slot::newgame_text_0 + 2, slot::newgame_text_0 + 5, 360, 440, 448, 420},
};

}  // namespace

void ksl_Object_obj_newgame_select_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_newgame_select_Draw_0");
    NewGameDrawing drawing(code);
    code.Line(1);
    // Fonts and language are copied on each draw, so a change made in the options shows at the
    // next one. The helpers read these copies, which is why they come first.
    code.Set(slot::font_60, Target_Get(obj::obj_languages, slot::font_60).value);
    code.Set(slot::font_16, Target_Get(obj::obj_languages, slot::font_16).value);
    code.Set(slot::big_font, code.Var(slot::font_60));
    code.Set(slot::small_font, code.Var(slot::font_16));
    code.Set(slot::_language, Global_Cell(global::language));
    code.Line(2);
    code.Call(fn::draw_set_valign, fa_top);
    code.Line(3);
    if (!code.True(slot::active)) return;
    code.Line(4);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Call(fn::draw_set_font, code.Var(slot::big_font));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_halign, fa_center);

    code.Line(5);
    drawing.ItemColour(0);
    // The first item is lowered for three languages only; the two below it are lowered for French
    // and German as well.
    drawing.TitleAndSubtitle(kItems[0], LanguageIsOneOf(code, {"dutch", "polish", "russian"}));

    code.Line(6);
    drawing.ItemColour(1);
    // The second item is locked only when max_pos is exactly 1. Otherwise the full alpha is set
    // for its texts.
    if (Real_Equal(code.Real(slot::max_pos), 1.0))
        drawing.Lock(kItems[1]);
    else
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    drawing.TitleAndSubtitle(kItems[1], LanguageIsOneOf(code, {"french", "german", "dutch", "polish", "russian"}));

    code.Line(7);
    drawing.ItemColour(2);
    // The third item opens only at max_pos 3, so at 2 the second is open and this one is locked.
    if (Real_Equal(code.Real(slot::max_pos), 3.0))
        code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    else
        drawing.Lock(kItems[2]);
    drawing.TitleAndSubtitle(kItems[2], LanguageIsOneOf(code, {"french", "dutch", "german", "polish", "russian"}));
}
