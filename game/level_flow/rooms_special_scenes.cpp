// The creation code of the special scenes that close the room order (the new-age scene, the three
// brain-exploration rooms, the opera, the thunder, the hard game's two ending rooms, the credits
// and the trapped room), and the instance creation code of the brain-exploration rooms' placed
// light control and worms.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code.h"
#include "script/with_iterator.h"

namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace fn = game_function;
namespace var = game_variable;
using room_code::RoomCode;

namespace {

// Least distance in pixels between a music piece and the worm in the first brain room; pieces
// closer than this are moved until they clear it.
constexpr double kMusicPieceClearance = 500;
// Used for both the first light of the second brain room and the worm itself, so the two stay
// together when it changes. In a room 1984 high it gives 1984 * 0.3974 = 788.4.
constexpr double kWormStartHeight = 0.3974;   // of the room's height
// Directions are in degrees, counterclockwise from the right, while y grows downwards, so
// lengthdir_y(10, 90) is -10 and lengthdir_x(10, 90) is practically 0.
constexpr double kUp = 90;

// An instance of the object anywhere from (0, 0) to (right, bottom); the y is drawn first.
double CreateAtRandom(GameCode& code, double right, double bottom, int32_t object)
{
    // The two draws are separate statements because C++ leaves the evaluation order of function
    // arguments open. Written inside the call, x and y could take each other's number from the
    // random sequence.
    const double y = code.Call(fn::random, bottom).Real();
    const double x = code.Call(fn::random, right).Real();
    return code.Call(fn::instance_create, x, y, object).Real();
}

// Grows the body of the worm running the code by `passes` points laid straight up, `spacing`
// pixels times the point's number apart; every point gets a shadow caster of the player's body.
void GrowWorm(GameCode& code, int passes, double spacing)
{
    // A worm without a body (its own set-up has not given it one) grows nothing.
    if (!code.Var(slot::worm_body).Is(ValueKind::Real)) return;
    // A pass adds one point, so a body of 5 points has 25 after 20 passes. The body needs at least
    // one point beforehand, since a new point is measured from the one before it.
    for (int pass = 0; pass < passes; ++pass) {
        code.Line(2);
        // Read while the worm is still the running instance; inside the with blocks below, self is
        // the body and the slots belong to it.
        const double body = code.Real(slot::worm_body);
        for (WithBlock with(int32_t(body), code.self, code.other); with.Active(); with.Next()) {
            // The counter is a variable of the body and not a C++ local, because the second with
            // block goes on from the value this loop leaves behind.
            code.Set(slot::i, 0.0);
            while (Real_Less(code.Real(slot::i), code.Real(slot::maxCoords))) {
                const double i = code.Real(slot::i);
                const double x = code.BuiltinReal(var::x);
                const double y = code.BuiltinReal(var::y);
                // Lays the existing points afresh from the body's own position. With spacing 10
                // and y = 300, points 0, 1 and 2 come to y 300, 290 and 280.
                Cell_SetElement(code.Var(slot::XX), Element(i), x + code.Call(fn::lengthdir_x, i * spacing, kUp).Real());
                Cell_SetElement(code.Var(slot::QM), Element(i), y + code.Call(fn::lengthdir_y, i * spacing, kUp).Real());
                Target_SetReal(Cell_ElementReal(code.Var(slot::shadow_body), Element(i)), slot::color, 0);
                code.Set(slot::i, i + 1);
            }
        }
        code.Line(3);
        for (WithBlock with(int32_t(body), code.self, code.other); with.Active(); with.Next()) {
            // The count goes up first, and the new last index is then filled in XX, QM and
            // shadow_body. All three must get their entry in this pass, as the next pass runs its
            // loop over the new count.
            code.Set(slot::maxCoords, code.Real(slot::maxCoords) + 1);
            const double last = code.Real(slot::maxCoords) - 1;
            // Still the old count, left by the loop above, and so equal to `last`. With 5 points
            // and spacing 10, the new point 5 lies 5 * 10 = 50 pixels above point 4; a further
            // pass lays it again, 50 pixels above the body's own position.
            const double i = code.Real(slot::i);
            const double newX = Cell_ElementReal(code.Var(slot::XX), Element(last - 1)) +
                                code.Call(fn::lengthdir_x, i * spacing, kUp).Real();
            Cell_SetElement(code.Var(slot::XX), Element(last), newX);
            const double newY = Cell_ElementReal(code.Var(slot::QM), Element(last - 1)) +
                                code.Call(fn::lengthdir_y, i * spacing, kUp).Real();
            Cell_SetElement(code.Var(slot::QM), Element(last), newY);
            Target_SetReal(code.Real(slot::shadow_head), slot::color, 0);
            // Created after XX and QM have their new entries, because it takes its position from
            // them. The id is kept in shadow_body so that later passes can reach the caster and
            // set its colour.
            const double caster = code.Call(fn::instance_create, Cell_ElementReal(code.Var(slot::XX), Element(last)),
                                            Cell_ElementReal(code.Var(slot::QM), Element(last)), obj::obj_shadowcaster_8)
                                      .Real();
            Cell_SetElement(code.Var(slot::shadow_body), Element(last), caster);
            Target_SetReal(caster, slot::player, 1);
            Target_SetReal(caster, slot::color, 0);
        }
    }
}

}  // namespace

