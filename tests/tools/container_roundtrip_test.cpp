// Writer to inspector: every record kind read back equal to what was written.
#include <gtest/gtest.h>

#include "container_test_support.h"
#include "container_writer/container_decoder.h"
#include "container_writer/container_report.h"

namespace {

using namespace container_writer;

// A refused container fails the test but still returns what was filled in, because gtest's ASSERT
// macros cannot be used in a function that returns a value. Callers that go on then see null from
// Content or too few chunks.
DecodedContainer Decode(const std::vector<uint8_t>& bytes)
{
    DecodedContainer decoded;
    std::string error;
    EXPECT_TRUE(DecodeContainer(bytes.data(), bytes.size(), decoded, error)) << error;
    return decoded;
}

// Null means either that no chunk has the tag or that its content is of another kind, such as the
// empty state of a chunk that was not decoded. The pointer reaches into decoded, which has to
// outlive it.
template <typename T>
const T* Content(const DecodedContainer& decoded, const char* tag)
{
    const DecodedChunk* chunk = decoded.Find(tag);
    if (!chunk)
        return nullptr;
    return std::get_if<T>(&chunk->content);
}

// What a header of this format version keeps: fields it has no room for read back as defaults.
Gen8Header AsCarriedBy(Gen8Header h)
{
    const Gen8Header defaults;
    const int v = h.formatVersion;
    // A header before version 8 is shorter but keeps twelve of the reserved bytes; the others read
    // back as zero. roomOrder is not reset here, so even these versions have to return it.
    if (v < 8) {
        std::fill(h.reserved.begin() + 12, h.reserved.end(), 0);
        h.gameName = defaults.gameName;
        h.majorVersion = defaults.majorVersion;
        h.minorVersion = defaults.minorVersion;
        h.release = defaults.release;
        h.build = defaults.build;
        h.windowWidth = defaults.windowWidth;
        h.windowHeight = defaults.windowHeight;
        h.infoFlags = defaults.infoFlags;
    }
    // The conditions are not exclusive: each names the first version that holds its field, and a
    // lower version falls through all that follow. Version 11 keeps displayName and value104 and
    // loses featureSet, steamAppId, word124 and gameSpeed.
    if (v < 10)
        h.displayName = defaults.displayName;
    if (v < 11)
        h.value104 = defaults.value104;
    if (v < 12)
        h.featureSet = defaults.featureSet;
    if (v < 13)
        h.steamAppId = defaults.steamAppId;
    if (v < 14)
        h.word124 = defaults.word124;
    // The one field with two conditions: version 15 with major version 1 still reads back the
    // default speed.
    if (v < 14 || h.majorVersion < 2)
        h.gameSpeed = defaults.gameSpeed;
    return h;
}

TEST(ContainerRoundTrip, Gen8OfEveryFormatVersion)
{
    // The versions stand on both sides of each threshold in AsCarriedBy, and the major versions on
    // both sides of 2.
    for (int version : {5, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
        for (uint32_t major : {1u, 2u}) {
            // Neighbouring fields hold different values, so that two words swapped or shifted by
            // the writer or the decoder show up in the comparison.
            Gen8Header h{.buildFlag = 1,
                         .formatVersion = uint8_t(version),
                         .name = "N",
                         .configName = "C",
                         .lastInstanceId = 5,
                         .lastTileId = 6,
                         .gameId = 7,
                         .reserved = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                         .gameName = "G",
                         .majorVersion = major,
                         .minorVersion = 8,
                         .release = 9,
                         .build = 10,
                         .windowWidth = 11,
                         .windowHeight = 12,
                         .infoFlags = 13,
                         .displayName = "D",
                         .value104 = 14,
                         .featureSet = 15,
                         .steamAppId = 16,
                         .word124 = 17,
                         .roomOrder = {3, 1, 2},
                         .gameSpeed = 120.5f};
            ContainerWriter w;
            w.Gen8(h);
            DecodedContainer decoded = Decode(w.Finish());
            const Gen8Header* back = Content<Gen8Header>(decoded, "GEN8");
            ASSERT_NE(back, nullptr) << version;
            EXPECT_EQ(*back, AsCarriedBy(h)) << "version " << version << " major " << major;
            EXPECT_EQ(decoded.dataVersion, version);
            EXPECT_TRUE(decoded.hasHeader);
        }
    }
}

TEST(ContainerRoundTrip, OptionsInBothLayouts)
{
    GameOptions newer{.flags = 0x4000000 | 0x8000 | 0x10,
                      .scale = 50,
                      .windowColour = 0x00FF00,
                      .colourDepth = 1,
                      .resolution = 2,
                      .frequency = 3,
                      .vertexSync = 4,
                      .priority = 5,
                      .loadingBarAlpha = 6,
                      .constants = {{"VersionMajor", "3"}, {"Empty", ""}}};
    GameOptions older = newer;
    older.oldLayout = true;
    older.flags = 0x1 | 0x200 | 0x800000; // bits the old layout has words for
    // Decode is given bytes alone, so the decoder has to tell the two layouts apart from the
    // payload itself.
    for (const GameOptions& options : {newer, older}) {
        ContainerWriter w;
        w.Optn(options);
        DecodedContainer decoded = Decode(w.Finish());
        const GameOptions* back = Content<GameOptions>(decoded, "OPTN");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(*back, options) << "old layout " << options.oldLayout;
    }
}

TEST(ContainerRoundTrip, OldOptionsLoseTheBitsWithoutAWord)
{
    ContainerWriter w;
    // Of these four bits only 0x10 has a word of its own in the old layout, so 0x7000010 goes in
    // and 0x10 comes out.
    w.Optn({.oldLayout = true, .flags = 0x1000000 | 0x2000000 | 0x4000000 | 0x10});
    DecodedContainer decoded = Decode(w.Finish());
    EXPECT_EQ(Content<GameOptions>(decoded, "OPTN")->flags, 0x10u);
}

TEST(ContainerRoundTrip, OptionsOfAnotherFormatNumberAreNotReadFurther)
{
    ContainerWriter w;
    w.Optn({.formatNumber = 3, .scale = 77});
    DecodedContainer decoded = Decode(w.Finish());
    const GameOptions* back = Content<GameOptions>(decoded, "OPTN");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->formatNumber, 3u);
    // The writer was given 77, but the decoder stops after the format number and leaves the
    // remaining fields at their defaults.
    EXPECT_EQ(back->scale, GameOptions().scale);
    EXPECT_NE(DescribeContainer(decoded).find("format number 3: the runner ignores this chunk"), std::string::npos);
}

TEST(ContainerRoundTrip, Languages)
{
    // Each language has one text per key, in the order of the keys: three keys and two languages
    // give six texts. Accented letters take more than one byte in UTF-8, so a text's length is not
    // its number of letters.
    LanguageTable table{.word0 = 9,
                        .keys = {"a", "b", "c"},
                        .languages = {{"English", "en", {"A", "B", "C"}}, {"Français", "fr", {"Á", "", "Ç"}}}};
    ContainerWriter w;
    w.Lang(table);
    DecodedContainer decoded = Decode(w.Finish());
    ASSERT_NE(Content<LanguageTable>(decoded, "LANG"), nullptr);
    EXPECT_EQ(*Content<LanguageTable>(decoded, "LANG"), table);
}

TEST(ContainerRoundTrip, LanguageTableWithoutLanguagesOrKeysIsEmpty)
{
    // [1, 0, 0]: the runner keeps an empty table.
    ContainerWriter w;
    w.RawChunk("LANG", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    w.Lang({.keys = {"orphan"}});
    DecodedContainer decoded = Decode(w.Finish());
    // Two LANG chunks and the string chunk the writer adds. With the tag used twice, the tables
    // are taken by position instead of through Content.
    ASSERT_EQ(decoded.chunks.size(), 3u);
    EXPECT_EQ(std::get<LanguageTable>(decoded.chunks[0].content), (LanguageTable{.word0 = 1}));
    // A key that no language translates is not kept: the table comes back without it.
    EXPECT_EQ(std::get<LanguageTable>(decoded.chunks[1].content), LanguageTable());
}

TEST(ContainerRoundTrip, RecordListsOfEveryDataVersion)
{
    // The record layouts change at versions 6 and 9, and the list has the versions right below and
    // at each change.
    for (int version : {5, 6, 8, 9, 15}) {
        ContainerWriter w;
        std::vector<uint8_t> bytes = container_test::SampleContainer(w, version);
        DecodedContainer decoded = Decode(bytes);
        EXPECT_EQ(decoded.dataVersion, version);

        // The expected records come from calling the sample builders again, which return the same
        // values each time. They are then reduced to what this version can hold.
        std::vector<ObjectRecord> objects = container_test::SampleObjects();
        std::vector<RoomRecord> rooms = container_test::SampleRooms();
        for (ObjectRecord& o : objects) {
            if (o.emptySlot) {
                o = ObjectRecord{.emptySlot = true};
                continue;
            }
            // What the record of this version does not hold reads back as the defaults.
            const ObjectRecord defaults;
            if (version < 9) {
                o.physicsFriction = defaults.physicsFriction;
                o.physicsAwake = defaults.physicsAwake;
                o.physicsKinematic = defaults.physicsKinematic;
            }
            // Built up from the defaults instead of cleared field by field: a field that is not
            // copied here is expected to read back as its default before version 6. That covers
            // the physics fields, while the events are kept.
            if (version < 6) {
                ObjectRecord stripped = defaults;
                stripped.name = o.name;
                stripped.spriteIndex = o.spriteIndex;
                stripped.visible = o.visible;
                stripped.solid = o.solid;
                stripped.depth = o.depth;
                stripped.persistent = o.persistent;
                stripped.parentIndex = o.parentIndex;
                stripped.maskIndex = o.maskIndex;
                stripped.events = o.events;
                o = stripped;
            }
        }
        for (RoomRecord& r : rooms) {
            if (r.emptySlot) {
                r = RoomRecord{.emptySlot = true};
                continue;
            }
            // The room's physics settings come in with version 6 as well; instances, tiles,
            // backgrounds and views are expected back from each version tested.
            if (version < 6) {
                const RoomRecord defaults;
                r.physicsEnabled = defaults.physicsEnabled;
                r.physicsBounds = defaults.physicsBounds;
                r.gravityX = defaults.gravityX;
                r.gravityY = defaults.gravityY;
                r.pixelsToMetres = defaults.pixelsToMetres;
            }
        }
        std::vector<ScriptRecord> scripts = container_test::SampleScripts();
        // Scripts and timelines need no version cases, only slot 1 as a plain empty record.
        scripts[1] = ScriptRecord{.emptySlot = true};
        std::vector<TimelineRecord> timelines = container_test::SampleTimelines();
        timelines[1] = TimelineRecord{.emptySlot = true};

        ASSERT_NE(Content<ObjectList>(decoded, "OBJT"), nullptr);
        EXPECT_EQ(*Content<ObjectList>(decoded, "OBJT"), objects) << version;
        ASSERT_NE(Content<RoomList>(decoded, "ROOM"), nullptr);
        EXPECT_EQ(*Content<RoomList>(decoded, "ROOM"), rooms) << version;
        ASSERT_NE(Content<ScriptList>(decoded, "SCPT"), nullptr);
        EXPECT_EQ(*Content<ScriptList>(decoded, "SCPT"), scripts);
        ASSERT_NE(Content<TimelineList>(decoded, "TMLN"), nullptr);
        EXPECT_EQ(*Content<TimelineList>(decoded, "TMLN"), timelines);
    }
}

TEST(ContainerRoundTrip, RecordsWithoutHeaderAreReadAsVersion15)
{
    ContainerWriter w;
    w.Objects(container_test::SampleObjects());
    // With no GEN8 to give a version the decoder takes 15, so the objects have to come back with
    // no field reduced.
    DecodedContainer decoded = Decode(w.Finish());
    EXPECT_FALSE(decoded.hasHeader);
    EXPECT_EQ(decoded.dataVersion, 15);
    EXPECT_EQ(*Content<ObjectList>(decoded, "OBJT"), container_test::SampleObjects());
}

TEST(ContainerRoundTrip, StringTableAndUnknownChunksAreListed)
{
    ContainerWriter w;
    // The string table is made from these names: scr_a is used twice but stored once, and the
    // order is that of first use.
    w.Scripts({{.name = "scr_a", .codeIndex = 1}, {.name = "scr_b", .codeIndex = 2}, {.name = "scr_a", .codeIndex = 3}});
    w.RawChunk("ZZZZ", {1, 2, 3, 4, 5});
    w.RawChunk("GEN8", {}); // size 0: skipped, as the runner skips it
    DecodedContainer decoded = Decode(w.Finish());
    // The three chunks above plus STRG, which the writer adds at the end. ZZZZ and the empty GEN8
    // stay in the list, with monostate as their content.
    ASSERT_EQ(decoded.chunks.size(), 4u);
    EXPECT_EQ(decoded.chunks[1].tag, "ZZZZ");
    EXPECT_EQ(decoded.chunks[1].payloadSize, 5u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(decoded.chunks[1].content));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(decoded.chunks[2].content));
    EXPECT_EQ(*Content<StringList>(decoded, "STRG"), (StringList{"scr_a", "scr_b"}));
}

TEST(ContainerRoundTrip, ListingShowsChunksAndRecords)
{
    ContainerWriter w;
    w.Gen8({.name = "Demo", .gameName = "demo", .windowWidth = 800, .windowHeight = 600, .roomOrder = {0}});
    ObjectRecord wall{.name = "obj_wall", .spriteIndex = 4, .solid = true};
    wall.events[3] = {{.number = 0, .actionCodeIds = {17}}};
    w.Objects({wall, {.emptySlot = true}});
    w.Rooms({{.name = "rm_a", .caption = "A \"quoted\" room", .instances = {{.x = 8, .y = 9, .objectIndex = 0, .id = 100001}}}});
    w.Timelines({{.name = "tl", .moments = {{5, {30}}}}});
    // The literal is split because \x takes in as many hex digits as follow, and D and E are hex
    // digits. The tag is the four bytes C, 1, D and E, and the listing has to escape the
    // unprintable one.
    w.RawChunk("C\x01" "DE", {7});
    std::string listing = DescribeContainer(Decode(w.Finish()));
    // Each piece is looked for on its own, so their order is not checked. The 136 bytes of GEN8
    // are 132 fixed bytes plus 4 for the single entry of the room order.
    const char* expected[] = {
        "FORM size ",
        "  chunk GEN8 at 0x8, payload 136 bytes\n",
        "    window 800x600, info flags 0x0",
        "    room order (1) 0\n",
        "    object 0 \"obj_wall\": sprite 4, visible 1, solid 1, depth 0, persistent 0, parent -100, mask -1\n",
        "      event 3:0 actions [17]\n",
        "    object 1: empty\n",
        "    room 0 \"rm_a\": caption \"A \\\"quoted\\\" room\", 640x480, speed 30",
        "      instance 100001: object 0 at (8,9), code -1, scale (1,1), colour 0xFFFFFFFF, angle 0\n",
        "    time line 0 \"tl\": 1 moments\n",
        "      step 5 actions [30]\n",
        "  chunk C\\x01DE at ",
        "    string 0 \"Demo\"\n",
    };
    for (const char* line : expected)
        EXPECT_NE(listing.find(line), std::string::npos) << line << "\n--- in ---\n" << listing;
}

// Layers of every type are read back as written.
TEST(ContainerRoundTrip, RoomLayersOfEveryType)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .majorVersion = 2, .roomOrder = {0}});
    const RoomRecord room = container_test::SampleLayerRoom();
    // A room without layers behind a layered one has to come back with an empty layer list, taking
    // nothing from its neighbour.
    w.Rooms({room, {.name = "rm_plain"}});
    DecodedContainer decoded = Decode(w.Finish());
    ASSERT_NE(Content<RoomList>(decoded, "ROOM"), nullptr);
    EXPECT_EQ(*Content<RoomList>(decoded, "ROOM"), (RoomList{room, {.name = "rm_plain"}}));
}

