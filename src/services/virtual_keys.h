#pragma once
// The virtual-key built-ins: rectangles of the GUI layer that act as a key while pressed, kept in
// the input layer's table of 128 slots. A script's handle is the slot index + 1. The clickables of
// other platforms do nothing here.
#include <cstdint>

constexpr int32_t kVirtualKeySlots = 128;

struct ScriptValue;
class CInstance;
void F_VirtualKeyAdd(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_VirtualKeyDelete(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_VirtualKeyShow(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_VirtualKeyHide(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
void F_ClickableIgnored(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments);
