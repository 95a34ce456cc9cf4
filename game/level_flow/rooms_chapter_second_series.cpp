// The creation code of the chapter rooms of the second series: the last chapter 2 level, the
// chapter 3 select room and levels, the colour-change scene, the rooster challenge, the ending
// and the vibrating square.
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

// Alpha runs from 0 to 1, so the dots of the ending are drawn at 15 percent opacity.
constexpr double kEndingDotsAlpha = 0.15;

// Where the temporary instance running the code stands.
double SelfX(RoomCode& room) { return room.code.BuiltinReal(var::x); }
double SelfY(RoomCode& room) { return room.code.BuiltinReal(var::y); }

}  // namespace

void ksl_Room_room_triangleprince_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_triangleprince_Create");
    room.Spawn();
    room.VisibleOnEvery(obj::obj_bgCircles, 1);
    room.RoomType(2);
    // The music of the room before goes on when it still plays audibly.
    room.code.Line(4);
    // Two tests are needed because a sound at gain 0 still counts as playing. Not playing: track 0
    // is started. Playing at gain 0: it is started as well. Playing at a gain of, say, 0.3:
    // nothing is called and the music runs on without a break. The gain is asked for only once the
    // sound is known to play.
    if (!room.code.Call(fn::audio_is_playing, game_sound::snd_music4).True())
        room.Music(0, 5000, 5000, 1);
    else if (Real_IsZero(room.code.Call(fn::audio_sound_get_gain, game_sound::snd_music4).Real()))
        room.Music(0, 5000, 5000, 1);
}

void ksl_Room_room_lineplay_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_lineplay_Create");
    // This room calls no Spawn, so the player has to be made by hand below. It goes in the middle:
    // a room of 2240 by 1260 would put it at 1120, 630.
    room.Destroy();
    room.RoomType(8);
    room.Create(room.RoomWidth() / 2, room.RoomHeight() / 2, obj::obj_player);
}

void ksl_Room_room_art3_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_art3_Create");
    room.Spawn();
    room.RoomType(8);
    // Volume 0: the room is silent while the track runs underneath.
    room.Music(2, 100, 100, 0);
    // The control object is made where the instance running this code stands, not at a fixed
    // point, so moving that instance moves the control too.
    room.Create(SelfX(room), SelfY(room), obj::obj_art3_control);
}

void ksl_Room_room_color_change_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_color_change_Create");
    room.Destroy();
    // Colour 0 is black. With the circles hidden as well, the colour changer starts on a plain
    // background. No music is asked for here, so this code leaves the current track alone.
    room.BackgroundColour(0);
    room.VisibleOnEvery(obj::obj_bgCircles, 0);
    room.Create(room.RoomWidth() * 0.5, room.RoomHeight() * 0.5, obj::obj_color_changer_control);
    // gameState holds text, not a number, which is why it goes through GlobalText and not Global.
    // Code comparing it must use the same spelling.
    room.GlobalText(global::gameState, "active");
}

void ksl_Room_room_softgame_chapter3_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_softgame_chapter3_Create");
    room.Destroy();
    room.RoomType(40);
    room.ColorPalettes();
    room.Music(2, 10000, 2500, 1);
    // The id returned by Create is kept because the two slots below are set on this one instance.
    // Its create event has already run by then, so these values replace whatever that event gave
    // them.
    const double select = room.Create(0, 0, obj::obj_softgame_chapter3_select);
    room.SetOn(select, slot::active, 1);
    room.SetOn(select, slot::chapter, 1);
    // The select room already sets chapter 3, level 0, the same pair the prayinghands room writes,
    // so both agree on where the chapter starts.
    room.Global(global::current_chapter, 3);
    room.Global(global::current_level, 0);
}

void ksl_Room_room_prayinghands_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_prayinghands_Create");
    // As at the start of chapter 2, progress is written before Spawn so that the spawn runs with
    // chapter 3, level 0 in place.
    room.Global(global::current_chapter, 3);
    room.Global(global::current_level, 0);
    room.Spawn();
    // A fade-in of 1 makes the new track reach full volume practically at once, while the fade-out
    // value stays at 4000.
    room.Music(1, 4000, 1, 1);
    room.RoomType(5);
}

void ksl_Room_room_foldinghands_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_foldinghands_Create");
    room.Spawn();
    room.RoomType(2);
    room.Music(2, 5000, 5000, 1);
    room.Global(global::ghost_spawn_swap, 1);
}

