// EGL opened by name at run time: every function of the table is found in the installed library,
// and a missing library or function is reported by name.
#include <gtest/gtest.h>

#include <string>

#include "platform/egl_library.h"

namespace {

TEST(EglLibrary, TheInstalledLibraryFillsEveryFunction)
{
    EglLibrary library;
    std::string error;
    ASSERT_TRUE(EglLibrary_Load(EglLibrary_Name(), library, error)) << error;
#define GS_EXPECT_FOUND(name) EXPECT_NE(reinterpret_cast<void*>(library.name), nullptr) << #name;
    GS_EGL_FUNCTIONS(GS_EXPECT_FOUND)
#undef GS_EXPECT_FOUND
    // The table calls the real library: it knows its own extension entry points and not made-up ones.
    EXPECT_NE(library.GetProcAddress("eglGetPlatformDisplayEXT"), nullptr);
    EXPECT_EQ(library.GetProcAddress("eglNoSuchFunctionAnywhere"), nullptr);
}

TEST(EglLibrary, AMissingLibraryOrFunctionIsReportedByName)
{
    struct Case {
        const char* soname;
        std::string expectedError;
    };
    const Case cases[] = {
        {"libgs-no-such-library.so.1", "libgs-no-such-library.so.1"},
        {"libz.so.1", "libz.so.1 has no function eglBindAPI"},
    };
    for (const Case& c : cases) {
        EglLibrary library;
        std::string error;
        EXPECT_FALSE(EglLibrary_Load(c.soname, library, error)) << c.soname;
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << error;
        EXPECT_EQ(library.BindAPI, nullptr) << c.soname;
        EXPECT_EQ(library.GetProcAddress, nullptr) << c.soname;
    }
}

TEST(EglLibrary, TheSharedTableIsLoadedOnce)
{
    std::string error;
    const EglLibrary* first = EglLibrary_Get(error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(EglLibrary_Get(error), first);
}

}  // namespace
