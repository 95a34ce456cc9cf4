#pragma once
// What the action built-ins share: the relative flag, positions and amounts made relative to the
// caller, truth results, and the declarations of every action handler (grouped by the file that
// defines it) for the one table in action_builtins.cpp.
#include <cstdint>
#include <string>

#include "core/value.h"

class CInstance;

using ActionArgs = ScriptValue*;

// Whether the drag-and-drop relative flag is set.
bool Action_Relative();
// x (y) plus the caller's x (y) when the flag is set, summed in double precision and stored as
// single precision; the value unchanged when it is clear or there is no caller.
float Action_X(const CInstance* self, double x);
float Action_Y(const CInstance* self, double y);
// value, or current + value when the flag is set.
float Action_Amount(float current, double value);
// The real 1 or 0.
void Action_SetTruth(ScriptValue& result, bool yes);
// The text of a value as values print ('#' is left for the text drawer to break lines at).
std::string Action_ValueText(const ScriptValue& value);

#define GS_ACTION_HANDLER(name)                                                                     \
    void name([[maybe_unused]] ScriptValue& result, [[maybe_unused]] CInstance* self,                 \
              [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc, [[maybe_unused]] ActionArgs args)

namespace action {
// action_motion.cpp
GS_ACTION_HANDLER(set_relative);
GS_ACTION_HANDLER(move);
GS_ACTION_HANDLER(set_motion);
GS_ACTION_HANDLER(set_hspeed);
GS_ACTION_HANDLER(set_vspeed);
GS_ACTION_HANDLER(set_gravity);
GS_ACTION_HANDLER(set_friction);
GS_ACTION_HANDLER(move_point);
GS_ACTION_HANDLER(move_to);
GS_ACTION_HANDLER(move_start);
GS_ACTION_HANDLER(move_random);
GS_ACTION_HANDLER(snap);
GS_ACTION_HANDLER(wrap);
GS_ACTION_HANDLER(reverse_xdir);
GS_ACTION_HANDLER(reverse_ydir);
GS_ACTION_HANDLER(move_contact);
GS_ACTION_HANDLER(bounce);
GS_ACTION_HANDLER(path);
GS_ACTION_HANDLER(path_end);
GS_ACTION_HANDLER(path_position);
GS_ACTION_HANDLER(path_speed);
GS_ACTION_HANDLER(linear_step);
GS_ACTION_HANDLER(potential_step);
GS_ACTION_HANDLER(set_sprite);

// action_instances.cpp
GS_ACTION_HANDLER(kill_object);
GS_ACTION_HANDLER(create_object);
GS_ACTION_HANDLER(create_object_motion);
GS_ACTION_HANDLER(create_object_random);
GS_ACTION_HANDLER(change_object);
GS_ACTION_HANDLER(kill_position);
GS_ACTION_HANDLER(sprite_set);
GS_ACTION_HANDLER(sprite_transform);
GS_ACTION_HANDLER(sprite_color);
GS_ACTION_HANDLER(set_alarm);
GS_ACTION_HANDLER(set_timeline);
GS_ACTION_HANDLER(set_timeline_position);
GS_ACTION_HANDLER(set_timeline_speed);
GS_ACTION_HANDLER(timeline_set);
GS_ACTION_HANDLER(timeline_start);
GS_ACTION_HANDLER(timeline_pause);
GS_ACTION_HANDLER(timeline_stop);

// action_game.cpp
GS_ACTION_HANDLER(sound);
GS_ACTION_HANDLER(end_sound);
GS_ACTION_HANDLER(if_sound);
GS_ACTION_HANDLER(another_room);
GS_ACTION_HANDLER(current_room);
GS_ACTION_HANDLER(previous_room);
GS_ACTION_HANDLER(next_room);
GS_ACTION_HANDLER(if_previous_room);
GS_ACTION_HANDLER(if_next_room);
GS_ACTION_HANDLER(sleep);
GS_ACTION_HANDLER(message);
GS_ACTION_HANDLER(show_info);
GS_ACTION_HANDLER(show_video);
GS_ACTION_HANDLER(end_game);
GS_ACTION_HANDLER(restart_game);
GS_ACTION_HANDLER(save_game);
GS_ACTION_HANDLER(load_game);
GS_ACTION_HANDLER(replace_sprite);
GS_ACTION_HANDLER(replace_sound);
GS_ACTION_HANDLER(replace_background);
GS_ACTION_HANDLER(set_cursor);
GS_ACTION_HANDLER(webpage);
GS_ACTION_HANDLER(fullscreen);
GS_ACTION_HANDLER(snapshot);
GS_ACTION_HANDLER(cd_play);
GS_ACTION_HANDLER(cd_stop);
GS_ACTION_HANDLER(cd_pause);
GS_ACTION_HANDLER(cd_resume);
GS_ACTION_HANDLER(cd_present);
GS_ACTION_HANDLER(cd_playing);

// action_tests.cpp
GS_ACTION_HANDLER(if_empty);
GS_ACTION_HANDLER(if_collision);
GS_ACTION_HANDLER(if_);
GS_ACTION_HANDLER(if_number);
GS_ACTION_HANDLER(if_object);
GS_ACTION_HANDLER(if_question);
GS_ACTION_HANDLER(if_dice);
GS_ACTION_HANDLER(if_mouse);
GS_ACTION_HANDLER(if_aligned);
GS_ACTION_HANDLER(execute_script);
GS_ACTION_HANDLER(inherited);
GS_ACTION_HANDLER(if_variable);

// action_counters.cpp
GS_ACTION_HANDLER(set_score);
GS_ACTION_HANDLER(if_score);
GS_ACTION_HANDLER(draw_score);
GS_ACTION_HANDLER(highscore_show);
GS_ACTION_HANDLER(highscore_clear);
GS_ACTION_HANDLER(set_life);
GS_ACTION_HANDLER(if_life);
GS_ACTION_HANDLER(draw_life);
GS_ACTION_HANDLER(draw_life_images);
GS_ACTION_HANDLER(set_health);
GS_ACTION_HANDLER(if_health);
GS_ACTION_HANDLER(draw_health);
GS_ACTION_HANDLER(set_caption);

// action_particles.cpp
GS_ACTION_HANDLER(partsyst_create);
GS_ACTION_HANDLER(partsyst_destroy);
GS_ACTION_HANDLER(partsyst_clear);
GS_ACTION_HANDLER(parttype_create_old);
GS_ACTION_HANDLER(parttype_create);
GS_ACTION_HANDLER(parttype_color);
GS_ACTION_HANDLER(parttype_life);
GS_ACTION_HANDLER(parttype_speed);
GS_ACTION_HANDLER(parttype_gravity);
GS_ACTION_HANDLER(parttype_secondary);
GS_ACTION_HANDLER(partemit_create);
GS_ACTION_HANDLER(partemit_destroy);
GS_ACTION_HANDLER(partemit_burst);
GS_ACTION_HANDLER(partemit_stream);
GS_ACTION_HANDLER(effect);

// action_drawing.cpp
GS_ACTION_HANDLER(draw_sprite);
GS_ACTION_HANDLER(draw_background);
GS_ACTION_HANDLER(draw_text);
GS_ACTION_HANDLER(draw_text_transformed);
GS_ACTION_HANDLER(draw_variable);
GS_ACTION_HANDLER(draw_rectangle);
GS_ACTION_HANDLER(draw_gradient_hor);
GS_ACTION_HANDLER(draw_gradient_vert);
GS_ACTION_HANDLER(draw_ellipse);
GS_ACTION_HANDLER(draw_ellipse_gradient);
GS_ACTION_HANDLER(draw_line);
GS_ACTION_HANDLER(draw_arrow);
GS_ACTION_HANDLER(color);
GS_ACTION_HANDLER(font);
}  // namespace action
