#pragma once
// A playing room for the new-age scenes and the who-am-I controllers: the game's objects with these
// objects' events bound (walls given box sprites, so that their sizes read), the game's rooms by
// name in their order, view 0 where the check asks, and pad 0 plugged in on demand. A frame runs
// the alarm and step passes and removes the destroyed instances; draw and room-end events are run
// by hand. Everything is put back when the world goes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "game/level_reader/level_world.h"
#include "runner/room_test_support.h"

namespace newage_test {

struct Place {
    std::string room = "room_newage";
    int width = 1920;
    int height = 1080;
    int speed = 60;
    float viewX = 0, viewY = 0, viewWidth = 1920, viewHeight = 1080;
};

// Pad buttons by their place in the standard layout.
enum PadButton { kFace1 = 12, kFace2 = 13, kFace3 = 14 };

class NewAgeWorld {
public:
    explicit NewAgeWorld(const Place& place = {});
    ~NewAgeWorld();
    NewAgeWorld(const NewAgeWorld&) = delete;
    NewAgeWorld& operator=(const NewAgeWorld&) = delete;

    // A new instance; its create event runs.
    CInstance* Make(int32_t object, double x = 0, double y = 0);
    // Alarms, then step, then the destroyed instances leave; the frame's key presses end.
    void Frame();
    void Frames(int count);

    double View(const GameLinkName& variable) const;
    void SetView(const GameLinkName& variable, double value);

    // A key pressed in the next frame only.
    void Press(int32_t key);
    // Pad 0 plugged in, these buttons held (the others up) for the next frames.
    void Pad(const std::vector<PadButton>& held);

    int CountOf(int32_t object) const;
    CInstance* FirstOf(int32_t object) const;
    int32_t PendingRoom() const;
    void ClearPendingRoom();

private:
    level_kit::LevelWorldGuard m_guard;
    room_test::RoomWorld m_world;
    CInstance* m_reader = nullptr;   // an instance without events, through which the view is read
};

double Var(CInstance* instance, int32_t slot);
double Element(CInstance* instance, int32_t slot, int index);
std::string Text(CInstance* instance, int32_t slot, int index = -1);
void SetVar(CInstance* instance, int32_t slot, double value);
double Alarm(CInstance* instance, int alarm);
double BuiltinOf(CInstance* instance, const GameLinkName& variable);
void SetState(const char* word);
bool StateIs(const char* word);
// The runtime error raised since the last call ("" when none), forgotten.
std::string TakeError();

}  // namespace newage_test
