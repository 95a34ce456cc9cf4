/*
 * Gives the host slot an object to fall back on until the runner's wiring installs a real one.
 * Each method goes through one helper that reports the missing wiring and yields 0, and those with
 * a result turn that into their own form of "no": false, an empty string, null or a failure code.
 */
#include "services/service_host.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class NoServiceHost final : public ServiceHost {
public:
    int32_t MouseRawX(int32_t) override { return Unwired(); }
    int32_t MouseRawY(int32_t) override { return Unwired(); }
    int32_t MouseRoomX(int32_t) override { return Unwired(); }
    int32_t MouseRoomY(int32_t) override { return Unwired(); }
    bool MouseButtonDown(int32_t, int32_t) override { return Unwired() != 0; }
    bool MouseButtonPressed(int32_t, int32_t) override { return Unwired() != 0; }
    bool MouseButtonReleased(int32_t, int32_t) override { return Unwired() != 0; }
    // On false the width and height stay as the caller set them.
    bool RoomScreenSize(int32_t&, int32_t&) override { return Unwired() != 0; }
    bool MainWindowHasFocus() override { return Unwired() != 0; }
    std::string ConfigName() override
    {
        Unwired();
        return {};
    }
    void RunGame(const std::string&, const std::string&, const std::string*) override { Unwired(); }
    const std::string* ExitTarget() override
    {
        Unwired();
        return nullptr;
    }
    bool Restarted() override { return Unwired() != 0; }
    bool GameIdentity(std::string&, int32_t&, int32_t&) override { return Unwired() != 0; }
    bool ObjectLoaderMarked() override { return Unwired() != 0; }
    // 0 + 1 answers 1, the code for an address that did not open; a plain 0 would claim success.
    int32_t OpenURL(const char*) override { return Unwired() + 1; }
    // 0 - 1 answers -1, for no free slot; 0 would name a real one.
    int32_t VirtualKeyAdd(int32_t, int32_t, int32_t, int32_t, int32_t) override { return Unwired() - 1; }
    void VirtualKeyDelete(int32_t) override { Unwired(); }
    void VirtualKeySetVisible(int32_t, bool) override { Unwired(); }

private:
    static int32_t Unwired()
    {
        GS_UNWIRED("ServicesHost");
        return 0;
    }
};

NoServiceHost g_noHost;

}  // namespace

// Initialised at compile time, so static initialisers in other files can already use the slot.
constinit ServiceSlot<ServiceHost> ServicesHost{"ServicesHost", g_noHost};
const ServiceListing g_hostListed{ServicesHost};
