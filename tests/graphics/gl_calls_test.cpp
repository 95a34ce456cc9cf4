// The GL function table: filled from the context's proc-address lookup only when every function is
// found, each slot with the function of its own name; an optional function the context lacks is left
// null.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "graphics/gl/gl_calls.h"

namespace {

// A stand-in for a context's lookup: a distinct made-up address for every name asked, except the
// one name it lacks.
struct FakeContext {
    std::string missing;
    std::map<std::string, void*> given;
};
FakeContext g_fake;
char g_addresses[1024];

void* FakeLookup(const char* name)
{
    if (g_fake.missing == name) return nullptr;
    void*& address = g_fake.given[name];
    if (address == nullptr) address = &g_addresses[g_fake.given.size()];
    return address;
}

// Every slot as it stands, so a test can check what changed and put the table back afterwards.
struct TableCopy {
#define GS_GL_COPY_SLOT(name, type) type name = GlFunctions_Get().name;
    GS_GL_FUNCTIONS(GS_GL_COPY_SLOT)
    GS_GL_OPTIONAL_FUNCTIONS(GS_GL_COPY_SLOT)
#undef GS_GL_COPY_SLOT
    void Restore() const
    {
#define GS_GL_RESTORE_SLOT(name, type) GlFunctions_Get().name = name;
        GS_GL_FUNCTIONS(GS_GL_RESTORE_SLOT)
        GS_GL_OPTIONAL_FUNCTIONS(GS_GL_RESTORE_SLOT)
#undef GS_GL_RESTORE_SLOT
    }
};

class GlCallsLoad : public ::testing::Test {
protected:
    void SetUp() override { g_fake = FakeContext{}; }
    void TearDown() override
    {
        saved.Restore();
        g_fake = FakeContext{};
    }
    const TableCopy saved;
};

TEST_F(GlCallsLoad, EverySlotTakesTheFunctionOfItsOwnName)
{
    std::string error;
    ASSERT_TRUE(GlCalls_Load(FakeLookup, error)) << error;
    EXPECT_TRUE(error.empty()) << error;
#define GS_EXPECT_OWN(name, type) \
    EXPECT_EQ(reinterpret_cast<void*>(GlFunctions_Get().name), g_fake.given[#name]) << #name;
    GS_GL_FUNCTIONS(GS_EXPECT_OWN)
    GS_GL_OPTIONAL_FUNCTIONS(GS_EXPECT_OWN)
#undef GS_EXPECT_OWN
    // A name asked twice would mean another slot was never asked for.
    size_t slots = 0;
#define GS_COUNT_SLOT(name, type) ++slots;
    GS_GL_FUNCTIONS(GS_COUNT_SLOT)
    GS_GL_OPTIONAL_FUNCTIONS(GS_COUNT_SLOT)
#undef GS_COUNT_SLOT
    EXPECT_EQ(g_fake.given.size(), slots);
}

TEST_F(GlCallsLoad, AMissingFunctionIsNamedAndLeavesTheTableAsItWas)
{
    // The first, a middle and the last function of the table.
    for (const char* missing : {"glActiveTexture", "glProvokingVertex", "glViewport"}) {
        g_fake = FakeContext{missing, {}};
        std::string error;
        EXPECT_FALSE(GlCalls_Load(FakeLookup, error)) << missing;
        EXPECT_EQ(error, std::string("OpenGL has no function ") + missing);
#define GS_EXPECT_KEPT(name, type) \
        EXPECT_EQ(GlFunctions_Get().name, saved.name) << #name << " changed when " << missing << " was missing";
        GS_GL_FUNCTIONS(GS_EXPECT_KEPT)
        GS_GL_OPTIONAL_FUNCTIONS(GS_EXPECT_KEPT)
#undef GS_EXPECT_KEPT
    }
}

TEST_F(GlCallsLoad, AnOptionalFunctionTheContextLacksIsLeftNullAndTheRestAreLoaded)
{
    for (const char* missing : {"glGetProgramBinary", "glProgramBinary", "glProgramParameteri"}) {
        g_fake = FakeContext{missing, {}};
        std::string error;
        EXPECT_TRUE(GlCalls_Load(FakeLookup, error)) << missing;
        EXPECT_TRUE(error.empty()) << error;
#define GS_EXPECT_OWN_OR_NULL(name, type)                                                         \
        EXPECT_EQ(reinterpret_cast<void*>(GlFunctions_Get().name),                                    \
                  g_fake.missing == #name ? nullptr : g_fake.given[#name]) << #name << " with " << missing << " missing";
        GS_GL_FUNCTIONS(GS_EXPECT_OWN_OR_NULL)
        GS_GL_OPTIONAL_FUNCTIONS(GS_EXPECT_OWN_OR_NULL)
#undef GS_EXPECT_OWN_OR_NULL
    }
}

}  // namespace
