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
#include "game/level_reader/level_world.h"
#include "runner/room_test_support.h"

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

class EndingsWorld {
public:
    explicit EndingsWorld(const Place& place = {});
    ~EndingsWorld();
    EndingsWorld(const EndingsWorld&) = delete;
    EndingsWorld& operator=(const EndingsWorld&) = delete;

    // A new instance; its create event runs.
    CInstance* Make(int32_t object, double x = 0, double y = 0);
    // Alarms, then step, then the destroyed instances leave.
    void Frame();
    void Frames(int count);

    int CountOf(int32_t object) const;
    CInstance* FirstOf(int32_t object) const;
    int32_t PendingRoom() const;
    void ClearPendingRoom();
    void SetRoom(const std::string& name);
    void SetRoomSpeed(int speed);

    // Key held in this frame's input or not; pad 0 plugged in with its left and right sticks.
    void Key(int32_t key, bool held);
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
    level_kit::LevelWorldGuard m_guard;
    room_test::RoomWorld m_world;
    std::vector<Call> m_calls;
    float m_buttons[16] = {};
};

double Var(CInstance* instance, int32_t slot);
double Element(CInstance* instance, int32_t slot, int index);
void SetVar(CInstance* instance, int32_t slot, double value);
void SetElement(CInstance* instance, int32_t slot, int index, double value);
double Alarm(CInstance* instance, int alarm);
double BuiltinOf(CInstance* instance, const GameLinkName& variable);
void SetBuiltin(CInstance* instance, const GameLinkName& variable, double value);
// The runtime error raised since the last call ("" when none), forgotten.
std::string TakeError();

}  // namespace endings_test
