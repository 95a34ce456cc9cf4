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
#include "game/world_kit.h"

namespace story_test {

struct Place {
    std::string room = "room_ending";
    int width = 2560;
    int height = 5760;
    int speed = 60;
    float viewX = 320, viewY = 4680, viewWidth = 1920, viewHeight = 1080;
};

class StoryWorld : public world_kit::GameRoomWorld {
public:
    explicit StoryWorld(const Place& place = {});

    double View(const GameLinkName& variable) const;

    // Pad 0 plugged in with these four sticks' values (left h, left v, right h, right v as the
    // pad reports them) and face button 1 held or not.
    void Pad(float lh, float lv, float rh, float rv, bool faceButton1 = false);

    // The one obj_globalvars instance.
    CInstance* Globals() const { return m_globals; }

private:
    world_kit::PadTable m_pads;
    world_kit::PadZero m_pad;
    CInstance* m_reader = nullptr;
    CInstance* m_globals = nullptr;   // an instance without events, through which the view is read
};

using world_kit::Alarm;
using world_kit::BuiltinOf;
using world_kit::Element;
using world_kit::Global;
using world_kit::SetGlobal;
using world_kit::SetVar;
using world_kit::TakeError;
using world_kit::Var;

}  // namespace story_test
