#pragma once
// A playing room for the camera objects and the level flow's small objects: the game's objects
// with these objects' own events bound (and the flashes' creates), obj_gelShape_2 a child of
// obj_player2, the game's rooms by name, view 0 enabled at the place and size the check asks,
// and the pad table built with nothing plugged in. A frame runs the runner's alarm and step
// passes and then removes the destroyed instances. Everything is put back when the world goes.
#include <cstdint>
#include <string>

#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "game/world_kit.h"

namespace camera_test {

struct Place {
    std::string room = "room_art";
    int width = 1280;
    int height = 720;
    int speed = 60;
    float viewX = 0, viewY = 0, viewWidth = 1280, viewHeight = 720;
};

// View 0's size and place as the runner keeps them.
struct ViewBox {
    double x, y, width, height;
};

class CameraWorld : public world_kit::GameRoomWorld {
public:
    explicit CameraWorld(const Place& place = {});

    ViewBox View() const;
    double ViewReal(const GameLinkName& variable) const;
    void SetView(const GameLinkName& variable, double value);

    // A level controller running layer 0, whose wall controller holds active_walls.
    CInstance* WallGroup(double activeWalls);

    // Face button n (1 to 4) of pad 0, held in this frame's reading or not; the previous reading
    // is the one before.
    void Pad(int faceButton, bool held);

private:
    world_kit::PadTable m_pads;
    world_kit::PadZero m_pad;
    CInstance* m_reader = nullptr;   // an instance without events, through which the view is read
};

using world_kit::Alarm;
using world_kit::Global;
using world_kit::SetGlobal;
using world_kit::SetVar;
using world_kit::TakeError;
using world_kit::Var;
// The nearest single-precision value: what the view variables keep of a double.
inline double Single(double value) { return double(float(value)); }

}  // namespace camera_test
