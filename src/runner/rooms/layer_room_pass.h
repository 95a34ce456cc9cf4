#pragma once
// The room pass of a room built in layers: the visible layers drawn from the deepest, each at its
// own depth (or the forced one) between its begin and end scripts, its elements by kind; and the
// draw events run layer by layer on the instances of their instance elements.
#include <cstdint>

#include "graphics/device_layer.h"
#include "runner/rooms/layer_records.h"
#include "runner/rooms/room.h"

// The room has layers, so its pass goes through them.
bool Room_HasLayers(const CGameRoom& room);
void Room_DrawLayers(CGameRoom& room, const IntRect& region);

// Runs a layer's begin or end script (none for -1) with the layer-script instance as self and
// other, while the running event reads as (layer id, type, number).
void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t number);

// A layer's shader (none for -1) set for its drawing, and the device's own put back after it.
void Layer_BeginShader(int32_t shader);
void Layer_EndShader(int32_t shader);

// For each visible layer from the deepest: its shader, its begin script, `perform` on the instance of each of
// its instance elements in list order, its end script.
template <typename Perform>
void Room_ForEachLayerInstance(CGameRoom& room, int32_t type, int32_t number, Perform&& perform)
{
    for (CRoomLayer* layer = room.layers.last; layer != nullptr; layer = layer->previous) {
        if (!layer->visible) continue;
        Layer_BeginShader(layer->shader);
        Layer_RunScript(layer->id, layer->beginScript, type, number);
        for (CLayerElement* element = layer->firstElement; element != nullptr;) {
            // A draw event may delete the element it runs for.
            CLayerElement* next = element->next;
            if (auto* held = LayerElement_As<CLayerInstanceElement>(element); held && held->instance != nullptr)
                perform(held->instance);
            element = next;
        }
        Layer_RunScript(layer->id, layer->endScript, type, number);
        Layer_EndShader(layer->shader);
    }
}