void ksl_Room_room_beautifulmusic_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_beautifulmusic_Create");
    room.Spawn();
    room.RoomType(6);
    room.Music(2, 5000, 5000, 1);
    room.Global(global::ghost_spawn_swap, 1);
    room.BgSpawnLines(0.2, 0.8, 0);
}

void ksl_Room_room_6layers_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_6layers_Create");
    room.Spawn();
    room.Music(2, 10000, 1000, 1);
    room.RoomType(3);
    room.BgSpawnLines(0.1, 0.9, 1);
}

void ksl_Room_room_gleamofbrillianttwilight_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_gleamofbrillianttwilight_Create");
    room.Spawn();
    room.Music(1, 4000, 1, 1);
    room.RoomType(8);
}

void ksl_Room_room_wayoflife_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_wayoflife_Create");
    room.Spawn();
    room.Music(1, 4000, 1, 1);
    room.RoomType(8);
}

void ksl_Room_room_newrose_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_newrose_Create");
    room.Spawn();
    room.RoomType(2);
    room.Music(0, 5000, 2500, 1);
    room.Global(global::ghost_spawn_swap, 1);
}

void ksl_Room_room_cross_sadness_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_cross_sadness_Create");
    // This room does by hand what others leave to Spawn. The controller is ensured first, so it is
    // there when the room's own file is loaded, and the load gets explicit options: a save
    // request, but no scattering of the circles.
    room.EnsureController();
    room.LoadOwnFile(true, {.saveRequest = true, .scatterCircles = false});
    room.RoomType(0);
    room.Music(2, 3000, 2500, 1);
    room.code.Line(5);
    // Everything below is for consoles only. A step meant for every platform has to go above this
    // return.
    if (!room.OnConsole()) return;
    // Room and view 0 get the same size, 2240 by 1260, a 16:9 shape, so the view covers the whole
    // room. Change the four values together, or the view will crop the room or reach past its
    // edge.
    room.code.SetBuiltin(var::room_width, 2240);
    room.code.SetBuiltin(var::room_height, 1260);
    room.code.SetBuiltin(var::view_wview, 2240, Element(0));
    room.code.SetBuiltin(var::view_hview, 1260, Element(0));
}

void ksl_Room_room_ilookedaway_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_ilookedaway_Create");
    room.Spawn();
    room.Music(0, 5000, 2500, 1);
}

void ksl_Room_room_big_what_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_big_what_Create");
    room.Spawn();
    room.Music(0, 10000, 1000, 1);
}

void ksl_Room_rooster_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_rooster_Create");
    // The music is switched before anything else and with both fades at 0, so track 4 comes in at
    // once at full volume.
    room.Music(4, 0, 0, 1);
    room.Destroy();
    room.code.Line(3);
    // The check keeps a second control object from being made when one already exists on entry.
    if (!room.code.Call(fn::instance_exists, obj::obj_rooster_death_control).True())
        room.code.Call(fn::instance_create, SelfX(room), SelfY(room), obj::obj_rooster_death_control);
    room.code.Line(4);
    room.RoomType(95);
    // This stays ahead of the HardGame question below, so that the choice of object sees the mode
    // as this call leaves it.
    room.HardModeInCoop();
    // The hard game brings the hard body; the normal game the power-up that gives the second one.
    room.code.Line(7);
    // Both choices use the same spot, 1280, 1088; only the object differs.
    room.code.Call(fn::instance_create, 1280, 1088, room.HardGame() ? obj::obj_gelShape_2 : obj::obj_ghostbody_powerup);
    room.code.Line(8);
    room.VisibleOnEvery(obj::obj_bgCircles, 0);
}

void ksl_Room_room_ending_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_ending_Create");
    room.Destroy();
    room.RoomType(30);
    room.ColorPalettes();
    room.ScatterEvery(obj::obj_bgCircles);
    room.Create(0, 0, obj::obj_ending1);
    // Two calls where other rooms make one. Their number pairs, 0.1 to 0.4 and 0.6 to 0.9, do not
    // overlap and leave 0.4 to 0.6 out.
    room.BgSpawnLines(0.1, 0.4, 0);
    room.BgSpawnLines(0.6, 0.9, 0);
    // This reaches only the dot instances that exist at this moment, so it stays behind the two
    // background calls. Dots made later would keep their own alpha.
    room.SetOnEvery(obj::obj_dots_drawing, slot::alpha, kEndingDotsAlpha);
}

void ksl_Room_room_vibrating_square_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_vibrating_square_Create");
    // Neither Spawn nor Music is called in this room: after the clearing it sets just its type,
    // the palettes and a black background.
    room.Destroy();
    room.RoomType(8);
    room.ColorPalettes();
    room.BackgroundColour(0);
}
