// In the game: the rooster room's death memory through restarts and visits, the draw state the
// who-am-I controller leaves with the game's fonts, and the zoom's discs over the player.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "draw/text_drawing.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"
#include "game/story/story_newage_assets.h"
#include "graphics/gpu_state_cache.h"

namespace {

using game_test::CallNamed;
using game_test::GameChild;
using menu_test::Var;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace asset = newage_asset;
namespace var = game_variable;
namespace room = game_room;

// The blend mode as the render states hold it: 1 additive, 0 normal (-1 for any other).
double BlendMode()
{
    // Both modes share source factor 5 and differ in the destination, 2 for additive and 6 for
    // normal, so the two states are read and compared as a pair.
    const uint32_t source = GpuStates().GetRenderState(kRsSourceBlend);
    const uint32_t destination = GpuStates().GetRenderState(kRsDestBlend);
    if (source == 5 && destination == 2) return 1;
    if (source == 5 && destination == 6) return 0;
    return -1;
}

double AlarmOf(CInstance* instance, int alarm) { return Builtin_Real(instance, var::alarm, Element(alarm)); }

// Clears the error flag after reading it, so that an error raised in one part is reported there
// and not again by the check that ends the next part.
void NoError(GameChild& game, const std::string& where)
{
    game.Check(!Error_Occurred(), where + ": no runtime error: " + Error_LastText());
    Error_SetOccurred(false);
}

// Restarts the rooster room and answers its new controller after `frames` frames.
CInstance* Restart(GameChild& game, CInstance* any, int frames)
{
    // The restart takes effect while the frames run, so the controller is looked up after them; a
    // pointer taken before the restart belongs to the room that has ended.
    CallNamed(any, "room_restart");
    game.RunFrames(frames);
    return game.Find(obj::obj_control_rooster);
}

// Runs one story in a fixed order: a first visit, a death, two restarts, a stay in another room
// and a second visit. Later stages read what earlier ones left, so a missing room or instance ends
// the function.
void DeathMemory(GameChild& game)
{
    if (!game.EnterRoom(room::rooster)) return game.Check(false, "rooster is entered");
    CInstance* memory = game.Find(obj::obj_rooster_death_control);
    CInstance* rooster = game.Find(obj::obj_control_rooster);
    if (!memory || !rooster) return game.Check(false, "the rooster room has its controller and the death memory");
    game.RunFrames(3);
    game.CheckEqual(Var(memory, slot::dead), 0.0, "no death yet");
    // Three frames have already counted the alarm down a little, so the wait is tested against a
    // floor of 290 instead of an exact value.
    game.Check(AlarmOf(rooster, 0) > 290, "the first attempt keeps the opening wait");

    Cell_Set(Global_Cell(global::gameState), "dead");
    game.RunFrames(1);
    game.CheckEqual(Var(memory, slot::dead), 1.0, "the controller hands the death on");
    for (int restart = 1; restart <= 2; ++restart) {
        // `memory` serves as the calling instance because it outlives the restart, whereas
        // `rooster` has to be fetched anew.
        rooster = Restart(game, memory, 3);
        const std::string which = "restart " + std::to_string(restart);
        if (!rooster) return game.Check(false, which + ": a new controller");
        // The count and the pointer are both needed: a count of 1 rules out a second memory made
        // by the restarted room, and the pointer rules out a fresh one that took the old one's
        // place.
        game.CheckEqual(game.CountOf(obj::obj_rooster_death_control), 1, which + ": one memory, carried over");
        game.Check(game.Find(obj::obj_rooster_death_control) == memory, which + ": the same instance");
        game.Check(Var(rooster, slot::enemyCount) >= 1, which + ": the first enemy is released at once");
    }

    // Another room ends the memory; the next visit waits again.
    if (!game.EnterRoom(room::room_intro)) return game.Check(false, "room_intro is entered");
    // Tested while still in the other room, since on the next visit the count could be 1 whether
    // the memory had been kept or made again.
    game.CheckEqual(game.CountOf(obj::obj_rooster_death_control), 0, "the memory ends outside the rooster room");
    if (!game.EnterRoom(room::rooster)) return game.Check(false, "rooster is entered again");
    game.RunFrames(3);
    memory = game.Find(obj::obj_rooster_death_control);
    rooster = game.Find(obj::obj_control_rooster);
    if (!memory || !rooster) return game.Check(false, "a new visit has its controller and a new memory");
    game.CheckEqual(Var(memory, slot::dead), 0.0, "a new memory");
    game.Check(AlarmOf(rooster, 0) > 290, "the first attempt of a new visit keeps the opening wait");

    // With no controller, a remembered death changes nothing.
    CallNamed(rooster, "instance_destroy");
    // The frame lets the destroyed controller leave before the memory is marked and its alarm
    // event called by hand, so the event finds none to act on.
    game.RunFrames(1);
    Cell_Set(Self_Cell(memory, slot::dead), 1.0);
    ksl_Object_obj_rooster_death_control_Alarm_0(memory, memory);
    NoError(game, "the memory's alarm with no controller");
}

// With the game's fonts: the counter's tests compare exactly (1 - 1e-12 is below 1, 1 + 1e-12 is
// not), and the event leaves white, additive drawing.
void WhoAmIDrawState(GameChild& game)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    const double who = CallNamed(any, "instance_create", 400, 300, asset::obj_whoami).Real();
    CInstance* whoami = Instance_FindById(int32_t(who));
    if (!whoami) return game.Check(false, "a who-am-I controller is made");
    struct Case {
        double counter;
        int32_t font;
    };
    // The two counters lie 1e-12 to either side of 1, so a comparison with a wider tolerance would
    // take both as equal to 1 and could not give two fonts.
    for (const Case c : {Case{1 - 1e-12, game_font::font_arial16}, Case{1 + 1e-12, game_font::font_patua36}}) {
        // The font starts as font_patua36, so in the first case font_arial16 has to come from the
        // draw event.
        CallNamed(any, "draw_set_font", game_font::font_patua36);
        Cell_Set(Self_Cell(whoami, slot::counter), c.counter);
        ksl_Object_obj_whoami_Draw_0(whoami, whoami);
        game.CheckEqual(double(Text_GetFont()), double(c.font), "the font after counter " + std::to_string(c.counter));
        game.CheckEqual(CallNamed(any, "draw_get_colour").Real(), double(0xFFFFFF), "white");
        game.CheckEqual(BlendMode(), 1.0, "additive blending");
    }
    // Alarm 1, once something arms it: one of the seven string sounds, and again 5 s later.
    Builtin_SetReal(whoami, var::alarm, 1, Element(1));
    game.RunFrames(1);
    // The sounds are counted rather than searched for, so that two playing together fail as surely
    // as none. The list is not a plain run from 25 to 32: index 30 is left out.
    int strings = 0;
    for (const int32_t sound : {25, 26, 27, 28, 29, 31, 32}) strings += CallNamed(any, "audio_is_playing", sound).True() ? 1 : 0;
    game.CheckEqual(strings, 1, "string sounds playing");
    game.CheckEqual(AlarmOf(whoami, 1), 300.0, "armed again");
    // A death: the rattle twice, the sound's own pitch put back to 1 afterwards.
    Cell_Set(Self_Cell(whoami, slot::counter), 18.0);
    Cell_Set(Global_Cell(global::gameState), "dead");
    game.RunFrames(1);
    game.CheckEqual(Var(whoami, slot::dead), 1.0, "the death effects ran");
    game.Check(CallNamed(any, "audio_is_playing", game_sound::snd_elecRattle).True(), "the rattle plays");
    game.CheckEqual(CallNamed(any, "audio_sound_get_pitch", game_sound::snd_elecRattle).Real(), 1.0, "its pitch is 1 again");
    Cell_Set(Global_Cell(global::gameState), "complete");
    Cell_Set(Self_Cell(whoami, slot::alpha), 0.4);
    ksl_Object_obj_whoami_Draw_0(whoami, whoami);
    // The drawing alpha may be a whole step of an 8-bit channel away, while the instance variable
    // is held to 1e-12: one draw takes it from 0.4 to 0.405.
    game.CheckNear(CallNamed(any, "draw_get_alpha").Real(), 0.4, 1.0 / 255, "the alpha while complete");
    game.CheckNear(Var(whoami, slot::alpha), 0.405, 1e-12, "which grows each drawn frame");
    // The draw event leaves additive blending on, and the next part draws in the same game, so
    // normal blending is put back and the controller is destroyed.
    CallNamed(any, "draw_set_blend_mode", 0);
    CallNamed(whoami, "instance_destroy");
    NoError(game, "the who-am-I draw state");
}

