// The tutorial prompts that add only creation rules to the drawn text (push, pop, avoid the
// projectiles, use the ghost) and the plain use-the-ghost picture. In English a prompt shows its
// picture, in any other language its translated line; most leave in hard mode.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/texts/tutorial_prompt.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace text_kit;

}  // namespace

namespace tutorial_prompt {

// Holds the two shared prompt rules and the events of the prompts that use them. A prompt's
// creation normally runs the inherited event, then applies the hard mode rule, then the language
// rule. Both rules act on the running instance, either by destroying it or by setting the
// variables its text is shown from. The plain picture object at the end stands apart: it inherits
// nothing and draws itself.
bool HardMode() { return Cell_True(Global_Cell(global::hard_mode)); }

// The slot is found by adding number to tutorial_text_0, so the tutorial_text slots must stay
// consecutive and in order: 3 gives the third slot after it.
void ShowText(GameCode& code, int32_t number)
{
    code.Set(slot::text_active, 1.0);
    code.Set(slot::text, Languages(slot::tutorial_text_0 + number).value);
}

}  // namespace tutorial_prompt

using namespace tutorial_prompt;

void ksl_Object_obj_tut_mergeghost_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_mergeghost_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    // Comes after the inherited creation, so that nothing set there can overwrite the text chosen
    // here.
    if (!English()) ShowText(code, 1);
}

void ksl_Object_obj_tut_mergeghost_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_mergeghost_Step_0");
    code.Line(1);
    // Hard mode is tested in every step here, not at creation as in the prompts below. Destroying
    // the instance does not end the event, so the inherited step still runs afterwards.
    if (HardMode()) code.Call(fn::instance_destroy);
    code.Line(2);
    code.Call(fn::event_inherited);
}

void ksl_Object_obj_tut_pop_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_pop_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    if (HardMode()) code.Call(fn::instance_destroy);
    code.Line(3);
    // Still reached after a hard mode destroy, since the event runs to its end; the text is then
    // set on an instance that is already on its way out.
    if (!English()) ShowText(code, 3);
}

void ksl_Object_obj_tut_avoidProjectiles_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_avoidProjectiles_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    if (HardMode()) code.Call(fn::instance_destroy);
    code.Line(3);
    if (!English()) ShowText(code, 2);
}

void ksl_Object_obj_tut_useGhost_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tut_useGhost_Create_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    code.Line(2);
    if (HardMode()) code.Call(fn::instance_destroy);
    code.Line(3);
    // This prompt has no translated line to fall back on, so outside English it is removed. In
    // hard mode with another language both tests call the destroy.
    if (!English()) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_useghost_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_useghost_Create_0");
    code.Line(1);
    code.Set(slot::color, Global_Cell(global::first_colour + palette::wallPaintedColor));
    code.Line(2);
    code.Set(slot::alpha, 1.0);
    code.Line(3);
    // Only the language counts for this object; hard mode is not looked at.
    if (!English()) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_useghost_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_useghost_Draw_0");
    code.Line(1);
    // Colour and alpha are passed with the sprite itself, so the shared draw settings stay
    // untouched and need no restoring.
    code.Call(fn::draw_sprite_ext, game_sprite::spr_drawing_useghost, 0, code.Builtin(var::x), code.Builtin(var::y), 1,
              1, 0, code.Var(slot::color), code.Var(slot::alpha));
}
