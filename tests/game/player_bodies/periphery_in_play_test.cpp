// The snake and worm forms in their rooms, and the bodies' sounds, in a game child: the egg room
// makes one snake pair and hides the trails, the first brain room's worm walks right under the
// arrow key; the second body's stun and its end, the power-up and the rescue pick-up play their
// sounds (none in the rooster scene) and raise their emitters' pitch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_state.h"
#include "audio/audio_voice.h"
#include "audio/audio_voices.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "game/world_values.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "runner/instances/instance_commands.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"
#include "runner/rooms/rooms_state.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
namespace snd = game_sound;
using game_test::CallNamed;
using game_test::GameChild;

// Plays five scenarios in a row inside one game child. The first two enter real rooms and run
// whole frames; the three sound scenarios stay in the room last entered, make their own instances
// and call scripts and events directly, so no frame passes while voices are counted. They destroy
// the heads they made, since the next scenario shares the same room and globals. A missing
// instance fails a check and leaves only its own scenario, so the later ones still run.
constexpr int32_t vk_right = 39;

double Var(CInstance* instance, int32_t variable) { return Cell_Real(*instance->GetSlot(variable)); }
void SetVar(CInstance* instance, int32_t variable, double value) { Cell_Set(*instance->GetSlot(variable), value); }

// The sounds of the voices started from here on.
class Voices {
public:
    // Remembers the id the next voice will get, so build it right before the action to be
    // measured; voices started earlier are left out.
    Voices() : m_first(AudioState_Get().nextVoiceId) {}
    int Of(int32_t sound) const
    {
        int count = 0;
        // With m_first at 40 and the next id at 43 this looks at 40, 41 and 42. A voice that can
        // no longer be found is not counted, so ask before running any frame that could end one.
        for (int32_t id = m_first; id < AudioState_Get().nextVoiceId; ++id) {
            const AudioVoice* voice = Audio_FindVoice(id);
            count += voice != nullptr && voice->soundId == sound ? 1 : 0;
        }
        return count;
    }

private:
    int32_t m_first;
};

using level_road::PretendRoom;

using world_kit::RunScript;

void SnakesInTheEggRoom(GameChild& game)
{
    if (!game.EnterRoom(game_room::room_egg_large)) {
        game.Check(false, "room_egg_large entered");
        return;
    }
    CInstance* head = game.Find(asset::obj_player);
    if (head == nullptr) {
        game.Check(false, "the placed head");
        return;
    }
    // What the room's creation code does for the bodies, where it has not done it.
    if (!Cell_True(*head->GetSlot(slot::snake))) {
        SetVar(head, slot::snake, 1);
        Cell_Set(Global_Cell(global::gameState), "active");
    }
    // Thirty frames leave many chances to spawn again, so a count of one also shows that the pair
    // is made once.
    game.RunFrames(30);
    game.CheckEqual(double(game.CountOf(asset::obj_snakeBody)), 1.0, "one first snake");
    game.CheckEqual(double(game.CountOf(asset::obj_snakeBody22)), 1.0, "one second snake");
    if (CInstance* first = game.Find(asset::obj_snakeBody)) game.CheckEqual(Var(first, slot::maxCoords), 360.0, "its points");
    if (CInstance* second = game.Find(asset::obj_snakeBody22)) game.CheckEqual(Var(second, slot::maxCoords), 60.0, "its points");
    // Starts false when no trail exists, so a room without trails cannot pass; after that a single
    // visible trail is enough to turn it false.
    bool hidden = game.CountOf(asset::obj_body_emptiness) > 0;
    for (CInstance* i = Room_Current()->activeInstances.first; i; i = i->next)
        if (i->objectIndex == asset::obj_body_emptiness && !i->markedForDestruction) hidden = hidden && !i->visible;
    game.Check(hidden, "every trail hidden");
    game.CheckEqual(Var(head, slot::snakeSpawned), 1.0, "snakeSpawned");
}

