/*
 * Keeps pending posts in a list, mirrors that list to a save file and drives one entry at a time
 * through a small state machine. Loading fills the list, and each later change rewrites the whole
 * file from it. A step takes the front entry and waits; a finished post removes it, and a failed
 * one moves it to the back and starts a pause. The list, the step state and the current entry all
 * live in the state of the pass, while the mutex belongs to the services process.
 */
#include "services/achievement_cache.h"
#include "services/services_process.h"

#include <cstring>
#include <vector>

#include "io/save_area.h"

namespace {

constexpr char kCacheFileSuffix[] = "achievementcache.dat";
constexpr char kPlayerName[] = "player";

// The outcome of a cached post reaches the step through the step state; the platform here has no
// service to post to, so both answer "not posted".
bool Platform_PostCachedScore(int32_t, const char*, int32_t) { return false; }
bool Platform_PostCachedAchievement(int32_t, const char*, float) { return false; }

uint32_t ReadLittle32(const uint8_t* bytes)
{
    // Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513. Each byte is widened to unsigned first, since
    // shifting a promoted int by 24 could reach its sign bit.
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The inverse of ReadLittle32, lowest byte first, so the file layout does not depend on the
// machine's byte order.
void WriteLittle32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Count and state are set together because the BackOff step relies on the count to know when to
// return to Idle.
void StartBackOff()
{
    Achievements_State().backOff = kAchievementBackOffFrames;
    Achievements_State().stepState = AchievementStep::BackOff;
}

// Adds an entry unless the cache is full; the file is written by the caller. Loading appends
// every entry of the file before a single write, if any.
bool Append(int32_t kind, const char* name, const void* value)
{
    // The test runs before the insertion: with 2048 entries one more still goes in, and at 2049
    // the next is refused.
    if (static_cast<int32_t>(Achievements_State().entries.size()) > kAchievementCacheLimit) return false;
    AchievementCacheEntry entry;
    entry.kind = kind;
    entry.name = name != nullptr ? name : "";
    // Copies exactly four raw bytes, so the caller must pass at least that many; the kind decides
    // later whether they are an integer or a float.
    std::memcpy(entry.value, value, 4);
    Achievements_State().entries.push_back(std::move(entry));
    return true;
}

}  // namespace

// Recursive, so a thread that already holds it, as during a step, can take it again without
// blocking itself.
std::recursive_mutex& AchievementCache_Lock()
{
    return ServicesProcess_Get().achievementLock;
}

void Achievements_SetAvailable(bool available) { Achievements_State().available = available; }

const char* Platform_GetPlayerName() { return kPlayerName; }

std::string AchievementCache_FileName() { return std::string(Platform_GetPlayerName()) + kCacheFileSuffix; }

void AchievementCache_Load()
{
    // Without a save area (a game without a name) there is no cache file.
    if (!Achievements_State().entries.empty() || SaveArea_Root().empty()) return;
    std::vector<uint8_t> bytes;
    const std::string fileName = AchievementCache_FileName();
    const bool read = LoadSave_ReadSaveFile(fileName.c_str(), bytes);
    // Tells a missing file, which a save may create, from one that exists but failed to read,
    // which a save must leave alone.
    Achievements_State().keepsFileOnDisk = !read && LoadSave_SaveFileExists(fileName.c_str());
    if (!read) return;
    // An entry cut short by the end of the file is left out with what follows it.
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        const int32_t kind = static_cast<int32_t>(ReadLittle32(&bytes[at]));
        const uint8_t* name = &bytes[at + 4];
        const void* end = std::memchr(name, 0, bytes.size() - at - 4);
        // Without a terminating zero the name has no end, so the rest of the file cannot be split
        // into entries.
        if (end == nullptr) break;
        const size_t nameLength = static_cast<size_t>(static_cast<const uint8_t*>(end) - name);
        // For an entry at 0 named "ab", the kind takes bytes 0 to 3, the name 4 and 5, its zero 6
        // and the value 7 to 10, so the next entry starts at 11.
        const size_t valueAt = at + 4 + nameLength + 1;
        if (valueAt + 4 > bytes.size()) break;
        const std::string text(reinterpret_cast<const char*>(name), nameLength);
        Append(kind, text.c_str(), &bytes[valueAt]);
        at = valueAt + 4;
    }
}

