// The writer's bytes checked against the container layout, field by field, with readers that do
// not share the writer's code.
#include <gtest/gtest.h>

#include "container_test_support.h"

namespace {

using namespace container_writer;
using container_test::F32At;
using container_test::I32At;
using container_test::TextAt;
using container_test::U32At;

// A finished container together with the place of one chunk in it. Offsets count from the start of
// bytes, so tests read a field at payload plus its offset within the chunk.
struct Written {
    std::vector<uint8_t> bytes;
    uint32_t payload = 0; // payload offset of the first chunk with the tag asked for
    // Payload bytes alone, without the chunk's 8-byte header.
    uint32_t size = 0;
};

// Runs build on a new writer, finishes the container and then looks up the chunk, as offsets are
// known once the layout is done. The numbers are copied out because the writer ends with this
// function. If the tag is missing the test is marked as failed but goes on with payload and size
// 0, since ASSERT cannot be used in a function that returns a value.
template <typename Build>
Written WriteAndFind(const char* tag, Build build)
{
    ContainerWriter w;
    build(w);
    Written out;
    out.bytes = w.Finish();
    EXPECT_TRUE(w.Error().empty()) << w.Error();
    const ChunkPlacement* placement = w.FindPlacement(tag);
    EXPECT_NE(placement, nullptr) << tag;
    if (placement) {
        out.payload = placement->payloadOffset;
        out.size = placement->payloadSize;
    }
    return out;
}

TEST(ContainerLayout, FormHeaderAndChunkFraming)
{
    ContainerWriter w;
    w.RawChunk("AAAA", {1, 2, 3});
    w.RawChunk("BBBB", {});
    w.RawChunk("CCCC", {9});
    std::vector<uint8_t> bytes = w.Finish();
    // The FORM size is 28 = (8 + 3) + (8 + 0) + (8 + 1). Chunks follow each other without padding:
    // BBBB starts at 8 + 11 = 19 and CCCC at 19 + 8 = 27, with its payload at 35, although AAAA
    // has an odd length.
    const std::vector<uint8_t> expected = {'F', 'O', 'R', 'M', 28, 0, 0, 0,                //
                                           'A', 'A', 'A', 'A', 3,  0, 0, 0, 1, 2, 3,      //
                                           'B', 'B', 'B', 'B', 0,  0, 0, 0,                //
                                           'C', 'C', 'C', 'C', 1,  0, 0, 0, 9};
    EXPECT_EQ(bytes, expected);
    ASSERT_EQ(w.Placements().size(), 3u); // no texts: no string table
    EXPECT_EQ(w.Placements()[2].headerOffset, 27u);
    EXPECT_EQ(w.Placements()[2].payloadOffset, 35u);
}

TEST(ContainerLayout, EmptyContainerIsFormOfSizeZero)
{
    ContainerWriter w;
    // Eight bytes, not an empty vector: an empty vector is how Finish reports an error.
    EXPECT_EQ(w.Finish(), (std::vector<uint8_t>{'F', 'O', 'R', 'M', 0, 0, 0, 0}));
}

TEST(ContainerLayout, TextsAreStoredOnceWithLengthAndZeroInTheStringTable)
{
    ContainerWriter w;
    // Three references to two different texts; the repeated "alpha" must give the same offset
    // twice and add nothing to the table.
    ChunkPayload& first = w.Chunk("TEST");
    first.TextRef("alpha");
    first.TextRef("");
    first.TextRef("alpha");
    w.Chunk("MORE").TextRef("beta");
    std::vector<uint8_t> bytes = w.Finish();
    ASSERT_EQ(w.Placements().size(), 3u);
    const ChunkPlacement& strg = w.Placements()[2];
    EXPECT_EQ(strg.tag, "STRG"); // after the last chunk when not placed
    // The string table ends exactly at the end of the file, with no bytes after it.
    EXPECT_EQ(strg.headerOffset + 8 + strg.payloadSize, bytes.size());

    const uint32_t test = w.Placements()[0].payloadOffset;
    const uint32_t alpha = U32At(bytes, test);
    EXPECT_EQ(TextAt(bytes, alpha), "alpha");
    EXPECT_EQ(U32At(bytes, test + 8), alpha);
    EXPECT_EQ(TextAt(bytes, U32At(bytes, test + 4)), "");
    EXPECT_NE(U32At(bytes, test + 4), 0u); // an empty text is still a text
    EXPECT_EQ(TextAt(bytes, U32At(bytes, w.Placements()[1].payloadOffset)), "beta");
    // After Finish, the offset of a text can also be asked for by its content, and it matches the
    // one written into the chunk.
    EXPECT_EQ(w.TextOffset("beta"), U32At(bytes, w.Placements()[1].payloadOffset));

    // STRG: the count, then offsets of each text's length word, in order of first use.
    EXPECT_EQ(U32At(bytes, strg.payloadOffset), 3u);
    const char* expected[] = {"alpha", "", "beta"};
    for (uint32_t i = 0; i < 3; ++i) {
        // A table entry points at the length word, while a TextRef points at the first character 4
        // bytes further on. Mixing up the two would make a reader take the length for text.
        uint32_t entry = U32At(bytes, strg.payloadOffset + 4 + i * 4);
        EXPECT_EQ(TextAt(bytes, entry + 4), expected[i]);
    }
    EXPECT_EQ(U32At(bytes, strg.payloadOffset + 4), alpha - 4);
}

TEST(ContainerLayout, StringTableGoesWherePlaced)
{
    ContainerWriter w;
    // The place is fixed before any text is known; "late" is added afterwards and must still end
    // up in the table, so its content cannot be settled before Finish.
    w.PlaceStringTable();
    w.Chunk("NAME").TextRef("late");
    std::vector<uint8_t> bytes = w.Finish();
    ASSERT_EQ(w.Placements().size(), 2u);
    EXPECT_EQ(w.Placements()[0].tag, "STRG");
    EXPECT_EQ(TextAt(bytes, U32At(bytes, w.Placements()[1].payloadOffset)), "late");
}

TEST(ContainerLayout, LabelsAndSlotsResolveToContainerOffsets)
{
    ContainerWriter w;
    // Traced through: AAAA has its payload at 16 and holds four words, so BBBB starts at 32 with
    // its payload at 40. The label is bound after one word, at 44, and the slot after three words
    // of AAAA, at 28. The first two words of AAAA must therefore read 44 and 28.
    Label target = w.NewLabel();
    ChunkPayload& a = w.Chunk("AAAA");
    a.Ref(target); // forward, into another chunk
    // Reserves a word whose value is set later by BindSlotHere, for a target further on in the
    // same payload; no label is needed for it.
    size_t slot = a.RefSlot();
    a.U32(0x11111111);
    a.BindSlotHere(slot);
    a.U32(0x22222222);
    ChunkPayload& b = w.Chunk("BBBB");
    b.U32(7);
    b.Bind(target);
    b.U32(0x33333333);
    std::vector<uint8_t> bytes = w.Finish();
    const uint32_t aPayload = w.Placements()[0].payloadOffset;
    // The inner read fetches the stored offset and the outer one the word it points to, so a wrong
    // offset shows up as a wrong marker value.
    EXPECT_EQ(U32At(bytes, U32At(bytes, aPayload)), 0x33333333u);
    EXPECT_EQ(U32At(bytes, aPayload), w.LabelOffset(target));
    EXPECT_EQ(U32At(bytes, U32At(bytes, aPayload + 4)), 0x22222222u);
}

TEST(ContainerLayout, WriterErrorsGiveNoContainer)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*build)(ContainerWriter&);
        const char* message;
    };
    // Each row makes one mistake. The building calls do not report it themselves: it is kept in
    // the writer, Finish then gives an empty vector, and Error holds the text. Label{5} was not
    // made by the writer it is used in and is treated like a label nobody bound. More texts than
    // keys are refused, whereas fewer are accepted, as the language test below shows.
    const Case cases[] = {
        {"short tag", [](ContainerWriter& w) { w.RawChunk("ABC", {}); }, "not 4 characters"},
        {"long tag", [](ContainerWriter& w) { w.RawChunk("ABCDE", {}); }, "not 4 characters"},
        {"unbound label", [](ContainerWriter& w) { w.Chunk("AAAA").Ref(w.NewLabel()); }, "never bound"},
        {"foreign label", [](ContainerWriter& w) { w.Chunk("AAAA").Ref(Label{5}); }, "never bound"},
        {"label bound twice",
         [](ContainerWriter& w) {
             // One label in two chunks would have two offsets, so a reference to it could not be
             // resolved to one.
             Label l = w.NewLabel();
             w.Chunk("AAAA").Bind(l);
             w.Chunk("BBBB").Bind(l);
         },
         "bound twice"},
        {"too many texts",
         [](ContainerWriter& w) { w.Lang({.keys = {"k"}, .languages = {{"English", "en", {"a", "b"}}}}); },
         "2 texts for 1 keys"},
        {"string table twice",
         [](ContainerWriter& w) {
             w.PlaceStringTable();
             w.PlaceStringTable();
         },
         "placed twice"},
    };
    for (const Case& c : cases) {
        // A new writer for each row, so the error of one case cannot be taken for that of the
        // next.
        ContainerWriter w;
        c.build(w);
        EXPECT_TRUE(w.Finish().empty()) << c.name;
        EXPECT_NE(w.Error().find(c.message), std::string::npos) << c.name << ": " << w.Error();
    }
}

