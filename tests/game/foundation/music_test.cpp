// The music table and music_change_track on the loopback device: a new track starts and the old
// one is queued on the set-up object, which stops it in the step after its fade-out steps ran out;
// a music volume of 0 in the save file keeps the front end's music silent from its first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace snd = game_sound;

double ListSize(CInstance* self, int32_t list)
{
    return Game_Call(self, self, game_function::ds_list_size, Self_Cell(self, list)).Real();
}

double ListValue(CInstance* self, int32_t list, int32_t position)
{
    return Game_Call(self, self, game_function::ds_list_find_value, Self_Cell(self, list), position).Real();
}

bool Playing(CInstance* self, int32_t sound) { return Game_Call(self, self, game_function::audio_is_playing, sound).True(); }

void ChangeTrack(CInstance* self, int32_t sound, double fadeOut, double fadeIn)
{
    Game_RunScript(ksl_Script_music_change_track, self, self, sound, fadeOut, fadeIn, 1);
}

TEST(Music, TheTableIsFilledAndTheFrontEndPlaysTrackZero)
{
    ExpectInGameChild([](GameChild& game) {
        game.Check(game.EnterRoom(game_room::room_intro), "room_intro is entered");
        ScriptValue& table = Global_Cell(global::music_track);
        game.CheckEqual(table.arr ? table.arr->rows[0].length : -1, 30, "music_track entries");
        const struct {
            int32_t index;
            int32_t sound;
        } rows[] = {{0, snd::snd_bgSound}, {3, snd::snd_egg_birth}, {13, snd::snd_morerooster}, {18, snd::snd_intro_01},
                    {27, snd::snd_fastAss}, {28, snd::snd_bgSound}, {29, snd::snd_merged_bgSound}};
        for (const auto& row : rows)
            game.CheckEqual(Cell_ElementReal(table, Element(row.index)), double(row.sound),
                            "music_track " + std::to_string(row.index));
        game.CheckEqual(Global_Real(global::stop_sound), double(snd::snd_egg_birth), "stop_sound");
        // The front end's creation code then changes to track 0.
        game.CheckEqual(Global_Real(global::music_current_track), double(snd::snd_bgSound), "music_current_track");
        game.Check(Playing(game.Find(game_object::obj_globalvars), snd::snd_bgSound), "track 0 plays");
    });
}

// In room_intro (60 steps a second) a 1000 ms fade-out is 60 steps: the queued tracks stop in
// step 61. Asking for the track that plays changes only its gain and queues nothing.
TEST(Music, ATrackChangeQueuesTheOldTrackUntilItsFadeOutEnds)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* self = game_test::EnterIntro(game);
        if (!self) return;
        // The front end's own change to track 0 fades the first track out over 5000 ms (300 steps).
        game.CheckEqual(ListSize(self, slot::sound_list), 1.0, "the front end's queued track");
        game.RunFrames(302);
        game.CheckEqual(ListSize(self, slot::sound_list), 0.0, "queued tracks after the front end's fade");
        Cell_Set(Global_Cell(global::music_volume), 1.0);   // the save file's volume

        ChangeTrack(self, snd::snd_music1, 1000, 500);
        game.Check(Playing(self, snd::snd_music1), "the new track plays");
        game.CheckEqual(Global_Real(global::music_current_track), double(snd::snd_music1), "music_current_track");
        game.CheckEqual(ListSize(self, slot::sound_list), 1.0, "queued tracks");
        game.CheckEqual(ListValue(self, slot::sound_list, 0), double(snd::snd_bgSound), "the queued track");
        game.CheckEqual(ListValue(self, slot::sound_list_timer, 0), 60.0, "its steps");
        game.CheckEqual(ListValue(self, slot::sound_list_count, 0), 0.0, "its count");

        ChangeTrack(self, snd::snd_music1, 1000, 500);
        game.CheckEqual(ListSize(self, slot::sound_list), 1.0, "queued tracks after asking for the playing one");

        ChangeTrack(self, snd::snd_music2, 1000, 500);
        game.Check(Playing(self, snd::snd_music2), "the second track plays");
        game.CheckEqual(ListSize(self, slot::sound_list), 2.0, "queued tracks after the second change");
        game.CheckEqual(ListValue(self, slot::sound_list, 1), double(snd::snd_music1), "the second queued track");

        game.RunFrames(60);
        game.CheckEqual(ListSize(self, slot::sound_list), 2.0, "queued tracks after 60 steps");
        game.CheckEqual(ListValue(self, slot::sound_list_count, 1), 60.0, "the count after 60 steps");
        game.Check(Playing(self, snd::snd_music1), "the old track still plays after 60 steps");
        game.RunFrames(1);
        for (int32_t list : {slot::sound_list, slot::sound_list_timer, slot::sound_list_count})
            game.CheckEqual(ListSize(self, list), 0.0, "a queue list after step 61");
        game.RunFrames(1);
        game.Check(!Playing(self, snd::snd_music1), "the old track is stopped");
        game.Check(Playing(self, snd::snd_music2), "the new track plays on");
    });
}

std::filesystem::path SaveFile()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    return std::filesystem::path(home ? home : ::testing::TempDir()) / "gelshape" / "asyncsavegroup" / "gelshapesave.sav";
}

// A save file as the game writes it: the INI text, a zero, zeros up to a power of two.
void WriteSaveFile(const std::string& text)
{
    size_t size = 1;
    while (size < text.size() + 1) size *= 2;
    std::filesystem::create_directories(SaveFile().parent_path());
    std::ofstream(SaveFile(), std::ios::binary) << text << std::string(size - text.size(), '\0');
}

// The game's own road from its first room, every frame mixed as it runs: the save file loads, and
// room_intro, room_speed x 6 steps later, starts track 0 with a fade-in of 5000 ms to the music
// volume. Before the front end's first notes (2 s in) only the music could sound; at a volume of 1
// its fade would have reached a fifth of full by then.
TEST(Music, ASavedVolumeOfZeroKeepsTheMusicSilentFromItsFirstFrame)
{
    WriteSaveFile("[options]\r\nmusic volume=\"0.000000\"\r\n");
    ExpectInGameChild([](GameChild& game) {
        constexpr size_t kFrameSamples = 735;   // one frame at 60 steps a second
        constexpr int kBeforeTheNotes = 110;
        for (int frame = 0; frame < 600 && game.CurrentRoom() != game_room::room_intro; ++frame) {
            game.RunFrames(1);
            game.MixLevel(kFrameSamples);
        }
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "the room after the load");
        game.CheckEqual(Global_Real(global::music_volume), 0.0, "the saved music volume");
        CInstance* self = game.Find(game_object::obj_globalvars);
        game.Check(self && Playing(self, snd::snd_bgSound), "track 0 plays");
        double loudest = 0;
        for (int frame = 0; frame < kBeforeTheNotes; ++frame) {
            loudest = std::max(loudest, game.MixLevel(kFrameSamples));
            game.RunFrames(1);
        }
        game.Check(loudest < 1e-4, "the loudest frame of the music: " + std::to_string(loudest));
    });
    std::filesystem::remove(SaveFile());
}

}  // namespace
