// The inspector refuses malformed containers with a message that names the fault, and never reads
// outside the bytes it was given (the sanitizers watch the damaged-container sweeps below).
#include <gtest/gtest.h>

#include <functional>

#include "container_test_support.h"
#include "container_writer/container_decoder.h"
#include "container_writer/container_report.h"

namespace {

using namespace container_writer;
using container_test::U32At;

// Decodes an exact-size copy, so that any read past the end is a sanitizer fault; lists what it
// accepted when asked.
bool DecodeCopy(const std::vector<uint8_t>& bytes, std::string& error, bool describe = true)
{
    // The heap block has exactly the input's length, whereas a vector may own spare capacity past
    // its size that would hide an overrun. Empty input gets a block of one byte but is still
    // passed on with length 0.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    DecodedContainer decoded;
    bool ok = DecodeContainer(copy.get(), bytes.size(), decoded, error);
    // Running an accepted result through the report puts its strings and lists under the
    // sanitizers as well.
    if (ok && describe)
        DescribeContainer(decoded);
    return ok;
}

// An undamaged container together with the writer that made it, which still knows where each chunk
// and text landed. Each damage case takes a new one, so changes do not add up.
struct Sample {
    ContainerWriter writer;
    std::vector<uint8_t> bytes;
    Sample() { bytes = container_test::SampleContainer(writer); }
    // The placement is dereferenced unchecked, so the tag has to be one the sample container
    // really holds.
    uint32_t Payload(const char* tag) const { return writer.FindPlacement(tag)->payloadOffset; }
    uint32_t Header(const char* tag) const { return writer.FindPlacement(tag)->headerOffset; }
    uint32_t Size() const { return uint32_t(bytes.size()); }
    void Put(uint32_t at, uint32_t value) { StoreU32(bytes, at, value); }