TEST(ContainerLayout, FinishIsFinal)
{
    ContainerWriter w;
    w.RawChunk("AAAA", {1});
    std::vector<uint8_t> first = w.Finish();
    // Finishing again without a change gives the same bytes and is not an error.
    EXPECT_EQ(w.Finish(), first);
    // Adding a chunk now is an error that also takes back the good result: the next Finish is
    // empty although the first one succeeded.
    w.RawChunk("BBBB", {2});
    EXPECT_TRUE(w.Finish().empty());
    EXPECT_NE(w.Error().find("after the container was finished"), std::string::npos);
}

TEST(ContainerLayout, Gen8FieldsOfFormat15)
{
    // Almost every field gets its own value, so that a field written at a neighbour's offset fails
    // its check.
    Gen8Header h{.buildFlag = 1,
                 .formatVersion = 15,
                 .name = "Name",
                 .configName = "Config",
                 .lastInstanceId = 100123,
                 .lastTileId = 10000456,
                 .gameId = 777,
                 .gameName = "Game",
                 .majorVersion = 1,
                 .minorVersion = 2,
                 .release = 3,
                 .build = 4,
                 .windowWidth = 1024,
                 .windowHeight = 768,
                 .infoFlags = 0x8001,
                 .displayName = "Display",
                 .value104 = 0x0102030405060708ull,
                 .featureSet = 0x4,
                 .steamAppId = 480,
                 .word124 = 9,
                 .roomOrder = {2, 0, 1}};
    // Marking the first and last of the 16 reserved bytes pins the block to offsets 24 to 39.
    h.reserved[0] = 0xAB;
    h.reserved[15] = 0xCD;
    Written g = WriteAndFind("GEN8", [&](ContainerWriter& w) { w.Gen8(h); });
    const auto& b = g.bytes;
    const uint32_t p = g.payload;
    EXPECT_EQ(U32At(b, p), 0x0F01u); // build flag in byte 0, format version in byte 1
    EXPECT_EQ(TextAt(b, U32At(b, p + 4)), "Name");
    EXPECT_EQ(TextAt(b, U32At(b, p + 8)), "Config");
    EXPECT_EQ(U32At(b, p + 12), 100123u);
    EXPECT_EQ(U32At(b, p + 16), 10000456u);
    EXPECT_EQ(U32At(b, p + 20), 777u);
    EXPECT_EQ(b[p + 24], 0xAB);
    EXPECT_EQ(b[p + 39], 0xCD);
    EXPECT_EQ(TextAt(b, U32At(b, p + 40)), "Game");
    EXPECT_EQ(U32At(b, p + 44), 1u);
    EXPECT_EQ(U32At(b, p + 48), 2u);
    EXPECT_EQ(U32At(b, p + 52), 3u);
    EXPECT_EQ(U32At(b, p + 56), 4u);
    EXPECT_EQ(U32At(b, p + 60), 1024u);
    EXPECT_EQ(U32At(b, p + 64), 768u);
    EXPECT_EQ(U32At(b, p + 68), 0x8001u);
    EXPECT_EQ(TextAt(b, U32At(b, p + 100)), "Display");
    // The 64-bit value 0x0102030405060708 is stored with its low word first, at 104, and its high
    // word at 108.
    EXPECT_EQ(U32At(b, p + 104), 0x05060708u);
    EXPECT_EQ(U32At(b, p + 108), 0x01020304u);
    EXPECT_EQ(U32At(b, p + 112), 0x4u);
    EXPECT_EQ(U32At(b, p + 116), 0u);
    EXPECT_EQ(U32At(b, p + 120), 480u);
    EXPECT_EQ(U32At(b, p + 124), 9u);
    // The room order is a count followed by the ids: the count 3 at 128 and the ids 2, 0 and 1 at
    // 132, 136 and 140. The payload therefore ends at 132 + 3 * 4 = 144.
    EXPECT_EQ(U32At(b, p + 128), 3u);
    EXPECT_EQ(I32At(b, p + 132), 2);
    EXPECT_EQ(I32At(b, p + 140), 1);
    // Major version 1: no layer-model words and no game speed.
    EXPECT_EQ(g.size, 144u);
}

