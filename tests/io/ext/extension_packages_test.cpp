// Extension packages read from EXTN records built here: the table, binding to the test library,
// calls by id, the initialisation and finalisation walks, and damaged records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/random.h"
#include "core/runner_options.h"
#include "io/ext/external_functions.h"
#include "io/ext/extension_image.h"
#include "io/ext/external_test_support.h"

namespace {

using ext_test::ContainerImage;
using ext_test::ExternalTest;
using ext_test::TestLibrary;
using value_test::Held;

// Builds extension records in a byte image, loads them and checks what the package table then
// finds, calls and reports. Most tests go through LoadAndPrepare, since functions are called only
// after the records are loaded and then prepared; the damage test stops at loading. Calls into the
// test library are counted by CallsMade, which shows how far an initialisation or finalisation
// walk got. The packages, the error state and the random sequence are shared by the whole process,
// so the order of steps within a test matters.
class ExtensionPackageTest : public ExternalTest {
protected:
    void SetUp() override
    {
        ExternalTest::SetUp();
        // The walks make instances; the collector's table, made by the pass's first instance, stays
        // until the pass ends and is not counted as the test's memory.
        { CInstance first(0.0f, 0.0f, 0, 0); }
        // Taken last, so that the blocks made by the set-up above belong to the starting count.
        blocksBefore = value_test::BlocksInUse();
    }
    void LoadAndPrepare(ContainerImage& image, const std::vector<uint32_t>& packages)
    {
        const char* damage = nullptr;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(image.Load(packages, damage)) << damage;
        ASSERT_TRUE(Extension_Prepare());
    }
};

TEST_F(ExtensionPackageTest, AnEmptyChunkMakesOneEntryTablesAndWalksThatDoNothing)
{
    ContainerImage image;
    // The chunk is then a single count word of 0. The tables still have their entry for id 0,
    // which is why the highest id is 0 and not -1.
    LoadAndPrepare(image, {});
    EXPECT_TRUE(Extension_Packages().empty());
    EXPECT_EQ(Extension_HighestFunctionId(), 0);
    Held result(ScriptValue::MakeReal(3));
    // Id 0 lies inside the table, so the call counts as handled and turns the 3 into 0. Id 1 is
    // past the end and is turned down.
    EXPECT_TRUE(Extension_Call(0, 0, nullptr, *result));
    EXPECT_EQ(result->real, 0.0);
    EXPECT_FALSE(Extension_Call(1, 0, nullptr, *result));
    EXPECT_TRUE(Extension_CallInitFunctions());
    EXPECT_TRUE(Extension_CallFinalFunctions());
    EXPECT_FALSE(Error_Occurred());
}

TEST_F(ExtensionPackageTest, FunctionsAreFoundByNameAndCalledById)
{
    ContainerImage image;
    // The inner Function calls run before File writes its own record, because a file record holds
    // the offsets of its functions and these must exist first.
    const uint32_t library = image.File(TestLibrary(), kExtensionFileLibrary,
                                        {image.Function("add", 3, "real_rs", {2, 1}),
                                         image.Function("shout", 4, "text_s", {1}, kExtensionTypeString)});
    const uint32_t unbound = image.File("script.js", kExtensionFileUnbound, {image.Function("nothing", 7, "x", {})});
    const uint32_t hidden = image.File(TestLibrary(), kExtensionFileLibrary, {image.Function("hidden", 9, "real_none", {})});
    // An offset of 0 stands for an absent file or package and is passed over, but an absent
    // package still takes a slot, which gives three in all. Id 9 belongs to the ignored package,
    // so the highest id stays 7.
    LoadAndPrepare(image, {image.Package("pkg", {library, 0, unbound}), 0, image.Package("QumoGames", {hidden})});

    ASSERT_EQ(Extension_Packages().size(), 3u);
    EXPECT_EQ(Extension_Packages()[2], nullptr) << "the ignored package leaves its slot empty";
    EXPECT_EQ(Extension_HighestFunctionId(), 7);
    EXPECT_EQ(Extension_FindFunction("add"), 3);
    EXPECT_EQ(Extension_FindFunction("nothing"), 7);
    EXPECT_EQ(Extension_FindFunction("hidden"), -1);
    // Names are matched with their case.
    EXPECT_EQ(Extension_FindFunction("Add"), -1);

    struct Case {
        const char* what;
        int32_t id;
        bool handled;
        double result;   // the caller sets 5 beforehand
    };
    // The 5 set beforehand shows who wrote the result: 5 means nobody did, 0 means the call
    // cleared it. Ids 0 to 7 are handled even where no function has the id, as with 5; outside
    // that range the call returns false and leaves the result alone. The library function gets 2
    // and the text "6" and gives 2 + 10 * 6 = 62.
    const Case cases[] = {
        {"a library function", 3, true, 2 + 10 * 6},
        {"a function of a file without binding", 7, true, 5},
        {"an id no function has", 5, true, 0},
        {"id 0", 0, true, 0},
        {"past the highest id", 8, false, 5},
        {"a negative id", -1, false, 5},
    };
    for (const Case& c : cases) {
        ScriptValue arguments[2] = {ScriptValue::MakeReal(2), ScriptValue::MakeUndefined()};
        Held six("6");
        arguments[1] = *six;
        Held result(ScriptValue::MakeReal(5));
        EXPECT_EQ(Extension_Call(c.id, 2, arguments, *result), c.handled) << c.what;
        EXPECT_EQ(result->real, c.result) << c.what;
    }
    Held seven("7");
    ScriptValue argument = *seven;
    Held shouted;
    ASSERT_TRUE(Extension_Call(4, 1, &argument, *shouted));
    EXPECT_STREQ(ScriptValue_GetText(*shouted), "7");

    // Switched on after the calls above, which need the library to run. The same call is still
    // handled, but gives 0 in place of a value from the library.
    g_RunnerOptions.externalCallsOff = true;
    ScriptValue arguments[2] = {ScriptValue::MakeReal(2), *seven};
    Held off(ScriptValue::MakeReal(5));
    EXPECT_TRUE(Extension_Call(3, 2, arguments, *off));
    EXPECT_EQ(off->real, 0.0);
}

TEST_F(ExtensionPackageTest, InitialisationRunsEachFilesFunctionFromItsOwnPackage)
{
    ContainerImage image;
    const uint32_t first = image.File(TestLibrary(), kExtensionFileLibrary,
                                      {image.Function("start", 1, "real_none", {}), image.Function("stop", 2, "real_none", {})},
                                      "start", "stop");
    // Names "start" but lists no functions. The first package does have a "start", so the error
    // below proves that the search stays within the file's own package.
    const uint32_t second = image.File(TestLibrary(), kExtensionFileLibrary, {}, "start");
    LoadAndPrepare(image, {image.Package("one", {first}), image.Package("two", {second})});

    const double before = CallsMade();
    // The walk runs the first package's function, then fails on the second and returns false; what
    // has already run is not undone.
    EXPECT_FALSE(Extension_CallInitFunctions());
    EXPECT_EQ(CallsMade(), before + 1) << "the first package's function ran";
    EXPECT_EQ(Error_LastText(), "Could not locate initialization function start");
    EXPECT_TRUE(ErrorState_Get().endedByError);

    // The error ended the game, after which nothing is shown: the finalisation walk's own errors
    // show only in a new core pass (the error state's); the packages stay loaded.
    BeginAnotherPass();
    // Only "stop" of the first package runs, which makes the second call in all. The second file
    // names no finalisation function and is no error.
    EXPECT_TRUE(Extension_CallFinalFunctions());
    EXPECT_EQ(CallsMade(), before + 2);
    EXPECT_FALSE(Error_Occurred());
}

TEST_F(ExtensionPackageTest, AMissingFinalisationFunctionStopsTheWalk)
{
    ContainerImage image;
    const uint32_t missing = image.File("a", kExtensionFileUnbound, {}, "", "gone");
    // This file could be finalised, so an unchanged call count shows that the walk ended at the
    // file before it.
    const uint32_t later = image.File(TestLibrary(), kExtensionFileLibrary, {image.Function("end", 0, "real_none", {})}, "", "end");
    LoadAndPrepare(image, {image.Package("p", {missing, later})});
    const double before = CallsMade();
    EXPECT_FALSE(Extension_CallFinalFunctions());
    EXPECT_EQ(Error_LastText(), "Could not locate finalization function gone");
    EXPECT_EQ(CallsMade(), before);
}

TEST_F(ExtensionPackageTest, EachPackageDrawsOneRandomNumberForItsPlaceholderName)
{
    // Draws the sequence once to know its numbers, then sets the same seed again so that loading
    // meets the same ones.
    Random_SetSeed(77);
    const uint32_t firstDraw = Random_Next();
    Random_Next();
    const uint32_t third = Random_Next();
    Random_SetSeed(77);

    ContainerImage image;
    LoadAndPrepare(image, {image.Package("", {}), 0, image.Package("named", {})});
    // Two draws were used: one for the unnamed package and one for the named package, which
    // doesn't need it. The absent package draws none. Drawing only when a name is missing would
    // shift the random numbers that follow.
    EXPECT_EQ(Random_Next(), third);
    // A first draw of 2000 would give 2000 % 999 = 2 and the name "temp2".
    EXPECT_EQ(Extension_Packages()[0]->name, "temp" + std::to_string(firstDraw % 999));
    EXPECT_EQ(Extension_Packages()[2]->name, "named");
    EXPECT_EQ(Extension_Packages()[0]->folder, "folder");
}

TEST_F(ExtensionPackageTest, AFunctionOfAnyArgumentCountListsNoTypesAndLoads)
{
    ContainerImage image;
    const uint32_t nameAt = image.Text("vary");
    const uint32_t externalAt = image.Text("vary");
    constexpr uint32_t kAnyArgumentCount = 0xFFFFFFFFu;  // -1: the function takes any number
    // Written word by word because Function() always stores the real number of types. Read as
    // unsigned, the count would ask for over four billion type words; it has to be taken as -1
    // with no types after it.
    const uint32_t vary = image.Words({nameAt, 2, 11, 2, externalAt, kAnyArgumentCount});
    const uint32_t file = image.File("f", kExtensionFileUnbound, {vary});
    LoadAndPrepare(image, {image.Package("p", {file})});
    ASSERT_EQ(Extension_FindFunction("vary"), 2);
    EXPECT_EQ(Extension_Packages()[0]->files[0].functions[0].argumentCount, -1);
    Held result(ScriptValue::MakeReal(0));
    EXPECT_TRUE(Extension_Call(2, 0, nullptr, *result));
}

TEST_F(ExtensionPackageTest, DamagedRecordsAreReportedWithoutReadingOutside)
{
    struct Case {
        const char* what;
        // Each case writes its records into the image it is given, since the offsets it returns
        // are only valid there. A plain function pointer is enough as the lambdas capture nothing.
        std::vector<uint32_t> (*packages)(ContainerImage&);
    };
    // The count 0x40000000 times 4 bytes is exactly 2 to the 32nd, which is 0 in 32 bits, so a
    // size check has to be made in a wider type. In the last case all records lie inside the image
    // and only the id, 16777216, is refused.
    const Case cases[] = {
        {"a package past the end", [](ContainerImage&) { return std::vector<uint32_t>{0x7fffff00}; }},
        {"a file past the end",
         [](ContainerImage& image) { return std::vector<uint32_t>{image.Package("p", {0x7fffff00})}; }},
        {"a function count past the end",
         [](ContainerImage& image) {
             const uint32_t file = image.Words({0, 0, 0, 1, 0x40000000});
             return std::vector<uint32_t>{image.Package("p", {file})};
         }},
        {"a name past the end",
         [](ContainerImage& image) { return std::vector<uint32_t>{image.Words({0x7ffffff0, 0, 0, 0})}; }},
        {"a huge function id",
         [](ContainerImage& image) {
             const uint32_t file = image.File("f", 1, {image.Function("f", 1 << 24, "g", {})});
             return std::vector<uint32_t>{image.Package("p", {file})};
         }},
    };
    for (const Case& c : cases) {
        ContainerImage image;
        std::vector<uint32_t> packages = c.packages(image);
        const char* damage = nullptr;
        EXPECT_FALSE(image.Load(packages, damage)) << c.what;
        // The text starts as null, so this shows that the failed load named the damage.
        EXPECT_NE(damage, nullptr) << c.what;
    }
    // A count larger than the chunk.
    ContainerImage image;
    // Calls the loader directly, as Load() writes a count that matches its list. The chunk is 4
    // bytes long and holds just the count, while 1000 offsets would need 4000 more.
    const uint32_t at = image.Words({1000});
    const char* damage = nullptr;
    EXPECT_FALSE(Extension_Load(ByteSpan{image.bytes.data(), image.bytes.size()}, at, 4, damage));
}

}  // namespace
