#pragma once
// What the text objects share: script arguments, the language test, the languages object's
// variables, the draw constants and the ripple shader's uniforms as the drawn texts set them.
#include <cstdint>

#include "core/value.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"

namespace text_kit {

constexpr int32_t shd_ripple = 8;   // the ripple shader's index in the game's container

constexpr int32_t fa_left = 0;
constexpr int32_t fa_top = 0;
constexpr int32_t fa_center = 1;
constexpr int32_t fa_middle = 1;
constexpr int32_t bm_normal = 0;
constexpr int32_t bm_add = 1;
constexpr int32_t bm_subtract = 3;
constexpr double c_white = 16777215.0;
constexpr double c_black = 0.0;

// Argument n of a script call; undefined when the caller passed fewer.
inline const ScriptValue& Argument(int32_t count, ScriptValue** arguments, int32_t n)
{
    static const ScriptValue undefined = ScriptValue::MakeUndefined();
    return n < count ? *arguments[n] : undefined;
}

// The global language is the string "english"; any other value, a number too, is another language.
inline bool English() { return Cell_TextIs(Global_Cell(global_slot::language), "english"); }

// A variable of the languages object (its first instance).
inline HeldValue Languages(int32_t slot) { return Target_Get(game_object::obj_languages, slot); }

// The ripple shader's uniforms from the controller `con`, as the drawn texts give them: time,
// resolution (the window), the three wave values and the alpha. The drawings give no ripple
// centre of their own; the centre they use is the window's middle, where the controller's GUI
// draw puts it, so a drawing made before any controller has drawn still ripples about the middle.
void SetRippleUniforms(GameCode& code, double con, double alpha);
// The same with the controller's own centre (var_mouse_pos_x, var_mouse_pos_y), as the titles give it.
void SetRippleUniformsWithCentre(GameCode& code, double con, double alpha);

}  // namespace text_kit
