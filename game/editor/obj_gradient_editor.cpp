// obj_gradient_editor: the editor room's background, made from the colour editor's "Gradient
// base" and "Background" colours as they were when it was made. F11 applies the kind (the first
// press the loaded one, every later press the next of 0-6): kinds 0-5 build a room-sized gradient
// shown as background 0, kind 6 shows the plain background colour. F12 builds the current kind
// again. Each build makes a new background; the one it replaces, made by this editor, is freed.
#include "game/editor/color_editor.h"
#include "game/editor/editor_holders.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using editor_holders::Pressed;

constexpr int32_t kF11 = 122, kF12 = 123;
constexpr double kPlainColour = 6.0;

// Builds the gradient of the current kind at room size and shows it as background 0. The
// background built before by this editor is freed once it is no longer shown.
void BuildGradient(GameCode& code)
{
    const ScriptValue& made = code.Var(slot::t_back);
    const bool hadOne = made.Is(ValueKind::Real);
    const double previous = hadOne ? made.real : 0.0;
    code.Set(slot::t_back, code.Call(fn::background_create_gradient, code.BuiltinReal(var::room_width), code.BuiltinReal(var::room_height),
                                     code.Var(slot::color1), code.Var(slot::color2), code.Var(slot::gradient_num))
                               .value);
    code.SetBuiltin(var::background_index, code.Real(slot::t_back), Element(0));
    if (hadOne && previous != code.Real(slot::t_back)) code.Call(fn::background_delete, previous);
}

}  // namespace

void ksl_Object_obj_gradient_editor_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gradient_editor_Create_0");
    code.Line(1);
    code.Set(slot::color1, Target_Get(obj::obj_color_editor, slot::color, Element2(0, 1)).value);
    code.Set(slot::color2, Target_Get(obj::obj_color_editor, slot::color, Element2(0, 11)).value);
    code.Line(2);
    code.Set(slot::gradient_active, 1.0);
    code.Set(slot::gradient_num, 0.0);
    code.Set(slot::gradient_cycle, 0.0);
    code.Set(slot::color_switch, 0.0);
}

void ksl_Object_obj_gradient_editor_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gradient_editor_Step_0");
    code.Line(1);
    if (Pressed(code, kF11)) {
        code.Line(2);
        if (Real_Equal(code.Real(slot::gradient_cycle), 1.0)) {
            code.Set(slot::gradient_num, code.Real(slot::gradient_num) + 1.0);
            if (Real_Above(code.Real(slot::gradient_num), kPlainColour)) code.Set(slot::gradient_num, 0.0);
        }
        code.Line(3);
        if (Real_Above(code.Real(slot::gradient_num), kPlainColour - 1.0)) {
            code.Set(slot::gradient_active, 0.0);
            code.SetBuiltin(var::background_showcolor, 1.0);
            code.SetBuiltin(var::background_color, code.Real(slot::color2));
        }
        code.Line(4);
        if (Real_Less(code.Real(slot::gradient_num), kPlainColour)) {
            code.Set(slot::gradient_active, 1.0);
            BuildGradient(code);
            code.SetBuiltin(var::background_showcolor, 0.0);
        }
        code.Line(5);
        code.Set(slot::gradient_cycle, 1.0);
    }
    code.Line(6);
    if (Pressed(code, kF12)) {
        BuildGradient(code);
        // Either state builds the same gradient, from color1 to color2.
        code.Set(slot::color_switch, code.True(slot::color_switch) ? 0.0 : 1.0);
    }
}
