// The layered wall parent (counting a wall in with its layer and group, its three cue alarms) and
// the delayed sound (its two table sounds and its removal after fifteen seconds), in the game.
#include <gtest/gtest.h>

#include <string>

#include "game/layered_walls/layered_test_kit.h"

namespace {

using namespace layered_test::names;

// Entries of delay_sound as the set-up object fills it.
constexpr double kHighBEntry = 1;   // snd_highB
constexpr double kHighGEntry = 2;   // snd_highG
constexpr double kGongEntry = 5;    // snd_gong

void LayeredWallParentCountsWallsInWithTheirLayerAndGroupAndRunsTheirCues(GameChild& game, CInstance* globals)
{
    Cell_Set(Global_Cell(global::outline_walls), 1.0);

    // Creation: invisible, inactive, counted in at the next alarm stage, outline from the global.
    CInstance* layer = Record(globals, obj::obj_layer, "active", 5);
    CInstance* group = Record(globals, obj::obj_group, "active", 999);
    CInstance* first = Wall(globals, obj::obj_wallParent_multi, layer, group);
    CInstance* second = Wall(globals, obj::obj_wallParent_multi, layer, group);
    if (!first || !second) return game.Check(false, "the walls exist");
    game.Check(!Visible(first) && Var(first, slot::active) == 0 && AlarmSteps(first, 0) == 1, "created hidden and inactive");
    game.CheckEqual(Var(first, slot::outline), 1.0, "outline copies outline_walls");
    game.Check(Var(first, slot::alpha) == 1 && Var(first, slot::draw) == 1 && Var(first, slot::subgroupID) == 0 &&
                   Var(first, slot::fade_timer) == 0 && Var(first, slot::delay_leadup_sound) == 0,
               "start values");
    game.RunFrames(1);
    game.CheckEqual(Var(layer, slot::totalObjects), 7.0, "two walls raise the layer's count by 2");
    game.CheckEqual(Var(group, slot::totalObjects), 2.0, "a fresh group (999) counts from 0");
    game.Check(Var(first, slot::active) == 1 && Var(second, slot::active) == 1, "both active");
    game.RunFrames(3);
    game.CheckEqual(Var(layer, slot::totalObjects), 7.0, "counted in once only");

    // Group 0 skips the 999 test and names no group; ids that name nothing keep no count.
    CInstance* unused = Record(globals, obj::obj_group, "active", 999);
    CInstance* ungrouped = Wall(globals, obj::obj_wallParent_multi, layer, nullptr);
    CInstance* gone = Make(globals, obj::obj_group);
    const double goneId = IdOf(gone);
    game_test::CallNamed(gone, "instance_destroy");
    CInstance* orphan = Make(globals, obj::obj_wallParent_multi);
    SetVar(orphan, slot::layerID, goneId);
    SetVar(orphan, slot::groupID, goneId);
    CInstance* unset = Make(globals, obj::obj_wallParent_multi);   // as the clockwise cross leaves them
    game.RunFrames(1);
    game.CheckEqual(Var(layer, slot::totalObjects), 8.0, "the ungrouped wall counts with its layer");
    game.CheckEqual(Var(unused, slot::totalObjects), 999.0, "group 0 leaves a fresh group alone");
    game.Check(Var(ungrouped, slot::active) == 1 && Var(orphan, slot::active) == 1 && Var(unset, slot::active) == 1,
               "walls whose records are missing still become active");
    game.Check(!Error_Occurred(), "missing records raise no error");

    // Alarm 9 shows the wall and plays delay_sound[n] at priority 0, once while a voice plays.
    StopAllSounds();
    SetVar(first, slot::delay_leadup_sound, kHighBEntry);
    Alarm(first, 9);
    game.Check(Visible(first), "alarm 9 shows the wall");
    game.CheckEqual(VoicesOf(snd::snd_highB), 1, "alarm 9 plays the table's sound");
    game.CheckEqual(PriorityOf(snd::snd_highB), 0.0, "at priority 0");
    SetVar(second, slot::delay_leadup_sound, kHighBEntry + 0.9);   // truncated to the same entry
    Alarm(second, 9);
    game.Check(Visible(second), "shown while the sound plays");
    game.CheckEqual(VoicesOf(snd::snd_highB), 1, "no second voice of a playing sound");

    // Alarm 9 with sound 0 is silent; alarm 10 plays fade_timer as a sound index, 0 included.
    StopAllSounds();
    Alarm(ungrouped, 9);
    game.Check(Visible(ungrouped) && AllVoices() == 0, "sound number 0 shows the wall silently");
    Alarm(ungrouped, 10);
    game.CheckEqual(VoicesOf(snd::snd_blipBlop1), 1, "fade_timer 0 plays snd_blipBlop1");
    StopAllSounds();
    SetVar(orphan, slot::fade_timer, snd::snd_gong);
    Alarm(orphan, 10);
    game.CheckEqual(VoicesOf(snd::snd_gong), 1, "fade_timer is not looked up in delay_sound");
    Alarm(orphan, 10);
    game.CheckEqual(VoicesOf(snd::snd_gong), 1, "alarm 10 starts no second voice");

    // Numbers outside the table and indices that name no sound play nothing, with no error.
    StopAllSounds();
    for (const double number : {67.0, 200.0, -1.0}) {
        SetVar(orphan, slot::delay_leadup_sound, number);
        Alarm(orphan, 9);
    }
    for (const double index : {150.0, 99999.0, -4.0}) {
        SetVar(orphan, slot::fade_timer, index);
        Alarm(orphan, 10);
    }
    game.CheckEqual(AllVoices(), 0, "nothing plays for numbers that name no sound");
    game.Check(!Error_Occurred(), "and no error is raised");

    // Alarm 11 plays the delay sound and destroys the wall; with 0 it destroys it silently.
    SetVar(first, slot::delay_leadup_sound, kGongEntry);
    const double firstId = IdOf(first);
    Alarm(first, 11);
    game.Check(!effects_test::Alive(firstId), "alarm 11 destroys the wall");
    game.CheckEqual(VoicesOf(snd::snd_gong), 1, "alarm 11 plays the delay sound");
    StopAllSounds();
    const double ungroupedId = IdOf(ungrouped);
    Alarm(ungrouped, 11);
    game.Check(!effects_test::Alive(ungroupedId) && AllVoices() == 0, "sound 0: destroyed silently");
    game.CheckEqual(Var(layer, slot::totalObjects), 8.0, "destruction lowers no count");

    // A delay of 0 steps sets alarm 9 to 0, which never fires; 1 step fires in the next frame.
    CInstance* never = Wall(globals, obj::obj_wallParent_multi, layer, group);
    SetAlarm(never, 9, 0);
    SetAlarm(unset, 9, 1);
    game.RunFrames(2);
    game.Check(!Visible(never), "alarm 9 at 0 never shows the wall");
    game.Check(Visible(unset), "alarm 9 at 1 shows it in the next frame");
    // The palettes read painted of every layered wall, which only the children set.
    for (CInstance* wall : AllOf(obj::obj_wallParent_multi)) CallNamed(wall, "instance_destroy");
}

void DelayedSoundPlaysItsTwoTableSoundsAtTheirTimesAndLeavesAfterFifteenSeconds(GameChild& game, CInstance* globals)
{
    Builtin_SetReal(globals, game_variable::room_speed, 60);
    StopAllSounds();

    // As the wall controller makes it: alarm 9, the delay sound, alarm 10, the lead-up sound.
    CInstance* cue = Make(globals, obj::obj_delay_sound);
    if (!cue) return game.Check(false, "the delayed sound exists");
    game.CheckEqual(AlarmSteps(cue, 0), 900.0, "removed after 15 seconds at 60 steps per second");
    game.Check(Var(cue, slot::delay_leadup_sound) == 0 && Var(cue, slot::fade_timer) == 0, "both numbers start at 0");
    SetAlarm(cue, 9, 4);
    SetVar(cue, slot::delay_leadup_sound, kHighBEntry);
    SetAlarm(cue, 10, 2);
    SetVar(cue, slot::fade_timer, kHighGEntry);
    game.RunFrames(1);
    game.CheckEqual(AllVoices(), 0, "nothing before its time");
    game.RunFrames(1);
    game.Check(VoicesOf(snd::snd_highG) == 1 && VoicesOf(snd::snd_highB) == 0, "alarm 10 looks fade_timer up in the table");
    game.RunFrames(2);
    game.CheckEqual(VoicesOf(snd::snd_highB), 1, "alarm 9 plays the delay sound");
    game.CheckEqual(PriorityOf(snd::snd_highB), 0.0, "at priority 0");

    // Sound 0 plays nothing while the other alarm still plays; a playing sound is not doubled.
    StopAllSounds();
    CInstance* half = Make(globals, obj::obj_delay_sound);
    SetAlarm(half, 9, 1);
    SetAlarm(half, 10, 1);
    SetVar(half, slot::fade_timer, kGongEntry);
    game_test::CallNamed(globals, "audio_play_sound", snd::snd_gong, 0, false);
    game.RunFrames(1);
    game.CheckEqual(VoicesOf(snd::snd_gong), 1, "no second voice of a playing sound");
    game.CheckEqual(AllVoices(), 1, "sound number 0 plays nothing");
    StopAllSounds();
    CInstance* other = Make(globals, obj::obj_delay_sound);
    SetAlarm(other, 9, 1);
    SetVar(other, slot::delay_leadup_sound, kGongEntry);
    SetAlarm(other, 10, 1);   // fade_timer 0
    for (const double outside : {67.0, -3.0}) {
        CInstance* bad = Make(globals, obj::obj_delay_sound);
        SetAlarm(bad, 9, 1);
        SetVar(bad, slot::delay_leadup_sound, outside);
    }
    game.RunFrames(1);
    game.CheckEqual(VoicesOf(snd::snd_gong), 1, "the lead-up number 0 leaves the delay sound playing");
    game.CheckEqual(AllVoices(), 1, "numbers outside the table play nothing");
    game.Check(!Error_Occurred(), "and raise no error");

    // Removal at step 900: an alarm that falls on that step never plays.
    StopAllSounds();
    const double plainId = IdOf(Make(globals, obj::obj_delay_sound));
    CInstance* late = Make(globals, obj::obj_delay_sound);
    const double lateId = IdOf(late);
    SetAlarm(late, 9, 900);
    SetVar(late, slot::delay_leadup_sound, kHighBEntry);
    game.RunFrames(899);
    game.Check(effects_test::Alive(plainId) && effects_test::Alive(lateId), "still there after 899 steps");
    game.RunFrames(1);
    game.Check(!effects_test::Alive(plainId) && !effects_test::Alive(lateId), "gone 900 steps after they were made");
    game.CheckEqual(VoicesOf(snd::snd_highB), 0, "a delay of exactly 900 steps plays nothing");
}

// One game child runs every section in turn.
TEST(LayeredWallCues, TheParentCountsAndCuesAndTheDelayedSoundPlaysItsTableSounds)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        LayeredWallParentCountsWallsInWithTheirLayerAndGroupAndRunsTheirCues(game, globals);
        DelayedSoundPlaysItsTwoTableSoundsAtTheirTimesAndLeavesAfterFifteenSeconds(game, globals);
    });
}

}  // namespace
