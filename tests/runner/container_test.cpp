/*
 * Checks how the runner turns a game container, a FORM holding tagged chunks, into loaded state,
 * and how it reports damage. Tests build the bytes with ContainerBuilder, often overwrite a field
 * with Put, hand the result to the runner through UseContainer, then run the header scan, the
 * chunk walk or both. Results are read from the shared load state and the captured console text.
 * Where a test runs both steps, the scan comes before the walk. Chunk loaders and the graphics
 * device are global registrations, so a test that replaces one puts the old state back before it
 * ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "container_builder.h"
#include "core/global_variables.h"
#include "core/script_object.h"
#include "core/variable_names.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_pass.h"
#include "graphics/images/png_writer.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/texture_pages.h"
#include "graphics/texture_table.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/container.h"
#include "runner/load/game_data.h"
#include "runner/load/game_link_record.h"
#include "runner/load/texture_pages.h"
#include "runner_test_support.h"
#include "runner/load/load_state.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using runner_test::ConsoleCapture;
using runner_test::RunnerStateScope;
using runner_test::UseContainer;
using Bytes = std::vector<uint8_t>;

// A builder that already holds a GEN8 chunk; chunks added by the caller follow it. GEN8 is
// therefore the first chunk, with its payload at byte 16: 8 bytes of FORM header, then 8 of its
// own tag and size.
ContainerBuilder WithHeader(const Gen8Fields& fields = {})
{
    ContainerBuilder b;
    WriteGen8(b.Chunk("GEN8"), fields);
    return b;
}

// Adds an OPTN chunk whose constant count sits at payload offset 60 (4 + 4 + 8 + 44), so a chunk
// without constants is 64 bytes long. Each constant adds 8 bytes, a reference to its name and one
// to its value. The damage cases patch offsets 60 and 68 and depend on this layout.
void NewOptions(ContainerBuilder& b, uint32_t constantCount = 0)
{
    b.Chunk("OPTN").U32(0x80000000u).U32(2).U64(0x10).Zeros(60 - 16).U32(constantCount);
    for (uint32_t i = 0; i < constantCount; ++i) b.TextRef("c" + std::to_string(i)).TextRef("1");
}

// Offset of a chunk's payload from the start of the container. The chunk's size field is the 4
// bytes just before it, which is why tests read or patch it at the payload offset minus 4.
size_t Payload(const Bytes& bytes, const char* tag) { return ContainerBuilder::PayloadOffset(bytes, tag); }

// Process runs the chunk walk without the header scan before it; tests that need what the scan
// does call Runner_ScanHeaderChunks themselves. The state scope is constructed before the console
// capture and outlives it, so the capture ends while the runner state is still in place.
class ContainerTest : public ::testing::Test {
protected:
    bool Process(const Bytes& bytes)
    {
        UseContainer(bytes);
        return Runner_ProcessChunks();
    }
    RunnerStateScope state;
    ConsoleCapture console;
};

TEST_F(ContainerTest, ShapeChecksLookAtTheTagAndTheSizeField)
{
    struct Case {
        Bytes bytes;
        bool formTag;
        bool sizeMatches;
    };
    // The two checks are independent. The size field must equal the number of bytes after the
    // 8-byte header: 1 with one byte following matches, 1 with none does not, and data too short
    // to hold the field does not match either. The tag is accepted in both byte orders but not in
    // lower case.
    const std::vector<Case> cases = {
        {{}, false, false},
        {{'F', 'O', 'R'}, false, false},
        {{'F', 'O', 'R', 'M'}, true, false},
        {{'F', 'O', 'R', 'M', 0, 0, 0}, true, false},
        {{'F', 'O', 'R', 'M', 0, 0, 0, 0}, true, true},
        {{'M', 'R', 'O', 'F', 0, 0, 0, 0}, true, true},
        {{'f', 'o', 'r', 'm', 0, 0, 0, 0}, false, true},
        {{'F', 'O', 'R', 'M', 1, 0, 0, 0}, true, false},
        {{'F', 'O', 'R', 'M', 1, 0, 0, 0, 9}, true, true},
        {{'F', 'O', 'R', 'M', 0xFF, 0xFF, 0xFF, 0xFF}, true, false},
    };
    for (const Case& c : cases) {
        const ByteSpan span{c.bytes.data(), c.bytes.size()};
        EXPECT_EQ(Container_HasFormTag(span), c.formTag) << c.bytes.size();
        EXPECT_EQ(Container_SizeMatches(span), c.sizeMatches) << c.bytes.size();
    }
}

TEST_F(ContainerTest, WalkerVisitsEveryChunkAndStopsAtOneThatRunsPastTheEnd)
{
    ContainerBuilder b;
    b.Chunk("ABCD").U32(1).U32(2);
    b.Chunk("EFGH");
    b.Chunk("IJKL").U8(7);
    Bytes bytes = b.Finish();

    // The walker is given the whole container, FORM header included, and steps over that header
    // itself: the first chunk it returns is ABCD.
    ByteSpan span{bytes.data(), bytes.size()};
    ChunkWalker walker(span);
    ContainerChunk chunk;
    std::vector<std::string> seen;
    while (walker.Next(chunk)) seen.push_back(std::string(chunk.tag) + ":" + std::to_string(chunk.payloadSize));
    EXPECT_EQ(seen, (std::vector<std::string>{"ABCD:8", "EFGH:0", "IJKL:1"}));
    EXPECT_FALSE(walker.Damaged());

    // The last chunk claims one byte more than there is.
    ContainerBuilder::Put(bytes, bytes.size() - 5, 2);
    span = ByteSpan{bytes.data(), bytes.size()};
    ChunkWalker damaged(span);
    seen.clear();
    while (damaged.Next(chunk)) seen.push_back(chunk.tag);
    EXPECT_EQ(seen, (std::vector<std::string>{"ABCD", "EFGH"}));
    EXPECT_TRUE(damaged.Damaged());
    // The chunk that stopped the walk is still filled in although Next returned false, so a caller
    // can name it in a message.
    EXPECT_STREQ(chunk.tag, "IJKL");
}

TEST_F(ContainerTest, TextsAreFoundOnlyWithTheirTerminatorInsideTheData)
{
    // The texts start at byte 8: "ab" with its zero takes bytes 8 to 10, and "cd" at 11 and 12
    // runs to the end of the 13 bytes without a zero.
    const Bytes bytes = {'F', 'O', 'R', 'M', 3, 0, 0, 0, 'a', 'b', 0, 'c', 'd'};
    const ByteSpan span{bytes.data(), bytes.size()};
    const char* text = nullptr;
    EXPECT_TRUE(Container_TextAt(span, 0, text));
    // Offset 0 means no text and is a success with a null pointer, so a caller must be ready for
    // null even after a true result.
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(Container_TextAt(span, 8, text));
    EXPECT_STREQ(text, "ab");
    EXPECT_FALSE(Container_TextAt(span, 11, text)) << "no zero before the end";
    EXPECT_FALSE(Container_TextAt(span, 13, text));
    EXPECT_FALSE(Container_TextAt(span, 0xFFFFFFFFu, text));
    // A text is preceded by its 4-byte length, so an offset below 4 has no room for one.
    EXPECT_FALSE(Container_TextAt(span, 2, text)) << "no room for the length before it";
}

TEST_F(ContainerTest, EmptyFormLoadsNothingAndSucceeds)
{
    // With a FORM size of 0 there is no chunk to walk, which counts as a successful load.
    EXPECT_TRUE(Process({'F', 'O', 'R', 'M', 0, 0, 0, 0}));
    EXPECT_EQ(console.Text(), "initialise everything!\n");
}

TEST_F(ContainerTest, EachChunkIsAnnouncedAndAChunkOfSizeZeroIsNotLoaded)
{
    ContainerBuilder b = WithHeader();
    b.Chunk("LANG");   // size 0: an empty LANG payload would be too short to read
    b.Chunk("ZZZZ");   // size 0: passed over before its tag is looked at
    NewOptions(b);
    const Bytes bytes = b.Finish();
    // Reads a chunk's size from its header, so the expected text follows the builder's real sizes
    // for GEN8 and for the STRG chunk that Finish adds.
    auto size = [&](const char* tag) { return std::to_string(ContainerBuilder::Get(bytes, Payload(bytes, tag) - 4)); };
    EXPECT_TRUE(Process(bytes));
    EXPECT_EQ(console.Text(), "initialise everything!\nProcess Chunk: GEN8   " + size("GEN8") +
                                  "\nProcess Chunk: LANG   0\nProcess Chunk: ZZZZ   0\nProcess Chunk: OPTN   64"
                                  "\nProcess Chunk: STRG   " + size("STRG") + "\n");
    EXPECT_TRUE(LoadState_Get().header.present);
    EXPECT_FALSE(console.Contains("Damaged"));
}

TEST_F(ContainerTest, UnknownChunkIsReportedFailsTheLoadAndLoadingGoesOn)
{
    ContainerBuilder b;
    b.Chunk("ZZZZ").U32(0);
    b.Chunk("GEN8");
    WriteGen8(b, Gen8Fields{});
    EXPECT_FALSE(Process(b.Finish()));
    // The number is the tag read as a 32-bit integer: four times 'Z' is 0x5A5A5A5A, or 1515870810.
    // The tag is the same in either byte order, so the text does not depend on it.
    EXPECT_TRUE(console.Contains("Process Chunk: ZZZZ   4\nunknown Chunk ZZZZ:1515870810\n"));
    EXPECT_TRUE(console.Contains("Process Chunk: GEN8")) << "the chunks after it are still loaded";
    EXPECT_EQ(LoadState_Get().header.gameId, 7777);
}

// Malformed containers: each gives its message and a failed load, and the chunks after the damage
// are not loaded.
struct DamageCase {
    const char* name;
    std::function<Bytes()> build;
    const char* message;
};

// A last chunk that is known and never read: its announcement shows that loading reached it.
Bytes WithSentinel(ContainerBuilder b, int64_t formSizeDelta = 0)
{
    b.Chunk("DAFL").U32(0);
    return b.Finish(formSizeDelta);
}

const std::vector<DamageCase>& DamageCases()
{
    static const std::vector<DamageCase> cases = {
        {"FORM size one short", [] { return WithSentinel(WithHeader(), -1); }, "does not match its FORM size"},
        {"FORM size one long", [] { return WithSentinel(WithHeader(), +1); }, "does not match its FORM size"},
        {"truncated chunk header",
         [] {
             // Only two of the four size bytes follow the tag. The FORM size is then set to the
             // new length; without that the length check would refuse the container before the
             // walk reached the cut header.
             Bytes bytes = WithHeader().Finish();   // the damage is the last thing: no sentinel after it
             for (char c : std::string("OPTN\x10\x00", 6)) bytes.push_back(uint8_t(c));
             ContainerBuilder::Put(bytes, 4, uint32_t(bytes.size() - 8));
             return bytes;
         },
         "Damaged chunk OPTN: runs past the end of the game data"},
        {"chunk size past the end",
         [] {
             Bytes bytes = WithSentinel(WithHeader());
             // The size becomes the length of the whole container, which cannot fit after a
             // payload that starts at byte 16.
             const size_t gen8 = Payload(bytes, "GEN8");
             ContainerBuilder::Put(bytes, gen8 - 4, uint32_t(bytes.size()));
             return bytes;
         },
         "Damaged chunk GEN8: runs past the end of the game data"},
        {"chunk size near 4 GB",
         [] {
             Bytes bytes = WithSentinel(WithHeader());
             // A sum in 32 bits would wrap here: payload offset 16 plus 0xFFFFFFF8 gives 8, which
             // looks like a place inside the data. The check has to hold without such a wrap.
             ContainerBuilder::Put(bytes, Payload(bytes, "GEN8") - 4, 0xFFFFFFF8u);
             return bytes;
         },
         "Damaged chunk GEN8: runs past the end"},
        {"header text offset outside",
         [] {
             Bytes bytes = WithSentinel(WithHeader());
             ContainerBuilder::Put(bytes, Payload(bytes, "GEN8") + 4, uint32_t(bytes.size() + 100));
             return bytes;
         },
         "Damaged chunk GEN8: a text lies outside the game data"},
        {"header too short for its format",
         [] {
             ContainerBuilder b;
             // The payload is 100 bytes, while a header of this format has its room order count at
             // offset 128, as the next case shows.
             b.Chunk("GEN8").U8(0).U8(15).Zeros(98);
             return WithSentinel(std::move(b));
         },
         "Damaged chunk GEN8: a field lies past the end of the chunk"},
        {"room order count too big",
         [] {
             Bytes bytes = WithSentinel(WithHeader());
             // At 4 bytes an entry, 0x40000000 entries make exactly 2^32 bytes, which is 0 in 32
             // bits; a wrapped product would pass as an empty list.
             ContainerBuilder::Put(bytes, Payload(bytes, "GEN8") + 128, 0x40000000u);
             return bytes;
         },
         "Damaged chunk GEN8: a list is longer than its chunk"},
        {"option constant count too big",
         [] {
             ContainerBuilder b = WithHeader();
             NewOptions(b, 1);
             Bytes bytes = WithSentinel(std::move(b));
             // The payload holds one constant and is 72 bytes long; a count of 2 would need 80.
             ContainerBuilder::Put(bytes, Payload(bytes, "OPTN") + 60, 2);
             return bytes;
         },
         "Damaged chunk OPTN: more constants than the chunk holds"},
        {"option constant text outside",
         [] {
             ContainerBuilder b = WithHeader();
             NewOptions(b, 1);
             Bytes bytes = WithSentinel(std::move(b));
             // Offset 68 is the value reference of the first constant: the constants start at 64
             // and the name reference takes the first 4 bytes.
             ContainerBuilder::Put(bytes, Payload(bytes, "OPTN") + 68, 0x7FFFFFFFu);
             return bytes;
         },
         "Damaged chunk OPTN: a text lies outside the game data"},
        {"language counts too big",
         [] {
             ContainerBuilder b;
             // Both counts are the largest positive 32-bit value, so neither their product nor a
             // size made from it fits in 32 bits.
             b.Chunk("LANG").U32(0).I32(0x7FFFFFFF).I32(0x7FFFFFFF).U32(0);
             return WithSentinel(std::move(b));
         },
         "Damaged chunk LANG: more languages and keys than the chunk holds"},
        {"global initialiser count too big",
         [] {
             ContainerBuilder b;
             // The count says three entries but only two follow.
             b.Chunk("GLOB").U32(3).I32(0).I32(1);
             return WithSentinel(std::move(b));
         },
         "Damaged chunk GLOB: a list is longer than its chunk"},
        {"texture page outside",
         [] {
             ContainerBuilder b;
             // The entry is 22 bytes long, and 0xFFFFFFF0 plus 22 wraps to 6 in 32 bits, so its
             // end would seem to lie inside the data.
             b.Chunk("TPAG").U32(1).U32(0xFFFFFFF0u);
             return WithSentinel(std::move(b));
         },
         "Damaged chunk TPAG: a texture page lies outside the game data"},
        {"texture page count too big",
         [] {
             ContainerBuilder b;
             // The payload ends right after the count, so it has room for no entry at all.
             b.Chunk("TPAG").U32(0x20000000u);
             return WithSentinel(std::move(b));
         },
         "Damaged chunk TPAG: a list is longer than its chunk"},
        {"texture entry outside",
         [] {
             ContainerBuilder b;
             // A texture entry is 8 bytes, and 0xFFFFFFFC plus 8 wraps to 4 in 32 bits.
             b.Chunk("TXTR").U32(1).U32(0xFFFFFFFCu);
             return WithSentinel(std::move(b));
         },
         "Damaged chunk TXTR: a texture lies outside the game data"},
        {"texture image outside",
         [] {
             ContainerBuilder b;
             // The entry itself is sound: it sits at payload offset 8, behind the count and its
             // one reference. Only the image offset inside it points outside.
             b.Chunk("TXTR").U32(1).PlaceRef(8).U32(0).U32(0xFFFFFF00u);
             return WithSentinel(std::move(b));
         },
         "Damaged chunk TXTR: a texture lies outside the game data"},
    };
    return cases;
}

TEST_F(ContainerTest, MalformedContainersGiveTheirMessageAndFailTheLoad)
{
    // The texture cases need a device to load against. It also lets each case check that no
    // texture was made from a damaged container.
    NullGraphicsDevice device;
    device.Init(DevicePresentation{.width = 640, .height = 480});
    Graphics_Device.Install(&device);
    for (const DamageCase& c : DamageCases()) {
        console.Clear();
        // Drops the data and the damage of the case before, so that a failure belongs to this case
        // alone.
        Runner_FreeGameData();
        UseContainer(c.build());
        Runner_ScanHeaderChunks();
        EXPECT_FALSE(Runner_ProcessChunks()) << c.name;
        EXPECT_TRUE(console.Contains(c.message)) << c.name << "\n" << console.Text();
        EXPECT_FALSE(console.Contains("Process Chunk: DAFL")) << c.name << ": loading went on after the damage";
        EXPECT_EQ(device.TextureCount(), 0) << c.name;
    }
    // The device is a local of this test, so the global registration must not outlive it.
    Graphics_Device.Install(nullptr);
}

// A chunk whose tag is no name (cut short, or bytes that are not letters) is named by where its
// header begins, in the console line and in the reason the load keeps.
TEST_F(ContainerTest, ADamagedChunkWithoutANameIsNamedByWhereItBegins)
{
    struct Case {
        const char* name;
        // The strings are built with an explicit length because they contain zero bytes, at which
        // a plain literal would end.
        std::string tail;   // after the header chunk: the damaged chunk's bytes
        // The tag bytes in hex, as many as the data holds: two for the tag that is cut short.
        const char* label;
    };
    const Case cases[] = {
        {"the data ends inside the tag", std::string("OP", 2), " (tag 4F 50)"},
        {"a tag of zeros", std::string("\0\0\0\0\x10\0\0\0", 8), " (tag 00 00 00 00)"},
        {"a tag of control bytes", std::string("\x01\x02GE\x10\0\0\0", 8), " (tag 01 02 47 45)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.Clear();
        Runner_FreeGameData();
        Bytes bytes = WithHeader().Finish();
        // The damaged chunk's header begins where the sound container ended, and that is the byte
        // the message must name.
        const size_t at = bytes.size();
        for (char ch : c.tail) bytes.push_back(uint8_t(ch));
        // Makes the FORM size cover the added bytes, so the load gets past the length check to the
        // chunk itself.
        ContainerBuilder::Put(bytes, 4, uint32_t(bytes.size() - 8));
        UseContainer(bytes);
        Runner_ScanHeaderChunks();
        EXPECT_FALSE(Runner_ProcessChunks());
        const std::string report = "Damaged chunk at byte " + std::to_string(at) + c.label + ": runs past the end of the game data";
        EXPECT_TRUE(console.Contains(report)) << console.Text();
        EXPECT_EQ(LoadState_Get().gameData.damage, report);
        // This is how the message would start if a tag without a name were printed as empty text.
        EXPECT_FALSE(console.Contains("Damaged chunk :"));
    }
}

// A chunk the walk hands to a registered loader fails the load when no loader is registered for
// it, instead of leaving its assets silently missing.
TEST_F(ContainerTest, AChunkWithoutItsRegisteredLoaderFailsTheLoad)
{
    ContainerBuilder b = WithHeader();
    // The payload must not be empty: a chunk of size zero is passed over before a loader is looked
    // for.
    b.Chunk("TMLN").U32(0);
    const Bytes bytes = b.Finish();
    const ChunkLoader wired = Runner_GetChunkLoader("TMLN");
    ASSERT_NE(wired, nullptr) << "the runner's wiring registers the time-line loader";

    Runner_SetChunkLoader("TMLN", nullptr);
    UseContainer(bytes);
    Runner_ScanHeaderChunks();
    // The result is kept in a variable so that the real loader is back before anything is checked.
    const bool loadedWithout = Runner_ProcessChunks();
    Runner_SetChunkLoader("TMLN", wired);
    EXPECT_FALSE(loadedWithout);
    EXPECT_TRUE(console.Contains("Damaged chunk TMLN: no loader is installed for it")) << console.Text();

    // The same bytes load once the loader is back, which shows that its absence alone made the
    // first load fail.
    console.Clear();
    Runner_FreeGameData();
    UseContainer(bytes);
    Runner_ScanHeaderChunks();
    EXPECT_TRUE(Runner_ProcessChunks()) << console.Text();
}

TEST_F(ContainerTest, HeaderScanReadsNothingFromAContainerOfTheWrongLength)
{
    // The FORM size is one less than the data that follows, so the scan stops before it looks at
    // GEN8.
    UseContainer(WithHeader().Finish(-1));
    Runner_ScanHeaderChunks();
    EXPECT_FALSE(LoadState_Get().header.present);
    // It says why, and the start-up refuses the data on that reason.
    EXPECT_TRUE(console.Contains("does not match its FORM size")) << console.Text();
    EXPECT_NE(LoadState_Get().gameData.damage.find("does not match its FORM size"), std::string::npos);
}

TEST_F(ContainerTest, HeaderScanReadsTheHeaderRegistersBuiltinsAndKeepsTheCodeAndStringLists)
{
    ContainerBuilder b = WithHeader();
    // Two code entries, both with offset 0. The scan records the count and where the entry list
    // starts.
    b.Chunk("CODE").U32(2).U32(0).U32(0);
    // Counts of one global and two instance variables with no records after them.
    b.Chunk("VARI").U32(1).U32(2).U32(3);
    b.Chunk("OPTN");   // size 0: passed over
    const Bytes bytes = b.Finish();
    UseContainer(bytes);
    Runner_ScanHeaderChunks();

    // The VARI payload goes to the bytecode variable loader, which finds it damaged: the load that
    // follows fails.
    EXPECT_EQ(console.Text(),
              "Get Header Information\nInitKSLFunctions\nHighScore..Game..Math..Graphic..Action..File..Resource.."
              "Interaction..3D..Particle..Misc..DS..Sound..Physics..Gamepad..Buffers..Networking..Shaders..InitPushFunctions...Qumo..Fini\n"
              "Code_Load()\nVARI_Load()\nDamaged chunk VARI: a variable count is larger than the chunk's records\n"
              "ID_STRG\n");
    // Damage in VARI marks the scan as damaged but does not end it: the string list is still
    // announced and recorded after it.
    EXPECT_TRUE(LoadState_Get().gameData.headerDamaged);
    EXPECT_TRUE(LoadState_Get().gameData.hasCode);
    EXPECT_EQ(LoadState_Get().gameData.codeList.count, 2u);
    // A list's first entry lies 4 bytes into the payload, just past the count.
    EXPECT_EQ(LoadState_Get().gameData.codeList.firstEntry, Payload(bytes, "CODE") + 4);
    EXPECT_EQ(LoadState_Get().gameData.variPayloadOffset, Payload(bytes, "VARI"));
    // The payload is measured in 32-bit words: 12 bytes make 3.
    EXPECT_EQ(LoadState_Get().gameData.variWords, 3u);
    EXPECT_EQ(LoadState_Get().gameData.stringList.count, 0u);
    EXPECT_EQ(LoadState_Get().gameData.stringList.firstEntry, Payload(bytes, "STRG") + 4);
    EXPECT_TRUE(Code_Build().bytecodePresent);
    EXPECT_EQ(Code_Build().bytecodeEntryCount, 2);
}

bool g_roomLoaderCalled = false;
size_t g_roomPayload[2];
// Records what a loader is handed. The flag becomes true only when the span points at the runner's
// own game data, not at a copy. A loader has no context argument, so the results go through
// globals.
bool FakeRoomLoader(const ByteSpan& data, size_t offset, size_t size)
{
    g_roomLoaderCalled = data.data == LoadState_Get().gameData.bytes;
    g_roomPayload[0] = offset;
    g_roomPayload[1] = size;
    return true;
}
bool DamagedRoomLoader(const ByteSpan&, size_t, size_t) { return false; }

TEST_F(ContainerTest, RegisteredLoadersGetTheirPayloadAndADamagedChunkStopsTheLoad)
{
    // A loader can be set only for a chunk that the runner hands to one: an unknown tag, a tag the
    // runner reads itself and a tag of three letters are refused.
    EXPECT_FALSE(Runner_SetChunkLoader("ZZZZ", FakeRoomLoader));
    EXPECT_FALSE(Runner_SetChunkLoader("GEN8", FakeRoomLoader)) << "the header is the runner's own";
    EXPECT_FALSE(Runner_SetChunkLoader("STRG", FakeRoomLoader));
    EXPECT_FALSE(Runner_SetChunkLoader("ROO", FakeRoomLoader));
    const ChunkLoader before = Runner_GetChunkLoader("ROOM");
    ASSERT_TRUE(Runner_SetChunkLoader("ROOM", FakeRoomLoader));

    ContainerBuilder b;
    b.Chunk("ROOM").U32(0).U32(0);
    NewOptions(b);
    Bytes bytes = b.Finish();
    EXPECT_TRUE(Process(bytes));
    EXPECT_TRUE(g_roomLoaderCalled);
    EXPECT_EQ(g_roomPayload[0], Payload(bytes, "ROOM"));
    EXPECT_EQ(g_roomPayload[1], 8u);

    // A loader that returns false stops the walk, so the OPTN chunk behind it is never announced.
    ASSERT_TRUE(Runner_SetChunkLoader("ROOM", DamagedRoomLoader));
    console.Clear();
    EXPECT_FALSE(Process(bytes));
    EXPECT_FALSE(console.Contains("Process Chunk: OPTN"));
    Runner_SetChunkLoader("ROOM", before);
}

TEST_F(ContainerTest, AudioGroupsAreLoadedOnlyWithTheNewAudioSystem)
{
    const ChunkLoader before = Runner_GetChunkLoader("AGRP");
    ASSERT_TRUE(Runner_SetChunkLoader("AGRP", FakeRoomLoader));
    // The two values differ only in bit 0x4. OPTN comes first in the container so that its flags
    // are known when the walk reaches AGRP; the load succeeds either way.
    for (const uint64_t flags : {uint64_t(0x10), uint64_t(0x14)}) {
        // The flag keeps its value from the round before unless it is cleared here.
        g_roomLoaderCalled = false;
        ContainerBuilder b;
        b.Chunk("OPTN").U32(0x80000000u).U32(2).U64(flags).Zeros(60 - 16).U32(0);
        b.Chunk("AGRP").U32(0);
        EXPECT_TRUE(Process(b.Finish()));
        EXPECT_EQ(g_roomLoaderCalled, flags == 0x14) << flags;
    }
    Runner_SetChunkLoader("AGRP", before);
}

TEST_F(ContainerTest, TexturesAreMadeAndBoundToTheirTexturePagesInPlace)
{
    NullGraphicsDevice device;
    device.Init(DevicePresentation{.width = 640, .height = 480});
    Graphics_Device.Install(&device);
    const uint32_t white = 0xFFFFFFFF;
    // This texture takes the first place in the texture table, so the container's textures 0 and 1
    // get the ids 1 and 2. Position and id then differ, and a field left as it was can be told
    // from one that was rewritten.
    Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&white), 4);   // indices start at 1

    ContainerBuilder b;
    // Three texture-page entries of 22 bytes whose texture index fields are 1, 0 and 2.
    b.Chunk("TPAG").U32(3).PlaceRef(16).PlaceRef(38).PlaceRef(60);
    for (uint16_t index : {1, 0, 2}) b.Zeros(20).U16(index);
    // Two textures, each an entry {flags, image offset}.
    b.Chunk("TXTR").U32(2).PlaceRef(12).PlaceRef(20);
    // The entries at 12 and 20 take 8 bytes each, so the image bytes start at 28. The second image
    // begins 4 bytes into them.
    b.U32(1).PlaceRef(28).U32(0).PlaceRef(32);
    b.U32(0x474E5089).U32(0x0A1A0A0D);
    const Bytes bytes = b.Finish();
    EXPECT_TRUE(Process(bytes));

    EXPECT_EQ(TexturePages_State().textureIds, (std::vector<int32_t>{1, 2}));
    // Images that do not decode still take their entries, with no texture.
    EXPECT_EQ(TextureTable_State().entries.size(), 3u);
    EXPECT_TRUE(Texture_Exists(2));
    EXPECT_EQ(Texture_GetDeviceTexture(2), kNoTexture);
    const size_t pages = Payload(bytes, "TPAG");
    // Reads the field from the loaded data, low byte first, because the loader rewrites it there
    // and not in the test's own bytes.
    auto index = [&](size_t entry) {
        const uint8_t* field = LoadState_Get().gameData.bytes + pages + 16 + 22 * entry + 20;
        return field[0] | field[1] << 8;
    };
    EXPECT_EQ(index(0), 2);   // texture 1 has id 2
    EXPECT_EQ(index(1), 1);   // texture 0 has id 1
    // With two textures, 2 is out of range. The value is the untouched field and not the id of the
    // second texture.
    EXPECT_EQ(index(2), 2) << "an index outside the textures keeps its value";
    EXPECT_TRUE(console.Contains("what!!!!\n"));
    GraphicsPass_Begin();
    Graphics_Device.Install(nullptr);
}

TEST_F(ContainerTest, AMappedContainerGivesBackWhatItsLoadersOnlyReadAndLeavesTexturesTheirImagesUntilItGoes)
{
    NullGraphicsDevice device;
    device.Init(DevicePresentation{.width = 640, .height = 480});
    Graphics_Device.Install(&device);
    const uint32_t white = 0xFFFFFFFF;
    Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&white), 4);   // ids start at 1
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 10, 20, 30, 0};
    // The same four pixels as 32-bit values with alpha on top: 0, 255, 0, 128 in RGBA becomes
    // 0x8000FF00.
    const std::vector<uint32_t> pixels = {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0x000A141E};
    std::vector<uint8_t> png;
    ASSERT_TRUE(Png_Encode(rgba.data(), 2, 2, png));

    ContainerBuilder b;
    // Two texture-page entries whose texture index fields the loader rewrites to the ids 1 and 2.
    b.Chunk("TPAG").U32(2).PlaceRef(12).PlaceRef(34);
    for (uint16_t index : {0, 1}) b.Zeros(20).U16(index);
    b.Chunk("TXTR").U32(2).PlaceRef(12).PlaceRef(20);
    // Both images are the same PNG stored twice, the first at 28 and the second right behind it,
    // so that each texture has its own range of the container.
    b.U32(0).PlaceRef(28).U32(0).PlaceRef(28 + png.size());
    b.Bytes(png).Bytes(png);
    // Data that nothing writes to. However it is aligned, 8 * 4096 bytes contain at least 7 whole
    // pages of 4096, which is the least the release must give back.
    b.Chunk("DAFL").Zeros(8 * 4096);
    const Bytes bytes = b.Finish();
    const std::string path = testing::TempDir() + "container_release_test.win";
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before it is mapped.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    MappedFile mapping;
    ASSERT_TRUE(Platform_MapFilePrivate(path.c_str(), mapping));
    // From here the mapping belongs to the game data; Runner_FreeGameData unmaps it.
    GameData_AdoptMapping(mapping);
    ASSERT_TRUE(Runner_ProcessChunks()) << console.Text();
    ASSERT_EQ(TexturePages_State().textureIds, (std::vector<int32_t>{1, 2}));
    const ByteSpan data = GameData_Span();
    // Copying the data touches each page, so the release below has pages in memory to give back.
    ASSERT_EQ(Bytes(data.data, data.data + data.size).size(), bytes.size());   // every page read

    EXPECT_GE(GameData_ReleaseReadPages(), size_t(7 * 4096));
    const size_t pages = Payload(bytes, "TPAG");
    auto index = [&](size_t entry) {
        const uint8_t* field = data.data + pages + 12 + 22 * entry + 20;
        return field[0] | field[1] << 8;
    };
    EXPECT_EQ(index(0), 1) << "what the loader wrote stays";
    EXPECT_EQ(index(1), 2);
    // The comparison starts behind the two 22-byte entries, since the loader changed their index
    // fields.
    EXPECT_EQ(Bytes(data.data + pages + 12 + 44, data.data + data.size), Bytes(bytes.begin() + std::ptrdiff_t(pages + 12 + 44), bytes.end()))
        << "what it only read reads the same";

    const GRTexture* first = GRTexture_Get(Texture_GetDeviceTexture(1));
    const GRTexture* second = GRTexture_Get(Texture_GetDeviceTexture(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GE(first->source.data(), data.data) << "the page reads its image in the container";
    EXPECT_LT(first->source.data(), data.data + data.size);
    // Asking for the pixels decodes the first image out of the mapping, after its pages were given
    // back. The second texture is left undecoded until the mapping is gone.
    const uint8_t* decoded = GRTexture_Pixels(Texture_GetDeviceTexture(1));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(reinterpret_cast<const uint32_t*>(decoded), reinterpret_cast<const uint32_t*>(decoded) + 4), pixels);

    // The second texture still refers to bytes in the mapping, so its image must be copied before
    // the memory goes; otherwise the decode below would read unmapped memory.
    Runner_FreeGameData();   // unmapped
    EXPECT_FALSE(second->source.Borrowed()) << "the page took a copy of its image first";
    decoded = GRTexture_Pixels(Texture_GetDeviceTexture(2));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(reinterpret_cast<const uint32_t*>(decoded), reinterpret_cast<const uint32_t*>(decoded) + 4), pixels);
    // Deleted only now that it is unmapped, as some platforms refuse to delete a mapped file.
    std::remove(path.c_str());
    GraphicsPass_Begin();
    Graphics_Device.Install(nullptr);
}

TEST_F(ContainerTest, GlobalObjectAndCompiledNamesComeFromTheLinkRecord)
{
    // A second built-in beside the one looked up, so the lookup has to tell names apart.
    Code_Function_Register("gel_builtin_b", [](ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 0);
    const int32_t builtin = Code_Function_Register(
        "gel_builtin_a", [](ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 0);
    // The starting ids are values the load must replace, so a record that was passed over would
    // show.
    GameLinkName variable{"gel_score", -7};
    GameLinkName function{"gel_builtin_a", -7};
    GameLinkName missing{"no_such_function", 5};
    // The lists carry no count; a null pointer ends each of them.
    GameLinkName* variables[] = {&variable, nullptr};
    GameLinkName* functions[] = {&function, &missing, nullptr};
    GameLinkRecord link;
    link.globalVariableCount = 12;
    link.instanceVariableCount = 30;
    link.variableNames = variables;
    link.functionNames = functions;
    LoadState_Get().gameData.link = &link;

    // The container has no chunks, so the global object's size and the ids can come only from the
    // link record.
    EXPECT_TRUE(Process({'F', 'O', 'R', 'M', 0, 0, 0, 0}));
    ASSERT_NE(GlobalVar_Object(), nullptr);
    EXPECT_EQ(GlobalVar_Object()->SlotCount(), 30u) << "the larger of the two counts";
    EXPECT_EQ(variable.id, Code_Variable_FindName("gel_score"));
    // A name the game brings itself gets an id from the game's own range, at or above the base.
    EXPECT_GE(variable.id, kGameVariableIdBase);
    EXPECT_EQ(function.id, builtin);
    // A function name that is not registered gets -1, and the load still succeeds.
    EXPECT_EQ(missing.id, -1);
}

}  // namespace