TEST(ContainerLayout, Gen8GameSpeedFollowsRoomOrderWithMajorVersion2)
{
    // With major version 2, ten zero words and the speed come after the room order. In format 14
    // the count is at 128 and the two ids at 132 and 136, so the zero words run from 140 to 179,
    // the speed is at 180 and the payload is 184 bytes long.
    Written g = WriteAndFind("GEN8", [](ContainerWriter& w) {
        w.Gen8({.formatVersion = 14, .majorVersion = 2, .roomOrder = {4, 5}, .gameSpeed = 50.0f});
    });
    EXPECT_EQ(g.size, 172u + 4 * 2 + 4);
    EXPECT_EQ(F32At(g.bytes, g.payload + 172 + 4 * 2), 50.0f);
    for (uint32_t word = 0; word < 10; ++word)
        EXPECT_EQ(U32At(g.bytes, g.payload + 140 + word * 4), 0u);
}

TEST(ContainerLayout, Gen8RoomOrderPositionByFormatVersion)
{
    struct Case {
        uint8_t version;
        // Byte offset of the room count within the payload.
        uint32_t countAt;
    };
    const Case cases[] = {{6, 36}, {7, 36}, {8, 100}, {9, 100}, {10, 104}, {11, 112},
                          {12, 120}, {13, 124}, {14, 128}, {15, 128}, {16, 128}};
    for (const Case& c : cases) {
        Written g = WriteAndFind("GEN8", [&](ContainerWriter& w) {
            // Major version 1 keeps the words of version 2 out, so the payload must end right
            // after the two ids, at countAt + 12. For format 8 that is 100 + 12 = 112.
            w.Gen8({.formatVersion = c.version, .majorVersion = 1, .windowWidth = 333, .roomOrder = {7, 8}});
        });
        EXPECT_EQ(U32At(g.bytes, g.payload + c.countAt), 2u) << int(c.version);
        EXPECT_EQ(U32At(g.bytes, g.payload + c.countAt + 4), 7u) << int(c.version);
        EXPECT_EQ(U32At(g.bytes, g.payload + c.countAt + 8), 8u) << int(c.version);
        EXPECT_EQ(g.size, c.countAt + 12) << int(c.version);
        // In formats 6 and 7 the payload is 36 + 12 = 48 bytes long, so reading a width at 60
        // would go beyond the chunk.
        if (c.version >= 8) {
            EXPECT_EQ(U32At(g.bytes, g.payload + 60), 333u) << int(c.version);
        }
    }
}

