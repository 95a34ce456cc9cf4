#pragma once
// What the service built-ins ask of the runner above them: the input layer's mouse and touch
// devices and virtual keys, the main window's focus, the game's configuration name and identity,
// the object loader's mark and the request to run another game. The runner's wiring installs it;
// the null host answers nothing pressed, no focus, no configuration, no mark, no room and runs no
// other game, and reports the missing wiring in test builds.
#include <cstdint>
#include <string>

#include "platform/service_slot.h"

class ServiceHost {
public:
    virtual ~ServiceHost() = default;
    // Raw position of mouse or touch device 0 to 9 in window pixels.
    virtual int32_t MouseRawX(int32_t device) = 0;
    virtual int32_t MouseRawY(int32_t device) = 0;
    // Position of the device in room coordinates.
    virtual int32_t MouseRoomX(int32_t device) = 0;
    virtual int32_t MouseRoomY(int32_t device) = 0;
    virtual bool MouseButtonDown(int32_t button, int32_t device) = 0;
    virtual bool MouseButtonPressed(int32_t button, int32_t device) = 0;
    virtual bool MouseButtonReleased(int32_t button, int32_t device) = 0;
    // The size the debug overlay reads the mouse in: the port of the current room's first view when
    // the room's views are enabled and that view is visible, else the room's own size; false when
    // no room is playing.
    virtual bool RoomScreenSize(int32_t& width, int32_t& height) = 0;
    virtual bool MainWindowHasFocus() = 0;
    // The configuration name stored in the game's header.
    virtual std::string ConfigName() = 0;
    // Ends the game at the end of this frame and starts `gamePath` in the next pass of the restart
    // loop with `saveDirectory` as its save area; with a return path that pass comes back to it.
    virtual void RunGame(const std::string& gamePath, const std::string& saveDirectory, const std::string* returnPath) = 0;
    // The game to come back to when this one ends ("-exit"), or null.
    virtual const std::string* ExitTarget() = 0;
    // True once the runner has restarted itself in its restart loop.
    virtual bool Restarted() = 0;
    // The input layer's virtual keys (slots 0 to 127): a new key, in use and hidden, in the first
    // free slot, answering the slot or -1 when all are in use; a slot's flags cleared; its visible
    // bit set or cleared.
    virtual int32_t VirtualKeyAdd(int32_t x, int32_t y, int32_t width, int32_t height, int32_t key) = 0;
    virtual void VirtualKeyDelete(int32_t slot) = 0;
    virtual void VirtualKeySetVisible(int32_t slot, bool visible) = 0;
    // The game's name and version (VersionMajor, VersionMinor of its options); false while no game
    // header is loaded.
    virtual bool GameIdentity(std::string& name, int32_t& major, int32_t& minor) = 0;
    // True once the object loader has met an object record whose sprite word carried the marker
    // bit (the version line of the debug overlay then ends in "*").
    virtual bool ObjectLoaderMarked() = 0;
    // Opens the address with the desktop's opener: 0 when it started, 1 (after reporting the
    // failure) when not.
    virtual int32_t OpenURL(const char* address) = 0;
};

// The installed host, or the null one.
// Installing null puts back the null host.
extern constinit ServiceSlot<ServiceHost> ServicesHost;
