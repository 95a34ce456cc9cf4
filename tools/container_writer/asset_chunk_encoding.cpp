#include "container_writer/chunk_encoding.h"
#include "container_writer/container_layout.h"

namespace container_writer {

namespace {

// A list of records: the count, then one offset slot per record (left 0 for an empty slot). The
// caller writes each present record right after binding its slot.
template <typename Record, typename WriteRecord>
void EncodeRecordList(ChunkPayload& p, const std::vector<Record>& records, WriteRecord writeRecord)
{
    p.U32(static_cast<uint32_t>(records.size()));
    std::vector<size_t> slots;
    for (size_t i = 0; i < records.size(); ++i)
        slots.push_back(p.RefSlot());
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].emptySlot)
            continue;
        p.BindSlotHere(slots[i]);
        writeRecord(records[i]);
    }
}

// The count of actions, their offsets, then the 14-word action records; only the code id is set.
void EncodeActions(ChunkPayload& p, const std::vector<int32_t>& codeIds)
{
    p.U32(static_cast<uint32_t>(codeIds.size()));
    std::vector<size_t> slots;
    for (size_t i = 0; i < codeIds.size(); ++i)
        slots.push_back(p.RefSlot());
    for (size_t i = 0; i < codeIds.size(); ++i) {
        p.BindSlotHere(slots[i]);
        for (size_t word = 0; word < kActionRecordWords; ++word)
            p.I32(word == kActionCodeIdWord ? codeIds[i] : 0);
    }
}

void EncodeObjectEvents(ChunkPayload& p, const std::vector<std::vector<ObjectEvent>>& eventsByType)
{
    p.U32(static_cast<uint32_t>(eventsByType.size()));
    std::vector<size_t> typeSlots;
    for (size_t t = 0; t < eventsByType.size(); ++t)
        typeSlots.push_back(p.RefSlot());
    for (size_t t = 0; t < eventsByType.size(); ++t) {
        p.BindSlotHere(typeSlots[t]);
        const std::vector<ObjectEvent>& events = eventsByType[t];
        p.U32(static_cast<uint32_t>(events.size()));
        std::vector<size_t> eventSlots;
        for (size_t e = 0; e < events.size(); ++e)
            eventSlots.push_back(p.RefSlot());
        for (size_t e = 0; e < events.size(); ++e) {
            p.BindSlotHere(eventSlots[e]);
            p.I32(events[e].number);
            EncodeActions(p, events[e].actionCodeIds);
        }
    }
}

void EncodeObject(ChunkPayload& p, const ObjectRecord& o, int dataVersion)
{
    p.TextRef(o.name);
    p.I32(o.spriteIndex);
    p.U32(o.visible);
    p.U32(o.solid);
    p.I32(o.depth);
    p.U32(o.persistent);
    p.I32(o.parentIndex);
    p.I32(o.maskIndex);
    if (ObjectHasPhysics(dataVersion)) {
        p.U32(o.physicsEnabled);
        p.U32(o.physicsSensor);
        p.I32(o.physicsShape);
        p.F32(o.physicsDensity);
        p.F32(o.physicsRestitution);
        p.I32(o.physicsGroup);
        p.F32(o.physicsLinearDamping);
        p.F32(o.physicsAngularDamping);
        p.U32(static_cast<uint32_t>(o.physicsPoints.size()));
        if (ObjectHasPhysicsExtras(dataVersion)) {
            p.F32(o.physicsFriction);
            p.U32(o.physicsAwake);
            p.U32(o.physicsKinematic);
        }
        for (const PhysicsPoint& point : o.physicsPoints) {
            p.F32(point.x);
            p.F32(point.y);
        }
    }
    EncodeObjectEvents(p, o.events);
}

