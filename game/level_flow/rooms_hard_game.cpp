// The creation code of the hard game's rooms: the twenty-five hard-mode levels, their
// new-game-plus twins and the two end rooms, with the instance creation code of two placed
// enemies.
#include <cmath>
#include <limits>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code.h"

namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
using room_code::RoomCode;

namespace {

// The four values room.Music takes, in its argument order, so a level can write them as one short
// list: {0, 10000, 1000, 1} is track 0, fade-out 10000, fade-in 1000, full volume. The lists are
// positional, so reordering these fields would silently change the meaning of each one.
struct Music {
    // Zero is a real track, used by many levels here. Only a negative number means that there is
    // no music to start.
    int32_t track;
    double fadeOut;
    double fadeIn;
    // From 0 to 1. A volume of 0 still makes the music call: the slowrot_circs rooms ask for track
    // 9 that way, which differs from kNoMusic, where no call is made.
    double volume;
};
// Zero is a real room type, so it cannot stand for "none". NaN cannot clash with any type, but it
// compares unequal even to itself, so it must be tested with std::isnan and not with ==.
constexpr double kNoType = std::numeric_limits<double>::quiet_NaN();
// The track of -1 fails the test for zero or more in PlayLevel, so the other three values are not
// read.
constexpr Music kNoMusic{-1, 0, 0, 0};

// What a level room of the hard game does after its spawn, in this order: the background
// circles shown, then the room type (before the music or after it), the background dots right
// after the room type, and the music.
struct Level {
    // The levels name these fields in their initialisers, and those names must follow the order of
    // declaration here. Moving a field stops such levels from compiling, while a new field with a
    // default leaves them as they are.
    double roomType = kNoType;   // kNoType: left as the room before set it
    // Moves the background dots along with the type, since both are handled by RoomTypeAndLines.
    bool typeAfterMusic = false;
    Music music = kNoMusic;
    // False means that the circles are left alone, not that they are hidden.
    bool showCircles = false;
    bool spawnLines = false;
};

// Keeps the dots directly behind the room type wherever the pair is placed. The two are
// independent: a level without a type can still ask for dots, and the other way round.
void RoomTypeAndLines(RoomCode& room, const Level& level)
{
    // With kNoType the call is skipped altogether, so the type found on entry stays in force.
    if (!std::isnan(level.roomType)) room.RoomType(level.roomType);
    // All levels that want dots get the same three values; a level needing others has to call
    // BgSpawnLines itself.
    if (level.spawnLines) room.BgSpawnLines(0.2, 0.8, 0);
}

// Runs one level description. The lethal_circle room, with every switch on, gives spawn, circles,
// music track 0, type 3, dots; niceslowline, with the type first and no circles, gives spawn, type
// 3, dots, music track 0. Steps a room adds on its own, such as progress globals, come before or
// after this call.
void PlayLevel(RoomCode& room, const Level& level)
{
    room.Spawn();
    if (level.showCircles) room.VisibleOnEvery(obj::obj_bgCircles, 1);
    // This test and the one after the music are opposites, so the type and dots are handled
    // exactly once, on one side of the music or the other.
    if (!level.typeAfterMusic) RoomTypeAndLines(room, level);
    // The comparison includes zero because track 0 is a valid choice; a test for greater than zero
    // would leave most levels without their music change.
    if (level.music.track >= 0) room.Music(level.music.track, level.music.fadeOut, level.music.fadeIn, level.music.volume);
    if (level.typeAfterMusic) RoomTypeAndLines(room, level);
}

// The end screen's room: the level music gives way at once, and no level is left.
void EndRoom(RoomCode& room)
{
    // The fade-out of 500 is short beside the 4000 to 10000 of the levels, and with a fade-in of 0
    // the new track starts at full volume.
    room.Music(0, 500, 0, 1);
    room.Destroy();
}

}  // namespace

void ksl_Room_room_hardmode_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_hardmode_Create");
    // The first hard level does not go through PlayLevel: it needs its globals set between
    // ensuring the controller and loading the file. The controller comes first so that it exists
    // when the load runs.
    room.EnsureController();
    room.HardModeInCoop();
    // Both the last and the current position are set to chapter 4, level 0, before the file is
    // loaded, so the load already sees the hard game's start. The current pair alone would leave
    // the last position pointing at an earlier chapter.
    room.Global(global::last_chapter, 4);
    room.Global(global::last_level, 0);
    room.Global(global::current_chapter, 4);
    room.Global(global::current_level, 0);
    // Unlike the cross_sadness room, which passes true and asks for a save request, this load
    // passes false and asks for none. Neither scatters the circles.
    room.LoadOwnFile(false, {.saveRequest = false, .scatterCircles = false});
    room.Music(0, 10000, 1000, 1);
    room.RoomType(0);
}