    // Changes the length and keeps the FORM size true to it, so that the decoder passes its length
    // check and meets the fault inside the chunks. With S bytes, Resize(S + 4) appends four zeros
    // and stores S - 4. The size has to be at least 8, or the subtraction wraps.
    void Resize(size_t size)
    {
        bytes.resize(size, 0);
        Put(4, uint32_t(size - 8));
    }
};

TEST(ContainerRefusal, SampleIsAccepted)
{
    Sample s;
    std::string error;
    EXPECT_TRUE(DecodeCopy(s.bytes, error)) << error;
}

TEST(ContainerRefusal, DamagedSamplesAreRefusedWithTheirReason)
{
    // A list chunk's payload is a count followed by one offset per record, so Payload(tag) is the
    // count and Payload(tag) + 4 + 4 * i leads to record i; + 12 is record 2. The lambdas that go
    // deeper follow these offsets through U32At before they spoil a word.
    struct Case {
        const char* name;
        std::function<void(Sample&)> damage;
        const char* message;
    };
    // Some counts matter through their products: 0x40000000 entries of 4 bytes make 2^32, which is
    // 0 in 32-bit arithmetic, so a size check done in 32 bits would let them through. Offsets near
    // the end leave only part of a record: a script record at Size() - 4 needs 8 bytes and has 4.
    const Case cases[] = {
        {"seven bytes", [](Sample& s) { s.bytes.resize(7); }, "7 bytes are too few for the FORM header"},
        {"other tag", [](Sample& s) { s.bytes[3] = 'X'; }, "does not start with the tag FORM"},
        {"FORM size one less", [](Sample& s) { s.Put(4, s.Size() - 9); }, "plus 8 does not match its length"},
        {"FORM size one more", [](Sample& s) { s.Put(4, s.Size() - 7); }, "plus 8 does not match its length"},
        {"chunk header cut off", [](Sample& s) { s.Resize(s.Size() + 4); }, "cut off: only 4 bytes remain"},
        {"payload past the end",
         [](Sample& s) { s.Put(s.Header("STRG") + 4, U32At(s.bytes, s.Header("STRG") + 4) + 1); },
         "chunk STRG at"},
        {"script count too large", [](Sample& s) { s.Put(s.Payload("SCPT"), 0x40000000); },
         "claims 1073741824 entries"},
        {"script record past the end", [](Sample& s) { s.Put(s.Payload("SCPT") + 4, s.Size() - 4); },
         "SCPT record 0: 8 bytes at offset"},
        {"script record far outside", [](Sample& s) { s.Put(s.Payload("SCPT") + 4, 0xFFFFFFFF); },
         "run past the end of the container"},
        {"name outside",
         [](Sample& s) { s.Put(U32At(s.bytes, s.Payload("SCPT") + 4), s.Size() + 10); },
         "SCPT record 0 name: text offset"},
        {"text length past the end",
         [](Sample& s) { s.Put(s.writer.TextOffset("scr_move") - 4, 1000000); },
         "of length 1000000 runs past the end"},
        {"text without its zero", [](Sample& s) { s.bytes[s.writer.TextOffset("scr_move") + 8] = 'x'; },
         "is not followed by a zero byte"},
        {"text length at the container start", [](Sample& s) { s.Put(U32At(s.bytes, s.Payload("SCPT") + 4), 2); },
         "text offset 0x2 lies outside"},
        {"room order past the payload", [](Sample& s) { s.Put(s.Payload("GEN8") + 128, 1000); },
         "room order of 1000"},
        {"object record cut off", [](Sample& s) { s.Put(s.Payload("OBJT") + 4, s.Size() - 20); },
         "OBJT record 0: 80 bytes at offset"},
        {"object event types outside",
         [](Sample& s) { s.Put(U32At(s.bytes, s.Payload("OBJT") + 4) + 84, s.Size()); },
         "OBJT record 0 event type 0 list"},
        {"object event type count too large",
         [](Sample& s) { s.Put(U32At(s.bytes, s.Payload("OBJT") + 4) + 80, 0x10000000); },
         "OBJT record 0 event types"},
        {"object action offset 0",
         [](Sample& s) {
             // Byte 84 of the record holds the offset of the list for event type 0, and the word
             // after that list's count leads to its first event. An event is its number, its
             // action count and then the action offsets, from byte 8. The sample's object 0 has
             // one such event with one action.
             uint32_t creates = U32At(s.bytes, U32At(s.bytes, s.Payload("OBJT") + 4) + 84);
             uint32_t event = U32At(s.bytes, creates + 4);
             s.Put(event + 8, 0);
         },
         "OBJT record 0 event type 0 event 0 action 0: offset 0"},
        {"object points too many",
         [](Sample& s) { s.Put(U32At(s.bytes, s.Payload("OBJT") + 12) + 64, 0x20000000); },
         "OBJT record 2: 536870912 physics points"},
        {"room instance list offset 0",
         [](Sample& s) { s.Put(U32At(s.bytes, s.Payload("ROOM") + 4) + 48, 0); },
         "ROOM record 0 instance list: offset 0"},
        {"room view record cut off",
         [](Sample& s) {
             // The entry after the view list's count is view 0. Moved to Size() - 40, it has 40 of
             // its 56 bytes.
             uint32_t views = U32At(s.bytes, U32At(s.bytes, s.Payload("ROOM") + 4) + 44);
             s.Put(views + 4, s.Size() - 40);
         },
         "ROOM record 0 view 0: 56 bytes"},
        {"languages beyond the payload", [](Sample& s) { s.Put(s.Payload("LANG") + 4, 1000); },
         "1000 languages of 1 keys do not fit"},
        {"keys beyond the payload", [](Sample& s) { s.Put(s.Payload("LANG") + 8, 0x7FFFFFFF); },
         "2147483647 keys"},
        {"constants beyond the payload", [](Sample& s) { s.Put(s.Payload("OPTN") + 60, 0xFFFFFFFF); },
         "4294967295 constants"},
        {"moments too many", [](Sample& s) { s.Put(U32At(s.bytes, s.Payload("TMLN") + 4) + 4, 0x7FFFFFFF); },
         "TMLN record 0: 2147483647 moments"},
        {"moment action list outside",
         [](Sample& s) { s.Put(U32At(s.bytes, s.Payload("TMLN") + 4) + 12, s.Size() - 2); },
         "TMLN record 0 moment 0 action list"},
        {"string entry 0", [](Sample& s) { s.Put(s.Payload("STRG") + 4, 0); }, "STRG entry 0: entry offset 0x0"},
    };
    for (const Case& c : cases) {
        Sample s;
        c.damage(s);
        std::string error;
        EXPECT_FALSE(DecodeCopy(s.bytes, error)) << c.name;
        // Refusal alone is not enough: another check could have fired first, so the message has to
        // name the intended fault.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ContainerRefusal, ShortFixedPayloads)
{
    struct Case {
        const char* tag;
        std::vector<uint8_t> payload;
        const char* message;
    };
    // The length needed depends on the first bytes. In GEN8 the second byte is the format version:
    // 15 asks for 132 bytes, 7 for 40. In OPTN a first word of 0x80000000 leads to the layout of
    // 60 bytes, and 1 to the old one of 140. Offset 0x10 is 8 bytes of FORM header plus 8 of chunk
    // header.
    const Case cases[] = {
        {"GEN8", {0, 15, 0}, "has no version word"},
        {"GEN8", std::vector<uint8_t>{0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "needs 132 bytes"},
        {"GEN8", std::vector<uint8_t>{0, 7, 0, 0}, "needs 40 bytes"},
        {"OPTN", {0, 0}, "needs 4 bytes"},
        {"OPTN", {0, 0, 0, 0x80, 2, 0, 0, 0, 0, 0}, "needs 60 bytes"},
        {"OPTN", {1, 0, 0, 0, 0, 0, 0, 0}, "OPTN at offset 0x10 (old layout): needs 140 bytes"},
        {"LANG", {0, 0, 0, 0, 1, 0, 0, 0}, "needs 12 bytes"},
        {"SCPT", {1, 0}, "list count at offset"},
        {"ROOM", {1, 0, 0, 0}, "claims 1 entries"},
    };
    for (const Case& c : cases) {
        ContainerWriter w;
        w.RawChunk(c.tag, c.payload);
        std::string error;
        EXPECT_FALSE(DecodeCopy(w.Finish(), error)) << c.tag;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.tag << ": " << error;
    }
}

TEST(ContainerRefusal, DamagedRoomLayersAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        uint32_t layer;      // which layer's word to change, or the room's layer-list word when above 3
        uint32_t at;         // byte offset of the word in that layer
        uint32_t value;
        const char* message;
    };
    // In a layer the word at 8 is the type, and the words at 36 and 40 depend on it: at 40 an
    // assets layer keeps its sprite list offset, but a tile map its width. With the sample's
    // height of 2, a width of 65536 means 131072 cells.
    const Case cases[] = {
        {"layer of no type", 0, 8, 9, "ROOM record 0 layer 0: type 9 is not a layer type"},
        {"tile map larger than the container", 3, 40, 0x10000,
         "ROOM record 0 layer 3 tile map: 65536 x 2 cells cannot fit the container"},
        {"instance ids outside", 1, 36, 0x7FFFFFFF, "ROOM record 0 layer 1 instance ids"},
        {"sprite list outside", 2, 40, 0xFFFFFFF0u, "ROOM record 0 layer 2 sprite list"},
        {"layer list outside", 4, 0, 0xFFFFFFF0u, "ROOM record 0 layer list"},
    };
    for (const Case& c : cases) {
        ContainerWriter w;
        w.Rooms({container_test::SampleLayerRoom()});
        std::vector<uint8_t> bytes = w.Finish();
        const uint32_t record = U32At(bytes, w.FindPlacement("ROOM")->payloadOffset + 4);
        const uint32_t list = U32At(bytes, record + 88);
        // Layer 3 is found through the word at list + 16, after the count and three other entries.
        // The value 4 stands for no layer but for the room's own word at byte 88, which holds the
        // offset of the layer list.
        const uint32_t at = c.layer > 3 ? record + 88 : U32At(bytes, list + 4 + 4 * c.layer) + c.at;
        StoreU32(bytes, at, c.value);
        std::string error;
        EXPECT_FALSE(DecodeCopy(bytes, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ContainerRefusal, RoomWithMoreBackgroundsThanSlots)
{
    // The runner fills eight background slots by record index: a ninth record would overrun them.
    ContainerWriter w;
    RoomRecord room{.name = "r"};
    // All nine records are plain defaults, so their number is the only thing to refuse.
    room.backgrounds.resize(9);
    w.Rooms({room});
    std::string error;
    EXPECT_FALSE(DecodeCopy(w.Finish(), error));
    EXPECT_NE(error.find("ROOM record 0 background list: 9 records for 8 slots"), std::string::npos) << error;
}

TEST(ContainerRefusal, SharedListsCannotMultiplyTheWork)
{
    // 4,000 object slots all point at one object whose one event has 2,000 actions: every byte of
    // the container would be read about 4,000 times over.
    ContainerWriter w;
    Label object = w.NewLabel();
    ChunkPayload& p = w.Chunk("OBJT");
    const uint32_t slots = 4000;
    p.U32(slots);
    // The label is used before it is bound, so these slots get their value once the object's
    // position is known, and all 4,000 hold the same offset.
    for (uint32_t i = 0; i < slots; ++i)
        p.Ref(object);
    p.Bind(object);
    ObjectRecord big{.name = "big"};
    big.events[0] = {{.number = 0, .actionCodeIds = std::vector<int32_t>(2000, 1)}};
    ContainerWriter single;
    single.Objects({big});
    std::vector<uint8_t> record = single.Finish();
    ASSERT_FALSE(record.empty());
    // Rebuild the same record by hand in this chunk: the fixed words, then the event part.
    p.TextRef("big");
    p.I32(-1);
    p.U32(1);
    p.Zeros(4 * 4);
    p.I32(-100);
    p.I32(-1);
    p.Zeros(8 * 4);
    p.F32(0.2f);
    p.U32(1);
    p.U32(0);
    // Twenty fixed words come before this count, which puts it at byte 80 and the twelve offsets
    // at byte 84, the positions the damage cases above use.
    p.U32(12);
    std::vector<size_t> types;
    for (int t = 0; t < 12; ++t)
        types.push_back(p.RefSlot());
    for (int t = 0; t < 12; ++t) {
        p.BindSlotHere(types[t]);
        if (t != 0) {
            p.U32(0);
            continue;
        }
        p.U32(1);
        size_t event = p.RefSlot();
        p.BindSlotHere(event);
        p.I32(0);
        p.U32(2000);
        Label action = w.NewLabel();
        // The 2,000 action slots share one action of 56 bytes as well. Reading each slot in full
        // would mean 4,000 x 2,000, or 8 million, actions out of roughly 24 KB.
        for (int a = 0; a < 2000; ++a)
            p.Ref(action);
        p.Bind(action);
        p.Zeros(14 * 4);
    }
    std::vector<uint8_t> bytes = w.Finish();
    ASSERT_FALSE(bytes.empty()) << w.Error();
    std::string error;
    EXPECT_FALSE(DecodeCopy(bytes, error));
    EXPECT_NE(error.find("records share storage so much"), std::string::npos) << error;

    // The same record in a list of one is read whole.
    ContainerWriter one;
    // Guards the limit from the other side: 2,000 actions in one object are legitimate when the
    // object is not repeated.
    one.Objects({big});
    EXPECT_TRUE(DecodeCopy(one.Finish(), error)) << error;
}

TEST(ContainerRefusal, EveryDamagedWordIsReadSafely)
{
    Sample s;
    const uint32_t size = s.Size();
    // As text offsets, 0 and 2 leave no room for the length word in front; the two large values
    // exercise sign and wrap-around; size - 4 leaves room for one word and size for none.
    const uint32_t values[] = {0, 2, 0x80000000, 0xFFFFFFFF, size - 4, size};
    size_t accepted = 0, refused = 0;
    // Starts behind the FORM header, because damage there would be refused before any chunk is
    // read.
    for (uint32_t at = 8; at + 4 <= size; at += 4) {
        for (uint32_t value : values) {
            std::vector<uint8_t> damaged = s.bytes;
            StoreU32(damaged, at, value);
            std::string error;
            if (DecodeCopy(damaged, error, false)) {
                ++accepted;
            } else {
                ++refused;
                EXPECT_FALSE(error.empty());
            }
        }
    }
    // Many words are plain values any number may fill; every offset and count can be spoilt.
    EXPECT_GT(accepted, 0u);
    EXPECT_GT(refused, 0u);
}

TEST(ContainerRefusal, EveryCutIsReadSafely)
{
    Sample s;
    std::string empty;
    EXPECT_TRUE(DecodeCopy({'F', 'O', 'R', 'M', 0, 0, 0, 0}, empty)) << empty; // no chunks at all
    // Starts at 9, since 8 bytes are the complete empty container accepted above. A cut between
    // two chunks is refused as well: the header and records in front name texts whose bytes lie in
    // the string chunk at the end.
    for (size_t cut = 9; cut < s.bytes.size(); ++cut) {
        std::vector<uint8_t> cutBytes(s.bytes.begin(), s.bytes.begin() + cut);
        StoreU32(cutBytes, 4, uint32_t(cut - 8)); // consistent FORM size: the chunks themselves are cut
        std::string error;
        EXPECT_FALSE(DecodeCopy(cutBytes, error)) << cut;
    }
}

} // namespace