TEST(ContainerLayout, OptionsNewLayout)
{
    Written o = WriteAndFind("OPTN", [](ContainerWriter& w) {
        // The flags are wider than 32 bits on purpose: the low half 0x215 goes to offset 8 and the
        // high half 1 to offset 12.
        w.Optn({.flags = 0x1'0000'0215ull,
                .scale = 2,
                .windowColour = 0x123456,
                .colourDepth = 3,
                .resolution = 4,
                .frequency = 5,
                .vertexSync = 6,
                .priority = 7,
                .loadingBarAlpha = 128,
                .constants = {{"VersionMajor", "2"}, {"VersionMinor", "11"}}});
    });
    const auto& b = o.bytes;
    const uint32_t p = o.payload;
    // In the old layout, tested below, this first word is the 0 or 1 of a flag.
    EXPECT_EQ(U32At(b, p), 0x80000000u);
    EXPECT_EQ(U32At(b, p + 4), 2u);
    EXPECT_EQ(U32At(b, p + 8), 0x215u);
    EXPECT_EQ(U32At(b, p + 12), 1u);
    // In the order of the fields above, from scale to priority, at offsets 16 to 40.
    const uint32_t values[] = {2, 0x123456, 3, 4, 5, 6, 7};
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(U32At(b, p + 16 + 4 * i), values[i]) << i;
    EXPECT_EQ(U32At(b, p + 52), 0u); // no loading image
    EXPECT_EQ(U32At(b, p + 56), 128u);
    // The constants come last: a count, then a name offset and a value offset for each. Two of
    // them end the payload at 64 + 2 * 8 = 80.
    EXPECT_EQ(U32At(b, p + 60), 2u);
    EXPECT_EQ(TextAt(b, U32At(b, p + 64)), "VersionMajor");
    EXPECT_EQ(TextAt(b, U32At(b, p + 68)), "2");
    EXPECT_EQ(TextAt(b, U32At(b, p + 72)), "VersionMinor");
    EXPECT_EQ(TextAt(b, U32At(b, p + 76)), "11");
    EXPECT_EQ(o.size, 80u);
}

TEST(ContainerLayout, OptionsOldLayoutPutsEachOptionInItsWord)
{
    // Each flag bit of the old layout and the offset of its word.
    const std::pair<uint32_t, uint32_t> flagWords[] = {
        {0x1, 0},       {0x2, 4},       {0x4, 8},       {0x8, 12},       {0x10, 16},      {0x20, 24},
        {0x40, 28},     {0x80, 36},     {0x100, 52},    {0x200, 60},     {0x400, 64},     {0x800, 68},
        {0x1000, 72},   {0x2000, 76},   {0x4000, 80},   {0x8000, 88},    {0x10000, 92},   {0x20000, 108},
        {0x40000, 116}, {0x100000, 124}, {0x200000, 128}, {0x400000, 132}, {0x800000, 136}};
    // One container per flag bit. All 35 words before the constants are scanned, so a bit that
    // sets a second word fails as well as one that sets the wrong word. For example, 0x20 must put
    // a 1 at offset 24 and leave offset 20, which belongs to the scale, at 0.
    for (const auto& [bit, at] : flagWords) {
        Written o = WriteAndFind("OPTN", [&](ContainerWriter& w) {
            // The scale, window colour and loading bar alpha are given as 0 because their words,
            // at 20, 32 and 112, lie within the scanned range.
            w.Optn({.oldLayout = true, .flags = bit, .scale = 0, .windowColour = 0, .loadingBarAlpha = 0});
        });
        for (uint32_t word = 0; word < 140; word += 4)
            EXPECT_EQ(U32At(o.bytes, o.payload + word), word == at ? 1u : 0u) << "bit " << bit << " word " << word;
    }
    // The opposite case: no flags, and the numbers 11 to 18 in the value fields, each of which
    // must appear at its own offset between the flag words.
    Written o = WriteAndFind("OPTN", [](ContainerWriter& w) {
        w.Optn({.oldLayout = true, .flags = 0, .scale = 11, .windowColour = 12, .colourDepth = 13, .resolution = 14,
                .frequency = 15, .vertexSync = 16, .priority = 17, .loadingBarAlpha = 18, .constants = {{"A", "B"}}});
    });
    const std::pair<uint32_t, uint32_t> valueWords[] = {{20, 11}, {32, 12}, {40, 13}, {44, 14},
                                                        {48, 15}, {56, 16}, {84, 17}, {112, 18}};
    for (const auto& [at, value] : valueWords)
        EXPECT_EQ(U32At(o.bytes, o.payload + at), value) << at;
    // The constants start behind the 35 fixed words, at 35 * 4 = 140. One constant takes the count
    // and two text offsets, which gives 140 + 4 + 8 = 152.
    EXPECT_EQ(U32At(o.bytes, o.payload + 140), 1u);
    EXPECT_EQ(TextAt(o.bytes, U32At(o.bytes, o.payload + 144)), "A");
    EXPECT_EQ(TextAt(o.bytes, U32At(o.bytes, o.payload + 148)), "B");
    EXPECT_EQ(o.size, 152u);
}