// The fade covers the player with a disc in its colour under a black disc; with no player the
// discs are skipped.
void ZoomDiscs(GameChild& game)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    CInstance* player = game.Find(obj::obj_player);
    const double id = CallNamed(any, "instance_create", 0, 0, asset::obj_control_whoami).Real();
    CInstance* zoom = Instance_FindById(int32_t(id));
    if (!zoom || !player) return game.Check(false, "the zoom and a player");
    Builtin_SetReal(player, var::x, 300);
    Builtin_SetReal(player, var::y, 250);
    Cell_Set(Self_Cell(zoom, slot::bg_active), 1.0);
    const double colour = Global_Real(global::first_colour + palette::player1Color);
    menu_test::Picture picture(any, 640, 480);
    struct Case {
        double alpha;
        double centre;
    };
    // At alpha 0 the black disc is invisible and the player's colour shows; at alpha 1 it is
    // opaque and the same pixel reads 0.
    for (const Case c : {Case{0, colour}, Case{1, 0}}) {
        Cell_Set(Self_Cell(zoom, slot::alpha), c.alpha);
        picture.Draw([&] { ksl_Object_obj_control_whoami_Draw_0(zoom, zoom); });
        game.CheckEqual(picture.Pixel(300, 250), c.centre, "the player's place at alpha " + std::to_string(c.alpha));
        game.CheckEqual(picture.Pixel(300 + 150, 250), 0.0, "the black disc reaches past the coloured one");
        game.CheckEqual(picture.Pixel(300 + 250, 250), 0.0, "nothing outside");
    }
    game.CheckEqual(BlendMode(), 0.0, "the picture put normal blending back");
    // The loop left alpha at 1, where a black disc could hide a coloured one; at 0 a coloured disc
    // would show up as lit pixels.
    Cell_Set(Self_Cell(zoom, slot::alpha), 0.0);
    CallNamed(player, "instance_destroy");
    game.RunFrames(1);
    if (game.CountOf(obj::obj_player) != 0) return game.Check(false, "the player is gone");
    picture.Draw([&] { ksl_Object_obj_control_whoami_Draw_0(zoom, zoom); });
    game.CheckEqual(picture.Lit({0, 0, 640, 480}), 0, "no discs without a player");
    NoError(game, "the zoom's fade without a player");
}

