// Secure map files and buffers: round trips on this machine, the layout behind the signature,
// and edited or foreign data refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "builtin_call_fixture.h"
#include "core/base64.h"
#include "io/buffer_table.h"
#include "io/file_test_support.h"
#include "io/io_pass.h"
#include "library/ds_map.h"
#include "library/ds_map_secure.h"
#include "library/ds_native.h"
#include "library/json_text.h"
#include "core/value_nesting.h"

namespace {

using namespace ds_test;

// Saves maps through the secure script builtins, loads them back and compares the result as JSON
// text. The helpers hide the script calls, so the tests deal in map indices, file names and raw
// bytes. The saved form the tests pin down is an 80-character signature followed by base64 of the
// JSON text with its closing zero. File tests then write altered bytes into the save folder and
// expect -1, while good data must give a new live map.
class DsMapSecureTest : public BuiltinCallTest, public file_test::TestFolders {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        int32_t id = -1;
        // Registers only when the name is not yet known, so a test running after another does not
        // register the builtins twice.
        if (!Code_Function_IdFromName("ds_map_secure_save", id)) DsMapSecure_RegisterBuiltins();
        Make();
    }
    void TearDown() override
    {
        IoPass_Begin();
        Remove();
        BuiltinCallTest::TearDown();
    }
    static double SaveFile(int32_t map, const char* name)
    {
        Held file(name);
        return CallReal("ds_map_secure_save", {Real(map), *file});
    }
    static int32_t LoadFile(const char* name)
    {
        Held file(name);
        return int32_t(CallReal("ds_map_secure_load", {*file}));
    }
    // Loaded maps are compared by this text because a nested list is held by index, and a loaded
    // copy has its own list under another index.
    static std::string Json(int32_t map)
    {
        std::string text;
        DsMap_ToJSONText(map, text);
        return text;
    }
    // A map with a string, a number and a nested list.
    static int32_t SampleMap()
    {
        return DsMap_FromJSONText("{ \"name\": \"gel\", \"level\": 12, \"done\": [ 1, 2 ] }", -1);
    }
};

TEST_F(DsMapSecureTest, FileRoundTripOnThisMachine)
{
    const int32_t map = SampleMap();
    EXPECT_EQ(SaveFile(map, "secure.dat"), 0);
    const std::string bytes = file_test::ReadFile(save / "secure.dat");
    // Guards the cuts at 80 below: substr throws when the start lies past the end of the string.
    ASSERT_GT(bytes.size(), 80u);
    EXPECT_EQ(bytes.substr(0, 80), DsMap_SecureSignature());
    const std::string json = Json(map);
    // Base64 turns each started group of 3 bytes into 4 characters. With the zero there are size +
    // 1 bytes, hence (size + 3) / 3 groups; the last + 1 is room for the encoder's terminator. For
    // "{ }" that is 4 bytes, 2 groups and 8 characters.
    std::string encoded((json.size() + 3) / 3 * 4 + 1, '\0');
    Base64_Encode(json.c_str(), json.size() + 1, encoded.data());
    EXPECT_EQ(bytes.substr(80), std::string(encoded.c_str())) << "the JSON text and its zero, in base64";

    const int32_t loaded = LoadFile("secure.dat");
    ASSERT_GE(loaded, 0);
    EXPECT_NE(loaded, map);
    EXPECT_EQ(Json(loaded), json);
    EXPECT_EQ(Json(map), json) << "the saved map is untouched";
}

TEST_F(DsMapSecureTest, InfinitiesAndNaNAreSavedAndLoadedBack)
{
    // JSON has no number literal for these three values, so plain number text could not carry them
    // through the file.
    const int32_t map = DsMap_Create();
    DsMap_AddReal(map, "up", HUGE_VAL);
    DsMap_AddReal(map, "down", -HUGE_VAL);
    DsMap_AddReal(map, "nan", std::nan(""));
    ASSERT_EQ(SaveFile(map, "odd.dat"), 0);
    const int32_t loaded = LoadFile("odd.dat");
    ASSERT_GE(loaded, 0);
    const CDS_Map& read = *DataStructures_Get().mapPool.Get(loaded);
    ASSERT_EQ(read.Size(), 3) << Json(loaded);
    EXPECT_EQ(read.Find(*Held("up"))->value.real, HUGE_VAL);
    EXPECT_EQ(read.Find(*Held("down"))->value.real, -HUGE_VAL);
    // NaN compares unequal even to itself, so an equality check would fail here on a correct load.
    EXPECT_TRUE(std::isnan(read.Find(*Held("nan"))->value.real));
}