TEST(ContainerLayout, LanguagesInline)
{
    // Three words and the key names come first, 12 + 2 * 4 = 20 bytes. Each language then takes
    // its name, its code and one word per key, here 16 bytes, so the second starts at 36 and the
    // payload ends at 52. German has one text for two keys; its second word is still written,
    // which keeps all languages the same length.
    Written l = WriteAndFind("LANG", [](ContainerWriter& w) {
        w.Lang({.word0 = 1,
                .keys = {"k0", "k1"},
                .languages = {{"English", "en", {"Hello", "Bye"}}, {"Deutsch", "de", {"Hallo"}}}});
    });
    const auto& b = l.bytes;
    const uint32_t p = l.payload;
    EXPECT_EQ(U32At(b, p), 1u);
    EXPECT_EQ(U32At(b, p + 4), 2u); // languages
    EXPECT_EQ(U32At(b, p + 8), 2u); // keys
    EXPECT_EQ(TextAt(b, U32At(b, p + 12)), "k0");
    EXPECT_EQ(TextAt(b, U32At(b, p + 16)), "k1");
    EXPECT_EQ(TextAt(b, U32At(b, p + 20)), "English");
    EXPECT_EQ(TextAt(b, U32At(b, p + 24)), "en");
    EXPECT_EQ(TextAt(b, U32At(b, p + 28)), "Hello");
    EXPECT_EQ(TextAt(b, U32At(b, p + 32)), "Bye");
    EXPECT_EQ(TextAt(b, U32At(b, p + 36)), "Deutsch");
    EXPECT_EQ(TextAt(b, U32At(b, p + 40)), "de");
    EXPECT_EQ(TextAt(b, U32At(b, p + 44)), "Hallo");
    EXPECT_EQ(U32At(b, p + 48), 0u); // a missing text has no offset
    EXPECT_EQ(l.size, 52u);
}

TEST(ContainerLayout, ScriptListWithEmptySlot)
{
    Written s = WriteAndFind("SCPT", [](ContainerWriter& w) { w.Scripts(container_test::SampleScripts()); });
    const auto& b = s.bytes;
    EXPECT_EQ(U32At(b, s.payload), 3u);
    // The empty slot keeps its place in the offset list with a 0, so the script after it is still
    // the third and its index does not shift.
    EXPECT_EQ(U32At(b, s.payload + 8), 0u);
    const uint32_t first = U32At(b, s.payload + 4);
    const uint32_t third = U32At(b, s.payload + 12);
    EXPECT_EQ(TextAt(b, U32At(b, first)), "scr_move");
    EXPECT_EQ(I32At(b, first + 4), 3);
    EXPECT_EQ(TextAt(b, U32At(b, third)), "scr_init");
    EXPECT_EQ(I32At(b, third + 4), 0);
}

// The code id of the first action of an action list at `list`.
int32_t FirstActionCode(const std::vector<uint8_t>& b, uint32_t list)
{
    // An empty list has no first offset to follow. The value -999 is not among the codes the tests
    // expect, so a list that is empty by mistake fails the comparison.
    if (U32At(b, list) == 0)
        return -999;
    // A list is a count followed by offsets of action records. The word at list + 4 leads to the
    // first record, and the code id is its word 8, at byte 32.
    return I32At(b, U32At(b, list + 4) + 8 * 4);
}

