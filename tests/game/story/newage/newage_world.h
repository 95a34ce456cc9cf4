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
#include "game/world_kit.h"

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

class NewAgeWorld : public world_kit::GameRoomWorld {
public:
    explicit NewAgeWorld(const Place& place = {});

    // Alarms, then step, then the destroyed instances leave; the frame's key presses end.
    void Frame() override;

    double View(const GameLinkName& variable) const;
    void SetView(const GameLinkName& variable, double value);

    // A key pressed in the next frame only.
    void Press(int32_t key);
    // Pad 0 plugged in, these buttons held (the others up) for the next frames.
    void Pad(const std::vector<PadButton>& held);

private:
    world_kit::PadTable m_pads;
    world_kit::PadZero m_pad;
    CInstance* m_reader = nullptr;   // an instance without events, through which the view is read
};

using world_kit::Alarm;
using world_kit::BuiltinOf;
using world_kit::Element;
using world_kit::SetVar;
using world_kit::TakeError;
using world_kit::Var;
std::string Text(CInstance* instance, int32_t slot, int index = -1);
inline void SetState(const char* word) { world_kit::SetGameState(word); }
inline bool StateIs(const char* word) { return world_kit::GameStateIs(word); }

}  // namespace newage_test
