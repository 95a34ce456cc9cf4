/*
 * Runs the three GUI events in order between raising and lowering the GUI-pass flag.
 */
#include "runner/rooms/gui_pass_events.h"

#include "graphics/device_layer.h"
#include "graphics/gui_pass.h"
#include "runner/objects/game_object.h"
#include "runner/rooms/room_render.h"

void Room_DrawGuiPass(CGameRoom& room)
{
    Gui_State().inGuiPass = true;
    GUI_Begin();
    // Copied after GUI_Begin, and the same copy serves all three events.
    const IntRect region = DeviceLayer_State().viewRegion;
    for (int32_t number : {DrawEvent::GuiBegin, DrawEvent::Gui, DrawEvent::GuiEnd})
        Room_PerformDrawEvent(room, region, EventType::Draw, number);
    Gui_State().inGuiPass = false;
}