TEST(ContainerLayout, ObjectRecordOfDataVersion15)
{
    Written o = WriteAndFind("OBJT", [](ContainerWriter& w) { w.Objects(container_test::SampleObjects()); });
    const auto& b = o.bytes;
    EXPECT_EQ(U32At(b, o.payload), 3u);
    EXPECT_EQ(U32At(b, o.payload + 8), 0u);

    // The offsets of the three slots follow the count, at 4, 8 and 12; the one at 8 is the empty
    // slot checked above.
    const uint32_t wall = U32At(b, o.payload + 4);
    EXPECT_EQ(TextAt(b, U32At(b, wall)), "obj_wall");
    const int32_t words[] = {2, 1, 1, -10, 0, -100, 3};
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(I32At(b, wall + 4 + 4 * i), words[i]) << i;
    EXPECT_EQ(U32At(b, wall + 64), 0u);          // no points
    EXPECT_EQ(F32At(b, wall + 68), 0.2f);        // friction
    EXPECT_EQ(U32At(b, wall + 72), 1u);          // awake
    EXPECT_EQ(U32At(b, wall + 80), 12u);         // event types right after the fixed words
    // Behind the count of 12 comes one list offset per event type, from 84 on; type 2 is therefore
    // at 84 + 2 * 4 = 92.
    const uint32_t alarms = U32At(b, wall + 84 + 2 * 4);
    ASSERT_EQ(U32At(b, alarms), 2u);
    // An event list has its count at 0 and its first offset at 4, so offset 8 is the second event.
    const uint32_t eleven = U32At(b, alarms + 8);
    EXPECT_EQ(I32At(b, eleven), 11);             // event number
    EXPECT_EQ(U32At(b, eleven + 4), 2u);         // action count
    // The action list sits inside the event record, right after the event number: its count is at
    // 4, the first action's offset at 8 and the second's at 12. That is why FirstActionCode is
    // called with eleven + 4.
    const uint32_t secondAction = U32At(b, eleven + 12);
    EXPECT_EQ(I32At(b, secondAction + 32), 8);   // word 8: code id
    // An action has 14 words, and the 13 besides the code id must be 0.
    for (uint32_t word = 0; word < 14; ++word)
        if (word != 8) {
            EXPECT_EQ(U32At(b, secondAction + word * 4), 0u) << word;
        }
    EXPECT_EQ(FirstActionCode(b, eleven + 4), 7);
    const uint32_t collisions = U32At(b, wall + 84 + 4 * 4);
    EXPECT_EQ(I32At(b, U32At(b, collisions + 4)), 200);
    // An event without actions is still written, with its number and an action count of 0.
    EXPECT_EQ(U32At(b, U32At(b, collisions + 4) + 4), 0u);

    const uint32_t child = U32At(b, o.payload + 12);
    // Compared as unsigned because the top bit is set; it is the same word that holds 2 in the
    // wall.
    EXPECT_EQ(U32At(b, child + 4), 0x80000004u);
    EXPECT_EQ(U32At(b, child + 8), 0u);          // not visible
    EXPECT_EQ(U32At(b, child + 20), 1u);         // persistent
    EXPECT_EQ(U32At(b, child + 32), 1u);         // physics on
    EXPECT_EQ(U32At(b, child + 36), 1u);         // sensor
    EXPECT_EQ(I32At(b, child + 40), 2);          // shape
    EXPECT_EQ(F32At(b, child + 44), 0.5f);
    EXPECT_EQ(F32At(b, child + 48), 0.25f);
    EXPECT_EQ(I32At(b, child + 52), -3);
    EXPECT_EQ(F32At(b, child + 56), 0.125f);
    EXPECT_EQ(F32At(b, child + 60), 0.75f);
    EXPECT_EQ(U32At(b, child + 64), 3u);         // points
    EXPECT_EQ(F32At(b, child + 80), 0.0f);       // points from word 20
    EXPECT_EQ(F32At(b, child + 92), 0.5f);
    EXPECT_EQ(F32At(b, child + 96), -8.0f);
    EXPECT_EQ(F32At(b, child + 100), 32.0f);
    // Three points of two floats fill bytes 80 to 103 and push the event part from 80, where the
    // wall has it, to 104. A reader has to add 8 bytes per point to find the events.
    EXPECT_EQ(U32At(b, child + 104), 12u);
    // Event type 7, counted from the shifted start of the offset table at 108.
    const uint32_t other = U32At(b, child + 108 + 7 * 4);
    EXPECT_EQ(I32At(b, U32At(b, other + 4)), 10);
    EXPECT_EQ(FirstActionCode(b, U32At(b, other + 4) + 4), 12);
}

TEST(ContainerLayout, ObjectRecordPhysicsBlockByDataVersion)
{
    struct Case {
        int version;
        uint32_t pointsAt;   // byte offset of the first point, or of the event part without physics
        bool hasPhysics;
    };
    // Version 5 has eight fixed words, so the event part comes at 32. From version 6 the physics
    // words follow, with the points at 68, and in version 9 three more words move them to 80.
    // Testing 5 and 6 as well as 8 and 9 covers both sides of each change.
    const Case cases[] = {{5, 32, false}, {6, 68, true}, {8, 68, true}, {9, 80, true}};
    for (const Case& c : cases) {
        Written o = WriteAndFind("OBJT", [&](ContainerWriter& w) {
            w.DataVersion(c.version);
            // Physics is switched on and has a point in each version, so for version 5 the test
            // also shows that the data is left out rather than written somewhere else.
            w.Objects({{.name = "o", .physicsEnabled = true, .physicsPoints = {{3, 4}}}});
        });
        const uint32_t record = U32At(o.bytes, o.payload + 4);
        if (c.hasPhysics) {
            EXPECT_EQ(U32At(o.bytes, record + 64), 1u) << c.version;
            EXPECT_EQ(F32At(o.bytes, record + c.pointsAt), 3.0f) << c.version;
            EXPECT_EQ(F32At(o.bytes, record + c.pointsAt + 4), 4.0f) << c.version;
            // The single point takes 8 bytes, and the count of event types must follow directly.
            EXPECT_EQ(U32At(o.bytes, record + c.pointsAt + 8), 12u) << c.version;
        } else {
            EXPECT_EQ(U32At(o.bytes, record + c.pointsAt), 12u) << c.version;
        }
    }
}

TEST(ContainerLayout, Gen8SetsTheDataVersionOfLaterRecords)
{
    Written o = WriteAndFind("OBJT", [](ContainerWriter& w) {
        // Gen8 has to come before the records it affects. The version 5 taken from it puts the
        // event count at 32, as in the case without physics above, with no call to DataVersion.
        w.Gen8({.formatVersion = 5});
        w.Objects({{.name = "o"}});
    });
    EXPECT_EQ(U32At(o.bytes, U32At(o.bytes, o.payload + 4) + 32), 12u);
}

