// libcurl opened by name at run time: every function of the table is found in the installed
// library, and a missing library or function is reported by name instead of leaving a null call.
#include <gtest/gtest.h>

#include <string>

#include "platform/curl_library.h"

namespace {

TEST(CurlLibrary, TheInstalledLibraryFillsEveryFunction)
{
    CurlLibrary library;
    std::string error;
    ASSERT_TRUE(CurlLibrary_Load(CurlLibrary_Name(), library, error)) << error;
    EXPECT_EQ(error, "");
#define GS_EXPECT_FOUND(name) EXPECT_NE(reinterpret_cast<void*>(library.name), nullptr) << #name;
    GS_CURL_FUNCTIONS(GS_EXPECT_FOUND)
#undef GS_EXPECT_FOUND
    // The table calls the real library: a known code gives curl's own text for it.
    EXPECT_STREQ(library.easy_strerror(CURLE_OK), "No error");
}

TEST(CurlLibrary, AMissingLibraryOrFunctionIsReportedByNameAndFillsNothing)
{
    struct Case {
        const char* soname;
        std::string expectedError;   // a part of the message
    };
    const Case cases[] = {
        {"libgs-no-such-library.so.1", "libgs-no-such-library.so.1"},
        // Loaded, but not curl: the first function of the table is missing.
        {"libz.so.1", "libz.so.1 has no function curl_global_init"},
    };
    for (const Case& c : cases) {
        CurlLibrary library;
        std::string error;
        EXPECT_FALSE(CurlLibrary_Load(c.soname, library, error)) << c.soname;
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << error;
        EXPECT_EQ(library.easy_init, nullptr) << c.soname;
    }
}

TEST(CurlLibrary, TheSharedTableIsLoadedOnceAndAnswersEveryCaller)
{
    std::string error;
    const CurlLibrary* first = CurlLibrary_Get(error);
    ASSERT_NE(first, nullptr) << error;
    const CurlLibrary* second = CurlLibrary_Get(error);
    EXPECT_EQ(first, second);
    CURL* handle = first->easy_init();
    ASSERT_NE(handle, nullptr);
    first->easy_cleanup(handle);
}

}  // namespace
