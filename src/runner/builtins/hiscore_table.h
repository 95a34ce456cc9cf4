#pragma once
// The high-score table: the ten best scores of the game with a name each, kept for the run and
// between runs in "hiscore.dat" in the save area. The display settings are stored for a table
// display this system does not show; of them only the empty-entry name has an effect (clearing
// gives it to every entry).
//
// "hiscore.dat", little-endian: the bytes "HISC", the total file size (header included), then ten
// records, entry 1 first: the name's length n, its n bytes, (4 - n mod 4) mod 4 padding bytes 0xF0,
// the score (32-bit signed). An entry without a name is written as length 0 and score 0.
#include <cstdint>
#include <string>
#include <vector>

#include "core/pass_slot.h"

constexpr int32_t kHighScoreEntries = 10;
constexpr const char* kHighScoreFileName = "hiscore.dat";

struct HighScoreEntry {
    std::string name;
    int32_t score = 0;
    // False for an entry without a name (entered with a name that is no string, or read with a
    // name of no bytes): its name reads as empty and its record is two zero words.
    bool named = false;
};

struct HighScoreState {
    HighScoreEntry entries[kHighScoreEntries];
    bool changed = false;
    // The file is there but was not read whole (too large, unreadable): it is never replaced.
    bool keepsFileOnDisk = false;
    // Display settings: stored only.
    int32_t backgroundSprite = -1;
    bool border = true;
    int32_t backgroundColour = 0;
    int32_t newEntryColour = 0;
    int32_t otherColour = 0;
    std::string fontName = "Times New Roman";
    int32_t fontSize = 0;
    std::string caption = "Top Ten Players";
    std::string emptyName = "<nobody>";
    std::string hint = "press <Escape> to close";
};
extern constinit PassSlot<HighScoreState> HighScorePass;   // the game pass's member
inline HighScoreState& HighScore_State() { return HighScorePass.Get(); }

// Every entry gets a copy of the empty-entry name and score 0.
void HighScore_Reset();
// Inserts above the first entry whose score is strictly lower (an equal score goes below); the
// tenth entry drops out. Nothing when no entry is lower. A null name inserts an entry without one.
void HighScore_Add(const char* name, int32_t score);
// Places 1..10; outside the table the score is 0 and the name empty.
int32_t HighScore_GetValue(int32_t place);
std::string HighScore_GetName(int32_t place);

// The file's bytes for the current table.
std::vector<uint8_t> HighScore_Encode();
// Reads the table from a file's bytes. Nothing is taken from a file shorter than its header, whose
// magic differs or whose stored size is larger than the file; entries are read in order until one
// has a length outside 0..256 or would end beyond the stored size, which keeps its present value
// as do the entries after it. The changed flag is cleared; false when nothing was taken.
bool HighScore_Decode(const std::vector<uint8_t>& bytes);

// Reads "hiscore.dat" from the save area (a missing or foreign file, or a game without a save
// area, leaves the table alone). A file that is there but cannot be read whole is not written over.
void HighScore_Load();
// Writes "hiscore.dat" when the table changed since it was loaded or saved; the flag is cleared
// even when the file cannot be written. After a load that could not read the file there, a console
// line says the changes are not written over it instead.
void HighScore_SaveIfChanged();
