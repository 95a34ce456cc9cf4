#pragma once
// Achievements and the local achievement cache: a persistent queue of pending posts kept in the
// save area ("<player>achievementcache.dat"), loaded at start-up, saved whenever it changes and at
// shut-down, and worked off one entry a frame while achievements are available. Achievements are
// not available on this platform, so the step stops at its first test and loaded entries stay.
#include <cstdint>
#include <list>
#include <mutex>
#include <string>

#include "core/pass_slot.h"

namespace AchievementKind {
constexpr int32_t Score = 1;        // the value is a signed 32-bit integer
constexpr int32_t Achievement = 2;  // kinds 2 and 3 carry a 32-bit float
constexpr int32_t Increment = 3;
}  // namespace AchievementKind

namespace AchievementStep {
constexpr int32_t Idle = 0;
constexpr int32_t Waiting = 1;
constexpr int32_t Done = 2;
constexpr int32_t Failed = 3;
constexpr int32_t BackOff = 4;
}  // namespace AchievementStep

// An entry is refused while the cache holds more than this many.
constexpr int32_t kAchievementCacheLimit = 2048;
constexpr int32_t kAchievementBackOffFrames = 600;

struct AchievementCacheEntry {
    int32_t kind = 0;
    std::string name;
    uint8_t value[4] = {};
};

struct AchievementState {
    bool available = false;
    std::list<AchievementCacheEntry> entries;
    int32_t stepState = AchievementStep::Idle;
    std::list<AchievementCacheEntry>::iterator current{};
    bool hasCurrent = false;
    int32_t backOff = 0;
    // The file is there but was not read whole (too large, unreadable): it is never replaced.
    bool keepsFileOnDisk = false;
};
// A new pass (services/services_pass.h) has an empty cache and step, achievements unavailable.
extern constinit PassSlot<AchievementState> AchievementsPass;
inline AchievementState& Achievements_State() { return AchievementsPass.Get(); }
// Guards the step; a platform whose posts finish on another thread sets the step state under it.
std::recursive_mutex& AchievementCache_Lock();

void Achievements_SetAvailable(bool available);
// The player name the cache file is named after ("player" here).
const char* Platform_GetPlayerName();
// "<player>achievementcache.dat".
std::string AchievementCache_FileName();

// A cache file that is there but cannot be read whole is not written over: each save then prints a
// console line saying so instead, and the cache is kept in memory.
void AchievementCache_Load();
void AchievementCache_Save();
// Appends an entry (refused while the cache holds more than the limit) and saves the cache.
void AchievementCache_Add(int32_t kind, const char* name, const void* value);
// Unlinks and frees the entry, then saves.
void AchievementCache_Remove(std::list<AchievementCacheEntry>::iterator entry);
// Once per frame.
void AchievementCache_Step();
