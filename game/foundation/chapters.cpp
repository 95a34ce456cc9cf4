/*
 * Writes, reads and counts the progress of one chapter, level by level. The writer and the reader
 * take their keys from the same builder, so the texts cannot drift apart. Reading fills the global
 * arrays at [c, i] and Recount sums one of them, so it has to run after a read for the count to
 * match. An ini file must be open for reading and writing.
 */
#include "game/foundation/chapters.h"

#include <string>

#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace chapters {

namespace {

namespace fn = game_function;
namespace slot = instance_slot;

// The body must leave the instance variable i alone, as it drives the loop; afterwards it equals
// the level count.
template <typename Body>
void EachLevel(GameCode& code, const Chapter& chapter, Body body)
{
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), chapter.levels); code.Set(slot::i, code.Real(slot::i) + 1.0))
        body(code.Real(slot::i));
}

struct LevelKey {
    int32_t array;
    std::string key;
    bool used;
};

// The three keys of level i, in the files' order.
void LevelKeys(const Chapter& chapter, double i, LevelKey (&keys)[3])
{
    const std::string n = Game_NumberText(i);
    keys[0] = {global_slot::chap_room, "level " + n + " complete", true};
    keys[1] = {global_slot::best_time, "best " + n + " time", true};
    keys[2] = {global_slot::best_time_ngp, "best " + n + " time ngp", chapter.hasNewGamePlusTimes};
}

}  // namespace

void WriteLevelKeys(GameCode& code, const Chapter& chapter, int32_t c)
{
    EachLevel(code, chapter, [&](double i) {
        LevelKey keys[3];
        LevelKeys(chapter, i, keys);
        for (const LevelKey& key : keys)
            if (key.used)
                code.Call(fn::ini_write_real, chapter.section, key.key.c_str(), Cell_Element(Global_Cell(key.array), Element2(c, i)));
    });
}

void ReadLevelKeys(GameCode& code, const Chapter& chapter, int32_t c)
{
    EachLevel(code, chapter, [&](double i) {
        LevelKey keys[3];
        LevelKeys(chapter, i, keys);
        for (const LevelKey& key : keys) {
            if (!key.used) continue;
            // A key that is absent reads as 0 and overwrites the value held in memory.
            const HeldValue value = code.Call(fn::ini_read_real, chapter.section, key.key.c_str(), 0);
            Cell_SetElement(Global_Cell(key.array), Element2(c, i), value.value);
        }
    });
}

// Entries of 1, 0 and 1 give 2.
void Recount(GameCode& code, const Chapter& chapter, int32_t c)
{
    double complete = 0.0;
    EachLevel(code, chapter, [&](double i) { complete += Cell_ElementReal(Global_Cell(global_slot::chap_room), Element2(c, i)); });
    Cell_Set(Global_Cell(chapter.completeGlobal), complete);
}

}  // namespace chapters