void ksl_Room_room_newage_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_newage_Create");
    room.Create(0, 0, obj::obj_spooky_control);
    room.code.Line(2);
    // Clears both blackout values on the global variables' object, which is a separate instance
    // from the one running this code; hence the with block.
    for (WithBlock with(obj::obj_globalvars, room.code.self, room.code.other); with.Active(); with.Next()) {
        room.code.Set(slot::bo_alpha, 0.0);
        room.code.Set(slot::blackout, 0.0);
    }
}

void ksl_Room_room_brain_exploration_1_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_brain_exploration_1_Create");
    room.Destroy();
    room.code.Line(2);
    int lights = 10;
    if (room.OnConsole()) {
        lights = 25;
        // The size has to be set before anything is scattered, since the random positions, and the
        // redraws for the music pieces, span the room's width and height.
        room.code.SetBuiltin(var::room_width, 1920);
        room.code.SetBuiltin(var::room_height, 1920);
    }
    room.code.Line(3);
    Cell_Set(Global_Cell(global::gameState), "active");
    room.code.Line(4);
    // Pieces are first dropped without regard to the worm; the with block below then moves those
    // that landed too near.
    for (int piece = 0; piece < 20; ++piece)
        CreateAtRandom(room.code, room.RoomWidth(), room.RoomHeight(), obj::obj_music_piece);
    room.code.Line(5);
    // Redraws a piece's place until it is 500 pixels or more from the worm. The loop has no other
    // way out, so the room must offer spots that far away; keep this in mind when shrinking the
    // room or raising the clearance. Here x is drawn before y, the reverse of CreateAtRandom.
    for (WithBlock with(obj::obj_music_piece, room.code.self, room.code.other); with.Active(); with.Next())
        while (Real_Less(room.code.Call(fn::distance_to_object, obj::obj_player_worm).Real(), kMusicPieceClearance)) {
            room.code.SetBuiltin(var::x, room.code.Call(fn::random, room.code.Builtin(var::room_width)).Real());
            room.code.SetBuiltin(var::y, room.code.Call(fn::random, room.code.Builtin(var::room_height)).Real());
        }
    room.code.Line(6);
    // Lights are placed with no distance check, so they may land on the worm or on a piece.
    for (int light = 0; light < lights; ++light)
        CreateAtRandom(room.code, room.RoomWidth(), room.RoomHeight(), obj::obj_light);
    room.code.Line(7);
    room.Global(global::global_blend_mode, 0);
    room.RoomType(97);
    room.BackgroundColour(0);
}

void ksl_Room_room_brain_exploration_2_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_brain_exploration_2_Create");
    room.Destroy();
    room.GlobalText(global::gameState, "active");
    room.code.Line(3);
    // These come on top of the fixed first light, making 16 in all, or 21 on the console.
    int lights = 15;
    if (room.OnConsole()) {
        lights = 20;
        room.code.SetBuiltin(var::room_width, 1984);
        room.code.SetBuiltin(var::room_height, 1984);
    }
    // The first light stands where the worm's own code puts the worm.
    room.code.Line(4);
    // Uses the same half width and kWormStartHeight as the placed worm's code further down. On the
    // console that is (992, 788.4).
    room.code.Call(fn::instance_create, room.RoomWidth() * 0.5, room.RoomHeight() * kWormStartHeight, obj::obj_light);
    room.code.Line(5);
    for (int light = 0; light < lights; ++light) {
        const double a = CreateAtRandom(room.code, room.RoomWidth(), room.RoomHeight(), obj::obj_light);
        // Drawn before the mode is looked at, so a light uses up one number here in either mode.
        const double cc = room.code.Call(fn::random_range, 40, 80).Real();
        const bool hard = room.HardGame();
        // One strength serves for either tint: for cc = 60 the normal game gets r, g, b = 60, 0, 0
        // (red) and the hard game 0, 60, 60 (cyan).
        Target_SetReal(a, slot::r, hard ? 0 : cc);
        Target_SetReal(a, slot::g, hard ? cc : 0);
        Target_SetReal(a, slot::b, hard ? cc : 0);
    }
    room.code.Line(6);
    Cell_Set(Global_Cell(global::global_blend_mode), 0.0);
    room.code.Line(7);
    Cell_Set(Global_Cell(global::room_type), room.HardGame() ? 92.0 : 94.0);
    room.code.Line(8);
    // The circles stay in the room as instances and are merely not drawn.
    for (WithBlock with(obj::obj_bgCircles, room.code.self, room.code.other); with.Active(); with.Next())
        room.code.SetBuiltin(var::visible, 0.0);
}