TEST(WhoAmIInGame, DeathMemoryDrawStateAndTheZoomsDiscs)
{
    // The three parts share one game and their order counts: the second works in the room the
    // first leaves, and ZoomDiscs, which destroys the player, comes last.
    game_test::ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        DeathMemory(game);
        WhoAmIDrawState(game);
        ZoomDiscs(game);
    });
}

// The zoom's last view size lies a little below 0 in both directions; the room is still drawn,
// the fade's discs over it, without an error.
TEST(WhoAmIInGame, AViewShrunkBelowZeroIsDrawn)
{
    game_test::ExpectInGameChild(
        [](GameChild& game) {
            if (!game_test::EnterIntro(game) || !game.EnterRoom(room::rooster)) return game.Check(false, "rooster is entered");
            CInstance* any = game.Find(obj::obj_globalvars);
            CInstance* zoom = Instance_FindById(int32_t(CallNamed(any, "instance_create", 0, 0, asset::obj_control_whoami).Real()));
            if (!zoom) return game.Check(false, "the zoom is made");
            Cell_Set(Self_Cell(zoom, slot::wv), -1.2);
            Cell_Set(Self_Cell(zoom, slot::hv), -0.7);
            Cell_Set(Self_Cell(zoom, slot::active), 1.0);
            game.RunFrames(2);
            game.Check(Builtin_Real(any, var::view_wview, Element(0)) < 0, "the view is narrower than nothing");
            game.CheckEqual(Var(zoom, slot::bg_active), 1.0, "the fade runs");
            // The error flag is read after these 30 frames, so the check covers repeated drawing
            // with a negative view size and not just the first such frame.
            game.RunFrames(30);
            NoError(game, "drawing a view below 0");
        },
        {.drawsFrames = true});
}

}  // namespace