void ksl_Room_room_hardmode_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_hardmode_ngp_Create");
    PlayLevel(room, {.roomType = 8, .typeAfterMusic = true, .music = {0, 10000, 1000, 1}});
    // Chapter 5, level 0 is written after PlayLevel, so the spawn still runs with the earlier
    // values, the reverse of the first hard level. The last_chapter and last_level globals are not
    // touched here.
    room.Global(global::current_chapter, 5);
    room.Global(global::current_level, 0);
}

void ksl_Room_room_incomplete_game_hardmode_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_incomplete_game_hardmode_Create");
    // Both end rooms go through EndRoom, so a change there reaches the hard game and its second
    // round alike.
    EndRoom(room);
}

void ksl_Room_room_incomplete_game_hardmodeplus_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_incomplete_game_hardmodeplus_Create");
    EndRoom(room);
}

// This turret fires slower shots than every other aiming turret.
void ksl_RoomCC_room_niceslowline_1952_Create(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_RoomCC_room_niceslowline_1952_Create");
    code.Line(1);
    // This runs for the one placed turret and writes to its own slot, so other turrets, even in
    // the same room, keep their speed.
    code.Set(slot::shot_speed, 6.0);
}

// The second of two lines placed together starts at right angles to the first.
void ksl_RoomCC_room_teodricshermits_ngp_2000_Create(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_RoomCC_room_teodricshermits_ngp_2000_Create");
    code.Line(1);
    // Direction 0 points to the right. Only this placed line is turned; its partner keeps its own
    // direction.
    code.SetBuiltin(var::direction, 0);
}

void ksl_Room_room_totheleft_easier_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_totheleft_easier_Create");
    // Fields left out take their defaults: no circles, no dots and the type before the music. This
    // level therefore runs spawn, type 2, track 0.
    PlayLevel(room, {.roomType = 2, .music = {0, 10000, 1000, 1}});
}

void ksl_Room_room_niceslowline_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_niceslowline_Create");
    // The dots come between the type and the music here, because the type is not moved behind the
    // music.
    PlayLevel(room, {.roomType = 3, .music = {0, 10000, 1000, 1}, .spawnLines = true});
}

void ksl_Room_room_turnthecrystal_easy_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_turnthecrystal_easy_Create");
    PlayLevel(room, {.roomType = 5, .music = {2, 10000, 1000, 1}});
}

void ksl_Room_room_four_humors_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_four_humors_Create");
    // kNoType is also the default; writing it out shows that the type is left alone on purpose and
    // not forgotten.
    PlayLevel(room, {.roomType = kNoType, .music = {2, 10000, 1000, 1}, .showCircles = true});
}

void ksl_Room_room_slowrot_circs_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_slowrot_circs_Create");
    // Track 9 is asked for at volume 0, so the level is silent as far as this track goes, even
    // though the music call is made.
    PlayLevel(room, {.roomType = 8, .music = {9, 10000, 1, 0}});
}

void ksl_Room_room_four_horsemen_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_four_horsemen_Create");
    PlayLevel(room, {.roomType = 1, .music = {1, 10000, 5000, 1}});
}

void ksl_Room_room_insidetwocircles_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_insidetwocircles_Create");
    PlayLevel(room, {.roomType = 6, .music = {1, 10000, 5000, 1}});
}

void ksl_Room_room_essentialpedagogy_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_essentialpedagogy_Create");
    PlayLevel(room, {.roomType = 5, .music = {1, 10000, 5000, 1}});
}

void ksl_Room_room_evil_line_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_evil_line_Create");
    // With the type after the music, the call order is spawn, track 1, type 6.
    PlayLevel(room, {.roomType = 6, .typeAfterMusic = true, .music = {1, 4000, 4000, 1}});
}

void ksl_Room_room_lethal_circle_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_lethal_circle_Create");
    // The one level here that uses every step, with the type and dots behind the music.
    PlayLevel(room, {.roomType = 3, .typeAfterMusic = true, .music = {0, 4000, 4000, 1}, .showCircles = true, .spawnLines = true});
}

void ksl_Room_room_spitter_split_tut_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_spitter_split_tut_Create");
    PlayLevel(room, {.roomType = 0, .music = {0, 10000, 5000, 1}});
}

