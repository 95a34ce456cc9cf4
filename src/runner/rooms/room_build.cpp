// The playing half of a room copy (its live instances and run-time tiles made from the template
// lists) and the run-time changes to a template's lists.
#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/value_convert.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"
#include "script/code.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_lifecycle.h"

namespace {

// A record's colour word: the low 24 bits are the blend colour, the high byte the alpha x 255.
uint32_t BlendOf(uint32_t colour) { return colour & 0xFFFFFFu; }
// High byte 0xFF gives 1.0, 0x80 gives 128 / 255, about 0.502, and 0 gives fully transparent.
float AlphaOf(uint32_t colour) { return static_cast<float>(colour >> 24) / 255.0f; }

}  // namespace

// Builds each live instance under the id its record already has, and sets scale, blend and angle
// before the instance enters the depth list, the id map and the collision structure. The ids are
// queued in pendingCreateIds in record order, which can differ from the depth order of the active
// list.
void CGameRoom::MakeTemplateInstances()
{
    for (const RoomInstanceRecord& record : templateInstances) {
        if (record.objectIndex < 0)
            continue;
        CInstance* instance = Instance_Create(static_cast<float>(record.x), static_cast<float>(record.y), record.id,
                                              record.objectIndex, true);
        // A record without creation code carries -1 here, as AddInstanceTemplate writes it.
        instance->creationCode = Code_GetCodeObject(record.creationCode);
        Instance_SetXScale(*instance, record.xscale);
        Instance_SetYScale(*instance, record.yscale);
        instance->imageBlend = BlendOf(record.colour);
        instance->imageAlpha = AlphaOf(record.colour);
        Instance_SetAngle(*instance, record.angle);
        // The error context names this record's object while physics is attached, so an error
        // raised there is reported against it. The former value is put back afterwards.
        const int32_t namedObject = ErrorState_Get().context.objectIndex;
        ErrorState_Get().context.objectIndex = record.objectIndex;
        Instance_AttachPhysics(*instance, this);
        ErrorState_Get().context.objectIndex = namedObject;
        instance->layerId = RoomLayers().InstanceLayerId(*this, record.id);
        activeInstances.InsertByDepth(instance);
        InstanceIdMap.Insert(instance->id, instance);
        CollisionTree().AddInstance(instance);
        pendingCreateIds.push_back(instance->id);
    }
}

void CGameRoom::MakeTemplateTiles()
{
    // Replaces any run-time tiles; the template records stay, so the room can be built from them
    // again.
    tiles.clear();
    tiles.reserve(templateTiles.size());
    for (const RoomTileRecord& record : templateTiles) {
        RoomTile tile;
        tile.x = static_cast<float>(record.x);
        tile.y = static_cast<float>(record.y);
        tile.backgroundIndex = record.backgroundIndex;
        tile.left = record.left;
        tile.top = record.top;
        tile.width = record.width;
        tile.height = record.height;
        // Tile depths are compared as floats, which hold whole numbers exactly only up to 16777216
        // in size.
        tile.depth = static_cast<float>(record.depth);
        // Keeps the template's tile id, so an id returned by AddTemplateTile also finds the
        // run-time tile.
        tile.id = record.id;
        tile.xscale = record.xscale;
        tile.yscale = record.yscale;
        tile.blend = static_cast<int32_t>(BlendOf(record.colour));
        tile.alpha = AlphaOf(record.colour);
        tile.visible = 1;
        tiles.push_back(tile);
    }
}

// Changes the template only: a live instance appears when a room is next copied from it with
// makeInstances. Positions lose their fraction toward zero, so 12.9 becomes 12 and -3.7 becomes
// -3.
int32_t CGameRoom::AddInstanceTemplate(double x, double y, int32_t objectIndex)
{
    RoomInstanceRecord record;
    record.x = Real_TruncateToInt32(x);
    record.y = Real_TruncateToInt32(y);
    record.objectIndex = objectIndex;
    record.id = Room_NewInstanceId();
    // No creation code: -1 names no entry of the code-object table (0 would name the first
    // entry, which is the creation code of some other instance).
    record.creationCode = -1;
    record.xscale = 1.0f;
    record.yscale = 1.0f;
    // White blend and, from the high byte, alpha 1.
    record.colour = 0xFFFFFFFFu;
    record.angle = 0.0f;
    templateInstances.push_back(record);
    return record.id;
}

// Like AddInstanceTemplate, this touches only the template; tiles already in play do not change.
// Values are stored as given, with no range check.
int32_t CGameRoom::AddTemplateTile(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height,
                                   int32_t x, int32_t y, int32_t depth, float xscale, float yscale, uint32_t colour)
{
    RoomTileRecord record;
    record.x = x;
    record.y = y;
    record.backgroundIndex = background;
    record.left = left;
    record.top = top;
    record.width = width;
    record.height = height;
    record.depth = depth;
    record.id = Room_NewTileId();
    record.xscale = xscale;
    record.yscale = yscale;
    record.colour = colour;
    templateTiles.push_back(record);
    return record.id;
}

// Run-time tiles already made from these records remain.
void CGameRoom::ClearTemplateTiles() { templateTiles.clear(); }
