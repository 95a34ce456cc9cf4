#pragma once
// A playing room for the endings, the thunder and touching scenes and the two secrets: the game's
// objects with these objects' events bound (draws are run by hand), the game's rooms by name, view
// 0 placed as asked, the music lists made as the set-up object makes them, and a record of the
// drawing, sound and random built-ins these objects call. Nothing is drawn or heard: `random`(n)
// answers n times the next value of a fixed cycle, audio_play_sound answers voices from 1,
// audio_emitter_create emitters from 0, audio_emitter_exists true and audio_is_playing what the
// test sets. Everything is put back when the world goes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "game/world_kit.h"

namespace endings_test {

struct Place {
    std::string room = "room_ending";
    int width = 2560;
    int height = 5760;
    int speed = 60;
    float viewX = 320, viewY = 4680, viewWidth = 1920, viewHeight = 1080;
};

// One recorded call: its arguments as reals (NaN for a text) and as texts ("" for a number).
struct Call {
    std::string function;
    std::vector<double> reals;
    std::vector<std::string> texts;
};

// The fractions `random` answers in turn (of its argument), from the start of each world.
inline constexpr double kRandomCycle[] = {0.5, 0.125, 0.875, 0.25, 0.0, 0.75, 0.375};
inline constexpr int kRandomCycleLength = 7;

class EndingsWorld : public world_kit::GameRoomWorld {
public:
    explicit EndingsWorld(const Place& place = {});
    ~EndingsWorld() override;

    // Pad 0 plugged in with its left and right sticks.
    void Pad(float lh, float lv, float rh, float rv);

    // The recorded calls (all, or of one function), and switching the record off and on: long runs
    // record nothing but what they read.
    const std::vector<Call>& Calls() const { return m_calls; }
    std::vector<Call> CallsTo(const std::string& function) const;
    void ClearCalls() { m_calls.clear(); }
    void Record(bool on);
    // What audio_is_playing answers.
    void SetPlaying(bool playing);
    // `random` starts its cycle again.
    void RestartRandom();

private:
    world_kit::PadTable m_pads;
    world_kit::PadZero m_pad;
    std::vector<Call> m_calls;
};

using world_kit::Alarm;
using world_kit::BuiltinOf;
using world_kit::Element;
using world_kit::SetBuiltin;
using world_kit::SetVar;
using world_kit::TakeError;
using world_kit::Var;
void SetElement(CInstance* instance, int32_t slot, int index, double value);

}  // namespace endings_test