void ksl_Room_opera_scene1_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_opera_scene1_Create");
    room.code.Line(1);
    // Turns off texture smoothing, so scaled sprites keep hard pixel edges. This and the blend
    // mode are drawing state, not properties of the room, and outlast this function.
    room.code.Call(fn::texture_set_interpolation, 0);
    room.code.Line(2);
    room.code.Call(fn::draw_set_blend_mode, 0);
    room.code.Line(2);
    room.Destroy();
    // Fades of 1 ms out and in make the change of track practically immediate; the ending rooms
    // below do the same with track 20.
    room.Music(6, 1, 1, 0);
    room.RoomType(8);
}

void ksl_Room_room_thunder_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_thunder_Create");
    room.Destroy();
    room.RoomType(8);
    room.code.Line(3);
    // The palette script runs with the global variables' instance as self, so it must stay inside
    // the with block.
    for (WithBlock with(obj::obj_globalvars, room.code.self, room.code.other); with.Active(); with.Next()) {
        room.code.Set(slot::alpha_title, 0.0);
        room.code.Run(ksl_Script_color_palettes);
    }
    room.code.Line(4);
    // instance_create runs the new object's create event at once, so by then the room type is set
    // and the palette script has run.
    room.code.Call(fn::instance_create, 0, 0, obj::obj_room_thunder);
}

void ksl_Room_room_hardgame_ending_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_hardgame_ending_Create");
    room.RoomType(8);
    room.Destroy();
    room.Music(20, 1, 1, 0);
}

void ksl_Room_room_brain_exploration_3_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_brain_exploration_3_Create");
    room.code.Line(1);
    for (int light = 0; light < 6; ++light) {
        // The right and bottom edges of view 0 in room coordinates. The random range still starts
        // at 0 and not at the view's left edge: a view at x = 100 that is 800 wide gives x from 0
        // to 900.
        const double right = room.code.BuiltinReal(var::view_xview, Element(0)) + room.code.BuiltinReal(var::view_wview, Element(0));
        const double bottom = room.code.BuiltinReal(var::view_yview, Element(0)) + room.code.BuiltinReal(var::view_hview, Element(0));
        CreateAtRandom(room.code, right, bottom, obj::obj_light);
    }
    room.code.Line(2);
    room.Global(global::global_blend_mode, 0);
    room.RoomType(97);
    room.BackgroundColour(0);
    room.code.Line(6);
    // instance_destroy without an argument removes the running instance, which inside the with
    // block is the ending object and not the caller.
    if (room.code.Call(fn::instance_exists, obj::obj_hardgame_ending).True())
        for (WithBlock with(obj::obj_hardgame_ending, room.code.self, room.code.other); with.Active(); with.Next())
            room.code.Call(fn::instance_destroy);
}

void ksl_Room_room_hardgame_touch_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_hardgame_touch_Create");
    room.RoomType(8);
    room.Destroy();
    room.Music(20, 1, 1, 0);
}

void ksl_Room_room_menu_credits_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_menu_credits_Create");
    room.RoomType(8);
    room.ColorPalettes();
}

void ksl_Room_room_trapped1_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_trapped1_Create");
    room.RoomType(8);
    room.EnsureController();
    room.LoadOwnFile(false, {.saveRequest = false, .scatterCircles = true});
    // Set after the room's file has been loaded, so these values stand when the function ends.
    room.Global(global::current_chapter, 0);
    room.Global(global::current_level, 0);
    room.Global(global::new_age, 1);
}

// The light control of the second brain room fades in over ten seconds rather than three.
void ksl_RoomCC_room_brain_exploration_2_2008_Create(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_RoomCC_room_brain_exploration_2_2008_Create");
    code.Line(1);
    // The share of the fade done in one step: at a room speed of 60 it is 1 / 600, so 600 steps,
    // or ten seconds, reach 1.
    code.Set(slot::fade_in_alpha_shrink, 1 / (code.BuiltinReal(var::room_speed) * 10));
}

void ksl_RoomCC_room_brain_exploration_2_2009_Create(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_RoomCC_room_brain_exploration_2_2009_Create");
    code.Line(1);
    // In the third brain room this code neither grows nor moves the worm; that room's own version
    // below uses 8 points, a spacing of 2 and another start.
    if (!Real_Equal(code.BuiltinReal(var::room), game_room::room_brain_exploration_3)) {
        GrowWorm(code, 20, 10);
        code.Line(4);
        // Moves the worm after growing it. GrowWorm lays the points from the body's x and y, not
        // from the worm's, so this move does not shift them.
        code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) * 0.5);
        code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) * kWormStartHeight);
    }
}

void ksl_RoomCC_room_brain_exploration_3_2014_Create(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_RoomCC_room_brain_exploration_3_2014_Create");
    GrowWorm(code, 8, 2);
    code.Line(4);
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) * 0.5);
    // Starts the worm at the top edge, centred, instead of at kWormStartHeight.
    code.SetBuiltin(var::y, 4);
}
