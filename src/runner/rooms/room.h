#pragma once
// The room record: a room's settings, its eight background slots and eight views, its creation
// code and physics settings, its live instances (active, in depth order, and deactivated), its
// run-time tiles, and the template lists of instances and tiles from which the live ones are made.
// A room is both a template (loaded once from a ROOM record, or made at run time) and the room
// that plays, built from its template at room start.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/byte_span.h"
#include "core/instance_list.h"
#include "runner/rooms/layer_store.h"

class CCode;
class CGameRoom;
class CInstance;
class CPhysicsWorld;

constexpr int32_t kRoomBackgroundCount = 8;
constexpr int32_t kRoomViewCount = 8;

struct RoomBackground {
    uint8_t visible = 0;
    uint8_t foreground = 0;
    int32_t backgroundIndex = -1;
    float x = 0.0f;
    float y = 0.0f;
    uint8_t tileHorizontal = 1;
    uint8_t tileVertical = 1;
    float hspeed = 0.0f;
    float vspeed = 0.0f;
    float xscale = 1.0f;
    float yscale = 1.0f;
    int32_t blend = 0xFFFFFF;   // blue-green-red
    float alpha = 1.0f;
};

struct RoomView {
    uint8_t visible = 0;
    float viewX = 0.0f;         // the part of the room shown
    float viewY = 0.0f;
    float viewWidth = 640.0f;
    float viewHeight = 480.0f;
    int32_t portX = 0;          // where it is shown on the screen
    int32_t portY = 0;
    int32_t portWidth = 640;
    int32_t portHeight = 480;
    float angle = 0.0f;
    int32_t hborder = 32;
    int32_t vborder = 32;
    int32_t hspeed = -1;
    int32_t vspeed = -1;
    int32_t followObject = -1;
    int32_t surfaceId = -1;
    int32_t cameraId = -1;
};

// A tile of the playing room.
struct RoomTile {
    float x = 0.0f;
    float y = 0.0f;
    int32_t backgroundIndex = -1;
    int32_t left = 0;           // source rectangle in the background
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    float depth = 0.0f;
    int32_t id = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
    uint8_t visible = 1;
};

// An instance of the room's template, as its record gives it.
struct RoomInstanceRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t objectIndex = -1;   // negative: skipped at room start
    int32_t id = 0;
    int32_t creationCode = -1;  // index into the code-object table (Code_GetCodeObject)
    float xscale = 1.0f;
    float yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;   // low 24 bits the blend colour, high byte alpha x 255
    float angle = 0.0f;
};

// A tile of the room's template, as its record gives it.
struct RoomTileRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundIndex = -1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float xscale = 1.0f;
    float yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

class CGameRoom {
public:
    CGameRoom();
    ~CGameRoom();
    CGameRoom(const CGameRoom&) = delete;
    CGameRoom& operator=(const CGameRoom&) = delete;

    // Back to the defaults: deletes every live instance, the pending create ids, the run-time
    // tiles, the layers and the views' cameras; forgets the template lists and the creation code.
    void Reset();
    // Reads the ROOM record at `recordOffset` (offsets in it count from the container start).
    // dataVersion 6 or more has the physics words. False, with the room reset, when the record or
    // one of its lists leaves the container.
    bool Load(const ByteSpan& container, size_t recordOffset, int32_t dataVersion);
    // Makes this room a copy of the template `source`: settings, caption, creation code (shared),
    // physics settings and world, backgrounds and views, and the template lists. With
    // `makeInstances` (a room that is about to play) the template's instances are made, in depth
    // order, with their ids in pendingCreateIds, and the template's tiles become the run-time
    // tiles; without it the run-time tiles are copied (unless this room was made at run time).
    // A template holds no live instances, so none are copied from the source: a copy would file a
    // second instance under each id.
    void CopyFrom(const CGameRoom* source, bool makeInstances = false);
    // An empty template of a room made at run time.
    void NewTemplateRecord();
    // Appends an instance of `objectIndex` at (x, y) (truncated) to the template, with a new
    // instance id and no creation code; returns the id.
    int32_t AddInstanceTemplate(double x, double y, int32_t objectIndex);
    // Appends a tile to the template with a new tile id; returns the id.
    int32_t AddTemplateTile(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, int32_t x,
                            int32_t y, int32_t depth, float xscale, float yscale, uint32_t colour);
    // Empties the template's tile list.
    void ClearTemplateTiles();

