/*
 * Turns pointer contacts on screen rectangles into key and mouse button state. The slots are
 * filled from the options file or a saved game, and a slot with no flag set is free. In a frame
 * the window's pending contacts are copied first, then the update consumes them, tests them
 * against the tracked slots and writes the result into the frame's input state. The touched mask
 * kept between updates tells a press from a hold. The update has to come after
 * IO_CopyMessageInput, whose copy would overwrite what it sets.
 */
#include "runner/input/virtual_buttons.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/constants.h"
#include "core/memory_manager.h"
#include "core/value_convert.h"
#include "io/ini_file.h"
#include "runner/input/display_service.h"
#include "runner/input/input_state.h"
#include "runner/input/input_layer_state.h"

namespace {

constexpr int32_t kTrackedButtons = 32;


// An unknown name gives 0, which the button fields take as no key or no button. The conversion
// works on a copy, so the constant's own value is left alone.
int32_t ConstantValue(const std::string& name)
{
    const ScriptValue* value = Code_Constant_Find(name.c_str());
    if (!value) return 0;
    ScriptValue copy = *value;
    return int32_t(ScriptValue_ToReal(&copy));
}

// A "VK_" name is looked up; other text counts by its first byte, so "A" and "Abc" both give 65.
// Empty text, a leading space and an "MB_" name give 0, which leaves the slot to its mouse button.
int32_t KeyFromText(const std::string& text)
{
    if (text.rfind("VK_", 0) == 0) return ConstantValue(text);
    if (text.empty() || text.rfind("MB_", 0) == 0 || text[0] == ' ') return 0;
    return static_cast<unsigned char>(text[0]);
}

int32_t ButtonFromText(const std::string& text)
{
    return text.rfind("MB_", 0) == 0 ? ConstantValue(text) : 0;
}

// Touched now but not before is pressed, touched both times is held, let go is released; with
// neither, nothing is written. Flags are only ever set, so what the real keyboard or mouse put
// there stays. The first frame of a touch sets pressed without held.
void SetEdge(uint8_t* pressed, uint8_t* held, uint8_t* released, int32_t entry, bool hit, bool changed)
{
    if (hit && changed) pressed[entry] = 1;
    if (hit && !changed) held[entry] = 1;
    if (!hit && changed) released[entry] = 1;
}

}  // namespace

PointerEvent* IO_PointerEvents() { return InputLayer_Get().pointerEvents; }
PointerEvent* IO_WindowPointerEvents() { return InputLayer_Get().windowPointerEvents; }

void IO_CopyWindowPointerEvents()
{
    // Only pending contacts are copied: the virtual buttons read nothing else, and a contact the
    // frame's block already holds stays until the buttons consume it.
    for (int32_t i = 0; i < kPointerEventCount; ++i) {
        const PointerEvent& contact = InputLayer_Get().windowPointerEvents[i];
        if (contact.state & kPointerPending) InputLayer_Get().pointerEvents[i] = contact;
    }
}

void IO_EnsureVirtualButtons()
{
    if (InputLayer_Get().virtualButtons) return;
    // Cleared memory makes every slot free at once, as its flags are 0.
    InputLayer_Get().virtualButtons = static_cast<VirtualButton*>(MemAllocClear(sizeof(VirtualButton) * kVirtualButtonCount));
    for (int32_t i = 0; i < kVirtualButtonCount; ++i) InputLayer_Get().virtualButtons[i].index = uint16_t(i);
    InputLayer_Get().touchedButtons = 0;
}

void IO_FreeVirtualButtonTable()
{
    if (InputLayer_Get().virtualButtons) MemFree(InputLayer_Get().virtualButtons);
    InputLayer_Get().virtualButtons = nullptr;
    InputLayer_Get().virtualButtonTexture.clear();
    InputLayer_Get().touchedButtons = 0;
}

VirtualButton* IO_VirtualButtons() { return InputLayer_Get().virtualButtons; }

VirtualButton* IO_FindFreeVirtualButton()
{
    if (!InputLayer_Get().virtualButtons) return nullptr;
    for (int32_t i = 0; i < kVirtualButtonCount; ++i)
        if (InputLayer_Get().virtualButtons[i].flags == 0) return &InputLayer_Get().virtualButtons[i];
    return nullptr;
}

// Clears only the flags; the rectangle and key stay until the slot is filled again. Without a
// table, or with an index outside it, nothing happens.
void IO_FreeVirtualButton(int32_t index)
{
    if (InputLayer_Get().virtualButtons && index >= 0 && index < kVirtualButtonCount) InputLayer_Get().virtualButtons[index].flags = 0;
}

void IO_ClearVirtualButtons()
{
    for (int32_t i = 0; i < kVirtualButtonCount; ++i) IO_FreeVirtualButton(i);
}

const char* IO_VirtualButtonTexture() { return InputLayer_Get().virtualButtonTexture.c_str(); }

