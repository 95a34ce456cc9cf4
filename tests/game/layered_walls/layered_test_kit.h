#pragma once
// What the layered wall tests share, on top of the effect tests' kit: layer and group records,
// walls made with their creator's variables, counting the voices of a sound and the instances of
// an object, and running one event of an instance.
#include <string>
#include <vector>

#include "audio/audio_state.h"
#include "audio/audio_voices.h"
#include "core/error_report.h"
#include "game/effects/effects_test_kit.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"
#include "core/runner_options.h"
#include "game/foundation/palette_colours.h"

namespace layered_test {

using effects_test::Instance;
using effects_test::SetVar;
using effects_test::Var;

// The playing voices of a sound asset.
inline int VoicesOf(int32_t sound)
{
    int count = 0;
    for (const auto& voice : AudioState_Get().voices)
        if (voice && Audio_VoiceIsActive(*voice) && voice->soundId == sound) ++count;
    return count;
}
inline int AllVoices()
{
    int count = 0;
    for (const auto& voice : AudioState_Get().voices)
        if (voice && Audio_VoiceIsActive(*voice)) ++count;
    return count;
}
// The priority of the newest playing voice of the sound; -1 when none plays.
inline double PriorityOf(int32_t sound)
{
    double priority = -1;
    int32_t newest = 0;
    for (const auto& voice : AudioState_Get().voices)
        if (voice && Audio_VoiceIsActive(*voice) && voice->soundId == sound && voice->voiceId > newest) {
            newest = voice->voiceId;
            priority = voice->priority;
        }
    return priority;
}
// Stops every voice at once (a script's audio_stop_all lets voices end in the next frame).
inline void StopAllSounds() { Audio_StopAll(true); }

inline CInstance* Make(CInstance* caller, int32_t object, double x = 0, double y = 0)
{
    return Instance(effects_test::Create(caller, x, y, object));
}

// Live instances of the object itself (children not included).
inline int CountOf(int32_t object)
{
    int count = 0;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->objectIndex == object && !instance->markedForDestruction) ++count;
    return count;
}
inline std::vector<CInstance*> AllOf(int32_t object)
{
    std::vector<CInstance*> found;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->objectIndex == object && !instance->markedForDestruction) found.push_back(instance);
    return found;
}

// A layer or group record with its state word and count.
inline CInstance* Record(CInstance* caller, int32_t object, const char* state, double total)
{
    CInstance* record = Make(caller, object);
    Cell_Set(Self_Cell(record, instance_slot::state), state);
    SetVar(record, instance_slot::totalObjects, total);
    return record;
}

inline double IdOf(CInstance* instance) { return instance ? double(instance->id) : 0.0; }

// A wall as its creator leaves it: created, then given its layer and group.
inline CInstance* Wall(CInstance* caller, int32_t object, CInstance* layer, CInstance* group, double x = 0, double y = 0)
{
    CInstance* wall = Make(caller, object, x, y);
    if (!wall) return nullptr;
    SetVar(wall, instance_slot::layerID, IdOf(layer));
    SetVar(wall, instance_slot::groupID, IdOf(group));
    return wall;
}

inline void Perform(CInstance* instance, int32_t type, int32_t number, CInstance* other = nullptr)
{
    Event_Perform(instance, other ? other : instance, type, number);
}
inline void Alarm(CInstance* instance, int32_t number) { Perform(instance, EventType::Alarm, number); }
inline void Collide(CInstance* instance, int32_t object, CInstance* other) { Perform(instance, EventType::Collision, object, other); }
inline void Draw(CInstance* instance) { Perform(instance, EventType::Draw, 0); }

// Runtime errors that do not end the game are recorded without a dialog; Reported() answers the
// text of the last one and forgets it.
inline void QuietErrors() { g_RunnerOptions.showErrorDialogs = false; }
inline std::string Reported()
{
    const std::string text = Error_Occurred() ? Error_LastText() : std::string();
    Error_SetOccurred(false);
    Error_SetLastText("");
    return text;
}

inline double AlarmSteps(CInstance* instance, int32_t number)
{
    return Builtin_Real(instance, game_variable::alarm, Element(number));
}
inline void SetAlarm(CInstance* instance, int32_t number, double steps)
{
    Builtin_SetReal(instance, game_variable::alarm, steps, Element(number));
}
inline double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }

// The newest live instance of the object (the last one created).
inline CInstance* Newest(int32_t object)
{
    CInstance* newest = nullptr;
    for (CInstance* instance : AllOf(object))
        if (!newest || instance->id > newest->id) newest = instance;
    return newest;
}

// Counts of the wall effects, to compare before and after an event.
struct Effects {
    int particles, flashWalls, wallFades, bulletWalls, flashCircles, bulletCircles;
    static Effects Now()
    {
        return {CountOf(game_object::obj_wallParticles), CountOf(game_object::obj_flashWall), CountOf(game_object::obj_wallFade),
                CountOf(game_object::obj_bulletWall),    CountOf(game_object::obj_flashCircle), CountOf(game_object::obj_bulletCircle)};
    }
    Effects operator-(const Effects& before) const
    {
        return {particles - before.particles,       flashWalls - before.flashWalls,     wallFades - before.wallFades,
                bulletWalls - before.bulletWalls,   flashCircles - before.flashCircles, bulletCircles - before.bulletCircles};
    }
    std::string Text() const
    {
        return std::to_string(particles) + " particles, " + std::to_string(flashWalls) + " flash walls, " +
               std::to_string(wallFades) + " fades, " + std::to_string(bulletWalls) + " bullet walls, " +
               std::to_string(flashCircles) + " flash circles, " + std::to_string(bulletCircles) + " bullet circles";
    }
};

// A seed after which irandom(n) gives value first (the search is over the runtime's own random).
inline double SeedFor(CInstance* any, double n, double value)
{
    for (double seed = 1; seed < 1000000; ++seed) {
        effects_test::Seed(any, seed);
        if (game_test::CallNamed(any, "irandom", n).Real() == value) return seed;
    }
    return -1;
}

inline bool Visible(CInstance* instance) { return Builtin_Real(instance, game_variable::visible) > 0.5; }

}  // namespace layered_test

// The names the layered wall tests share; a test file takes them with
// `using namespace layered_test::names;`.
namespace layered_test::names {
using namespace effects_test::names;
using namespace layered_test;
namespace snd = game_sound;
}  // namespace layered_test::names
