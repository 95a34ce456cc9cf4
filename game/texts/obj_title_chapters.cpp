// The chapter titles: the chapter's name in the current language, centred near the top of view 0
// in the draw end event, so it keeps its place on screen while the view scrolls.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace text_kit;

// Shared by the three chapters, which differ in the entry name and the text slot they pass.
void CreateTitle(CInstance* self, CInstance* other, const char* entry, int32_t chapterText)
{
    GameCode code(self, other, entry);
    code.Line(1);
    // The parent's event runs first, so the two values set below stand whatever it assigned.
    code.Call(fn::event_inherited);
    code.Line(2);
    code.Set(slot::text_active, 1.0);
    // The text is looked up once, at creation; DrawTitle shows this stored copy in each frame.
    code.Set(slot::text, Languages(chapterText).value);
}

// The first two chapters: the global blend mode, player1Color and the languages object's
// font_108 copied into the title's own; otherwise bm_normal, white and font2_108.
void DrawTitle(CInstance* self, CInstance* other, const char* entry, bool firstChapters)
{
    GameCode code(self, other, entry);
    code.Line(1);
    if (firstChapters)
        code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    else
        code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Line(2);
    // This event reads alpha but does not change it, so any fade has to come from elsewhere in the
    // object.
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(3);
    if (firstChapters)
        code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::player1Color));
    else
        code.Call(fn::draw_set_colour, c_white);
    code.Line(4);
    if (firstChapters) {
        // The lookup is repeated in each draw, so the title's own font_108 follows the languages
        // object.
        code.Set(slot::font_108, Languages(slot::font_108).value);
        code.Call(fn::draw_set_font, code.Var(slot::font_108));
    } else {
        code.Call(fn::draw_set_font, Languages(slot::font2_108));
    }
    code.Line(5);
    // With middle alignment the 128 used below is the distance from the top of the view to the
    // centre of the line, not to its upper edge.
    code.Call(fn::draw_set_halign, fa_center);
    code.Call(fn::draw_set_valign, fa_middle);
    code.Line(6);
    const double viewWidth = code.BuiltinReal(var::view_wview, Element(0));
    const double viewHeight = code.BuiltinReal(var::view_hview, Element(0));
    // Adding the view's position keeps the title still on screen. The scale follows the view's
    // size, so the letters keep their size when the view zooms: a view 960 wide halves the text,
    // and showing that view at full width doubles it again.
    code.Call(fn::draw_text_transformed, code.BuiltinReal(var::view_xview, Element(0)) + viewWidth / 2,
              code.BuiltinReal(var::view_yview, Element(0)) + 128, code.Var(slot::text), viewWidth / 1920,
              viewHeight / 1080, 0);
}

}  // namespace

// The titles lie in consecutive slots, so chapters 2 and 3 add 1 and 2 to this first one.
void ksl_Object_obj_title_chapter1_Create_0(CInstance* self, CInstance* other)
{
    CreateTitle(self, other, "ksl_Object_obj_title_chapter1_Create_0", slot::chapter_title_text_0);
}
// An empty Draw event suppresses the default sprite; the title appears in Draw_73, the draw end
// event, after the instances' ordinary drawing.
void ksl_Object_obj_title_chapter1_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_chapter1_Draw_0");
}
void ksl_Object_obj_title_chapter1_Draw_73(CInstance* self, CInstance* other)
{
    DrawTitle(self, other, "ksl_Object_obj_title_chapter1_Draw_73", true);
}

void ksl_Object_obj_title_chapter2_Create_0(CInstance* self, CInstance* other)
{
    CreateTitle(self, other, "ksl_Object_obj_title_chapter2_Create_0", slot::chapter_title_text_0 + 1);
}
void ksl_Object_obj_title_chapter2_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_chapter2_Draw_0");
}
void ksl_Object_obj_title_chapter2_Draw_73(CInstance* self, CInstance* other)
{
    DrawTitle(self, other, "ksl_Object_obj_title_chapter2_Draw_73", true);
}

void ksl_Object_obj_title_chapter3_Create_0(CInstance* self, CInstance* other)
{
    CreateTitle(self, other, "ksl_Object_obj_title_chapter3_Create_0", slot::chapter_title_text_0 + 2);
}
void ksl_Object_obj_title_chapter3_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_title_chapter3_Draw_0");
}
void ksl_Object_obj_title_chapter3_Draw_73(CInstance* self, CInstance* other)
{
    // Passing false makes the third title independent of the global blend mode and of
    // player1Color.
    DrawTitle(self, other, "ksl_Object_obj_title_chapter3_Draw_73", false);
}