// The inspector lists each layer of a room with what its type holds.
TEST(ContainerRoundTrip, ListingShowsRoomLayers)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15, .name = "Demo", .majorVersion = 2, .roomOrder = {0}});
    w.Rooms({container_test::SampleLayerRoom()});
    const std::string listing = DescribeContainer(Decode(w.Finish()));
    // The pieces have no commas between them and join into one text, so the four layers have to be
    // listed back to back in this order. Layers are shown by id, 1 to 4, where refusal messages
    // count from 0. The tile map prints its cells in rows of the map width, so row 1 starts with
    // cells[3].
    const char* expected[] = {
        "      layer 1 \"Back\": background, depth 1000, offset (0,0), speed (-1,0), visible 1\n"
        "        background: visible 1, foreground 0, sprite 2, tiled 1/0, stretch 0, colour 0x80112233, image 0 speed 0.5\n"
        "      layer 2 \"Instances\": instances, depth 0, offset (0,0), speed (0,0), visible 1\n"
        "        instances (2) 100001 100002\n"
        "      layer 3 \"\": assets, depth 100, offset (2,-3), speed (0,0), visible 0\n"
        "        tile: sprite 2 (1,2 8x4) at (18,30), scale (2,1), colour 0x7F00FF00\n"
        "        sprite \"Sun\": sprite 1 at (38,8), scale (1,-1), colour 0xFFFFFFFF, image 0 speed 0, angle 45\n"
        "        sprite \"\": sprite 0 at (0,0), scale (1,1), colour 0xFFFFFFFF, image 0 speed 1, angle 0\n"
        "      layer 4 \"Map\": tile map, depth 500, offset (0,0), speed (0,0), visible 1\n"
        "        tile map: tile set 0, 3x2 cells\n"
        "          row 0: 0x1 0x0 0x2\n"
        "          row 1: 0x10000002 0x80000001 0x3\n",
    };
    for (const char* lines : expected)
        EXPECT_NE(listing.find(lines), std::string::npos) << lines << "\n--- in ---\n" << listing;
}

} // namespace