void AchievementCache_Save()
{
    std::vector<uint8_t> out;
    // Writes the layout that loading parses: kind, name, a zero byte, then the four value bytes
    // just as they are held.
    for (const AchievementCacheEntry& entry : Achievements_State().entries) {
        WriteLittle32(out, static_cast<uint32_t>(entry.kind));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.push_back(0);
        out.insert(out.end(), entry.value, entry.value + 4);
    }
    if (out.empty()) return;
    const std::string fileName = AchievementCache_FileName();
    if (Achievements_State().keepsFileOnDisk)
        LoadSave_ReportUnreadFileKept("achievements", fileName.c_str(), "loaded");
    else
        LoadSave_WriteSaveFile(fileName.c_str(), out.data(), out.size());
}

void AchievementCache_Add(int32_t kind, const char* name, const void* value)
{
    // A refused entry leaves the list unchanged, so there is nothing to write.
    if (Append(kind, name, value)) AchievementCache_Save();
}

void AchievementCache_Remove(std::list<AchievementCacheEntry>::iterator entry)
{
    // The current iterator must be given up before the erase makes it invalid. hasCurrent is
    // tested first because the iterator means nothing while it is false.
    if (Achievements_State().hasCurrent && Achievements_State().current == entry) Achievements_State().hasCurrent = false;
    Achievements_State().entries.erase(entry);
    AchievementCache_Save();
}

void AchievementCache_Step()
{
    if (!Achievements_State().available || Achievements_State().entries.empty()) return;
    std::lock_guard<std::recursive_mutex> lock(AchievementCache_Lock());
    AchievementState& a = Achievements_State();
    switch (a.stepState) {
    case AchievementStep::Idle: {
        a.current = a.entries.begin();
        a.hasCurrent = true;
        // Set before posting, so the following steps do nothing until the state becomes Done or
        // Failed.
        a.stepState = AchievementStep::Waiting;
        const AchievementCacheEntry& entry = *a.current;
        if (entry.kind == AchievementKind::Score) {
            Platform_PostCachedScore(entry.kind, entry.name.c_str(), static_cast<int32_t>(ReadLittle32(entry.value)));
        } else if (entry.kind == AchievementKind::Achievement || entry.kind == AchievementKind::Increment) {
            float value = 0.0f;
            std::memcpy(&value, entry.value, 4);
            Platform_PostCachedAchievement(entry.kind, entry.name.c_str(), value);
        } else {
            // An entry of unknown kind can never be posted, so it is dropped rather than left
            // blocking the front. The local entry reference is dangling after this call.
            AchievementCache_Remove(a.current);
            StartBackOff();
        }
        break;
    }
    case AchievementStep::Done:
        if (a.hasCurrent) AchievementCache_Remove(a.current);
        a.stepState = AchievementStep::Idle;
        break;
    case AchievementStep::Failed:
        StartBackOff();
        // Splicing relinks the node without copying it. With entries A, B, C and A failing, the
        // order becomes B, C, A, so another entry gets its turn after the pause.
        if (a.hasCurrent) a.entries.splice(a.entries.end(), a.entries, a.current);
        a.hasCurrent = false;
        AchievementCache_Save();
        break;
    case AchievementStep::BackOff:
        // Starting from 600, that many steps count down to 0, the next one returns to Idle, and
        // the one after that posts again. Steps that stop at the first test do not count.
        if (a.backOff > 0)
            --a.backOff;
        else
            a.stepState = AchievementStep::Idle;
        break;
    default:
        break;
    }
}
