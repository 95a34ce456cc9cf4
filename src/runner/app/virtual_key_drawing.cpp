/*
 * Draws the visible keys through the debug overlay, after a first scan that ends the call before
 * any view or overlay work when none qualifies.
 */
#include "runner/app/virtual_key_drawing.h"

#include "graphics/gui_pass.h"
#include "graphics/window_ops.h"
#include "runner/input/virtual_buttons.h"
#include "services/debug_overlay.h"

namespace {

constexpr uint32_t kKeyColour = 0xFFFFFFFFu;
// Both bits have to be set: a key in use but hidden is skipped, and so is a visible one not in
// use.
constexpr uint16_t kShown = VirtualButtonFlag::InUse | VirtualButtonFlag::Visible;

bool Shown(const VirtualButton& key) { return (key.flags & kShown) == kShown; }

}  // namespace

void VirtualKeys_Draw()
{
    const VirtualButton* keys = IO_VirtualButtons();
    if (keys == nullptr) return;
    bool any = false;
    for (int32_t i = 0; i < kVirtualButtonCount && !any; ++i) any = Shown(keys[i]);
    if (!any) return;
    // The GUI view maps a GUI point to the window's centre-origin space: x' = sx x + tx.
    const GuiView gui = GUI_BuildMatrices();
    const float halfWidth = float(Window_GetWidth()) * 0.5f;
    const float halfHeight = float(Window_GetHeight()) * 0.5f;
    DebugOverlay_BeginDraw();
    for (int32_t i = 0; i < kVirtualButtonCount; ++i) {
        const VirtualButton& key = keys[i];
        if (!Shown(key)) continue;
        // Adding half the window moves the origin from the centre to the top left: with scale 2,
        // translation -400 and width 800, x 10 gives 20 - 400 + 400 = 20.
        const float left = gui.scaleX * float(key.x) + gui.translateX + halfWidth;
        const float top = gui.scaleY * float(key.y) + gui.translateY + halfHeight;
        DebugOverlay_FillRect(left, top, gui.scaleX * float(key.w), gui.scaleY * float(key.h), kKeyColour);
    }
    DebugOverlay_EndDraw();
}
