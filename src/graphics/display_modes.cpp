/*
 * Answers display questions from two sources. The desktop queries and mode changes ask the
 * platform for its displays on each call, while Display_FindMode and the fallback of
 * Display_FullScreenSize read the adapter table, which is only as fresh as the last
 * Display_EnumerateAdapters. Mode changes go through ModeAskedFor to a place in the first
 * display's own list, and that place is what the main window is given.
 */
#include "graphics/display_modes.h"

#include <cmath>
#include <cstdlib>

#include "platform/main_window.h"

namespace {

std::vector<PlatformDisplay> Displays() { return Platform_ListDisplays(); }

// The first display's desktop mode; false without a display.
bool FirstDesktop(PlatformDisplayMode& mode)
{
    // The list is a local copy, so the mode is copied out; `mode` stays untouched when there is no
    // display.
    const std::vector<PlatformDisplay> displays = Displays();
    if (displays.empty()) return false;
    mode = displays.front().desktop;
    return true;
}

bool AsksNothing(int32_t width, int32_t height, int32_t frequency, int32_t bits)
{
    return width <= 0 && height <= 0 && frequency <= 0 && bits <= 0;
}

// The first display's list place of the mode asked for; -1 without a display or such a mode.
int32_t ModeAskedFor(int32_t width, int32_t height, int32_t frequency, int32_t bits, PlatformDisplay& display)
{
    std::vector<PlatformDisplay> displays = Displays();
    if (displays.empty()) return -1;
    // Hands the display back with the index, because the index means something only in this very
    // list; a second query could return a different one.
    display = std::move(displays.front());
    return Display_ModeIndexIn(display, width, height, frequency, bits);
}

}  // namespace

int32_t Display_ModeIndexIn(const PlatformDisplay& display, int32_t width, int32_t height, int32_t frequency,
                            int32_t bits)
{
    // Starts from the present mode and replaces the parts asked for. On a 1920 x 1080, 32-bit, 60
    // Hz desktop, asking for 1280 x 720 looks for 1280 x 720 at 32 bits and 60 Hz, and gives -1 if
    // that size is listed only at 75 Hz.
    PlatformDisplayMode wanted = display.desktop;
    if (width > 0) wanted.width = width;
    if (height > 0) wanted.height = height;
    if (frequency > 0) wanted.refreshRate = frequency;
    if (bits > 0) wanted.bitsPerPixel = bits;
    for (size_t i = 0; i < display.modes.size(); ++i)
        if (display.modes[i] == wanted) return int32_t(i);
    return -1;
}

std::vector<AdapterRecord> Display_AdaptersOf(const std::vector<PlatformDisplay>& displays)
{
    std::vector<AdapterRecord> adapters;
    for (size_t i = 0; i < displays.size(); ++i) {
        const PlatformDisplay& display = displays[i];
        AdapterRecord adapter;
        adapter.number = int32_t(i);
        adapter.description = display.name;
        adapter.deviceName = display.name;
        // Both sides must be known; otherwise the record keeps its default size, depth and rate
        // together rather than a mixture.
        if (display.desktop.width > 0 && display.desktop.height > 0) {
            adapter.desktopX = display.x;
            adapter.desktopY = display.y;
            adapter.desktopWidth = display.desktop.width;
            adapter.desktopHeight = display.desktop.height;
            adapter.bitsPerPixel = display.desktop.bitsPerPixel;
            adapter.refreshRate = display.desktop.refreshRate;
        }
        if (uint32_t(adapter.desktopWidth) < uint32_t(adapter.desktopHeight)) adapter.flags |= kAdapterPortrait;
        for (size_t m = 0; m < display.modes.size(); ++m) {
            const PlatformDisplayMode& mode = display.modes[m];
            // Skipped modes leave gaps in the numbering: with a 24-bit mode at place 0 and a
            // 32-bit one at place 1, the record's first mode has modeNumber 1.
            if (mode.bitsPerPixel != 16 && mode.bitsPerPixel != 32) continue;
            adapter.modes.push_back({uint16_t(mode.width), uint16_t(mode.height), uint8_t(mode.bitsPerPixel),
                                     uint8_t(mode.refreshRate), uint16_t(m), adapter.number});
        }
        adapters.push_back(std::move(adapter));
    }
    return adapters;
}

void Display_EnumerateAdapters() { Display_State().adapters = Display_AdaptersOf(Displays()); }

