#include "container_writer/chunk_decoding.h"
#include "container_writer/container_layout.h"

namespace container_writer {

namespace {

// An action list: the count, the offsets, and the 14-word records; the code id of each.
bool DecodeActions(RecordReader& reader, uint32_t listOffset, const std::string& what, std::vector<int32_t>& codeIds)
{
    std::vector<uint32_t> offsets;
    if (!reader.List(listOffset, reader.ContainerSize(), what + " action list", offsets))
        return false;
    codeIds.resize(offsets.size());
    for (size_t a = 0; a < offsets.size(); ++a) {
        Block action;
        if (!reader.Read(offsets[a], kActionRecordWords * 4, what + " action " + std::to_string(a), action))
            return false;
        codeIds[a] = action.I32(kActionCodeIdWord * 4);
    }
    return true;
}

bool DecodeObject(RecordReader& reader, uint32_t offset, int dataVersion, const std::string& what, ObjectRecord& o)
{
    const size_t fixedBytes = ObjectFixedWords(dataVersion) * 4;
    Block fixed;
    if (!reader.Read(offset, fixedBytes, what, fixed))
        return false;
    if (!reader.Text(fixed.U32(0), what + " name", o.name))
        return false;
    o.spriteIndex = fixed.I32(4);
    o.visible = fixed.Flag(8);
    o.solid = fixed.Flag(12);
    o.depth = fixed.I32(16);
    o.persistent = fixed.Flag(20);
    o.parentIndex = fixed.I32(24);
    o.maskIndex = fixed.I32(28);
    uint32_t pointCount = 0;
    if (ObjectHasPhysics(dataVersion)) {
        o.physicsEnabled = fixed.Flag(32);
        o.physicsSensor = fixed.Flag(36);
        o.physicsShape = fixed.I32(40);
        o.physicsDensity = fixed.F32(44);
        o.physicsRestitution = fixed.F32(48);
        o.physicsGroup = fixed.I32(52);
        o.physicsLinearDamping = fixed.F32(56);
        o.physicsAngularDamping = fixed.F32(60);
        pointCount = fixed.U32(64);
        if (ObjectHasPhysicsExtras(dataVersion)) {
            o.physicsFriction = fixed.F32(68);
            o.physicsAwake = fixed.Flag(72);
            o.physicsKinematic = fixed.Flag(76);
        }
    }
    // The points and the event-type count follow the fixed words.
    if (uint64_t(pointCount) * 8 > reader.ContainerSize())
        return reader.Fail(what, std::to_string(pointCount) + " physics points cannot fit the container");
    const size_t pointBytes = size_t(pointCount) * 8;
    Block points;
    if (!reader.Read(offset, fixedBytes + pointBytes + 4, what + " with " + std::to_string(pointCount) + " points", points))
        return false;
    o.physicsPoints.resize(pointCount);
    for (uint32_t i = 0; i < pointCount; ++i)
        o.physicsPoints[i] = {points.F32(fixedBytes + size_t(i) * 8), points.F32(fixedBytes + size_t(i) * 8 + 4)};

    std::vector<uint32_t> typeOffsets;
    if (!reader.List(static_cast<uint32_t>(offset + fixedBytes + pointBytes), reader.ContainerSize(),
                     what + " event types", typeOffsets))
        return false;
    o.events.assign(typeOffsets.size(), {});
    for (size_t t = 0; t < typeOffsets.size(); ++t) {
        const std::string typeWhat = what + " event type " + std::to_string(t);
        std::vector<uint32_t> eventOffsets;
        if (!reader.List(typeOffsets[t], reader.ContainerSize(), typeWhat + " list", eventOffsets))
            return false;
        o.events[t].resize(eventOffsets.size());
        for (size_t e = 0; e < eventOffsets.size(); ++e) {
            const std::string eventWhat = typeWhat + " event " + std::to_string(e);
            Block event;
            if (!reader.Read(eventOffsets[e], 8, eventWhat, event))
                return false;
            o.events[t][e].number = event.I32(0);
            if (!DecodeActions(reader, eventOffsets[e] + 4, eventWhat, o.events[t][e].actionCodeIds))
                return false;
        }
    }
    return true;
}

// A room's sub-list: `limit` records at most (0 for no limit), each `words` words long.
bool DecodeRoomList(RecordReader& reader, uint32_t listOffset, size_t words, size_t limit, const std::string& what,
                    std::vector<Block>& records)
{
    std::vector<uint32_t> offsets;
    if (!reader.List(listOffset, reader.ContainerSize(), what + " list", offsets))
        return false;
    // The runner fills one slot per record of its fixed set; more records than slots would overrun it.
    if (limit != 0 && offsets.size() > limit)
        return reader.Fail(what + " list", std::to_string(offsets.size()) + " records for " + std::to_string(limit) + " slots");
    records.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i)
        if (!reader.Read(offsets[i], words * 4, what + " " + std::to_string(i), records[i]))
            return false;
    return true;
}

// An assets layer's tile or sprite list: 0 for none, else an inline list of `words`-word records.
bool DecodeOptionalList(RecordReader& reader, uint32_t listOffset, size_t words, const std::string& what,
                        std::vector<Block>& records)
{
    records.clear();
    return listOffset == 0 || DecodeRoomList(reader, listOffset, words, 0, what, records);
}

bool DecodeRoomLayer(RecordReader& reader, uint32_t offset, const std::string& what, RoomLayer& layer)
{
    Block head;
    if (!reader.Read(offset, kRoomLayerHeadWords * 4, what, head) || !reader.Text(head.U32(0), what + " name", layer.name))
        return false;
    layer.id = head.I32(4);
    layer.depth = head.I32(12);
    layer.x = head.F32(16);
    layer.y = head.F32(20);
    layer.horizontalSpeed = head.F32(24);
    layer.verticalSpeed = head.F32(28);
    layer.visible = head.Flag(32);
    const uint32_t body = offset + kRoomLayerHeadWords * 4;
    Block rec;
    switch (head.I32(8)) {
    case int32_t(RoomLayerType::Background):
        layer.type = RoomLayerType::Background;
        if (!reader.Read(body, kRoomLayerBackgroundWords * 4, what + " background", rec))
            return false;
        layer.backgroundVisible = rec.Flag(0);
        layer.foreground = rec.Flag(4);
        layer.backgroundSprite = rec.I32(8);
        layer.tileHorizontally = rec.Flag(12);
        layer.tileVertically = rec.Flag(16);
        layer.stretch = rec.Flag(20);
        layer.backgroundColour = rec.U32(24);
        layer.imageIndex = rec.F32(28);
        layer.imageSpeed = rec.F32(32);
        return true;
    case int32_t(RoomLayerType::Instances): {
        std::vector<uint32_t> ids;
        if (!reader.List(body, reader.ContainerSize(), what + " instance ids", ids))
            return false;
        layer.type = RoomLayerType::Instances;
        layer.instanceIds.assign(ids.begin(), ids.end());
        return true;
    }
    case int32_t(RoomLayerType::Assets): {
        layer.type = RoomLayerType::Assets;
        if (!reader.Read(body, 8, what + " asset lists", rec))
            return false;
        std::vector<Block> blocks;
        if (!DecodeOptionalList(reader, rec.U32(0), kRoomLayerTileWords, what + " tile", blocks))
            return false;
        for (const Block& b : blocks)
            layer.tiles.push_back({b.I32(0), b.I32(4), b.I32(8), b.I32(12), b.I32(16), b.I32(20), b.I32(24),
                                   b.F32(36), b.F32(40), b.U32(44)});
        if (!DecodeOptionalList(reader, rec.U32(4), kRoomLayerSpriteWords, what + " sprite", blocks))
            return false;
        for (const Block& b : blocks) {
            RoomLayerSprite& sprite = layer.sprites.emplace_back();
            if (!reader.Text(b.U32(0), what + " sprite name", sprite.name))
                return false;
            sprite = {sprite.name, b.I32(4), b.I32(8), b.I32(12), b.F32(16), b.F32(20), b.U32(24), b.F32(28),
                      b.F32(32), b.F32(36)};
        }
        return true;
    }
    case int32_t(RoomLayerType::Tilemap): {
        layer.type = RoomLayerType::Tilemap;
        if (!reader.Read(body, 12, what + " tile map", rec))
            return false;
        layer.tileSet = rec.I32(0);
        layer.mapWidth = rec.I32(4);
        layer.mapHeight = rec.I32(8);
        const uint64_t cells = uint64_t(uint32_t(layer.mapWidth)) * uint64_t(uint32_t(layer.mapHeight));
        if (layer.mapWidth < 0 || layer.mapHeight < 0 || cells * 4 > reader.ContainerSize())
            return reader.Fail(what + " tile map", std::to_string(layer.mapWidth) + " x " +
                                                       std::to_string(layer.mapHeight) + " cells cannot fit the container");
        if (!reader.Read(body + 12, size_t(cells) * 4, what + " cells", rec))
            return false;
        layer.cells.resize(size_t(cells));
        for (size_t i = 0; i < layer.cells.size(); ++i)
            layer.cells[i] = rec.U32(i * 4);
        return true;
    }
    default:
        return reader.Fail(what, "type " + std::to_string(head.I32(8)) + " is not a layer type");
    }
}

bool DecodeRoom(RecordReader& reader, uint32_t offset, int dataVersion, const std::string& what, RoomRecord& r)
{
    Block rec;
    if (!reader.Read(offset, RoomRecordBytes(dataVersion), what, rec))
        return false;
    if (!reader.Text(rec.U32(0), what + " name", r.name) || !reader.Text(rec.U32(4), what + " caption", r.caption))
        return false;
    r.width = rec.I32(8);
    r.height = rec.I32(12);
    r.speed = rec.I32(16);
    r.persistent = rec.Flag(20);
    r.colour = rec.U32(24);
    r.showColour = rec.Flag(28);
    r.creationCodeId = rec.I32(32);
    const uint32_t flags = rec.U32(36);
    r.viewsEnabled = flags & 1;
    r.clearWindow = flags & 2;
    r.keepDisplay = flags & 4;
    r.formatVersion = static_cast<int16_t>(flags >> 16);
    if (dataVersion >= 6) {
        r.physicsEnabled = rec.Flag(56);
        for (size_t i = 0; i < 4; ++i)
            r.physicsBounds[i] = rec.I32(60 + i * 4);
        r.gravityX = rec.F32(76);
        r.gravityY = rec.F32(80);
        r.pixelsToMetres = rec.F32(84);
    }

    std::vector<Block> blocks;
    if (!DecodeRoomList(reader, rec.U32(40), kRoomBackgroundWords, kRoomBackgroundCount, what + " background", blocks))
        return false;
    r.backgrounds.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        r.backgrounds[i] = {b.Flag(0), b.Flag(4), b.I32(8), b.I32(12), b.I32(16),
                            b.Flag(20), b.Flag(24), b.I32(28), b.I32(32), b.Flag(36)};
    }
    if (!DecodeRoomList(reader, rec.U32(44), kRoomViewWords, kRoomViewCount, what + " view", blocks))
        return false;
    r.views.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        r.views[i] = {b.Flag(0),  b.I32(4),  b.I32(8),  b.I32(12), b.I32(16), b.I32(20), b.I32(24),
                      b.I32(28), b.I32(32), b.I32(36), b.I32(40), b.I32(44), b.I32(48), b.I32(52)};
    }
    if (!DecodeRoomList(reader, rec.U32(48), kRoomInstanceWords, 0, what + " instance", blocks))
        return false;
    r.instances.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        r.instances[i] = {b.I32(0), b.I32(4), b.I32(8), b.I32(12), b.I32(16), b.F32(20), b.F32(24), b.U32(28), b.F32(32)};
    }
    if (!DecodeRoomList(reader, rec.U32(52), kRoomTileWords, 0, what + " tile", blocks))
        return false;
    r.tiles.resize(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        r.tiles[i] = {b.I32(0),  b.I32(4),  b.I32(8),  b.I32(12), b.I32(16), b.I32(20),
                      b.I32(24), b.I32(28), b.I32(32), b.F32(36), b.F32(40), b.U32(44)};
    }
    const uint32_t layerList = dataVersion >= 6 ? rec.U32(kRoomLayerListOffset) : 0;
    if (layerList == 0)
        return true;
    std::vector<uint32_t> layerOffsets;
    if (!reader.List(layerList, reader.ContainerSize(), what + " layer list", layerOffsets))
        return false;
    r.layers.resize(layerOffsets.size());
    for (size_t i = 0; i < layerOffsets.size(); ++i)
        if (!DecodeRoomLayer(reader, layerOffsets[i], what + " layer " + std::to_string(i), r.layers[i]))
            return false;
    return true;
}