// A list whose records are written one after another right after their offsets.
template <typename Item, typename WriteItem>
void EncodeInlineList(ChunkPayload& p, const std::vector<Item>& items, WriteItem writeItem)
{
    p.U32(static_cast<uint32_t>(items.size()));
    std::vector<size_t> slots;
    for (size_t i = 0; i < items.size(); ++i)
        slots.push_back(p.RefSlot());
    for (size_t i = 0; i < items.size(); ++i) {
        p.BindSlotHere(slots[i]);
        writeItem(items[i]);
    }
}

// A text reference, or 0 for no text.
void OptionalTextRef(ChunkPayload& p, const std::string& text)
{
    if (text.empty())
        p.U32(0);
    else
        p.TextRef(text);
}

void EncodeRoomLayer(ChunkPayload& p, const RoomLayer& layer)
{
    OptionalTextRef(p, layer.name);
    p.I32(layer.id);
    p.I32(static_cast<int32_t>(layer.type));
    p.I32(layer.depth);
    p.F32(layer.x);
    p.F32(layer.y);
    p.F32(layer.horizontalSpeed);
    p.F32(layer.verticalSpeed);
    p.U32(layer.visible);
    switch (layer.type) {
    case RoomLayerType::Background:
        p.U32(layer.backgroundVisible);
        p.U32(layer.foreground);
        p.I32(layer.backgroundSprite);
        p.U32(layer.tileHorizontally);
        p.U32(layer.tileVertically);
        p.U32(layer.stretch);
        p.U32(layer.backgroundColour);
        p.F32(layer.imageIndex);
        p.F32(layer.imageSpeed);
        break;
    case RoomLayerType::Instances:
        p.U32(static_cast<uint32_t>(layer.instanceIds.size()));
        for (int32_t id : layer.instanceIds)
            p.I32(id);
        break;
    case RoomLayerType::Assets: {
        const size_t tiles = layer.tiles.empty() ? 0 : p.RefSlot();
        if (layer.tiles.empty())
            p.U32(0);
        const size_t sprites = layer.sprites.empty() ? 0 : p.RefSlot();
        if (layer.sprites.empty())
            p.U32(0);
        if (!layer.tiles.empty()) {
            p.BindSlotHere(tiles);
            EncodeInlineList(p, layer.tiles, [&](const RoomLayerTile& t) {
                for (int32_t word : {t.x, t.y, t.spriteIndex, t.left, t.top, t.width, t.height, 0, 0})
                    p.I32(word);
                p.F32(t.xScale);
                p.F32(t.yScale);
                p.U32(t.colour);
            });
        }
        if (!layer.sprites.empty()) {
            p.BindSlotHere(sprites);
            EncodeInlineList(p, layer.sprites, [&](const RoomLayerSprite& s) {
                OptionalTextRef(p, s.name);
                p.I32(s.spriteIndex);
                p.I32(s.x);
                p.I32(s.y);
                p.F32(s.xScale);
                p.F32(s.yScale);
                p.U32(s.colour);
                p.F32(s.imageSpeed);
                p.F32(s.imageIndex);
                p.F32(s.angle);
            });
        }
        break;
    }
    case RoomLayerType::Tilemap:
        p.I32(layer.tileSet);
        p.I32(layer.mapWidth);
        p.I32(layer.mapHeight);
        for (uint32_t cell : layer.cells)
            p.U32(cell);
        break;
    }
}

