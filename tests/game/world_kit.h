#pragma once
// What the game's test worlds share: a playing room made of the game's objects (no events but the
// ones a world binds) and its rooms by name in room order, with the room being played sized as the
// world asks and view 0 placed; the frame most worlds run; the room's live instances by object;
// the pending room change; pad 0; and the reads and writes of instance and global variables the
// checks make.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "game/level_reader/level_world.h"
#include "game/world_values.h"
#include "runner/room_test_support.h"

namespace world_kit {

using Entry = void (*)(CInstance*, CInstance*);

// An event of an object (type and number as event_numbers.h gives them) bound to its entry.
struct EventBinding {
    int32_t object;
    int32_t type;
    int32_t number;
    Entry entry;
};

// The room being played and view 0 in it.
struct RoomPlace {
    std::string room;
    int width = 1280;
    int height = 720;
    int speed = 60;
    float viewX = 0, viewY = 0, viewWidth = 1280, viewHeight = 720;
};

// How a world's events reach their entries: each binding its own code, or one code per event kind
// that runs the entry of the instance's own object (for worlds that bind many events).
enum class Codes { PerBinding, PerEventKind };

// The game's object records before they are loaded, for a world to change (parents, sprites).
using ObjectEdit = std::function<void(std::vector<container_writer::ObjectRecord>&)>;

class GameRoomWorld {
public:
    GameRoomWorld(const RoomPlace& place, const std::vector<EventBinding>& events, Codes codes = Codes::PerBinding,
                  const ObjectEdit& edit = {});
    virtual ~GameRoomWorld() = default;
    GameRoomWorld(const GameRoomWorld&) = delete;
    GameRoomWorld& operator=(const GameRoomWorld&) = delete;

    // A new instance; its create event runs.
    CInstance* Make(int32_t object, double x = 0, double y = 0);
    // Alarms, then step, then the destroyed instances leave.
    virtual void Frame();
    void Frames(int count);

    int CountOf(int32_t object) const;
    CInstance* FirstOf(int32_t object) const;
    int32_t PendingRoom() const;
    void ClearPendingRoom();
    void SetRoom(const std::string& name);
    void SetRoomSpeed(int speed);
    // Key held in this frame's input or not.
    void Key(int32_t key, bool held);

protected:
    level_kit::LevelWorldGuard m_guard;
    room_test::RoomWorld m_world;
};

// Binds the events into the object records with one code per kind of event (type and number), which
// runs the entry bound for the instance's own object or, `inherited`, for the nearest of the object
// and its ancestors that has one; for worlds that bind many events.
void BindPerEventKind(room_test::RoomWorld& world, std::vector<container_writer::ObjectRecord>& objects,
                      const std::vector<EventBinding>& events, bool inherited = false);

// The game's object count and its rooms in room order.
constexpr int32_t kGameObjectCount = 337;
extern const std::vector<std::string> kRoomNames;
int32_t RoomIndex(const std::string& name);
// The game's objects without events, and the game's rooms loaded by name in room order.
std::vector<container_writer::ObjectRecord> GameObjects();
void LoadGameRooms(room_test::RoomWorld& world);
// Makes `place.room` the current room, sized and with view 0 placed as asked.
void PlaceRoom(room_test::RoomWorld& world, const RoomPlace& place);

// The live instances of an object in the current room's active list, in list order.
std::vector<CInstance*> LiveOf(int32_t object);

// The pad table built with nothing plugged in, for the world's life; input cleared at both ends.
class PadTable {
public:
    PadTable();
    ~PadTable();
    PadTable(const PadTable&) = delete;
    PadTable& operator=(const PadTable&) = delete;
};

// Pad 0, plugged in, with the buttons and sticks a check holds.
class PadZero {
public:
    // Face buttons 1 to 4 in the standard layout's button row.
    static constexpr int kFaceButtonIndex[] = {12, 13, 14, 15};
    void Hold(int button, bool held) { m_buttons[button] = held ? 1.0f : 0.0f; }
    void HoldFace(int faceButton, bool held) { Hold(kFaceButtonIndex[faceButton - 1], held); }
    void ReleaseAll();
    // A new reading of the pad with these sticks (left h, left v, right h, right v).
    void Update(float lh = 0, float lv = 0, float rh = 0, float rv = 0);

private:
    float m_buttons[16] = {};
};


}  // namespace world_kit

namespace world_kit {

// A world's own place (the same fields, its own defaults) as the room place.
template <class Place>
RoomPlace RoomPlaceOf(const Place& place)
{
    return {place.room, place.width, place.height, place.speed, place.viewX, place.viewY, place.viewWidth, place.viewHeight};
}

}  // namespace world_kit