TEST_F(DsMapSecureTest, EditedShortOrMissingFilesLoadAsMinusOne)
{
    SaveFile(SampleMap(), "secure.dat");
    const std::string good = file_test::ReadFile(save / "secure.dat");
    // Each case spoils one thing. The edited signature still holds a hex digit at index 3, the
    // all-zero one keeps a valid payload, the short one ends a byte before the signature does, and
    // "!" lies outside the base64 alphabet.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"edited signature", std::string(good).replace(3, 1, good[3] == 'a' ? "b" : "a")},
        {"another machine", std::string(80, '0') + good.substr(80)},
        {"short", good.substr(0, 79)},
        {"damaged base64", good.substr(0, 80) + "!!!!" + good.substr(84)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        file_test::WriteFile(save / "edited.dat", c.bytes);
        EXPECT_EQ(LoadFile("edited.dat"), -1) << c.what;
    }
    EXPECT_EQ(LoadFile("missing.dat"), -1);
}

TEST_F(DsMapSecureTest, AMissingMapSavesAnEmptyOne)
{
    EXPECT_EQ(SaveFile(77, "none.dat"), 0);
    const std::string bytes = file_test::ReadFile(save / "none.dat");
    // The three bytes of "{ }" encode to "eyB9", and the lone zero to "AA==".
    EXPECT_EQ(bytes.substr(80), "eyB9AA==") << "\"{ }\" and its zero";
    const int32_t loaded = LoadFile("none.dat");
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(DataStructures_Get().mapPool.Get(loaded)->Size(), 0);
    EXPECT_EQ(MissingIndexReports(), 0);
    EXPECT_EQ(SaveFile(77, "../outside.dat"), 0) << "a refused name still answers 0";
}

TEST_F(DsMapSecureTest, BufferRoundTripFromTheBuffersPosition)
{
    const int32_t map = SampleMap();
    const int32_t buffer = Buffer_Create(1, BufferType::Grow, 1);
    EXPECT_EQ(CallReal("ds_map_secure_save_buffer", {Real(map), Real(buffer)}), 0);
    const int32_t size = Buffer_Get(buffer)->Size();
    // Saving leaves the position at the end of what it wrote, so this drops any spare room the
    // buffer gained while growing.
    Buffer_Get(buffer)->Resize(Buffer_Get(buffer)->Position());
    Buffer_Get(buffer)->Seek(0, 1);
    EXPECT_EQ(CallReal("ds_map_secure_load_buffer", {Real(buffer)}), -1) << "not at the start of the data";
    // Loading reads from the current position, so the rewind is needed before the same data is
    // accepted.
    Buffer_Get(buffer)->Seek(0, 0);
    const int32_t loaded = int32_t(CallReal("ds_map_secure_load_buffer", {Real(buffer)}));
    ASSERT_GE(loaded, 0) << "buffer of " << size << " bytes";
    EXPECT_EQ(Json(loaded), Json(map));
    EXPECT_EQ(CallReal("ds_map_secure_load_buffer", {Real(buffer + 5)}), -1);
    // The map is valid here, so the -1 comes from the buffer index alone; a missing map, by
    // contrast, still saves.
    EXPECT_EQ(CallReal("ds_map_secure_save_buffer", {Real(map), Real(buffer + 5)}), -1) << "an illegal buffer index";
}

TEST_F(DsMapSecureTest, TheSignatureIsStableAndLowerCaseHex)
{
    const std::string signature = DsMap_SecureSignature();
    ASSERT_EQ(signature.size(), 80u);
    EXPECT_EQ(signature.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DsMap_SecureSignature(), signature);
}

// A map nested as deep as the saver writes loads back from the file as saved.
TEST_F(DsMapSecureTest, EveryDepthTheSaverWritesLoadsBack)
{
    // The last depth is the nesting limit itself, so the deepest permitted map is covered too.
    for (const int depth : {1, 32, 33, 200, kMaxValueNesting}) {
        std::string text = "1";
        // Builds from the inside out: depth 2 gives { "a": { "a": 1 } }.
        for (int i = 0; i < depth; ++i) text = "{ \"a\": " + text + " }";
        const int32_t map = DsMap_FromJSONText(text.c_str(), -1);
        ASSERT_GE(map, 0) << depth;  // the decoder reads the parser's full depth
        ASSERT_EQ(SaveFile(map, "deep.sav"), 0) << depth;
        const int32_t loaded = LoadFile("deep.sav");
        ASSERT_GE(loaded, 0) << depth;
        EXPECT_EQ(Json(loaded), Json(map)) << depth;
    }
}

}  // namespace
