/*
 * Picks words and texts out of finished container bytes with its own arithmetic, and supplies
 * fixed records for tests to write, damage and compare. SampleContainer hands the builders'
 * records to the caller's writer and finishes it; the caller keeps that writer to look up where
 * chunks and texts landed. The builders hold no state and return equal values at each call, so one
 * copy can be written and another compared with what is read back. Tests address records by
 * position, so moving or removing one changes what they reach.
 */
#pragma once
// Small independent readers for checking the writer's bytes against the container layout, and a
// builder of a container that holds one of every record kind the writer knows.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"

namespace container_test {

// Answers a marker instead of reading past the end, so a wrong offset makes a comparison fail
// without ending the test run.
inline uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    if (offset + 4 > bytes.size())
        return 0xDEADBEEF; // a value no test expects
    // The lowest byte comes first: 20 03 00 00 is 0x320, or 800. Each byte is widened to unsigned
    // before its shift, since a plain byte would become a signed int and 24 places could reach its
    // sign bit.
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

inline int32_t I32At(const std::vector<uint8_t>& bytes, size_t offset) { return int32_t(U32At(bytes, offset)); }
// Takes over the bit pattern, not the number: the word 0x3F000000 is 0.5.
inline float F32At(const std::vector<uint8_t>& bytes, size_t offset) { return std::bit_cast<float>(U32At(bytes, offset)); }

// The text a string offset points at: its 32-bit length just before it, a zero byte just after.
// Answers "<bad text>" when the bytes around the offset do not have that shape.
inline std::string TextAt(const std::vector<uint8_t>& bytes, uint32_t offset)
{
    // Below 4 there is no room for the length word, and the subtraction further down would wrap.
    if (offset < 4 || offset > bytes.size())
        return "<bad text>";
    uint32_t length = U32At(bytes, offset - 4);
    // The sum is made in 64 bits, so a spoilt length such as 0xFFFFFFFF cannot wrap past the
    // check. It has to come before the look at the closing zero, which it keeps in range: offset
    // 100 with length 5 needs 106 bytes and finds its zero at 105.
    if (uint64_t(offset) + length + 1 > bytes.size() || bytes[offset + length] != 0)
        return "<bad text>";
    return std::string(bytes.begin() + offset, bytes.begin() + offset + length);
}

// A container with a GEN8 of this data version and one of each record kind, with empty slots.
inline std::vector<container_writer::ObjectRecord> SampleObjects()
{
    using namespace container_writer;
    // The refusal tests follow object 0 down to its first action, so events[0] needs at least one
    // event with an action here.
    ObjectRecord wall{.name = "obj_wall", .spriteIndex = 2, .solid = true, .depth = -10, .maskIndex = 3};
    wall.events[0] = {{.number = 0, .actionCodeIds = {5}}};
    wall.events[2] = {{.number = 0, .actionCodeIds = {6}}, {.number = 11, .actionCodeIds = {7, 8}}};
    // An event without actions, whose list is a zero count.
    wall.events[4] = {{.number = 200, .actionCodeIds = {}}};
    ObjectRecord child{.name = "obj_child",
                       .spriteIndex = int32_t(0x80000004u), // bit 31 set over a plain index
                       .visible = false,
                       .persistent = true,
                       .parentIndex = 0,
                       .physicsEnabled = true,
                       .physicsSensor = true,
                       .physicsShape = 2,
                       .physicsDensity = 0.5f,
                       .physicsRestitution = 0.25f,
                       .physicsGroup = -3,
                       .physicsLinearDamping = 0.125f,
                       .physicsAngularDamping = 0.75f,
                       .physicsPoints = {{0, 0}, {16, 0.5f}, {-8, 32}}};
    child.events[7] = {{.number = 10, .actionCodeIds = {12}}};
    // The empty slot in the middle keeps the child at index 2, the number the room's second
    // instance and its view refer to. Closing the gap would break both.
    return {wall, {.emptySlot = true}, child};
}

inline std::vector<container_writer::RoomRecord> SampleRooms()
{
    using namespace container_writer;
    // The first instance leaves its optional fields at their defaults and the second sets them, so
    // both a default and a given value are read back.
    RoomRecord room{.name = "rm_start",
                    .caption = "Start",
                    .width = 800,
                    .height = 608,
                    .speed = 60,
                    .persistent = true,
                    .colour = 0x102030,
                    .showColour = false,
                    .creationCodeId = 44,
                    .viewsEnabled = true,
                    .keepDisplay = true,
                    .formatVersion = 1,
                    .instances = {{.x = 32, .y = -16, .objectIndex = 0, .id = 100001},
                                  {.x = 5,
                                   .y = 6,
                                   .objectIndex = 2,
                                   .id = 100002,
                                   .creationCodeId = 9,
                                   .xScale = -1,
                                   .yScale = 2.5f,
                                   .colour = 0x80FF0000,
                                   .angle = 90}},
                    .tiles = {{.x = 1, .y = 2, .backgroundIndex = 3, .left = 4, .top = 5, .width = 16, .height = 8,
                               .depth = 1000000, .id = 10000001, .xScale = 2, .yScale = 3, .colour = 0x7FFFFFFF}},
                    .physicsEnabled = true,
                    .physicsBounds = {1, 2, 3, 4},
                    .gravityX = 0,
                    .gravityY = 9.8f,
                    .pixelsToMetres = 0.03125f};
    room.backgrounds[1] = {.visible = true, .foreground = true, .backgroundIndex = 7, .x = -3, .y = 4,
                           .tileHorizontally = false, .tileVertically = true, .horizontalSpeed = -2,
                           .verticalSpeed = 1, .stretch = true};
    room.views[0] = {.visible = true, .viewX = 10, .viewY = 20, .viewWidth = 400, .viewHeight = 300, .portX = 1,
                     .portY = 2, .portWidth = 800, .portHeight = 600, .horizontalBorder = 64,
                     .verticalBorder = 48, .horizontalSpeed = 5, .verticalSpeed = 6, .followedObject = 2};
    RoomRecord empty{.name = "rm_empty"};
    return {room, {.emptySlot = true}, empty};
}

// A room of the layer format with one layer of each type.
inline container_writer::RoomRecord SampleLayerRoom()
{
    using namespace container_writer;
    RoomRecord layered{.name = "rm_layers", .formatVersion = 2};
    RoomLayer back{.name = "Back", .id = 1, .type = RoomLayerType::Background, .depth = 1000, .horizontalSpeed = -1};
    back.backgroundSprite = 2;
    back.tileHorizontally = true;
    back.backgroundColour = 0x80112233;
    back.imageSpeed = 0.5f;
    RoomLayer instances{.name = "Instances", .id = 2, .type = RoomLayerType::Instances, .depth = 0};
    instances.instanceIds = {100001, 100002};
    RoomLayer assets{.id = 3, .type = RoomLayerType::Assets, .depth = 100, .x = 2, .y = -3, .visible = false};
    assets.tiles = {{.x = 18, .y = 30, .spriteIndex = 2, .left = 1, .top = 2, .width = 8, .height = 4, .xScale = 2,
                     .colour = 0x7F00FF00}};
    assets.sprites = {{.name = "Sun", .spriteIndex = 1, .x = 38, .y = 8, .yScale = -1, .imageSpeed = 0, .angle = 45},
                      {.spriteIndex = 0}};
    RoomLayer map{.name = "Map", .id = 4, .type = RoomLayerType::Tilemap, .depth = 500};
    map.tileSet = 0;
    map.mapWidth = 3;
    map.mapHeight = 2;
    // Cells run row by row and have to number mapWidth x mapHeight, here 3 x 2 = 6. Two of them
    // have high bits set, which must survive along with the low ones.
    map.cells = {1, 0, 2, 0x10000002, 0x80000001, 3};
    // This order gives the layers the indices 0 to 3 that the refusal cases use, one below their
    // ids.
    layered.layers = {back, instances, assets, map};
    return layered;
}

inline std::vector<container_writer::TimelineRecord> SampleTimelines()
{
    using namespace container_writer;
    // Covers moments with one, two and no actions, then an empty slot and a timeline without
    // moments.
    return {{.name = "tl_intro", .moments = {{0, {21}}, {30, {22, 23}}, {31, {}}}},
            {.emptySlot = true},
            {.name = "tl_none"}};
}

inline std::vector<container_writer::ScriptRecord> SampleScripts()
{
    // The refusal tests look up the text scr_move and find its closing zero 8 bytes in, so a new
    // name needs a new distance there.
    return {{.name = "scr_move", .codeIndex = 3}, {.emptySlot = true}, {.name = "scr_init", .codeIndex = 0}};
}

inline std::vector<uint8_t> SampleContainer(container_writer::ContainerWriter& w, int dataVersion = 15)
{
    using namespace container_writer;
    // The data version is narrowed to one byte, so it has to lie within 0 to 255. The room order
    // names slots 0 and 2, passing over the empty slot 1.
    w.Gen8({.formatVersion = uint8_t(dataVersion), .name = "Sample", .gameName = "sample", .roomOrder = {0, 2}});
    w.Optn({.constants = {{"VersionMajor", "1"}}});
    w.Lang({.keys = {"hello"}, .languages = {{"English", "en", {"Hello"}}}});
    w.Scripts(SampleScripts());
    w.Timelines(SampleTimelines());
    w.Objects(SampleObjects());
    w.Rooms(SampleRooms());
    return w.Finish();
}

} // namespace container_test
