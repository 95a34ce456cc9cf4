/*
 * Reads a room from its record, copies one room into another and takes a room apart again. Load
 * and CopyFrom both begin with Reset, so either can run on a room that already holds data, and a
 * failed Load ends in Reset too. Load keeps instances and tiles as plain records; CopyFrom with
 * makeInstances turns those into live ones. Cameras, physics worlds and layers come from services,
 * and Reset hands them back through the same services. Each instance deleted here goes through
 * DestroyInstance after its caller has unlinked it from its list.
 */
#include "runner/rooms/room.h"

#include <cmath>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/memory_manager.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/load/record_words.h"
#include "script/code.h"
#include "script/runtime_strings.h"
#include "runner/rooms/background_service.h"
#include "runner/rooms/physics_world_service.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/rooms/view_camera_service.h"

namespace {

constexpr uint32_t kRoomFlagViewsEnabled = 0x1;
constexpr uint32_t kRoomFlagClearWindow = 0x2;
constexpr uint32_t kRoomFlagKeepDisplay = 0x4;
// Counted in bytes from the record's start: the 14 leading words and the 8 physics words take 22 x
// 4 = 88 bytes, so the layer list's offset follows them directly.
constexpr size_t kRoomLayerListWord = 88;

constexpr size_t kBackgroundRecordWords = 10;
constexpr size_t kViewRecordWords = 14;
constexpr size_t kInstanceRecordWords = 9;
constexpr size_t kTileRecordWords = 12;

// Calls read(reader) for each record of the list at `listOffset` (0: no list), at most `limit`
// records; each record must hold `recordWords` words. False when the list or a record leaves the
// container.
template <typename Read>
bool ForEachRecord(const ByteSpan& container, uint32_t listOffset, size_t recordWords, uint32_t limit, Read read)
{
    if (listOffset == 0)
        return true;
    ContainerList list;
    if (!Container_ListAt(container, listOffset, list))
        return false;
    // The limit keeps the callers' fixed arrays in bounds: of a list of ten views, only the first
    // eight are read.
    const uint32_t count = list.count < limit ? list.count : limit;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t recordOffset = ContainerList_Entry(container, list, i);
        // A zero entry fails the whole list instead of being skipped. The size check covers all
        // the words `read` will take, so recordWords must match what the callback consumes.
        if (recordOffset == 0 || !container.Contains(recordOffset, recordWords * 4))
            return false;
        WordReader words{container, recordOffset};
        read(i, words);
    }
    return true;
}

}  // namespace