void TheWormWalksRight(GameChild& game)
{
    if (!game.EnterRoom(game_room::room_brain_exploration_1)) {
        game.Check(false, "room_brain_exploration_1 entered");
        return;
    }
    CInstance* worm = game.Find(asset::obj_player_worm);
    if (worm == nullptr) {
        game.Check(false, "the placed worm");
        return;
    }
    const double startX = worm->x;
    CallNamed(worm, "keyboard_key_press", vk_right);
    game.RunFrames(10);
    // Released here so that the key is not still held in the scenarios that follow. Ten frames at
    // 4 pixels make the 40 checked next.
    CallNamed(worm, "keyboard_key_release", vk_right);
    game.CheckNear(worm->x - startX, 40.0, 1e-4, "four pixels a frame");
    if (CInstance* body = game.Find(asset::obj_wormBody)) game.CheckEqual(Var(body, slot::maxCoords), 8.0, "its points");
}

// A powered head with its second body free, hit: the stun sound once (none while the rooster
// scene's controller exists); back on the head and cooled down, the stun ends with its sound
// (none in the rooster room).
void SecondBodyStunSounds(GameChild& game)
{
    CInstance* head = Command_CreateInstance(asset::obj_player, 200, 200);
    SetVar(head, slot::player2_powerup, 1);
    CInstance* second = nullptr;
    // Looks the body up by the id in the head's player2 slot and not by object type, so another
    // head's second body cannot be taken by mistake.
    for (CInstance* i = Room_Current()->activeInstances.first; i; i = i->next)
        if (i->id == int32_t(Var(head, slot::player2))) second = i;
    if (second == nullptr) {
        game.Check(false, "the head's second body");
        return;
    }
    Cell_Set(Global_Cell(global::gameState), "active");
    for (const bool roosterScene : {false, true}) {
        CInstance* controller = roosterScene ? Command_CreateInstance(asset::obj_control_rooster, -100, -100) : nullptr;
        Cell_Set(Global_Cell(global::gameState), "active");   // the rooster controller starts its scene paused
        // The first pass leaves the body stunned, and a hit on a stunned body makes no sound, so
        // the flag is cleared for the second pass.
        SetVar(second, slot::stun, 0);
        const Voices voices;
        RunScript(ksl_Script_player2_collision_projectiles, second);
        // This run hits a body that is already stunned; the count of one shows that it adds no
        // sound.
        RunScript(ksl_Script_player2_collision_projectiles, second);
        game.CheckEqual(double(voices.Of(snd::snd_ghostDeath2)), roosterScene ? 0.0 : 1.0,
                        std::string("stun sounds") + (roosterScene ? " with the rooster controller" : ""));
        game.CheckEqual(Var(second, slot::stun), 1.0, "stunned");
        // Removed so that the stun-end checks below run without the rooster controller and depend
        // on the room alone.
        if (controller) CallNamed(controller, "instance_destroy");
    }
    for (const bool roosterRoom : {false, true}) {
        // In the first pass the room pretended is the current one, so both passes run the same
        // code and differ only in the room.
        const PretendRoom pretend(roosterRoom ? game_room::rooster : game.CurrentRoom());
        // The whole state is written again on each pass, since the first pass ends the stun:
        // stunned, cooled down, a life left and touching the player.
        SetVar(second, slot::stun, 1);
        SetVar(second, slot::stun_cooled_down, 1);
        SetVar(second, slot::life, 1);
        Cell_Set(*second->GetSlot(slot::state), "touchingPlayer");
        const Voices voices;
        RunScript(ksl_Script_player2_unstun, second);
        game.CheckEqual(Var(second, slot::stun), 0.0, "the stun ends");
        game.CheckEqual(double(voices.Of(snd::snd_filteryRamp)), roosterRoom ? 0.0 : 1.0,
                        std::string("stun-end sounds") + (roosterRoom ? " in rooster" : ""));
    }
    CallNamed(head, "instance_destroy");
}

