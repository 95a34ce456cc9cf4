// libzip opened by name at run time: every function of the table is found in the installed
// library, and a missing library or function is reported by name.
#include <gtest/gtest.h>

#include <string>

#include "platform/zip_library.h"

namespace {

TEST(ZipLibrary, TheInstalledLibraryFillsEveryFunction)
{
    ZipLibrary library;
    std::string error;
    ASSERT_TRUE(ZipLibrary_Load(ZipLibrary_Name(), library, error)) << error;
#define GS_EXPECT_FOUND(name) EXPECT_NE(reinterpret_cast<void*>(library.name), nullptr) << #name;
    GS_ZIP_FUNCTIONS(GS_EXPECT_FOUND)
#undef GS_EXPECT_FOUND
    // The table calls the real library: opening a missing archive fails with libzip's own code.
    int code = 0;
    EXPECT_EQ(library.open("/nonexistent/archive.zip", ZIP_RDONLY, &code), nullptr);
    EXPECT_EQ(code, ZIP_ER_NOENT);
}

TEST(ZipLibrary, AMissingLibraryOrFunctionIsReportedByName)
{
    struct Case {
        const char* soname;
        std::string expectedError;
    };
    const Case cases[] = {
        {"libgs-no-such-library.so.1", "libgs-no-such-library.so.1"},
        {"libz.so.1", "libz.so.1 has no function zip_open"},
    };
    for (const Case& c : cases) {
        ZipLibrary library;
        std::string error;
        EXPECT_FALSE(ZipLibrary_Load(c.soname, library, error)) << c.soname;
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << error;
        EXPECT_EQ(library.open, nullptr) << c.soname;
    }
}

TEST(ZipLibrary, TheSharedTableIsLoadedOnce)
{
    std::string error;
    const ZipLibrary* first = ZipLibrary_Get(error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(ZipLibrary_Get(error), first);
}

}  // namespace