void IO_LoadVirtualButtons(const IniFile& ini)
{
    IO_EnsureVirtualButtons();
    const int32_t count = ini.ReadInt("IO_VIRTUAL_BUTTONS", "NUM_BUTTONS", 0);
    InputLayer_Get().virtualButtonTexture = ini.ReadString("IO_VIRTUAL_BUTTONS", "TEXTURE", "");
    // The number names the section, not the slot: with slot 0 already taken, "IO_BUTTON_0" goes to
    // the next free one. A count of 0 or less loads nothing.
    for (int32_t i = 0; i < count; ++i) {
        VirtualButton* button = IO_FindFreeVirtualButton();
        if (!button) break;   // the table is full: a larger count in the file reads no further
        char section[32];
        std::snprintf(section, sizeof section, "IO_BUTTON_%d", int(i));
        button->x = ini.ReadInt(section, "X", 0);
        button->y = ini.ReadInt(section, "Y", 0);
        button->w = ini.ReadInt(section, "W", 0);
        button->h = ini.ReadInt(section, "H", 0);
        button->u = ini.ReadInt(section, "U", 0);
        button->v = ini.ReadInt(section, "V", 0);
        // Summed in 64 bits, since overflow of a signed 32-bit sum is undefined. The edge itself
        // lies outside: x 10 and w 20 give right 30, and columns 10 to 29 are hit.
        button->right = int32_t(int64_t(button->x) + button->w);
        button->bottom = int32_t(int64_t(button->y) + button->h);
        button->key = KeyFromText(ini.ReadString(section, "KEY", ""));
        button->mouseButton = ButtonFromText(ini.ReadString(section, "BUTTON", ""));
        // Marks the slot as taken, so the next round's search for a free one moves on.
        button->flags = VirtualButtonFlag::InUse;
    }
}

void IO_UpdateVirtualButtons()
{
    if (!InputLayer_Get().virtualButtons) return;
    uint32_t hitMask = 0;
    for (PointerEvent& event : InputLayer_Get().pointerEvents) {
        if (!(event.state & kPointerPending)) continue;
        int32_t x = event.x, y = event.y;
        // The rectangles are compared in game coordinates, so the contact's window position is
        // converted first.
        Display().WindowToGame(x, y);
        for (int32_t i = 0; i < kTrackedButtons; ++i) {
            const VirtualButton& b = InputLayer_Get().virtualButtons[i];
            if ((b.flags & VirtualButtonFlag::InUse) && x >= b.x && x < b.right && y >= b.y && y < b.bottom)
                hitMask |= 1u << i;
        }
        // Consumed whether or not it hit a button. A finger held down has to be copied in again
        // before the next update, or its button would count as released.
        event.state = 0;
    }
    InputState& frame = IO_FrameInput();
    // Bits that differ from the last update: with 0011 touched before and 0110 now, the result is
    // 0101, so button 0 is released, button 1 held and button 2 pressed.
    const uint32_t changedMask = hitMask ^ InputLayer_Get().touchedButtons;
    for (int32_t i = 0; i < kTrackedButtons; ++i) {
        const VirtualButton& b = InputLayer_Get().virtualButtons[i];
        if (!(b.flags & VirtualButtonFlag::InUse)) continue;
        const bool hit = hitMask & (1u << i);
        const bool changed = changedMask & (1u << i);
        // A key takes precedence: with any nonzero key, even one outside the arrays, the mouse
        // button is not looked at.
        if (b.key != 0) {
            // A key outside the key arrays changes nothing.
            if (b.key > 0 && b.key < kInputKeyCount)
                SetEdge(frame.keyPressed, frame.keyHeld, frame.keyReleased, b.key, hit, changed);
        } else if (b.mouseButton >= 1 && b.mouseButton <= kInputMouseButtons) {
            SetEdge(frame.mousePressed, frame.mouseHeld, frame.mouseReleased, b.mouseButton - 1, hit, changed);
        }
    }
    // Stored after the loop, because the changed bits were worked out against the old mask.
    InputLayer_Get().touchedButtons = hitMask;
}

namespace {

constexpr int32_t kSaveMark = 851;
// Bytes of one saved button, unaligned (at least what it takes in any buffer).
constexpr int64_t kSavedButtonSize = 2 * 2 + 10 * 4;

}  // namespace

void IO_WriteVirtualButtons(SaveRecordWriter& out)
{
    out.PutS32(kSaveMark);
    // Without a table a count of 0 is written, which reads back as a valid record with no buttons.
    const int32_t count = InputLayer_Get().virtualButtons ? kVirtualButtonCount : 0;
    out.PutS32(count);
    for (int32_t i = 0; i < count; ++i) {
        const VirtualButton& b = InputLayer_Get().virtualButtons[i];
        out.PutS16(int16_t(b.flags));
        out.PutS16(int16_t(b.index));
        // The reader takes the fields in this same order, with right and bottom ahead of the size,
        // so both lists must change together.
        for (int32_t v : {b.x, b.y, b.right, b.bottom, b.w, b.h, b.u, b.v, b.key, b.mouseButton})
            out.PutS32(v);
    }
}

bool IO_ReadVirtualButtons(SaveRecordReader& reader)
{
    SaveRecordIn in(reader);
    if (in.S32() != kSaveMark || !in.ok) return false;
    const int32_t count = in.Count(kSavedButtonSize);
    // The count comes from the file: more records than the table holds, or more than the stream
    // has bytes for, would write past the table or read past the save.
    if (!in.ok || count > kVirtualButtonCount) return false;
    // Read whole before the table changes: a record cut short leaves it as it was.
    std::vector<VirtualButton> read(size_t(count), VirtualButton{});
    for (VirtualButton& b : read) {
        // The cast back to unsigned restores the bits that were written as a signed 16-bit item.
        b.flags = uint16_t(in.S16());
        b.index = uint16_t(in.S16());
        for (int32_t* field : {&b.x, &b.y, &b.right, &b.bottom, &b.w, &b.h, &b.u, &b.v, &b.key, &b.mouseButton})
            *field = in.S32();
    }
    if (!in.ok) return false;
    IO_EnsureVirtualButtons();
    // Slots from the count onwards keep what they held.
    for (int32_t i = 0; i < count; ++i) InputLayer_Get().virtualButtons[i] = read[size_t(i)];
    return true;
}