// The power-up's collection sounds and the rising charge; silence in rooster.
void PowerUpSounds(GameChild& game)
{
    CInstance* head = Command_CreateInstance(asset::obj_player, 200, 200);
    for (const bool rooster : {false, true}) {
        const PretendRoom pretend(rooster ? game_room::rooster : game.CurrentRoom());
        CInstance* powerUp = Command_CreateInstance(asset::obj_ghostbody_powerup, 200, 200);
        const Voices voices;
        // The collision event is called by hand with the power-up as self and the head as other,
        // so no overlap has to arise in a frame.
        ksl_Object_obj_ghostbody_powerup_Collision_161(powerUp, head);
        const std::string where = rooster ? " in rooster" : "";
        game.CheckEqual(double(voices.Of(snd::snd_ghostDeath2)), rooster ? 0.0 : 1.0, "power-up ghost sounds" + where);
        game.CheckEqual(double(voices.Of(snd::snd_aimCharge)), rooster ? 0.0 : 1.0, "power-up charge sounds" + where);
        // Kept in a local because the power-up is destroyed before the emitter is asked about
        // again.
        const double emitter = Var(powerUp, slot::audioPitch);
        // Thirty steps at 0.02 each raise the pitch from 1.0 to 1.6, in rooster too, where neither
        // sound was started.
        for (int step = 0; step < 30; ++step) ksl_Object_obj_ghostbody_powerup_Step_0(powerUp, powerUp);
        game.CheckNear(CallNamed(powerUp, "audio_emitter_get_pitch", emitter).Real(), 1.0 + 0.02 * 30, 1e-5,
                       "the charge's pitch rises" + where);
        CallNamed(powerUp, "instance_destroy");
        game.Check(!CallNamed(head, "audio_emitter_exists", emitter).True(), "the power-up's emitter freed");
    }
    CallNamed(head, "instance_destroy");
}

// The rescue: two ghost sounds and the rising charge, or in rooster the revived head's one.
void RescueSounds(GameChild& game)
{
    for (const bool rooster : {false, true}) {
        const PretendRoom pretend(rooster ? game_room::rooster : game.CurrentRoom());
        CInstance* collector = Command_CreateInstance(asset::obj_player, 300, 300);
        CInstance* revived = Command_CreateInstance(asset::obj_player, 340, 300);
        CInstance* pickUp = Command_CreateInstance(asset::obj_gelshape_rescue, 300, 300);
        SetVar(pickUp, slot::ID, revived->id);
        // Run before Voices is built, so a voice started by this alarm would not enter the counts.
        ksl_Object_obj_gelshape_rescue_Alarm_2(pickUp, pickUp);
        const Voices voices;
        ksl_Object_obj_gelshape_rescue_Collision_161(pickUp, collector);
        const std::string where = rooster ? " in rooster" : "";
        game.CheckEqual(double(voices.Of(snd::snd_ghostDeath2)), rooster ? 1.0 : 2.0, "rescue ghost sounds" + where);
        game.CheckEqual(double(voices.Of(snd::snd_aimCharge)), rooster ? 0.0 : 1.0, "rescue charge sounds" + where);
        const double emitter = Var(pickUp, slot::audioPitch);
        for (int step = 0; step < 20; ++step) ksl_Object_obj_gelshape_rescue_Step_0(pickUp, pickUp);
        game.CheckNear(CallNamed(pickUp, "audio_emitter_get_pitch", emitter).Real(), 1.0 + 0.02 * 20, 1e-5,
                       "the rescue's pitch rises" + where);
        // The two passes end the pick-up in different ways, by the room end event in rooster and
        // by destruction otherwise, and each must free the emitter.
        if (rooster) {
            ksl_Object_obj_gelshape_rescue_Other_5(pickUp, pickUp);
        } else {
            CallNamed(pickUp, "instance_destroy");
        }
        game.Check(!CallNamed(collector, "audio_emitter_exists", emitter).True(),
                   std::string("the rescue's emitter freed at ") + (rooster ? "room end" : "destroy"));
        for (CInstance* gone : {collector, revived}) CallNamed(gone, "instance_destroy");
    }
}

TEST(PeripheryInPlay, SnakesWormAndTheBodiesSounds)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        if (game_test::EnterIntro(game) == nullptr) return;
        SnakesInTheEggRoom(game);
        TheWormWalksRight(game);
        // Checked here and again at the end, so that an error raised in the rooms is reported
        // apart from one raised by the sound scenarios.
        game.Check(!Error_Occurred(), "no runtime error in the rooms: " + Error_LastText());
        SecondBodyStunSounds(game);
        PowerUpSounds(game);
        RescueSounds(game);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