int32_t Float_TruncateToInt32(float value)
{
    // Floats just below -2^31 are 256 apart, so -2147483904 is the first one out of range and
    // -2147483648 still passes. The negated test also catches NaN, for which both comparisons are
    // false; casting such values would be undefined.
    if (!(value > -2147483904.0f && value < 2147483648.0f))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

CGameRoom::CGameRoom() : self(this) { Reset(); }

CGameRoom::~CGameRoom()
{
    Reset();
    FreeOwned();
}

void CGameRoom::FreeOwned()
{
    SetCaption(nullptr);
    MemFree(m_name);
    m_name = nullptr;
    MemFree(m_ownCodeText);
    m_ownCodeText = nullptr;
}

// Leaves `self` and `madeAtRunTime` alone. CopyFrom relies on that: it tests the run-time mark
// after its own Reset.
void CGameRoom::Reset()
{
    // Instances go before the layers are dropped, because DestroyInstance still detaches each one
    // from its layer.
    ClearActiveInstances();
    ClearDeactivatedInstances();
    pendingCreateIds.clear();
    tiles.clear();
    // The cache is an index into the tile list just emptied.
    tileCache = -1;
    RoomLayers().Drop(*this);
    // The cameras must be destroyed before the views get their defaults below, which overwrite the
    // ids with -1. Zero counts as a real camera id.
    for (RoomView& view : views)
        if (view.cameraId >= 0)
            ViewCameras().Destroy(view.cameraId);
    if (physicsWorld != nullptr)
        PhysicsWorlds().Delete(physicsWorld);
    physicsWorld = nullptr;

    FreeOwned();
    speed = 30;
    width = 640;
    height = 480;
    persistent = 0;
    colour = 0xC0C0C0;
    showColour = 1;
    for (RoomBackground& background : backgrounds)
        background = RoomBackground{};
    viewsEnabled = 0;
    clearWindow = 0;
    clearDisplay = 0;
    for (RoomView& view : views)
        view = RoomView{};
    // This may point at the owned text that FreeOwned has just released, so it has to be cleared
    // with it. The code object belongs to its table and is only forgotten here.
    creationCodeText = nullptr;
    creationCode = nullptr;
    physicsEnabled = 0;
    gravityX = 0;
    gravityY = 0;
    pixelsToMetres = 0.0f;
    formatVersion = 0;
    layerListOffset = 0;
    templateInstances.clear();
    templateTiles.clear();
}

void CGameRoom::SetCaption(const char* text)
{
    // Copying before freeing lets a caller pass the room's current caption, or a part of it. The
    // two setters below keep the same order.
    char* copy = String_Duplicate(text);
    MemFree(caption);
    caption = copy;
}

void CGameRoom::SetCreationCodeText(const char* text)
{
    char* copy = String_Duplicate(text);
    MemFree(m_ownCodeText);
    m_ownCodeText = copy;
    creationCodeText = m_ownCodeText;
}

void CGameRoom::SetName(const char* text)
{
    char* copy = String_Duplicate(text);
    MemFree(m_name);
    m_name = copy;
}

// Works in stages: the fixed words, then the texts and flags, then the lists, each stage running
// only if the one before succeeded. The world and cameras are made last, once nothing more can
// fail.
bool CGameRoom::Load(const ByteSpan& container, size_t recordOffset, int32_t dataVersion)
{
    Reset();
    WordReader words{container, recordOffset};
    const uint32_t nameOffset = words.Next();
    const uint32_t captionOffset = words.Next();
    width = words.NextInt();
    height = words.NextInt();
    speed = words.NextInt();
    persistent = words.NextFlag();
    colour = words.NextInt();
    showColour = words.NextFlag();
    const int32_t creationCodeId = words.NextInt();
    const uint32_t flags = words.Next();
    const uint32_t backgroundList = words.Next();
    const uint32_t viewList = words.Next();
    const uint32_t instanceList = words.Next();
    const uint32_t tileList = words.Next();
    float gravityXReal = 0.0f;
    float gravityYReal = 0.0f;
    if (dataVersion >= 6) {
        physicsEnabled = words.NextFlag();
        words.Skip(4);   // the physics world's bounds
        gravityXReal = words.NextFloat();
        gravityYReal = words.NextFloat();
        pixelsToMetres = words.NextFloat();
    }
    // The flag word carries the format in its high half: 0x00020001 is format 2 with views
    // enabled. The cast keeps the sign, so a high half of 0x8000 or more is negative and counts as
    // having no layers.
    formatVersion = static_cast<int16_t>(flags >> 16);
    if (words.ok && formatVersion >= 2 && !container.ReadU32(recordOffset + kRoomLayerListWord, layerListOffset))
        words.ok = false;

    const char* name = nullptr;
    const char* captionText = nullptr;
    bool ok = words.ok && Container_TextAt(container, nameOffset, name) &&
              Container_TextAt(container, captionOffset, captionText);
    if (ok) {
        SetName(name);
        SetCaption(captionText);
        if (Code_Build().HasCode()) {
            // A literal the room does not own: m_ownCodeText stays null, which is how CopyFrom
            // tells it from owned text.
            creationCodeText = "";
            if (creationCodeId != -1)
                creationCode = Code_GetCodeObject(Code_AddCodeObject(creationCodeId, 0));
        }
        viewsEnabled = (flags & kRoomFlagViewsEnabled) ? 1 : 0;
        clearWindow = (flags & kRoomFlagClearWindow) ? 1 : 0;
        // The record's bit means keep, the field means clear, hence the inversion.
        clearDisplay = (flags & kRoomFlagKeepDisplay) ? 0 : 1;
        gravityX = Float_TruncateToInt32(gravityXReal);
        gravityY = Float_TruncateToInt32(gravityYReal);
    }

    ok = ok && ForEachRecord(container, backgroundList, kBackgroundRecordWords, kRoomBackgroundCount,
                             [this](uint32_t i, WordReader& record) {
                                 RoomBackground& slot = backgrounds[i];
                                 slot.visible = record.NextFlag();
                                 slot.foreground = record.NextFlag();
                                 slot.backgroundIndex = record.NextInt();
                                 slot.x = static_cast<float>(record.NextInt());
                                 slot.y = static_cast<float>(record.NextInt());
                                 slot.tileHorizontal = record.NextFlag();
                                 slot.tileVertical = record.NextFlag();
                                 slot.hspeed = static_cast<float>(record.NextInt());
                                 slot.vspeed = static_cast<float>(record.NextInt());
                                 // Stretching becomes a scale that makes the background cover the
                                 // room: a 320-wide background in a 640-wide room gets xscale 2.
                                 // It uses the width and height read above. An unknown background
                                 // or a zero side leaves the scale at 1.
                                 const bool stretch = record.Next() != 0;
                                 int32_t backgroundWidth = 0;
                                 int32_t backgroundHeight = 0;
                                 if (stretch && Backgrounds().Size(slot.backgroundIndex, backgroundWidth, backgroundHeight)) {
                                     if (backgroundWidth > 0)
                                         slot.xscale = static_cast<float>(width) / static_cast<float>(backgroundWidth);
                                     if (backgroundHeight > 0)
                                         slot.yscale = static_cast<float>(height) / static_cast<float>(backgroundHeight);
                                 }
                             });
    ok = ok && ForEachRecord(container, viewList, kViewRecordWords, kRoomViewCount, [this](uint32_t i, WordReader& record) {
             RoomView& view = views[i];
             view.visible = record.NextFlag();
             view.viewX = static_cast<float>(record.NextInt());
             view.viewY = static_cast<float>(record.NextInt());
             view.viewWidth = static_cast<float>(record.NextInt());
             view.viewHeight = static_cast<float>(record.NextInt());
             view.portX = record.NextInt();
             view.portY = record.NextInt();
             view.portWidth = record.NextInt();
             view.portHeight = record.NextInt();
             view.hborder = record.NextInt();
             view.vborder = record.NextInt();
             view.hspeed = record.NextInt();
             view.vspeed = record.NextInt();
             view.followObject = record.NextInt();
             view.angle = 0.0f;
         });
    ok = ok && ForEachRecord(container, instanceList, kInstanceRecordWords, UINT32_MAX, [this](uint32_t, WordReader& record) {
             RoomInstanceRecord instance;
             instance.x = record.NextInt();
             instance.y = record.NextInt();
             instance.objectIndex = record.NextInt();
             instance.id = record.NextInt();
             // Keeps the table index, not the code object; MakeTemplateInstances looks the object
             // up when the instance is made.
             instance.creationCode = Code_AddCodeObject(record.NextInt(), 0);
             instance.xscale = record.NextFloat();
             instance.yscale = record.NextFloat();
             instance.colour = record.Next();
             instance.angle = record.NextFloat();
             templateInstances.push_back(instance);
         });
    ok = ok && ForEachRecord(container, tileList, kTileRecordWords, UINT32_MAX, [this](uint32_t, WordReader& record) {
             RoomTileRecord tile;
             tile.x = record.NextInt();
             tile.y = record.NextInt();
             tile.backgroundIndex = record.NextInt();
             tile.left = record.NextInt();
             tile.top = record.NextInt();
             tile.width = record.NextInt();
             tile.height = record.NextInt();
             tile.depth = record.NextInt();
             tile.id = record.NextInt();
             tile.xscale = record.NextFloat();
             tile.yscale = record.NextFloat();
             tile.colour = record.Next();
             templateTiles.push_back(tile);
         });
    if (ok && formatVersion >= 2)
        ok = RoomLayers().Load(*this, container, layerListOffset);
    if (!ok) {
        // Drops whatever the earlier stages had filled in, so a failed room is left with defaults
        // and not half loaded.
        Reset();
        return false;
    }

    // The service gets the whole room, so size, speed, gravity and scale must be set by now.
    if (physicsEnabled)
        physicsWorld = PhysicsWorlds().Make(*this);
    // Every one of the eight views gets a camera, visible or not.
    for (RoomView& view : views)
        view.cameraId = ViewCameras().Make(view);
    return true;
}

// `source` must be a different room, since Reset would empty it before anything is copied. A null
// source leaves this room at its defaults. The name is not copied.
void CGameRoom::CopyFrom(const CGameRoom* source, bool makeInstances)
{
    Reset();
    if (source == nullptr)
        return;
    SetCaption(source->caption);
    // Text the source owns is duplicated, since the source frees it on its own Reset and a shared
    // pointer would then dangle. Other text is shared by pointer.
    if (source->creationCodeText != nullptr && source->creationCodeText == source->m_ownCodeText)
        SetCreationCodeText(source->creationCodeText);
    else
        creationCodeText = source->creationCodeText;
    creationCode = source->creationCode;
    speed = source->speed;
    width = source->width;
    height = source->height;
    persistent = source->persistent;
    colour = source->colour;
    showColour = source->showColour;
    viewsEnabled = source->viewsEnabled;
    clearWindow = source->clearWindow;
    clearDisplay = source->clearDisplay;
    physicsEnabled = source->physicsEnabled;
    gravityX = source->gravityX;
    gravityY = source->gravityY;
    pixelsToMetres = source->pixelsToMetres;
    formatVersion = source->formatVersion;
    layerListOffset = source->layerListOffset;
    for (int32_t i = 0; i < kRoomBackgroundCount; ++i)
        backgrounds[i] = source->backgrounds[i];
    for (int32_t i = 0; i < kRoomViewCount; ++i) {
        views[i] = source->views[i];
        // The assignment above also copied the source's camera id. It is replaced by a copy of the
        // camera, or both rooms would destroy the same one.
        views[i].cameraId = source->views[i].cameraId >= 0 ? ViewCameras().Copy(source->views[i].cameraId) : -1;
    }
    // The world has to exist before MakeTemplateInstances, which attaches physics to each new
    // instance with this room.
    if (source->physicsWorld != nullptr)
        physicsWorld = PhysicsWorlds().Copy(*source->physicsWorld);
    templateInstances = source->templateInstances;
    templateTiles = source->templateTiles;
    if (makeInstances) {
        MakeTemplateInstances();
        MakeTemplateTiles();
    } else if (!madeAtRunTime) {
        // A room made at run time starts with no run-time tiles; any other copy takes the source's.
        tiles = source->tiles;
    }
    RoomLayers().Copy(*this, *source);
}

// Adds one step per call and does not wrap, so positions keep growing with a steady speed.
void CGameRoom::ScrollBackgrounds()
{
    for (RoomBackground& background : backgrounds) {
        background.x += background.hspeed;
        background.y += background.vspeed;
    }
}

// Empties only the template lists; settings, live instances and run-time tiles stay.
void CGameRoom::NewTemplateRecord()
{
    templateInstances.clear();
    templateTiles.clear();
}

// The caller must already have unlinked the instance from the active or deactivated list. The
// layer and the id map are told first, while the instance still exists; deletion comes last.
void CGameRoom::DestroyInstance(CInstance* instance)
{
    RoomLayers().DetachInstance(*this, instance);
    InstanceIdMap.Remove(instance);
    Instance_Delete(instance);
}

void CGameRoom::DeleteInstance(CInstance* instance)
{
    // The flag picks the list, so it must agree with the list that really holds the instance.
    if (instance->deactivated)
        deactivatedInstances.Remove(instance);
    else
        activeInstances.Remove(instance);
    DestroyInstance(instance);
}

void CGameRoom::ClearActiveInstances()
{
    // Takes the head anew on each pass, because the instance just handled is gone and its link
    // cannot be followed. Unlinking it is what moves the loop on.
    while (CInstance* instance = activeInstances.first) {
        activeInstances.Remove(instance);
        DestroyInstance(instance);
    }
}

void CGameRoom::ClearDeactivatedInstances()
{
    while (CInstance* instance = deactivatedInstances.first) {
        deactivatedInstances.Remove(instance);
        DestroyInstance(instance);
    }
}
