#pragma once
// The game's five chapters as the save file, the progress file and the unlocks see them: the
// section of their keys, their fixed level counts and the globals of their counts and flags.
#include <cstdint>

#include "game/foundation/global_slots.h"

class GameCode;

namespace chapters {

struct Chapter {
    const char* section;
    int32_t levels;
    int32_t completeGlobal;   // the completed-level count
    int32_t maxGlobal;        // the level count
    int32_t unlockedGlobal;   // -1: chapters 4 and 5 have no open flag
    bool hasNewGamePlusTimes;
};

constexpr Chapter kChapters[] = {
    {"chapter1", 15, global_slot::softgame_chapter1_levels_complete, global_slot::chap1_max_levels,
     global_slot::chapter1_unlocked, true},
    {"chapter2", 11, global_slot::softgame_chapter2_levels_complete, global_slot::chap2_max_levels,
     global_slot::chapter2_unlocked, true},
    {"chapter3", 10, global_slot::softgame_chapter3_levels_complete, global_slot::chap3_max_levels,
     global_slot::chapter3_unlocked, true},
    {"chapter4", 25, global_slot::chap4_levels_complete, global_slot::chap4_max_levels, -1, false},
    {"chapter5", 25, global_slot::chap5_levels_complete, global_slot::chap5_max_levels, -1, false},
};

// The per-level keys of chapter number c (1 to 5) in its section, written from or read into
// chap_room, best_time and (chapters 1 to 3) best_time_ngp at [c, i]: "level i complete",
// "best i time", "best i time ngp", level by level. The caller's instance variable i counts.
void WriteLevelKeys(GameCode& code, const Chapter& chapter, int32_t c);
void ReadLevelKeys(GameCode& code, const Chapter& chapter, int32_t c);
// The number of completed levels of chapter c: the sum of chap_room[c, i] over its levels,
// stored into the chapter's count global.
void Recount(GameCode& code, const Chapter& chapter, int32_t c);

}  // namespace chapters
