/*
 * Stands in for the runner until it installs a view of its own: the slot below starts on an object
 * whose commands do nothing and whose queries give empty answers, so debugger code can call
 * through it at any time.
 */
#include "debugger/debug_game_view.h"
#include "platform/service_slot.h"

namespace {

class NoGame final : public DebugGameView {
public:
    void ProcessMessages() override {}
    void BringWindowToFront() override {}
    void SetFramePacing(bool) override {}
    void RequestRestart() override {}
    void StartFirstRoom() override {}
    float RealFrameRate() override { return 0.0f; }
    bool LeftButtonDown() override { return false; }
    int32_t InstanceUnderMouse() override { return -1; }
    void PrepareInstance(CInstance&, DebugSpriteFields& out) override { out = DebugSpriteFields{}; }
    bool PhysicsBody(CInstance&, DebugPhysicsBody&) override { return false; }
    // Clearing the list keeps entries out of a vector that the caller has used before.
    void Objects(std::vector<DebugObjectEntry>& out) override { out.clear(); }
    void Rooms(std::vector<DebugRoomEntry>& out) override { out.clear(); }
    const char* PlacedInstanceName(uint32_t) override { return nullptr; }
    void Timelines(std::vector<DebugTimelineEntry>& out) override { out.clear(); }
};

NoGame g_noGame;

}  // namespace

// Constant initialisation: the slot already refers to the null view when dynamic initialisers run.
constinit ServiceSlot<DebugGameView> DebugGame{"DebugGame", g_noGame};
const ServiceListing g_viewListed{DebugGame};
