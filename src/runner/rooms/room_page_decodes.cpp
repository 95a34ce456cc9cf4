#include "runner/rooms/room_page_decodes.h"

#include <vector>

#include "core/float_to_int.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/graphics_device.h"
#include "graphics/texture_page_decodes.h"
#include "graphics/texture_table.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"
#include "runner/rooms/layer_records.h"
#include "runner/rooms/layer_room_pass.h"
#include "core/pending_room_change.h"
#include "runner/rooms/room.h"
#include "runner/rooms/rooms_state.h"

namespace {

std::vector<int32_t>& Pages() { return RoomsState_Get().pagesAhead; }

// Neighbours often share a page (tiles of one background, instances of one object).
void AddPage(int32_t texture)
{
    std::vector<int32_t>& pages = Pages();
    if (pages.empty() || pages.back() != texture) pages.push_back(texture);
}

void AddSpriteFrame(int32_t spriteIndex, float imageIndex)
{
    const CSprite* sprite = Sprite_Get(spriteIndex);
    if (sprite == nullptr || sprite->type != kSpriteTypeBitmap || sprite->frameCount < 1) return;
    int32_t frame = Float_ToInt32Trunc(imageIndex) % sprite->frameCount;
    if (frame < 0) frame += sprite->frameCount;
    if (size_t(frame) < sprite->pageEntries.size()) AddPage(sprite->pageEntries[size_t(frame)].texture);
}

void AddBackground(int32_t backgroundIndex)
{
    const CBackgroundImage* background = Background_Get(backgroundIndex);
    if (background != nullptr && background->HasPage()) AddPage(background->page.texture);
}

void AddLayerElements(const CGameRoom& room)
{
    for (const CRoomLayer* layer = room.layers.first; layer != nullptr; layer = layer->next) {
        if (!layer->visible) continue;
        for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next) {
            if (const auto* background = LayerElement_As<CLayerBackgroundElement>(element)) {
                if (background->background != nullptr && background->background->drawn.visible)
                    AddSpriteFrame(background->background->drawn.spriteIndex, background->background->drawn.imageIndex);
            } else if (const auto* sprite = LayerElement_As<CLayerSpriteElement>(element)) {
                AddSpriteFrame(sprite->drawn.spriteIndex, sprite->drawn.imageIndex);
            }
        }
    }
}

// An instance whose object has a Draw event draws what that event draws, which may be nothing of its
// sprite (a pause screen's sprite shown only while paused): a page decoded ahead for it and not
// drawn held a whole page of pixels beside the device's copies of the pages that were drawn.
bool DrawsItsSprite(const CInstance& instance)
{
    return instance.IsLive() && instance.visible &&
           (instance.object == nullptr || !instance.object->HasEvent(EventType::Draw, DrawEvent::Draw));
}

void AskForPages(CGameRoom& room, bool drawFollows)
{
    GraphicsDevice& device = Graphics_Device();
    if (!GameState_Get().drawEnabled || !device.IsInitialised() || !device.KeepsTexturePixels()) return;
    std::vector<int32_t>& pages = Pages();
    pages.clear();
    // A frame or background asked for just before adds nothing again: neighbours are looked up once.
    int32_t lastSprite = -1, lastFrame = 0;
    for (const CInstance* instance = room.activeInstances.first; instance != nullptr; instance = instance->next) {
        if (!DrawsItsSprite(*instance)) continue;
        const int32_t frame = Float_ToInt32Trunc(instance->imageIndex);
        if (instance->spriteIndex == lastSprite && frame == lastFrame && lastSprite >= 0) continue;
        lastSprite = instance->spriteIndex;
        lastFrame = frame;
        AddSpriteFrame(instance->spriteIndex, instance->imageIndex);
    }
    for (const RoomBackground& slot : room.backgrounds)
        if (slot.visible) AddBackground(slot.backgroundIndex);
    int32_t lastBackground = -1;
    for (const RoomTile& tile : room.tiles) {
        if (!tile.visible || (tile.backgroundIndex == lastBackground && lastBackground >= 0)) continue;
        lastBackground = tile.backgroundIndex;
        AddBackground(tile.backgroundIndex);
    }
    if (Room_HasLayers(room)) AddLayerElements(room);
    // These pages are about to be drawn: no page made before them lets them go.
    for (int32_t page : pages)
        if (const TextureTableEntry* entry = Texture_Entry(page)) GRTexture_ExpectUse(entry->texture);
    TexturePages_DecodeAhead(pages.data(), pages.size(), drawFollows);
}

}  // namespace

void Room_StartPageDecodes(CGameRoom& room)
{
    TexturePages_StopDecodes();
    if (GameState_Get().pendingRoomChange == kRoomChangeNone) AskForPages(room, false);
}

void Room_DecodePagesAhead(CGameRoom& room) { AskForPages(room, true); }
