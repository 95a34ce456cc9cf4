#pragma once
// A playing room for the story objects: the game's objects with the story objects' own events
// bound, the game's rooms by name in their order, view 0 enabled at the place and size the check
// asks, and the pad table built with nothing plugged in. A frame runs the runner's alarm and step
// passes and then removes the destroyed instances; the draw and room-end events are run by hand.
// Everything is put back when the world goes.
#include <cstdint>
#include <string>

#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "game/level_reader/level_world.h"
#include "runner/room_test_support.h"

namespace story_test {

struct Place {
    std::string room = "room_ending";
    int width = 2560;
    int height = 5760;
    int speed = 60;
    float viewX = 320, viewY = 4680, viewWidth = 1920, viewHeight = 1080;
};

class StoryWorld {
public:
    explicit StoryWorld(const Place& place = {});
    ~StoryWorld();
    StoryWorld(const StoryWorld&) = delete;
    StoryWorld& operator=(const StoryWorld&) = delete;

    // A new instance; its create event runs.
    CInstance* Make(int32_t object, double x = 0, double y = 0);
    // Alarms, then step, then the destroyed instances leave.
    void Frame();
    void Frames(int count);

    double View(const GameLinkName& variable) const;

    // Key held in this frame's input or not.
    void Key(int32_t key, bool held);
    // Pad 0 plugged in with these four sticks' values (left h, left v, right h, right v as the
    // pad reports them) and face button 1 held or not.
    void Pad(float lh, float lv, float rh, float rv, bool faceButton1 = false);

    // The one obj_globalvars instance.
    CInstance* Globals() const { return m_globals; }
    int CountOf(int32_t object) const;
    CInstance* FirstOf(int32_t object) const;
    int32_t PendingRoom() const;
    void ClearPendingRoom();
    void SetRoomSpeed(int speed);
    void SetRoom(const std::string& name);

private:
    level_kit::LevelWorldGuard m_guard;
    room_test::RoomWorld m_world;
    float m_buttons[16] = {};
    CInstance* m_reader = nullptr;
    CInstance* m_globals = nullptr;   // an instance without events, through which the view is read
};

double Var(CInstance* instance, int32_t slot);
double Element(CInstance* instance, int32_t slot, int index);
void SetVar(CInstance* instance, int32_t slot, double value);
double Global(int32_t slot);
void SetGlobal(int32_t slot, double value);
double Alarm(CInstance* instance, int alarm);
double BuiltinOf(CInstance* instance, const GameLinkName& variable);
// The runtime error raised since the last call ("" when none), forgotten.
std::string TakeError();

}  // namespace story_test
