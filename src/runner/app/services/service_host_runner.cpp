#include "runner/app/services/service_host_runner.h"

#include "core/game_state.h"
#include "core/runner_options.h"
#include "runner/load/game_options.h"
#include "runner/app/main_loop.h"
#include "runner/app/services/window_focus_service.h"
#include "runner/app/url_open.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_buttons.h"
#include "runner/load/load_state.h"
#include "runner/load/runner_process.h"
#include "runner/rooms/room.h"
#include "services/service_host.h"

namespace {

class RunnerServiceHost final : public ServiceHost {
public:
    // The desktop has one pointer, device 0; the others are touch points it never has.
    int32_t MouseRawX(int32_t device) override { return device == 0 ? IO_FrameInput().mouseX : 0; }
    int32_t MouseRawY(int32_t device) override { return device == 0 ? IO_FrameInput().mouseY : 0; }
    int32_t MouseRoomX(int32_t device) override
    {
        int32_t x = 0, y = 0;
        Window_DeviceToRoom(device, x, y);
        return x;
    }
    int32_t MouseRoomY(int32_t device) override
    {
        int32_t x = 0, y = 0;
        Window_DeviceToRoom(device, x, y);
        return y;
    }
    bool MouseButtonDown(int32_t button, int32_t device) override { return IO_IsMouseButtonDown(button, device); }
    bool MouseButtonPressed(int32_t button, int32_t device) override { return IO_IsMouseButtonPressed(button, device); }
    bool MouseButtonReleased(int32_t button, int32_t device) override { return IO_IsMouseButtonReleased(button, device); }
    bool RoomScreenSize(int32_t& width, int32_t& height) override
    {
        const CGameRoom* room = Room_Current();
        if (room == nullptr) return false;
        const RoomView& first = room->views[0];
        const bool port = room->viewsEnabled != 0 && first.visible != 0;
        width = port ? first.portWidth : room->width;
        height = port ? first.portHeight : room->height;
        return true;
    }
    bool MainWindowHasFocus() override { return WindowFocus().MainWindowActive(); }
    std::string ConfigName() override { return LoadState_Get().header.configName; }
    void RunGame(const std::string& gamePath, const std::string& saveDirectory, const std::string* returnPath) override
    {
        GameRequest request;
        request.gamePath = gamePath;
        if (returnPath != nullptr) request.returnPath = *returnPath;
        request.saveDirectory = saveDirectory;
        Runner_RequestGame(request);
    }
    const std::string* ExitTarget() override
    {
        const std::optional<std::string>& exit = g_RunnerOptions.exitGamePath;
        return exit && !exit->empty() ? &*exit : nullptr;
    }
    bool Restarted() override { return g_RunnerOptions.restarted; }
    bool GameIdentity(std::string& name, int32_t& major, int32_t& minor) override
    {
        const GameHeader& header = LoadState_Get().header;
        if (!header.present) return false;
        name = header.name;
        major = GameOptions_Get().versionMajor;
        minor = GameOptions_Get().versionMinor;
        return true;
    }
    bool ObjectLoaderMarked() override { return RunnerProcess_Get().objectLoaderMark != 0; }
    int32_t OpenURL(const char* address) override { return Runner_OpenURL(address); }

    int32_t VirtualKeyAdd(int32_t x, int32_t y, int32_t width, int32_t height, int32_t key) override
    {
        IO_EnsureVirtualButtons();
        VirtualButton* button = IO_FindFreeVirtualButton();
        if (button == nullptr) return -1;
        button->x = x;
        button->y = y;
        button->w = width;
        button->h = height;
        // Edges past the 32-bit range wrap round, as those of the options file's keys do.
        button->right = int32_t(int64_t(x) + width);
        button->bottom = int32_t(int64_t(y) + height);
        button->u = button->v = 0;
        button->key = key;
        button->mouseButton = 0;
        button->flags = VirtualButtonFlag::InUse;
        return button->index;
    }
    void VirtualKeyDelete(int32_t slot) override
    {
        IO_FreeVirtualButton(slot);
    }
    void VirtualKeySetVisible(int32_t slot, bool visible) override
    {
        VirtualButton* button = Slot(slot);
        if (button == nullptr) return;
        if (visible)
            button->flags |= VirtualButtonFlag::Visible;
        else
            button->flags &= static_cast<uint16_t>(~VirtualButtonFlag::Visible);
    }

private:
    static VirtualButton* Slot(int32_t slot)
    {
        IO_EnsureVirtualButtons();
        return slot >= 0 && slot < kVirtualButtonCount ? &IO_VirtualButtons()[slot] : nullptr;
    }
};

}  // namespace

ServiceHost& ServiceHost_Runner()
{
    static RunnerServiceHost host;
    return host;
}