    // A new live instance of `objectIndex` at (x, y) with a new id: in the active list by depth,
    // in the instance-id map, on its layer and in the collision structure. No event runs.
    CInstance* CreateInstance(float x, float y, int32_t objectIndex);
    // The same at the given depth in place of the object's.
    CInstance* CreateInstanceAtDepth(float x, float y, float depth, int32_t objectIndex);
    // The same at a layer's depth, placed on that layer (by its id) in place of the dynamic layer of
    // its depth.
    CInstance* CreateInstanceOnLayer(float x, float y, int32_t layerId, float depth, int32_t objectIndex);
    // Deletes every active instance marked for destruction (the removal pass after each stage).
    void RemoveDestroyedInstances();
    // Moves instances whose deactivated flag changed between the active and deactivated lists
    // (and into or out of their objects' lists).
    void ApplyActivation();
    // Moves every background slot by its speed.
    void ScrollBackgrounds();

    // Run-time tiles. Depths are compared as floats for equality; a tile contains (px, py) when
    // x <= px < x + width * xscale and y <= py < y + height * yscale.
    // Appends a copy with a new tile id; returns its index.
    int32_t AddTile(const RoomTile& tile);
    // The index of the tile with that id, or -1.
    int32_t FindTile(int32_t id);
    // Removes the tile at that index; nothing for an index out of range.
    void DeleteTile(int32_t index);
    void DeleteTileLayer(float depth);
    void DeleteTileLayerAt(float depth, double x, double y);
    void HideTileLayer(float depth);
    void ShowTileLayer(float depth);
    void ShiftTileLayer(float depth, float dx, float dy);
    void SetTileLayerDepth(float depth, float newDepth);
    // Among the tiles of that depth containing the point, the index of the one whose centre is
    // nearest (the lowest index on a tie); -1 when none.
    int32_t FindTileAtPoint(float depth, double x, double y) const;
    // Deepest first (non-increasing depth), keeping the order of equal depths.
    void SortTiles();

    // Replaces the caption with a copy of the text; null leaves the room without a caption.
    void SetCaption(const char* text);
    // Replaces the name with a copy of the text.
    void SetName(const char* text);
    // The creation-code text becomes a copy the room owns.
    void SetCreationCodeText(const char* text);
    const char* Name() const { return m_name; }

    // Takes an instance out of its layer, the instance-id map and the list its deactivated flag
    // names, and deletes it.
    void DeleteInstance(CInstance* instance);
    // The same for every instance of the list.
    void ClearActiveInstances();
    void ClearDeactivatedInstances();

    int32_t tileCache = -1;      // index of the tile last found or added
    CGameRoom* self;
    char* caption = nullptr;     // own copy (memory manager), or null
    int32_t speed = 30;          // frames per second
    int32_t width = 640;
    int32_t height = 480;
    uint8_t persistent = 0;
    int32_t colour = 0xC0C0C0;   // blue-green-red
    uint8_t showColour = 1;      // clear to the colour before drawing
    RoomBackground backgrounds[kRoomBackgroundCount];
    uint8_t viewsEnabled = 0;
    uint8_t clearWindow = 0;     // clear the window to the window colour before the views
    uint8_t clearDisplay = 0;    // clear the display before drawing
    RoomView views[kRoomViewCount];
    const char* creationCodeText = nullptr;   // "" when the runner has code objects
    CCode* creationCode = nullptr;            // owned by the code-object table
    uint8_t physicsEnabled = 0;
    int32_t gravityX = 0;        // truncated toward zero
    int32_t gravityY = 0;
    float pixelsToMetres = 0.0f;
    CPhysicsWorld* physicsWorld = nullptr;    // owned
    int32_t formatVersion = 0;   // the record's room format; 2 or more has layers
    uint32_t layerListOffset = 0;

    InstanceList activeInstances;         // in depth order; owned by the room
    InstanceList deactivatedInstances;    // owned by the room
    std::vector<int32_t> pendingCreateIds;
    std::vector<RoomTile> tiles;
    std::vector<RoomInstanceRecord> templateInstances;
    std::vector<RoomTileRecord> templateTiles;
    uint8_t madeAtRunTime = 0;   // made by duplicating a room: owns its template lists
    RoomLayerStore layers;       // empty unless the game uses room layers

private:
    void FreeOwned();
    // The playing half of CopyFrom: live instances and run-time tiles from the template lists.
    void MakeTemplateInstances();
    void MakeTemplateTiles();
    // Into the active list by depth, the instance-id map, its layer and the collision structure.
    void EnterInstance(CInstance* instance);
    // Takes the instance off its layer and out of the instance-id map, and deletes it.
    void DestroyInstance(CInstance* instance);
    // The removal pass's work on one marked active instance.
    void RemoveDestroyed(CInstance* instance);
    // Between the active and deactivated lists, and into or out of the object's lists.
    void Activate(CInstance* instance);
    void Deactivate(CInstance* instance);

    char* m_name = nullptr;
    char* m_ownCodeText = nullptr;   // set by SetCreationCodeText
};

// Truncation toward zero of a float as the processor does it: NaN and values outside the 32-bit
// range give INT32_MIN.
int32_t Float_TruncateToInt32(float value);
