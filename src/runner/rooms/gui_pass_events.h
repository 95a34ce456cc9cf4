#pragma once
// The GUI pass of the frame: after the application surface has reached the window, the GUI events
// (Draw GUI Begin, Draw GUI, Draw GUI End) run in the GUI's space over the whole window, with the
// visible GUI bounds as the view region.
class CGameRoom;

void Room_DrawGuiPass(CGameRoom& room);