void ksl_Room_room_soughtafter_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_soughtafter_Create");
    PlayLevel(room, {.roomType = 9, .music = {0, 10000, 5000, 1}});
}

void ksl_Room_room_fat_ball_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_fat_ball_Create");
    PlayLevel(room, {.roomType = 0, .typeAfterMusic = true, .music = {0, 4000, 4000, 1}});
}

void ksl_Room_room_evil_lines_3against5_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_evil_lines_3against5_Create");
    // Track 15 is used by this level and its second-round twin, and by no other level here.
    PlayLevel(room, {.roomType = 5, .typeAfterMusic = true, .music = {15, 4000, 4000, 1}});
}

void ksl_Room_room_pizza_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_pizza_Create");
    PlayLevel(room, {.roomType = 4, .music = {2, 10000, 5000, 1}});
}

void ksl_Room_room_snakemate_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_snakemate_Create");
    PlayLevel(room, {.roomType = 6, .music = {1, 4000, 4000, 1}});
}

void ksl_Room_room_checkboxes_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_checkboxes_Create");
    // Track 2 at 0.4 of full volume, where other levels with this track ask for 1.
    PlayLevel(room, {.roomType = 8, .music = {2, 10000, 5000, 0.4}});
}

void ksl_Room_room_machine_water_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_machine_water_Create");
    PlayLevel(room, {.roomType = 0, .music = {0, 10000, 5000, 1}, .showCircles = true});
}

void ksl_Room_room_quotingourselves_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_quotingourselves_Create");
    PlayLevel(room, {.roomType = 2, .music = {1, 10000, 5000, 1}});
}

void ksl_Room_room_stareatthecircle_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_stareatthecircle_Create");
    // Only the spawn and the music remain: no type, circles or dots are set, so the look depends
    // on the type found on entry.
    PlayLevel(room, {.roomType = kNoType, .music = {0, 4000, 4000, 1}});
}

void ksl_Room_room_threecircles_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_threecircles_Create");
    PlayLevel(room, {.roomType = 8, .typeAfterMusic = true, .music = {2, 4000, 3000, 1}});
}

void ksl_Room_room_teodricshermits_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_teodricshermits_Create");
    PlayLevel(room, {.roomType = 2, .music = {0, 10000, 5000, 1}});
}

void ksl_Room_room_goodlovin_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_goodlovin_Create");
    PlayLevel(room, {.roomType = 0, .music = {0, 10000, 5000, 1}});
}

void ksl_Room_room_electricfence_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_electricfence_Create");
    PlayLevel(room, {.roomType = kNoType, .music = {0, 4000, 4000, 1}});
}

void ksl_Room_room_totheleft_easier_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_totheleft_easier_ngp_Create");
    // Same settings as the first-round level. The twins are written out separately, so a change to
    // one does not carry over to the other.
    PlayLevel(room, {.roomType = 2, .music = {0, 10000, 1000, 1}});
}

void ksl_Room_room_niceslowline_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_niceslowline_ngp_Create");
    // Differs from the first round in two ways: type 0 in place of 3, and no background dots.
    PlayLevel(room, {.roomType = 0, .music = {0, 10000, 1000, 1}});
}

void ksl_Room_room_turnthecrystal_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_turnthecrystal_ngp_Create");
    PlayLevel(room, {.roomType = 5, .music = {2, 10000, 1000, 1}});
}

void ksl_Room_room_four_humors_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_four_humors_ngp_Create");
    PlayLevel(room, {.roomType = kNoType, .music = {2, 10000, 1000, 1}, .showCircles = true});
}

void ksl_Room_room_slowrot_circs_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_slowrot_circs_ngp_Create");
    PlayLevel(room, {.roomType = 8, .music = {9, 10000, 1, 0}});
}

void ksl_Room_room_four_horsemen_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_four_horsemen_ngp_Create");
    // Where the first round sets type 1 before the music and fades 10000 and 5000, this one shows
    // the circles, sets the type last and fades 4000 and 1.
    PlayLevel(room, {.roomType = 1, .typeAfterMusic = true, .music = {1, 4000, 1, 1}, .showCircles = true});
}

void ksl_Room_room_insidetwocircles_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_insidetwocircles_ngp_Create");
    // Same type and track as the first round, but the type follows the music and the fade-in of 1
    // is practically immediate.
    PlayLevel(room, {.roomType = 6, .typeAfterMusic = true, .music = {1, 4000, 1, 1}});
}