void EncodeRoom(ChunkPayload& p, const RoomRecord& r, int dataVersion)
{
    p.TextRef(r.name);
    p.TextRef(r.caption);
    p.I32(r.width);
    p.I32(r.height);
    p.I32(r.speed);
    p.U32(r.persistent);
    p.U32(r.colour);
    p.U32(r.showColour);
    p.I32(r.creationCodeId);
    uint32_t flags = (r.viewsEnabled ? 1u : 0u) | (r.clearWindow ? 2u : 0u) | (r.keepDisplay ? 4u : 0u);
    p.U32(flags | uint32_t(static_cast<uint16_t>(r.formatVersion)) << 16);
    size_t backgroundList = p.RefSlot();
    size_t viewList = p.RefSlot();
    size_t instanceList = p.RefSlot();
    size_t tileList = p.RefSlot();
    size_t layerList = 0;
    if (dataVersion >= 6) {
        p.U32(r.physicsEnabled);
        for (int32_t bound : r.physicsBounds)
            p.I32(bound);
        p.F32(r.gravityX);
        p.F32(r.gravityY);
        p.F32(r.pixelsToMetres);
        if (!r.layers.empty())
            layerList = p.RefSlot();
        else
            p.U32(0); // layer list: none
    }

    p.BindSlotHere(backgroundList);
    EncodeInlineList(p, r.backgrounds, [&](const RoomBackground& b) {
        p.U32(b.visible);
        p.U32(b.foreground);
        p.I32(b.backgroundIndex);
        p.I32(b.x);
        p.I32(b.y);
        p.U32(b.tileHorizontally);
        p.U32(b.tileVertically);
        p.I32(b.horizontalSpeed);
        p.I32(b.verticalSpeed);
        p.U32(b.stretch);
    });
    p.BindSlotHere(viewList);
    EncodeInlineList(p, r.views, [&](const RoomView& v) {
        p.U32(v.visible);
        for (int32_t word : {v.viewX, v.viewY, v.viewWidth, v.viewHeight, v.portX, v.portY, v.portWidth,
                             v.portHeight, v.horizontalBorder, v.verticalBorder, v.horizontalSpeed,
                             v.verticalSpeed, v.followedObject})
            p.I32(word);
    });
    p.BindSlotHere(instanceList);
    EncodeInlineList(p, r.instances, [&](const RoomInstance& i) {
        p.I32(i.x);
        p.I32(i.y);
        p.I32(i.objectIndex);
        p.I32(i.id);
        p.I32(i.creationCodeId);
        p.F32(i.xScale);
        p.F32(i.yScale);
        p.U32(i.colour);
        p.F32(i.angle);
    });
    p.BindSlotHere(tileList);
    EncodeInlineList(p, r.tiles, [&](const RoomTile& t) {
        for (int32_t word : {t.x, t.y, t.backgroundIndex, t.left, t.top, t.width, t.height, t.depth, t.id})
            p.I32(word);
        p.F32(t.xScale);
        p.F32(t.yScale);
        p.U32(t.colour);
    });
    if (layerList != 0) {
        p.BindSlotHere(layerList);
        EncodeInlineList(p, r.layers, [&](const RoomLayer& layer) { EncodeRoomLayer(p, layer); });
    }
}

void EncodeTimeline(ChunkPayload& p, const TimelineRecord& t)
{
    p.TextRef(t.name);
    p.U32(static_cast<uint32_t>(t.moments.size()));
    std::vector<size_t> slots;
    for (const TimelineMoment& moment : t.moments) {
        p.I32(moment.step);
        slots.push_back(p.RefSlot());
    }
    for (size_t i = 0; i < t.moments.size(); ++i) {
        p.BindSlotHere(slots[i]);
        EncodeActions(p, t.moments[i].actionCodeIds);
    }
}

} // namespace

void EncodeScripts(ChunkPayload& p, const std::vector<ScriptRecord>& scripts)
{
    EncodeRecordList(p, scripts, [&](const ScriptRecord& s) {
        p.TextRef(s.name);
        p.I32(s.codeIndex);
    });
}

void EncodeObjects(ChunkPayload& p, const std::vector<ObjectRecord>& objects, int dataVersion)
{
    EncodeRecordList(p, objects, [&](const ObjectRecord& o) { EncodeObject(p, o, dataVersion); });
}

void EncodeRooms(ChunkPayload& p, const std::vector<RoomRecord>& rooms, int dataVersion)
{
    EncodeRecordList(p, rooms, [&](const RoomRecord& r) { EncodeRoom(p, r, dataVersion); });
}

void EncodeTimelines(ChunkPayload& p, const std::vector<TimelineRecord>& timelines)
{
    EncodeRecordList(p, timelines, [&](const TimelineRecord& t) { EncodeTimeline(p, t); });
}

} // namespace container_writer
