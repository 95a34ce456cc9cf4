#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/random.h"

namespace {

// Golden outputs computed by a separate script implementing WELL512a with the LCG seeding
// (not from this code): the first 20 outputs per seed. For seed 0 the state words start
// 38, 162, 567, 1890; for 12345 they start 2147458464, 16102, ...
struct SeedCase {
    int32_t seed;
    std::vector<uint32_t> outputs;
};

const SeedCase kSeedCases[] = {
    {0,
     {3451936207u, 4135062255u, 1095073265u, 2780593969u, 3765700327u, 2312216226u, 824541454u,
      1765587773u, 1640245685u, 4199630145u, 3602226764u, 819811260u, 3479970138u, 204161114u,
      3246427849u, 1077871158u, 4251178885u, 1514343934u, 1638697839u, 416531279u}},
    // 12345 * 214013 + 2531011 overflows into bit 31: the shift copies the sign, the mask clears bit 31.
    {12345,
     {1715860630u, 540338984u, 2181573377u, 2053762291u, 1826726686u, 179941711u, 2790819496u,
      3290034816u, 3135810805u, 1722177558u, 1269135106u, 99347928u, 2926446502u, 579030727u,
      1292312830u, 797679712u, 1582477865u, 3335138891u, 3480904384u, 1140167492u}},
    {-7,
     {976262977u, 2283629888u, 1495021536u, 2319054192u, 3255928519u, 3024132592u, 2433509475u,
      3252528025u, 3457454381u, 1327831428u, 1232769180u, 833737905u, 681414353u, 3350368593u,
      2074474837u, 3533047679u, 347575618u, 1157293139u, 715145931u, 4256371772u}},
};

class RandomTest : public ::testing::Test {
protected:
    // The generator lives for the process; each test seeds it as scripts do.
    void SetUp() override
    {
        Random_UseOldVersion(false);
        Random_SetSeed(0);
    }
    void TearDown() override
    {
        Random_UseOldVersion(false);
        Random_SetSeed(0);
    }
};

TEST_F(RandomTest, SequencesMatchTheReference)
{
    for (const SeedCase& c : kSeedCases) {
        EXPECT_EQ(Random_SetSeed(c.seed), c.seed);
        EXPECT_EQ(Random_GetSeed(), c.seed);
        for (size_t i = 0; i < c.outputs.size(); ++i) {
            EXPECT_EQ(Random_Next(), c.outputs[i]) << "seed " << c.seed << " output " << i;
        }
    }
}

TEST_F(RandomTest, ReseedingRestartsTheSequence)
{
    Random_SetSeed(12345);
    std::vector<uint32_t> first;
    for (int i = 0; i < 40; ++i) first.push_back(Random_Next());
    Random_SetSeed(12345);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(Random_Next(), first[size_t(i)]) << i;
}

// A fresh process starts as if seeded with 0. Run in a re-executed child so that no other test
// has drawn from the generator yet.
TEST(RandomStart, ProcessStartsSeededWithZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool fresh = Random_GetSeed() == 0 && Random_Next() == kSeedCases[0].outputs[0] &&
                               Random_Next() == kSeedCases[0].outputs[1];
            std::exit(fresh ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The mask of the old version differs from the normal one only in bit 2, and it is applied to
// (a << 5), whose low five bits are always zero: the two versions give the same sequence.
TEST_F(RandomTest, OldVersionMaskDoesNotChangeTheSequence)
{
    Random_UseOldVersion(true);
    Random_SetSeed(0);
    for (uint32_t expected : kSeedCases[0].outputs) EXPECT_EQ(Random_Next(), expected);
}

TEST_F(RandomTest, RealScalesTheOutputByTwoToTheMinus32)
{
    const std::vector<uint32_t>& outputs = kSeedCases[0].outputs;
    Random_SetSeed(0);
    EXPECT_EQ(Random_Real(1.0), outputs[0] / 4294967296.0);
    EXPECT_EQ(Random_Real(10.0), 10.0 * (outputs[1] / 4294967296.0));
    EXPECT_EQ(Random_Real(-3.5), -3.5 * (outputs[2] / 4294967296.0));
    for (int i = 0; i < 1000; ++i) {
        const double r = Random_Real(5.0);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 5.0);
    }
}

TEST_F(RandomTest, IntIsTheOutputModuloTheMagnitude)
{
    const std::vector<uint32_t>& outputs = kSeedCases[0].outputs;
    Random_SetSeed(0);
    EXPECT_EQ(Random_Int(7), outputs[0] % 7u);
    EXPECT_EQ(Random_Int(-7), outputs[1] % 7u);
    EXPECT_EQ(Random_Int(1), 0u);
    EXPECT_EQ(Random_Int(INT32_MIN), outputs[3] % 2147483648u);
    EXPECT_EQ(Random_Int(1000000), outputs[4] % 1000000u);
}

// There is no range for n = 0: the answer is 0 and the generator does not move.
TEST_F(RandomTest, IntOfZeroAnswersZeroWithoutDrawing)
{
    const std::vector<uint32_t>& outputs = kSeedCases[0].outputs;
    Random_SetSeed(0);
    EXPECT_EQ(Random_Int(0), 0u);
    EXPECT_EQ(Random_Int(0), 0u);
    EXPECT_EQ(Random_Next(), outputs[0]);
}

}  // namespace