// The result points into `modes`, so it lasts only as long as that list is unchanged.
const DisplayModeRecord* Display_FindModeIn(const std::vector<DisplayModeRecord>& modes, int32_t width, int32_t height)
{
    const DisplayModeRecord* larger = nullptr;
    for (const DisplayModeRecord& mode : modes) {
        if (mode.width < width || mode.height < height) continue;
        // Height decides before width: for 1000 x 700, 1280 x 720 (20 rows over) beats 1024 x 768
        // (68 over). Among modes of the same size the first listed stays, whatever its depth or
        // refresh rate.
        if (!larger || mode.height - height < larger->height - height ||
            (mode.height == larger->height && mode.width - width < larger->width - width))
            larger = &mode;
    }
    if (larger) return larger;
    const DisplayModeRecord* nearest = nullptr;
    double nearestDistance = 0.0;
    const double area = double(width) * double(height);
    for (const DisplayModeRecord& mode : modes) {
        // Reached only when no mode covers both sides. The distance is the relative difference in
        // area: for 2000 x 1000, a 1600 x 900 mode has 0.72 of the area and so a distance of 0.28.
        const double distance = std::fabs(1.0 - double(mode.width) * double(mode.height) / area);
        bool better = !nearest || distance < nearestDistance;
        // Modes of equal size give exactly equal distances, so the tie is common: 32 bits
        // displaces 16, and between two 32-bit modes 59 Hz (1 away from 60) beats 75 Hz (15 away).
        if (nearest && distance == nearestDistance) {
            if (mode.bitsPerPixel == 32 && nearest->bitsPerPixel != 32) better = true;
            else if (mode.bitsPerPixel == 32 && nearest->bitsPerPixel == 32)
                better = std::abs(mode.refreshRate - 60) < std::abs(nearest->refreshRate - 60);
        }
        if (better) {
            nearest = &mode;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The pointer leads into the adapter table, so the next Display_EnumerateAdapters makes it
// invalid.
const DisplayModeRecord* Display_FindMode(int32_t width, int32_t height)
{
    if (Display_State().adapters.empty()) return nullptr;
    return Display_FindModeIn(Display_State().adapters.front().modes, width, height);
}

bool Display_FullScreenSize(int32_t& width, int32_t& height)
{
    // A mode chosen for the window comes first, since the table knows only the desktop size.
    if (MainWindow_GetFullScreenModeSize(width, height)) return true;
    const DisplayState& state = Display_State();
    if (state.adapters.empty()) return false;
    width = state.adapters.front().desktopWidth;
    height = state.adapters.front().desktopHeight;
    return true;
}

int32_t Display_GetWidth()
{
    PlatformDisplayMode mode;
    return FirstDesktop(mode) ? mode.width : -1;
}

int32_t Display_GetHeight()
{
    PlatformDisplayMode mode;
    return FirstDesktop(mode) ? mode.height : -1;
}

int32_t Display_GetFrequency()
{
    PlatformDisplayMode mode;
    return FirstDesktop(mode) ? mode.refreshRate : -1;
}

int32_t Display_GetColourDepth()
{
    PlatformDisplayMode mode;
    return FirstDesktop(mode) ? mode.bitsPerPixel : -1;
}

bool Display_TestAll(int32_t width, int32_t height, int32_t frequency, int32_t bits)
{
    // Tested before the displays are listed, so an empty request succeeds even without a display.
    if (AsksNothing(width, height, frequency, bits)) return true;
    PlatformDisplay display;
    return ModeAskedFor(width, height, frequency, bits, display) >= 0;
}

bool Display_SetAll(int32_t width, int32_t height, int32_t frequency, int32_t bits)
{
    if (AsksNothing(width, height, frequency, bits)) return true;
    PlatformDisplay display;
    const int32_t index = ModeAskedFor(width, height, frequency, bits, display);
    if (index < 0) return false;
    // The desktop's own mode is full screen without a mode change.
    const PlatformDisplayMode& chosen = display.modes[size_t(index)];
    // Compared with `original`, not `desktop`: `desktop` supplied the parts left unasked and may
    // itself be a changed mode. -1 tells the window to use no mode of the list.
    const bool own = chosen == display.original;
    return MainWindow_SetFullScreenMode(own ? -1 : index);
}

// The zeros keep the present refresh rate and depth, so a size listed only at other rates or
// depths is refused.
bool Display_SetSize(int32_t width, int32_t height) { return Display_SetAll(width, height, 0, 0); }

bool Display_SetFrequency(int32_t frequency) { return Display_SetAll(0, 0, frequency, 0); }

bool Display_SetColourDepth(int32_t bits) { return Display_SetAll(0, 0, 0, bits); }

int32_t Display_MouseGetX()
{
    int32_t x = 0, y = 0;
    Platform_GlobalMouse(x, y);
    return x;
}

int32_t Display_MouseGetY()
{
    int32_t x = 0, y = 0;
    Platform_GlobalMouse(x, y);
    return y;
}

void Display_MouseSet(int32_t x, int32_t y)
{
    if (MainWindow_State().focus) Platform_WarpGlobalMouse(x, y);
}
