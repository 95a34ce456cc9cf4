#pragma once
// What a drawn text or shape should draw through the ripple shader, as a list of built-in calls
// to set beside the ones recorded: the shader, its uniforms from the instance's ripple controller
// (`con`), the sprite, the reset, and with additive blending the blend modes around them.
#include <cmath>
#include <string>
#include <vector>

#include "game/path_enemies/enemy_world.h"
#include "game/texts/text_kit.h"
#include "texts_test_kit.h"

namespace texts_test {

using enemy_test::BuiltinCall;

// The built-ins a drawn text's or shape's draw calls (at most twelve for a spy).
inline const std::vector<std::string> kRippleDrawing = {
    "draw_set_blend_mode", "shader_set", "shader_set_uniform_f", "draw_sprite_ext", "shader_reset", "draw_set_font",
    "draw_set_halign",     "draw_set_valign", "draw_set_colour",   "draw_set_alpha",  "draw_text_transformed"};

// The sprite of `self` at frame 0 and its position, scaled by (xScale, yScale), white, at its alpha.
inline std::vector<BuiltinCall> RippleDraw(CInstance* self, double xScale, double yScale, bool additive)
{
    namespace slot = instance_slot;
    namespace global = global_slot;
    const double con = Var(self, slot::con);
    const double alpha = Var(self, slot::alpha);
    const double width = Global_Real(global::game_window_width), height = Global_Real(global::game_window_height);
    const auto uniform = [&](int32_t handle, std::vector<double> values) {
        values.insert(values.begin(), Target_Real(con, handle));
        return BuiltinCall{"shader_set_uniform_f", values};
    };
    std::vector<BuiltinCall> calls;
    if (additive) calls.push_back({"draw_set_blend_mode", {1}});
    calls.push_back({"shader_set", {text_kit::shd_ripple}});
    calls.push_back(uniform(slot::uni_time, {Target_Real(con, slot::var_time_var)}));
    calls.push_back(uniform(slot::uni_resolution, {width, height}));
    calls.push_back(uniform(slot::uni_wave_amount, {Target_Real(con, slot::var_wave_amount)}));
    calls.push_back(uniform(slot::uni_wave_distortion, {Target_Real(con, slot::var_wave_distortion)}));
    calls.push_back(uniform(slot::uni_wave_speed, {Target_Real(con, slot::var_wave_speed)}));
    calls.push_back(uniform(slot::uni_alpha, {alpha}));
    // Our ripple centre where the drawing gives none: the middle of the window.
    calls.push_back(uniform(slot::uni_mouse_pos, {width * 0.5, height * 0.5}));
    calls.push_back({"draw_sprite_ext",
                     {Builtin(self, game_variable::sprite_index), 0, Builtin(self, game_variable::x),
                      Builtin(self, game_variable::y), xScale, yScale, 0, 16777215, alpha}});
    calls.push_back({"shader_reset", {}});
    if (additive) calls.push_back({"draw_set_blend_mode", {Global_Real(global::global_blend_mode)}});
    return calls;
}

// "" when the calls match (names in order; arguments within a millionth, a non-number where one is
// expected), else the first difference.
inline std::string CallsDiffer(const std::vector<BuiltinCall>& actual, const std::vector<BuiltinCall>& expected)
{
    const auto describe = [](const BuiltinCall& call) {
        std::string text = call.function + "(";
        for (size_t a = 0; a < call.arguments.size(); ++a) text += (a ? ", " : "") + std::to_string(call.arguments[a]);
        return text + ")";
    };
    for (size_t n = 0; n < std::max(actual.size(), expected.size()); ++n) {
        if (n >= actual.size()) return "missing call " + std::to_string(n) + ": " + describe(expected[n]);
        if (n >= expected.size()) return "extra call " + std::to_string(n) + ": " + describe(actual[n]);
        bool same = actual[n].function == expected[n].function && actual[n].arguments.size() == expected[n].arguments.size();
        for (size_t a = 0; same && a < expected[n].arguments.size(); ++a) {
            const double got = actual[n].arguments[a], want = expected[n].arguments[a];
            same = std::isnan(want) ? std::isnan(got) : std::abs(got - want) <= 1e-6;
        }
        if (!same) return "call " + std::to_string(n) + ": " + describe(actual[n]) + ", expected " + describe(expected[n]);
    }
    return "";
}

}  // namespace texts_test