void ksl_Room_room_essentialpedagogy_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_essentialpedagogy_ngp_Create");
    // The only level here without a music call: the spawn and type 5 are all it does, and what
    // already plays is left running. The first round starts track 1 at this point.
    PlayLevel(room, {.roomType = 5, .music = kNoMusic});
}

void ksl_Room_room_evil_line_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_evil_line_ngp_Create");
    // Type 2 in place of the first round's 6, and a fade-in of 1 in place of 4000.
    PlayLevel(room, {.roomType = 2, .typeAfterMusic = true, .music = {1, 4000, 1, 1}});
}

void ksl_Room_room_lethal_circle_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_lethal_circle_ngp_Create");
    // Keeps type 3 from the first round but drops both the circles and the dots, and takes track 1
    // in place of 0.
    PlayLevel(room, {.roomType = 3, .typeAfterMusic = true, .music = {1, 4000, 1, 1}});
}

void ksl_Room_room_spitter_split_tut_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_spitter_split_tut_ngp_Create");
    // Only the type differs from the first round: 1 in place of 0.
    PlayLevel(room, {.roomType = 1, .music = {0, 10000, 5000, 1}});
}

void ksl_Room_room_soughtafter_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_soughtafter_ngp_Create");
    PlayLevel(room, {.roomType = 9, .music = {0, 10000, 5000, 1}});
}

void ksl_Room_room_fat_ball_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_fat_ball_ngp_Create");
    // Type 0 as in the first round, with track 1 in place of 0.
    PlayLevel(room, {.roomType = 0, .typeAfterMusic = true, .music = {1, 4000, 1, 1}});
}

void ksl_Room_room_evil_lines_3against5_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_evil_lines_3against5_ngp_Create");
    PlayLevel(room, {.roomType = 5, .typeAfterMusic = true, .music = {15, 4000, 4000, 1}});
}

void ksl_Room_room_pizza_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_pizza_ngp_Create");
    // Track 8 at volume 0, where the first round plays track 2 at full volume. The type changes
    // from 4 to 0 and moves behind the music.
    PlayLevel(room, {.roomType = 0, .typeAfterMusic = true, .music = {8, 4000, 4000, 0}});
}

void ksl_Room_room_snakemate_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_snakemate_ngp_Create");
    // The type found on entry stays, so this level can look different depending on the room before
    // it; the first round sets type 6.
    PlayLevel(room, {.roomType = kNoType, .music = {1, 5000, 5000, 1}});
}

void ksl_Room_room_checkboxes_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_checkboxes_ngp_Create");
    PlayLevel(room, {.roomType = 8, .music = {2, 10000, 5000, 0.4}});
}

void ksl_Room_room_machine_water_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_machine_water_ngp_Create");
    // Type 5 in place of the first round's 0; circles and music are the same.
    PlayLevel(room, {.roomType = 5, .music = {0, 10000, 5000, 1}, .showCircles = true});
}

void ksl_Room_room_quotingourselves_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_quotingourselves_ngp_Create");
    PlayLevel(room, {.roomType = 2, .music = {1, 10000, 5000, 1}});
}

void ksl_Room_room_stareatthecircle_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_stareatthecircle_ngp_Create");
    // Track 1 in place of the first round's 0; the type is left alone in both.
    PlayLevel(room, {.roomType = kNoType, .music = {1, 4000, 4000, 1}});
}

void ksl_Room_room_threecircles_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_threecircles_ngp_Create");
    PlayLevel(room, {.roomType = 8, .typeAfterMusic = true, .music = {2, 4000, 3000, 1}});
}

void ksl_Room_room_teodricshermits_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_teodricshermits_ngp_Create");
    PlayLevel(room, {.roomType = 2, .music = {0, 10000, 5000, 1}});
}

void ksl_Room_room_goodlovin_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_goodlovin_ngp_Create");
    // The first round sets type 0 here, while this one keeps the type it finds. The music is the
    // same.
    PlayLevel(room, {.roomType = kNoType, .music = {0, 10000, 5000, 1}});
}

void ksl_Room_room_electricfence_ngp_Create(CInstance* self, CInstance* other)
{
    RoomCode room(self, other, "ksl_Room_room_electricfence_ngp_Create");
    // Same settings as the first round: no type, no circles, and track 0 with both fades at 4000.
    PlayLevel(room, {.roomType = kNoType, .music = {0, 4000, 4000, 1}});
}
