/*
 * Holds the table that ties the action names to their handlers, and the small helpers for relative
 * arguments, truth results and value text. Registration clears the particle state and then hands
 * the table to the built-in registry; the same rows can also be read as a span. The relative flag
 * is shared state in ObjectsState: SV_ArgumentRelative writes it and the coordinate and amount
 * helpers read it afresh on each call, so a change takes effect from the next call on.
 */
#include "runner/builtins/action_builtins.h"

#include "core/instance.h"
#include "core/value_text.h"
#include "runner/builtins/action_support.h"
#include "runner/objects/objects_state.h"

namespace {

// The old actions kept for their rows; the family states that they do nothing.
GS_ACTION_HANDLER(nothing) {}

using namespace action;

// Names that look alike can have different handlers, so match them exactly: action_set_sprite and
// action_sprite_set differ, as do action_set_timeline and action_timeline_set. An _old ending does
// not by itself mean an empty action, since action_parttype_create_old has a handler of its own.
// The color and colour spellings share one handler and should change together. The handler of
// action_if is called if_ because if is a keyword.
constexpr BuiltinRow kRows[] = {
    {"action_path_old", nothing, 3},
    {"action_set_sprite", set_sprite, 2},
    {"action_draw_font", nothing, 1},
    {"action_draw_font_old", nothing, 6},
    {"action_fill_color", nothing, 1},
    {"action_fill_colour", nothing, 1},
    {"action_line_color", nothing, 1},
    {"action_line_colour", nothing, 1},
    {"action_highscore", nothing, 0},
    {"action_set_relative", set_relative, 1},
    {"action_move", move, 2},
    {"action_set_motion", set_motion, 2},
    {"action_set_hspeed", set_hspeed, 1},
    {"action_set_vspeed", set_vspeed, 1},
    {"action_set_gravity", set_gravity, 2},
    {"action_set_friction", set_friction, 1},
    {"action_move_point", move_point, 3},
    {"action_move_to", move_to, 2},
    {"action_move_start", move_start, 0},
    {"action_move_random", move_random, 2},
    {"action_snap", snap, 2},
    {"action_wrap", wrap, 1},
    {"action_reverse_xdir", reverse_xdir, 0},
    {"action_reverse_ydir", reverse_ydir, 0},
    {"action_move_contact", move_contact, 3},
    {"action_bounce", bounce, 2},
    {"action_path", path, 4},
    {"action_path_end", path_end, 0},
    {"action_path_position", path_position, 1},
    {"action_path_speed", path_speed, 1},
    {"action_linear_step", linear_step, 4},
    {"action_potential_step", potential_step, 4},
    {"action_kill_object", kill_object, 0},
    {"action_create_object", create_object, 3},
    {"action_create_object_motion", create_object_motion, 5},
    {"action_create_object_random", create_object_random, 6},
    {"action_change_object", change_object, 2},
    {"action_kill_position", kill_position, 2},
    {"action_sprite_set", sprite_set, 3},
    {"action_sprite_transform", sprite_transform, 4},
    {"action_sprite_color", sprite_color, 2},
    {"action_sprite_colour", sprite_color, 2},
    {"action_sound", sound, 2},
    {"action_end_sound", end_sound, 1},
    {"action_if_sound", if_sound, 1},
    {"action_another_room", another_room, 1},
    {"action_current_room", current_room, 0},
    {"action_previous_room", previous_room, 0},
    {"action_next_room", next_room, 0},
    {"action_if_previous_room", if_previous_room, 0},
    {"action_if_next_room", if_next_room, 0},
    {"action_set_alarm", set_alarm, 2},
    {"action_sleep", sleep, 2},
    {"action_set_timeline", set_timeline, 2},
    {"action_set_timeline_position", set_timeline_position, 1},
    {"action_set_timeline_speed", set_timeline_speed, 1},
    {"action_timeline_set", timeline_set, 4},
    {"action_timeline_start", timeline_start, 0},
    {"action_timeline_pause", timeline_pause, 0},
    {"action_timeline_stop", timeline_stop, 0},
    {"action_message", message, 1},
    {"action_show_info", show_info, 0},
    {"action_show_video", show_video, 3},
    {"action_end_game", end_game, 0},
    {"action_restart_game", restart_game, 0},
    {"action_save_game", save_game, 1},
    {"action_load_game", load_game, 1},
    {"action_replace_sprite", replace_sprite, 3},
    {"action_replace_sound", replace_sound, 2},
    {"action_replace_background", replace_background, 2},
    {"action_if_empty", if_empty, 3},
    {"action_if_collision", if_collision, 3},
    {"action_if", if_, 1},
    {"action_if_number", if_number, 3},
    {"action_if_object", if_object, 3},
    {"action_if_question", if_question, 1},
    {"action_if_dice", if_dice, 1},
    {"action_if_mouse", if_mouse, 1},
    {"action_if_aligned", if_aligned, 2},
    TakesAnyObject("action_execute_script", execute_script, 6),
    {"action_inherited", inherited, 0},
    {"action_if_variable", if_variable, 3},
    {"action_draw_variable", draw_variable, 3},
    {"action_set_score", set_score, 1},
    {"action_if_score", if_score, 2},
    {"action_draw_score", draw_score, 3},
    {"action_highscore_show", highscore_show, 11},
    {"action_highscore_clear", highscore_clear, 0},
    {"action_set_life", set_life, 1},
    {"action_if_life", if_life, 2},
    {"action_draw_life", draw_life, 3},
    {"action_draw_life_images", draw_life_images, 3},
    {"action_set_health", set_health, 1},
    {"action_if_health", if_health, 2},
    {"action_draw_health", draw_health, 6},
    {"action_set_caption", set_caption, 6},
    {"action_partsyst_create", partsyst_create, 1},
    {"action_partsyst_destroy", partsyst_destroy, 0},
    {"action_partsyst_clear", partsyst_clear, 0},
    {"action_parttype_create_old", parttype_create_old, 6},
    {"action_parttype_create", parttype_create, 6},
    {"action_parttype_color", parttype_color, 6},
    {"action_parttype_colour", parttype_color, 6},
    {"action_parttype_life", parttype_life, 3},
    {"action_parttype_speed", parttype_speed, 6},
    {"action_parttype_gravity", parttype_gravity, 3},
    {"action_parttype_secondary", parttype_secondary, 5},
    {"action_partemit_create", partemit_create, 6},
    {"action_partemit_destroy", partemit_destroy, 1},
    {"action_partemit_burst", partemit_burst, 3},
    {"action_partemit_stream", partemit_stream, 3},
    {"action_cd_play", cd_play, 2},
    {"action_cd_stop", cd_stop, 0},
    {"action_cd_pause", cd_pause, 0},
    {"action_cd_resume", cd_resume, 0},
    {"action_cd_present", cd_present, 0},
    {"action_cd_playing", cd_playing, 0},
    {"action_set_cursor", set_cursor, 2},
    {"action_webpage", webpage, 1},
    {"action_draw_sprite", draw_sprite, 4},
    {"action_draw_background", draw_background, 4},
    {"action_draw_text", draw_text, 3},
    {"action_draw_text_transformed", draw_text_transformed, 6},
    {"action_draw_rectangle", draw_rectangle, 5},
    {"action_draw_gradient_hor", draw_gradient_hor, 6},
    {"action_draw_gradient_vert", draw_gradient_vert, 6},
    {"action_draw_ellipse", draw_ellipse, 5},
    {"action_draw_ellipse_gradient", draw_ellipse_gradient, 6},
    {"action_draw_line", draw_line, 4},
    {"action_draw_arrow", draw_arrow, 5},
    {"action_color", color, 1},
    {"action_colour", color, 1},
    {"action_font", font, 2},
    {"action_fullscreen", fullscreen, 1},
    {"action_snapshot", snapshot, 1},
    {"action_effect", effect, 6},
};
// Adding or removing a row stops the build until this count is changed too. It does not notice a
// row that was renamed, moved or given the wrong handler.
static_assert(std::size(kRows) == 136);

}  // namespace

