#pragma once
// A current room whose active list is a test's list. Making one installs it as the rooms' active
// lists and makes its room current; the destructor puts back the null service and the current room
// that was there before.
#include "core/game_state.h"
#include "core/instance_list.h"
#include "core/room_instances.h"

namespace instance_test {

class FakeRoom final : public RoomInstanceService {
public:
    explicit FakeRoom(InstanceList& list) : m_list(&list), m_savedRoom(GameState_Get().currentRoom)
    {
        RoomInstances.Install(this);
        Enter();
    }
    ~FakeRoom() override
    {
        RoomInstances.Install(nullptr);
        GameState_Get().currentRoom = m_savedRoom;
    }
    FakeRoom(const FakeRoom&) = delete;
    FakeRoom& operator=(const FakeRoom&) = delete;

    CGameRoom* Room() { return reinterpret_cast<CGameRoom*>(this); }
    void Enter() { GameState_Get().currentRoom = Room(); }
    void Leave() { GameState_Get().currentRoom = nullptr; }

    InstanceList* ActiveList(CGameRoom* room) override { return room == Room() && listPresent ? m_list : nullptr; }
    bool Persistent(const CGameRoom&) override { return false; }

    // False: the room has no active list.
    bool listPresent = true;

private:
    InstanceList* m_list;
    CGameRoom* m_savedRoom;
};

}  // namespace instance_test