bool DecodeTimeline(RecordReader& reader, uint32_t offset, const std::string& what, TimelineRecord& t)
{
    Block head;
    if (!reader.Read(offset, 8, what, head) || !reader.Text(head.U32(0), what + " name", t.name))
        return false;
    const uint32_t count = head.U32(4);
    if (uint64_t(count) * 8 > reader.ContainerSize())
        return reader.Fail(what, std::to_string(count) + " moments cannot fit the container");
    Block record;
    if (!reader.Read(offset, 8 + size_t(count) * 8, what + " with " + std::to_string(count) + " moments", record))
        return false;
    t.moments.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        t.moments[i].step = record.I32(8 + size_t(i) * 8);
        if (!DecodeActions(reader, record.U32(12 + size_t(i) * 8), what + " moment " + std::to_string(i),
                           t.moments[i].actionCodeIds))
            return false;
    }
    return true;
}

template <typename Record, typename DecodeRecord>
bool DecodeRecordList(RecordReader& reader, const Block& payload, const char* tag, std::vector<Record>& out,
                      DecodeRecord decodeRecord)
{
    std::vector<uint32_t> offsets;
    if (!ReadPayloadList(reader, payload, std::string(tag) + " at offset " + HexOffset(payload.offset), offsets))
        return false;
    out.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (offsets[i] == 0) {
            out[i].emptySlot = true;
            continue;
        }
        if (!decodeRecord(offsets[i], std::string(tag) + " record " + std::to_string(i), out[i]))
            return false;
    }
    return true;
}

} // namespace

bool DecodeObjects(RecordReader& reader, const Block& payload, int dataVersion, ObjectList& out)
{
    return DecodeRecordList(reader, payload, "OBJT", out, [&](uint32_t offset, const std::string& what, ObjectRecord& o) {
        return DecodeObject(reader, offset, dataVersion, what, o);
    });
}

bool DecodeRooms(RecordReader& reader, const Block& payload, int dataVersion, RoomList& out)
{
    return DecodeRecordList(reader, payload, "ROOM", out, [&](uint32_t offset, const std::string& what, RoomRecord& r) {
        return DecodeRoom(reader, offset, dataVersion, what, r);
    });
}

bool DecodeTimelines(RecordReader& reader, const Block& payload, TimelineList& out)
{
    return DecodeRecordList(reader, payload, "TMLN", out, [&](uint32_t offset, const std::string& what, TimelineRecord& t) {
        return DecodeTimeline(reader, offset, what, t);
    });
}

} // namespace container_writer
