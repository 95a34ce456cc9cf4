#pragma once
// What every layer, element and tile map built-in shares: the room it acts on (the target room, or
// the current one), a layer argument by name (a string) or by id, an element argument by id, and
// the two ways failures are told (an error shown without abort, a line on the console).
#include <cstdint>

#include "core/builtin_registry.h"
#include "runner/rooms/layer_model.h"

struct ScriptValue;
class CGameRoom;

// The target room when it names one, else the current room (null when there is none).
CGameRoom* LayerBuiltin_Room();
CRoomLayer* LayerBuiltin_Layer(CGameRoom* room, const ScriptValue* args, int index);
CLayerElement* LayerBuiltin_Element(CGameRoom* room, const ScriptValue* args, int index,
                                    CRoomLayer** outLayer = nullptr);
// The element of that kind, or null.
template <typename Kind>
Kind* LayerBuiltin_ElementOf(CGameRoom* room, const ScriptValue* args, int index)
{
    return LayerElement_As<Kind>(LayerBuiltin_Element(room, args, index));
}

// Error_Show (no abort) of the text.
void LayerBuiltin_Error(const char* text);
// "<running built-in>() - wrong number of arguments" as an error.
void LayerBuiltin_WrongCount();
// A line on the debug console, as given.
void LayerBuiltin_Console(const char* text);

// Deletes the element of the id argument whatever its kind, and the layer when that empties a
// dynamic layer.
void LayerBuiltin_DeleteElement(CGameRoom* room, const ScriptValue* args, int index);

// The three parts of the family's table, in their order.
void LayerBuiltins_RegisterLayerRows();
void LayerBuiltins_RegisterElementRows();
void LayerBuiltins_RegisterTilemapRows();
