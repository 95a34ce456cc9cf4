// The creation code of room_intro, the front end: the background circles shown again, the
// housekeeping objects made, the intro music started unless it still plays, the progress globals
// of a new visit set, any level's controllers removed and co-op switched off without a second pad.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "script/with_iterator.h"

namespace {

constexpr double kOsPs4 = 14.0;
constexpr int32_t kIntroTrack = 18;

}  // namespace

void ksl_Room_room_intro_Create(CInstance* self, CInstance* other)
{
    namespace fn = game_function;
    namespace var = game_variable;
    namespace global = global_slot;
    GameCode code(self, other, "ksl_Room_room_intro_Create");
    code.Line(1);
    for (WithBlock with(game_object::obj_bgCircles, code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(var::visible, 1.0);
    code.Line(2);
    Cell_Set(Global_Cell(global::dmg), -1.0);
    code.Line(3);
    code.Call(fn::instance_create, 0, 0, game_object::obj_control_reset_globals);
    code.Line(4);
    code.Call(fn::instance_create, 0, 0, game_object::obj_SteadyDeltaTime);
    code.Line(5);
    if (!code.Call(fn::audio_is_playing, Cell_Element(Global_Cell(global::music_track), Element(kIntroTrack))).True()) {
        code.Line(6);
        code.Run(ksl_Script_music_change_track, Cell_Element(Global_Cell(global::music_track), Element(0)), 5000, 5000, 1);
        code.Line(7);
        code.Call(fn::instance_create, 0, 0, game_object::obj_start_sound);
    }
    code.Line(8);
    Cell_Set(Global_Cell(global::room_type), 1.0);
    code.Line(9);
    Cell_Set(Global_Cell(global::rooster100), 0.0);
    code.Line(10);
    Cell_Set(Global_Cell(global::hard_mode), 0.0);
    code.Line(11);
    Cell_Set(Global_Cell(global::new_age), 0.0);
    code.Line(12);
    code.Run(ksl_Script_level_controller_destroy);
    code.Line(13);
    Cell_Set(Global_Cell(global::current_level), -1.0);
    code.Line(14);
    Cell_Set(Global_Cell(global::current_chapter), -1.0);
    code.Line(15);
    if (Cell_True(Global_Cell(global::coop_mode)) && !code.Call(fn::gamepad_is_connected, 1).True()) {
        code.Line(16);
        Cell_Set(Global_Cell(global::coop_mode), 0.0);
    }
    code.Line(17);
    if (Real_Equal(code.BuiltinReal(var::os_type), kOsPs4)) {
        code.Line(18);
        code.Call(fn::display_reset, 0, Global_Cell(global::anti_aliasing));
    }
}
