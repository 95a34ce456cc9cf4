/*
 * Keeps the score table sorted from highest to lowest and moves it to and from its save file.
 * HighScore_Add sets the changed flag, which HighScore_SaveIfChanged uses to decide whether to
 * encode and write. HighScore_Load should come before the first save, as it also records whether
 * an unreadable file must be kept.
 */
#include "runner/builtins/hiscore_table.h"

#include "core/byte_span.h"
#include "io/save_area.h"

namespace {

// PutWord writes the lowest byte first, so 0x48, 0x49, 0x53, 0x43 appear in the file as the
// letters in reading order.
constexpr uint32_t kMagic = 0x43534948u;   // "HISC"
constexpr uint32_t kHeaderSize = 8;
constexpr int32_t kLongestName = 256;
constexpr uint8_t kPadding = 0xF0;

// The outer remainder turns 4 into 0 for lengths that already fit: 5 gives 3, and 8 gives 0.
uint32_t Padding(uint32_t length) { return (4 - length % 4) % 4; }

void PutWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
}

bool ValidPlace(int32_t place) { return place >= 1 && place <= kHighScoreEntries; }

}  // namespace

void HighScore_Reset()
{
    for (HighScoreEntry& entry : HighScore_State().entries) entry = HighScoreEntry{HighScore_State().emptyName, 0, true};
}

void HighScore_Add(const char* name, int32_t score)
{
    HighScoreEntry* entries = HighScore_State().entries;
    // Counts the entries that stay above the new one. With scores 90, 70, 70, 50 and a new 70, k
    // stops at 3, below its equals. This relies on the descending order.
    int32_t k = 0;
    while (k < kHighScoreEntries && entries[k].score >= score) ++k;
    if (k == kHighScoreEntries) return;
    // Runs from the bottom up, so each entry is moved down before its own place is overwritten.
    for (int32_t i = kHighScoreEntries - 1; i > k; --i) entries[i] = std::move(entries[i - 1]);
    entries[k] = HighScoreEntry{name != nullptr ? name : "", score, name != nullptr};
    HighScore_State().changed = true;
}

int32_t HighScore_GetValue(int32_t place) { return ValidPlace(place) ? HighScore_State().entries[place - 1].score : 0; }

std::string HighScore_GetName(int32_t place) { return ValidPlace(place) ? HighScore_State().entries[place - 1].name : std::string(); }

std::vector<uint8_t> HighScore_Encode()
{
    std::vector<uint8_t> bytes;
    PutWord(bytes, kMagic);
    PutWord(bytes, 0);   // the total size, once known
    for (const HighScoreEntry& entry : HighScore_State().entries) {
        if (!entry.named) {   // no name, and no score either
            PutWord(bytes, 0);
            PutWord(bytes, 0);
            continue;
        }
        const auto length = static_cast<uint32_t>(entry.name.size());
        PutWord(bytes, length);
        bytes.insert(bytes.end(), entry.name.begin(), entry.name.end());
        bytes.insert(bytes.end(), Padding(length), kPadding);
        PutWord(bytes, static_cast<uint32_t>(entry.score));
    }
    const auto total = static_cast<uint32_t>(bytes.size());
    // Fills in the size at bytes 4 to 7, in the same byte order as PutWord.
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(total >> (8 * i));
    return bytes;
}

bool HighScore_Decode(const std::vector<uint8_t>& bytes)
{
    const ByteSpan file{bytes.data(), bytes.size()};
    uint32_t magic = 0, total = 0;
    // The checks run left to right, so the size is compared only after both header words were
    // read.
    if (!file.ReadU32(0, magic) || magic != kMagic || !file.ReadU32(4, total) || total > bytes.size()) return false;
    const ByteSpan stored{bytes.data(), total};   // nothing is read past the stored size
    size_t at = kHeaderSize;
    for (HighScoreEntry& entry : HighScore_State().entries) {
        int32_t length = 0;
        if (!stored.ReadI32(at, length) || length < 0 || length > kLongestName) break;
        const size_t nameAt = at + 4;
        // For a record at 8 with a 5-byte name, the name starts at 12, the score at 12 + 5 + 3 =
        // 20, and the next record at 24.
        const size_t scoreAt = nameAt + static_cast<size_t>(length) + Padding(static_cast<uint32_t>(length));
        int32_t score = 0;
        // The score lies behind the name, so reading it within the stored size also shows that the
        // name's bytes are inside. The entry is touched only after this.
        if (!stored.ReadI32(scoreAt, score)) break;
        entry.name.assign(reinterpret_cast<const char*>(bytes.data() + nameAt), static_cast<size_t>(length));
        entry.score = score;
        entry.named = length > 0;
        at = scoreAt + 4;
    }
    HighScore_State().changed = false;
    return true;
}

void HighScore_Load()
{
    if (SaveArea_Root().empty()) return;   // a game without a name has no save area
    std::vector<uint8_t> bytes;
    const bool read = LoadSave_ReadSaveFile(kHighScoreFileName, bytes);
    // Separates a file that exists but could not be read from one that is simply absent; only the
    // first blocks later saving.
    HighScore_State().keepsFileOnDisk = !read && LoadSave_SaveFileExists(kHighScoreFileName);
    if (read) HighScore_Decode(bytes);
}

void HighScore_SaveIfChanged()
{
    if (!HighScore_State().changed) return;
    // Cleared before the early exits, so the message about a kept file appears once per change and
    // not at each call.
    HighScore_State().changed = false;
    if (SaveArea_Root().empty()) return;
    if (HighScore_State().keepsFileOnDisk) {
        LoadSave_ReportUnreadFileKept("highscore", kHighScoreFileName, "loaded");
        return;
    }
    const std::vector<uint8_t> bytes = HighScore_Encode();
    LoadSave_WriteSaveFile(kHighScoreFileName, bytes.data(), bytes.size());
}
