// obj_threesnake: the roaming snake of the three-snake levels, spawned by a level's wall-spawn
// entry or hatched from a spawner's egg. It aims at a body nearer than 250 pixels, loses its last
// 11 segments and speeds up at each hit on its weak point, dies at the second, and its body's
// colour swings between the dots-and-lines colour and the second player's.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/snakes/snake_code.h"
#include "game/snakes/three_snake_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using snake_code::Chain;

bool Active(GameCode& code) { return Cell_TextIs(code.Var(slot::state), "active"); }

}  // namespace

void ksl_Object_obj_threesnake_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::bodylength, 24.0);
    code.Set(slot::stepdelay, 14.0);
    code.Set(slot::size, 8.0);
    code.SetBuiltin(var::speed, 3);
    code.Set(slot::turn_speed, 1.5);
    code.Set(slot::color, enemy_code::Colour(palette::dots_lines_color));
    code.Set(slot::merge_color_value, 0.0);
    code.Set(slot::merge_color_increment, 1 / (roomSpeed * 4));
    code.Set(slot::merge_color_trigger, 1.0);
    snake_code::SetFightState(code, 2);
    code.Set(slot::line_width, 0.0);
    code.Line(2);
    snake_code::BuildSegments(code, Chain::Snake);
    code.Line(3);
    code.Set(slot::x_dest, code.Call(fn::random, code.BuiltinReal(var::room_width)).value);
    code.Set(slot::y_dest, code.Call(fn::random, code.BuiltinReal(var::room_height)).value);
    code.Set(slot::state, "active");
    code.Set(slot::aim_time, roomSpeed * 4);
    code.Set(slot::warning_time, roomSpeed * 3.7);
    code.Set(slot::projectile_circle_time, roomSpeed * 4);
    code.Set(slot::alpha, 0.5);
}

void ksl_Object_obj_threesnake_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Step_1");
    snake_code::Follow(code, Chain::Snake);
}

void ksl_Object_obj_threesnake_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Alarm_0");
    snake_code::StunRecovery(code);
}

void ksl_Object_obj_threesnake_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Step_0");
    code.Line(1);
    if (!Active(code)) return;
    code.Run(ksl_Script_nearest_player);
    snake_code::ChaseOrTravel(code);
    snake_code::AimingStart(code, 250);
    snake_code::Steer(code, code.Real(slot::turn_speed));
    code.Set(slot::b_length, code.Var(slot::bodylength));
    snake_code::ScanForHit(code, three_snake_code::CutTail);
    code.Line(18);
    code.Set(slot::bodylength, code.Var(slot::b_length));
    code.Line(19);
    if (!Real_Above(code.Real(slot::hp), 0)) code.Call(fn::instance_destroy);
    snake_code::Charge(code);
}

void ksl_Object_obj_threesnake_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Alarm_1");
    snake_code::DestinationAlarm(code);
}

void ksl_Object_obj_threesnake_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Alarm_2");
    snake_code::Volley(code, false);
}

void ksl_Object_obj_threesnake_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Alarm_3");
    snake_code::WarningAlarm(code);
}

// Nothing arms alarms 4 and 5 of this snake; their events are whole all the same.
void ksl_Object_obj_threesnake_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Alarm_4");
    snake_code::HeadRing(code);
    code.Line(3);
    const double hp = code.Real(slot::hp);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    if (Real_Equal(hp, 3) || Real_Equal(hp, 2)) code.SetBuiltin(var::alarm, roomSpeed * 5, Element(4));
    if (Real_Equal(hp, 1)) code.SetBuiltin(var::alarm, roomSpeed * 4, Element(4));
}

void ksl_Object_obj_threesnake_Alarm_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Alarm_5");
    code.Line(1);
    code.Set(slot::state, "active");
    code.SetBuiltin(var::speed, 3);
}

void ksl_Object_obj_threesnake_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    if (Active(code)) {
        three_snake_code::SwingColour(code);
        snake_code::DrawBody(code);
        code.Call(fn::draw_set_blend_mode, 0);
        three_snake_code::DrawWeakPoint(code, enemy_code::Colour(palette::player1Color));
    }
    code.Line(9);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
    code.Call(fn::draw_set_alpha, 1);
}

void ksl_Object_obj_threesnake_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_threesnake_Destroy_0");
    // No create_enemy counts a three-snake in, whether a level's spawn or a spawner's egg brings
    // it, so its death leaves the level's enemy count alone: lowering it would take away the count
    // of another enemy still alive, and a level could complete with enemies left.
    snake_code::DeathBurst(code);
}
