/*
 * Walks the room's layer list from its tail, the greatest depth, to its head, so nearer layers
 * paint over farther ones. Around the elements of each visible layer it sets the depth, applies
 * the shader and runs the begin script, then runs the end script and drops the shader. The shader
 * and script helpers also serve Room_ForEachLayerInstance, so a change to them reaches the draw
 * events too. The forced depth and the script instance come from the shared LayerModel_State.
 */
#include "runner/rooms/layer_room_pass.h"

#include "core/error_report.h"
#include "core/instance.h"
#include "core/value.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/shaders.h"
#include "graphics/primitive_batcher.h"
#include "graphics/camera_manager.h"
#include "graphics/transform_stack.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/room.h"
#include "script/script_table.h"

bool Room_HasLayers(const CGameRoom& room) { return room.layers.count > 0; }

void Layer_BeginShader(int32_t shader)
{
    if (shader == -1 || !Shader_Exists(shader)) return;
    Shader_Request(shader);
    if (Shader_ChangePending()) Shader_Apply();
}

void Layer_EndShader(int32_t shader)
{
    if (shader == -1 || !Shader_Exists(shader)) return;
    // Primitives still batched belong to this layer's shader, so they must go out before the
    // shader is dropped, or they would be drawn without it.
    GraphicsFlush();
    Shader_Request(-1);
    if (Shader_ChangePending()) Shader_Apply();
}

void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t number)
{
    CInstance* self = LayerModel_State().scriptInstance;
    if (script == -1 || self == nullptr) return;
    // Layer scripts can run in the middle of an event pass, so the caller's object, type and
    // number are kept here and put back after the call.
    const ErrorContext saved = ErrorState_Get().context;
    ErrorState_Get().context.objectIndex = layerId;
    ErrorState_Get().context.eventType = type;
    ErrorState_Get().context.eventNumber = number;
    ScriptValue result;
    Script_Run(script, self, self, 0, &result, nullptr);
    // The script's return value is not used; whatever it holds is let go here.
    result.Release();
    ErrorState_Get().context.eventType = saved.eventType;
    ErrorState_Get().context.eventNumber = saved.eventNumber;
    ErrorState_Get().context.objectIndex = saved.objectIndex;
}

void Room_DrawLayers(CGameRoom& room, const IntRect& region)
{
    const LayerModelState& state = LayerModel_State();
    for (CRoomLayer* layer = room.layers.last; layer != nullptr; layer = layer->previous) {
        if (!layer->visible) continue;
        // Forcing changes the depth value, not the order: with a forced depth of 100, layers at
        // 300 and -50 both draw at 100, the one at 300 still first.
        GR_D3D_SetDepth(float(state.forceDepth ? state.forcedDepth : layer->depth), Camera_Mode());
        Layer_BeginShader(layer->shader);
        Layer_RunScript(layer->id, layer->beginScript, 8, 0);
        // Read after the begin script, so a script that moves its layer affects this same draw.
        const ElementLayer offsets{layer->x, layer->y};
        for (CLayerElement* element = layer->firstElement; element != nullptr;) {
            // Read before drawing: a record given back to its pool has its next pointer relinked
            // into the free list, and the walk would follow it there.
            CLayerElement* next = element->next;
            switch (element->kind) {
            case kLayerElementBackground:
                // An element without its settings block draws nothing.
                if (const CLayerBackground* background = static_cast<CLayerBackgroundElement*>(element)->background)
                    LayerElement_DrawBackground(region, offsets, background->drawn);
                break;
            case kLayerElementInstance:
                // The pointer is null while the element is not set up; instances no longer live or
                // not visible are passed over too.
                if (CInstance* instance = static_cast<CLayerInstanceElement*>(element)->instance;
                    instance != nullptr && instance->IsLive() && instance->visible)
                    LayerElement_DrawInstance(region, offsets, *instance);
                break;
            case kLayerElementOldTilemap:
                LayerElement_DrawOldTilemap(region, offsets, static_cast<CLayerOldTilemapElement*>(element)->blocks);
                break;
            case kLayerElementSprite:
                LayerElement_DrawSprite(region, offsets, static_cast<CLayerSpriteElement*>(element)->drawn);
                break;
            case kLayerElementTilemap:
                LayerElement_DrawTilemap(region, offsets, static_cast<CLayerTilemapElement*>(element)->map);
                break;
            case kLayerElementParticleSystem:
                LayerElement_DrawParticleSystem(static_cast<CLayerParticleElement*>(element)->drawn);
                break;
            case kLayerElementTile:
                LayerElement_DrawTile(region, offsets, static_cast<CLayerTileElement*>(element)->drawn);
                break;
            default: break;
            }
            element = next;
        }
        Layer_RunScript(layer->id, layer->endScript, 8, 0);
        Layer_EndShader(layer->shader);
    }
    // Layer_EndShader returns before its flush for a layer with no shader, so primitives of such
    // layers may still be waiting here.
    GraphicsFlush();
}
