#pragma once
// The texture pages a room's coming draw needs, handed to the page decoders
// (graphics/texture_page_decodes.h): the current frames of the visible instances' sprites, the
// visible background and foreground slots and tiles, and on the visible layers the sprites of
// background and sprite elements. Called when a room has started and before each frame's draw;
// nothing is asked for on a device that keeps no pixels.
class CGameRoom;

// At the end of a room's start: the decodes asked for before end, then the pages of the room's first
// draw are asked for, unless the room is left at once or drawing is off. The pages asked for are
// expected in the room's round of texture use (graphics/texture_objects.h).
void Room_StartPageDecodes(CGameRoom& room);
// Just before the frame's draw of the room.
void Room_DecodePagesAhead(CGameRoom& room);
