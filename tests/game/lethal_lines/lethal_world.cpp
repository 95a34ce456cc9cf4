/*
 * Builds the room that the lethal line tests play in and gives them ways to observe it. The
 * constructor hands the enemies' world a place, the Create bindings and the parent links, then
 * points the script recorder at this object's own list and sets the starting globals. Tests then
 * make instances, run events on them and read back the recorded script calls, drawing calls and
 * state words. The recorders hold pointers into the object, so it has to stay at one address while
 * it lives.
 */
#include "lethal_world.h"


#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace lethal_test {

namespace {

namespace obj = game_object;

// View 0 over the whole room.
room_world::Place PlaceOf(const Room& room)
{
    // The view takes the room's own size, so a 1280 by 720 room gets a 1280 by 720 view. The casts
    // are spelled out because braces refuse an implicit int to float conversion.
    return {.room = "room_evil_line", .width = room.width, .height = room.height, .speed = room.speed,
            .viewWidth = float(room.width), .viewHeight = float(room.height), .controller = room.controller};
}

const enemy_test::Bindings kCreates = {
    {obj::obj_line_enemy, ksl_Object_obj_line_enemy_Create_0},
    {lethal_asset::obj_lethal_line_slow, ksl_Object_obj_lethal_line_slow_Create_0},
    {lethal_asset::obj_lethal_line_slower, ksl_Object_obj_lethal_line_slower_Create_0},
    {lethal_asset::obj_line_enemy_cross, ksl_Object_obj_line_enemy_cross_Create_0},
    {lethal_asset::obj_line_enemy_faster, ksl_Object_obj_line_enemy_faster_Create_0},
    {lethal_asset::obj_lethal_line_follow_hard, ksl_Object_obj_lethal_line_follow_hard_Create_0},
    {obj::obj_line_enemy_end, ksl_Object_obj_line_enemy_end_Create_0},
    {lethal_asset::obj_line_enemy_center, ksl_Object_obj_line_enemy_center_Create_0},
    {obj::obj_line_end_2, ksl_Object_obj_line_end_2_Create_0},
    {obj::obj_line_enemy_540, ksl_Object_obj_line_enemy_540_Create_0},
    {obj::obj_line_enemy_540_clockwise, ksl_Object_obj_line_enemy_540_clockwise_Create_0},
    {obj::obj_electriccircle_follows, ksl_Object_obj_electriccircle_follows_Create_0},
    {obj::obj_electricfence_circle, ksl_Object_obj_electricfence_circle_Create_0},
    {lethal_asset::obj_electricfence_circle_big, ksl_Object_obj_electricfence_circle_big_Create_0},
    {lethal_asset::obj_electric_rectangle, ksl_Object_obj_electric_rectangle_Create_0},
    {obj::obj_electricfence_horiz, ksl_Object_obj_electricfence_horiz_Create_0},
    {obj::obj_electricfence_vert, ksl_Object_obj_electricfence_vert_Create_0},
    {obj::obj_flashCircle, ksl_Object_obj_flashCircle_Create_0},
    {obj::obj_flash_rect, ksl_Object_obj_flash_rect_Create_0},
};

// Each pair is child, then parent. The big circle fence reaches obj_electric_parent through the
// circle fence, so dropping the circle fence's own pair would cut both off.
const std::vector<std::pair<int32_t, int32_t>> kParents = {
    {obj::obj_electriccircle_follows, lethal_asset::obj_electric_parent},
    {obj::obj_electricfence_circle, lethal_asset::obj_electric_parent},
    {lethal_asset::obj_electricfence_circle_big, obj::obj_electricfence_circle},
    {lethal_asset::obj_electric_rectangle, lethal_asset::obj_electric_parent},
    {obj::obj_electricfence_horiz, lethal_asset::obj_electric_parent},
    {obj::obj_electricfence_vert, lethal_asset::obj_electric_parent},
};

}  // namespace

LethalWorld::LethalWorld(const Room& room) : enemies(PlaceOf(room), kCreates, {}, kParents)
{
    // The recorder keeps the address of `calls`, so scripts run from here on are appended there
    // until the destructor detaches it.
    GameScriptCalls_Record(&calls);
    Cell_Set(Global_Cell(global_slot::difficulty_mode), "normal");
    Cell_Set(Global_Cell(global_slot::engage_all_electric_objects), 0.0);
    Cell_Set(Global_Cell(global_slot::coop_mode), 0.0);
    Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
    if (room.controller) SetLevelTimer(0.0);
}

// This body runs before the members are destroyed, so the recorder lets go of `calls` while the
// list still exists.
LethalWorld::~LethalWorld() { GameScriptCalls_Record(nullptr); }

void LethalWorld::RecordDrawing()
{
    // A second call keeps the spy already in place and leaves what `drawn` holds; a test that
    // wants a fresh list clears it itself.
    if (m_drawing) return;
    m_drawing = std::make_unique<world_kit::BuiltinSpy>(
        std::vector<std::string>{"draw_set_colour", "draw_set_alpha", "draw_line", "draw_line_width", "draw_circle", "draw_self"},
        world_kit::BuiltinSpy::Answer{}, &drawn);
}

CInstance* LethalWorld::Make(int32_t object, double x, double y)
{
    CInstance* made = enemies.Make(object, x, y);
    // The bodies have no entry in kCreates, so their variables are filled in here.
    if (object == obj::obj_player || object == obj::obj_player2 || object == obj::obj_gelShape_2) {
        for (int32_t variable : {instance_slot::stun, instance_slot::invulnerability, instance_slot::death_delay,
                                 instance_slot::hardbody_dead, instance_slot::player2_powerup})
            SetVar(made, variable, 0.0);
        SetVar(made, instance_slot::life, 3.0);
        SetVar(made, instance_slot::moveSpeed, 4.0);
    }
    return made;
}

void LethalWorld::SetLevelTimer(double steps)
{
    // In a room made without a controller this does nothing.
    if (CInstance* controller = enemies.Controller()) SetVar(controller, instance_slot::current_level_timer, steps);
}

int LethalWorld::CallsOf(GameScriptEntry script) const
{
    int count = 0;
    for (const GameScriptCall& call : calls) count += call.script == script ? 1 : 0;
    return count;
}

std::string Text(CInstance* instance, int32_t slot)
{
    const ScriptValue& cell = Self_Cell(instance, slot);
    // A state outside these three words comes back as "(other)", so "idle" would too.
    for (const char* word : {"active", "warmup", "firing"})
        if (Cell_TextIs(cell, word)) return word;
    return "(other)";
}

}  // namespace lethal_test