// Any nonzero byte counts as relative, not just 1.
bool Action_Relative() { return ObjectsState_Get().actionRelative != 0; }

// With the flag set, the argument is an offset from the instance: x 5 on an instance at 100 gives
// 105, and without the flag it gives 5. A null self has no position to add, so the argument is
// then taken as absolute. The sum is made in double and narrowed to float once, at the end.
float Action_X(const CInstance* self, double x)
{
    return static_cast<float>(Action_Relative() && self != nullptr ? x + static_cast<double>(self->x) : x);
}

// Follows the rule of Action_X on the other axis: y -8 on an instance at 40 gives 32 when
// relative. Each helper reads the flag itself, so it must not change between the two calls for one
// point.
float Action_Y(const CInstance* self, double y)
{
    return static_cast<float>(Action_Relative() && self != nullptr ? y + static_cast<double>(self->y) : y);
}

// The caller passes the present value, so no instance is needed here. With current 4 and value
// -1.5 the result is 2.5 when relative and -1.5 otherwise; nothing is clamped, so a range limit is
// up to the caller.
float Action_Amount(float current, double value)
{
    return static_cast<float>(Action_Relative() ? static_cast<double>(current) + value : value);
}

// Tests answer with a real number, 1.0 or 0.0, rather than a boolean value.
void Action_SetTruth(ScriptValue& result, bool yes) { result.SetReal(yes ? 1.0 : 0.0); }

// The text is returned as a string of its own, because the builder ends with this call.
std::string Action_ValueText(const ScriptValue& value)
{
    TextBuilder text;
    text.AppendValue(value);
    return text.Text();
}

void Action_RegisterBuiltins()
{
    // The reset comes first so that no action can be called through the new rows while the state
    // still names an earlier particle system. Afterwards the system is -1 and every slot 0.
    ActionParticles_Reset();
    Code_Function_RegisterRows(kRows);
}

// The span points at the static table and copies nothing, so it stays valid for the whole run.
std::span<const BuiltinRow> Action_BuiltinRows() { return kRows; }

// Only the low byte is kept: 256 becomes 0 and turns relative off, while 257 becomes 1 and -1
// becomes 255, which both turn it on.
void SV_ArgumentRelative(int32_t value) { ObjectsState_Get().actionRelative = static_cast<uint8_t>(value); }