TEST(ContainerLayout, RoomRecordAndItsLists)
{
    Written r = WriteAndFind("ROOM", [](ContainerWriter& w) { w.Rooms(container_test::SampleRooms()); });
    const auto& b = r.bytes;
    EXPECT_EQ(U32At(b, r.payload), 3u);
    EXPECT_EQ(U32At(b, r.payload + 8), 0u);
    // The words at 40, 44, 48 and 52 of the record are offsets of the background, view, instance
    // and tile lists. Each list is a count followed by the offsets of its entries, so an entry
    // with index i is found at 4 + 4 * i in its list.
    const uint32_t room = U32At(b, r.payload + 4);
    EXPECT_EQ(TextAt(b, U32At(b, room)), "rm_start");
    EXPECT_EQ(TextAt(b, U32At(b, room + 4)), "Start");
    const uint32_t words[] = {800, 608, 60, 1, 0x102030, 0, 44};
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(U32At(b, room + 8 + 4 * i), words[i]) << i;
    EXPECT_EQ(U32At(b, room + 36), 0x10005u); // views enabled, keep display, format 1 in the upper half
    EXPECT_EQ(U32At(b, room + 56), 1u);
    EXPECT_EQ(I32At(b, room + 60), 1);
    EXPECT_EQ(I32At(b, room + 72), 4);
    EXPECT_EQ(F32At(b, room + 76), 0.0f);
    // Comparing floats exactly is right here, because the value is stored as its bits and nothing
    // is calculated with it.
    EXPECT_EQ(F32At(b, room + 80), 9.8f);
    EXPECT_EQ(F32At(b, room + 84), 0.03125f);
    EXPECT_EQ(U32At(b, room + 88), 0u); // no layers

    const uint32_t backgrounds = U32At(b, room + 40);
    // The background list has 8 entries, and so has the view list; entries that were not set are
    // written with defaults.
    ASSERT_EQ(U32At(b, backgrounds), 8u);
    const uint32_t bg1 = U32At(b, backgrounds + 8);
    const int32_t bgWords[] = {1, 1, 7, -3, 4, 0, 1, -2, 1, 1};
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(I32At(b, bg1 + 4 * i), bgWords[i]) << i;
    const uint32_t bg0 = U32At(b, backgrounds + 4);
    EXPECT_EQ(I32At(b, bg0 + 8), -1); // default: no background

    const uint32_t views = U32At(b, room + 44);
    ASSERT_EQ(U32At(b, views), 8u);
    const uint32_t view0 = U32At(b, views + 4);
    const int32_t viewWords[] = {1, 10, 20, 400, 300, 1, 2, 800, 600, 64, 48, 5, 6, 2};
    for (uint32_t i = 0; i < 14; ++i)
        EXPECT_EQ(I32At(b, view0 + 4 * i), viewWords[i]) << i;

    const uint32_t instances = U32At(b, room + 48);
    ASSERT_EQ(U32At(b, instances), 2u);
    const uint32_t second = U32At(b, instances + 8);
    EXPECT_EQ(I32At(b, second), 5);
    EXPECT_EQ(I32At(b, second + 4), 6);
    EXPECT_EQ(I32At(b, second + 8), 2);
    EXPECT_EQ(I32At(b, second + 12), 100002);
    EXPECT_EQ(I32At(b, second + 16), 9);
    EXPECT_EQ(F32At(b, second + 20), -1.0f);
    EXPECT_EQ(F32At(b, second + 24), 2.5f);
    // Read as unsigned because the top bit is set; as a signed number it would be negative.
    EXPECT_EQ(U32At(b, second + 28), 0x80FF0000u);
    EXPECT_EQ(F32At(b, second + 32), 90.0f);
    // Two steps: the word at instances + 4 leads to the first instance, whose creation code is at
    // 16.
    EXPECT_EQ(I32At(b, U32At(b, instances + 4) + 16), -1); // default creation code

    const uint32_t tiles = U32At(b, room + 52);
    ASSERT_EQ(U32At(b, tiles), 1u);
    const uint32_t tile = U32At(b, tiles + 4);
    // Nine whole numbers fill bytes 0 to 35 of a tile, then come two floats and one more word.
    const int32_t tileWords[] = {1, 2, 3, 4, 5, 16, 8, 1000000, 10000001};
    for (uint32_t i = 0; i < 9; ++i)
        EXPECT_EQ(I32At(b, tile + 4 * i), tileWords[i]) << i;
    EXPECT_EQ(F32At(b, tile + 36), 2.0f);
    EXPECT_EQ(F32At(b, tile + 40), 3.0f);
    EXPECT_EQ(U32At(b, tile + 44), 0x7FFFFFFFu);

    // A room without instances or tiles still has both lists, each with a count of 0.
    const uint32_t empty = U32At(b, r.payload + 12);
    // The inner read gives the offset of the list, the outer one its count. Had the offset itself
    // been 0, the outer read would hit the letters "FORM" at the start of the file and not give 0.
    EXPECT_EQ(U32At(b, U32At(b, empty + 48)), 0u);
    EXPECT_EQ(U32At(b, U32At(b, empty + 52)), 0u);
    EXPECT_EQ(U32At(b, empty + 16), 30u); // default speed
}

TEST(ContainerLayout, RoomRecordBeforeDataVersion6HasNoPhysicsWords)
{
    Written r = WriteAndFind("ROOM", [](ContainerWriter& w) {
        // Set before Rooms, since the version decides which words a room record gets.
        w.DataVersion(5);
        w.Rooms({{.name = "r"}});
    });
    const uint32_t room = U32At(r.bytes, r.payload + 4);
    // The background list follows the 14-word record directly.
    EXPECT_EQ(U32At(r.bytes, room + 40), room + 56);
}

