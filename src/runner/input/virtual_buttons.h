#pragma once
// On-screen virtual buttons: rectangles that act as a key or a mouse button of device 0 while a
// pointer touches them. Only the first 32 take part (one bit each in the touched mask).
#include <cstdint>

class SaveRecordReader;
class SaveRecordWriter;
class IniFile;

constexpr int32_t kVirtualButtonCount = 128;
constexpr int32_t kPointerEventCount = 128;

namespace VirtualButtonFlag {
constexpr uint16_t InUse = 1u << 0;
constexpr uint16_t Visible = 1u << 1;
}

struct VirtualButton {
    uint16_t flags;
    uint16_t index;
    int32_t x, y, right, bottom, w, h, u, v;
    int32_t key;           // acts as this key when not 0
    int32_t mouseButton;   // else as this button (1 to 3) of mouse device 0
};
static_assert(sizeof(VirtualButton) == 44);

// A pointer event of the frame's block: the top bit of the state marks a pending touch or click.
struct PointerEvent {
    uint32_t state;
    int32_t x, y;
    int32_t extra[2];
};
static_assert(sizeof(PointerEvent) == 20);
constexpr uint32_t kPointerPending = 0x80000000u;

// The frame's pointer events; the frame's input step copies the window's block into it.
PointerEvent* IO_PointerEvents();
// The window's pointer events: a contact stays pending from its press until its release.
PointerEvent* IO_WindowPointerEvents();
// Copies the window's pending contacts into the frame's block, so that a contact held down touches
// the virtual buttons in every frame until it is let go.
void IO_CopyWindowPointerEvents();

// Makes the table (128 records, each with its index, none in use) unless it exists. Loading from
// "options.ini" happens before the "IO Init" step of the start-up, so both call this and whichever
// runs first makes the table; the other keeps what is there.
void IO_EnsureVirtualButtons();
void IO_FreeVirtualButtonTable();
VirtualButton* IO_VirtualButtons();   // null when there is no table

// The first slot with nothing set in it: a slot shown after its key was deleted is not free.
VirtualButton* IO_FindFreeVirtualButton();
// A freed slot is neither in use nor visible.
void IO_FreeVirtualButton(int32_t index);
// Frees every slot (at the end of each room).
void IO_ClearVirtualButtons();
// The sections "IO_VIRTUAL_BUTTONS" and "IO_BUTTON_%d" of "options.ini".
void IO_LoadVirtualButtons(const IniFile& ini);
// The texture name of "IO_VIRTUAL_BUTTONS", empty when none.
const char* IO_VirtualButtonTexture();
// Consumes the pending pointer events and sets the key and mouse entries of touched buttons.
void IO_UpdateVirtualButtons();

// The table in a saved game, as record items (core/save_record.h): s32 851, the s32 count, then per
// record the flags and index (s16) and the ten s32 fields. Reading refuses (false, table unchanged) a stream without the 851 mark, with a
// count outside 0..128 or with fewer bytes than the count needs.
void IO_WriteVirtualButtons(SaveRecordWriter& out);
bool IO_ReadVirtualButtons(SaveRecordReader& in);