TEST(ContainerLayout, TimelineMomentsAndActionLists)
{
    Written t = WriteAndFind("TMLN", [](ContainerWriter& w) { w.Timelines(container_test::SampleTimelines()); });
    const auto& b = t.bytes;
    EXPECT_EQ(U32At(b, t.payload), 3u);
    EXPECT_EQ(U32At(b, t.payload + 8), 0u);
    const uint32_t intro = U32At(b, t.payload + 4);
    EXPECT_EQ(TextAt(b, U32At(b, intro)), "tl_intro");
    // A count, then 8 bytes for each moment: its time and the offset of its action list. The three
    // moments are at 8, 16 and 24.
    EXPECT_EQ(U32At(b, intro + 4), 3u);
    EXPECT_EQ(I32At(b, intro + 8), 0);
    EXPECT_EQ(FirstActionCode(b, U32At(b, intro + 12)), 21);
    EXPECT_EQ(I32At(b, intro + 16), 30);
    EXPECT_EQ(U32At(b, U32At(b, intro + 20)), 2u);
    EXPECT_EQ(FirstActionCode(b, U32At(b, intro + 20)), 22);
    EXPECT_EQ(I32At(b, intro + 24), 31);
    // A moment without actions refers to a list whose count is 0, so its offset can be followed
    // like the others.
    EXPECT_EQ(U32At(b, U32At(b, intro + 28)), 0u);
    const uint32_t none = U32At(b, t.payload + 12);
    EXPECT_EQ(U32At(b, none + 4), 0u);
}

// BGND: each record names its image's texture-page entry; a tile set's words and table follow.
TEST(ContainerLayout, BackgroundRecordsWithAndWithoutATileSet)
{
    // The numbers fit together: 6 x 2 pixels need the 12 given, and three columns of tiles 2
    // pixels wide make up the width of 6.
    BackgroundRecord tiles{.name = "ts", .width = 6, .height = 2, .smooth = true, .pixels = std::vector<uint32_t>(12, 0xFF0000FFu)};
    tiles.tileWidth = 2;
    tiles.tileHeight = 2;
    tiles.borderX = 1;
    tiles.columns = 3;
    tiles.framesPerTile = 2;
    tiles.tileCount = 2;
    // Larger than 32 bits, so that both halves are tested: 0x100000005 is stored as the low word 5
    // and the high word 1.
    tiles.frameMicroseconds = 0x100000005LL;
    // Tile count times frames per tile, 2 * 2, gives the four entries the table must have.
    tiles.tileTable = {0, 0, 1, 2};
    BackgroundRecord plain{.name = "bg", .width = 1, .height = 1, .pixels = {0xFFFFFFFFu}};
    // The backgrounds are the third list passed to Sprites; the first two are empty here. The
    // empty slot between the two records gives the 0 in the offset list.
    Written g = WriteAndFind("BGND", [&](ContainerWriter& w) { w.Sprites({}, {}, {tiles, {.emptySlot = true}, plain}); });
    const auto& b = g.bytes;
    ASSERT_EQ(U32At(b, g.payload), 3u);
    EXPECT_EQ(U32At(b, g.payload + 8), 0u);
    const uint32_t record = U32At(b, g.payload + 4);
    EXPECT_EQ(TextAt(b, U32At(b, record)), "ts");
    const uint32_t flags[] = {0, 1, 1};   // transparent, smooth, preload
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(U32At(b, record + 4 + 4 * i), flags[i]) << i;
    const uint32_t entry = U32At(b, record + 16);
    // The width is 16 bits with the low byte first, put together from two bytes because the
    // readers used here take 32 bits.
    EXPECT_EQ(uint16_t(b[entry + 4] | b[entry + 5] << 8), 6);   // the entry's width
    EXPECT_EQ(U32At(b, record + 20), 2u);                         // tile-set format version
    // Tile width, tile height and border come first, then a 0 for a word the record above does not
    // set, then columns, frames per tile and tile count.
    const int32_t words[] = {2, 2, 1, 0, 3, 2, 2};
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(I32At(b, record + 24 + 4 * i), words[i]) << i;
    EXPECT_EQ(U32At(b, record + 56), 5u);   // the frame's microseconds, low word first
    EXPECT_EQ(U32At(b, record + 60), 1u);
    const uint32_t table[] = {0, 0, 1, 2};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(U32At(b, record + 64 + 4 * i), table[i]) << i;
    // Without a tile set the version word is 0.
    EXPECT_EQ(U32At(b, U32At(b, g.payload + 12) + 20), 0u);
}

TEST(ContainerLayout, BackgroundsWhoseImageOrTableIsNotTheirSizeAreRefused)
{
    // One pixel short: 2 x 2 needs 4 and there are 3.
    BackgroundRecord shortImage{.name = "a", .width = 2, .height = 2, .pixels = {0, 0, 0}};
    // The image has its one pixel, so the table alone is wrong: 2 tiles with 2 frames need 4
    // entries and there are 3.
    BackgroundRecord shortTable{.name = "b", .width = 1, .height = 1, .pixels = {0}, .tileWidth = 1, .tileHeight = 1,
                                .framesPerTile = 2, .tileCount = 2, .tileTable = {0, 1, 2}};
    const std::pair<BackgroundRecord, const char*> cases[] = {
        {shortImage, "background a has no image of its size"},
        {shortTable, "background b has a tile table that is not tile count x frames per tile long"},
    };
    for (const auto& [record, message] : cases) {
        ContainerWriter w;
        w.Sprites({}, {}, {record});
        EXPECT_TRUE(w.Finish().empty());
        // The whole message is compared, including the name, which tells the user which background
        // to look at.
        EXPECT_EQ(w.Error(), message);
    }
}

} // namespace
