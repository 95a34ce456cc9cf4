// SDL2 opened by name at run time: every function of the table is found in the installed library,
// a missing library or function is reported by name, and the helpers answer what SDL itself would.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl_library.h"
#include "platform/window_library.h"

namespace {

TEST(SdlLibrary, TheInstalledLibraryFillsEveryFunction)
{
    SdlLibrary library;
    std::string error;
    ASSERT_TRUE(SdlLibrary_Load(SdlLibrary_Name(), library, error)) << error;
    EXPECT_EQ(error, "");
#define GS_EXPECT_FOUND(name) EXPECT_NE(reinterpret_cast<void*>(library.name), nullptr) << #name;
    GS_SDL_FUNCTIONS(GS_EXPECT_FOUND)
#undef GS_EXPECT_FOUND
    // The table calls the library this program is linked with: the same function, not a copy.
    EXPECT_EQ(reinterpret_cast<void*>(library.WasInit), reinterpret_cast<void*>(&SDL_WasInit));
}

TEST(SdlLibrary, AMissingLibraryOrFunctionIsReportedByNameAndFillsNothing)
{
    struct Case {
        const char* soname;
        std::string expectedError;   // a part of the message
    };
    const Case cases[] = {
        {"libgs-no-such-library.so.1", "libgs-no-such-library.so.1"},
        // Loaded, but not SDL: the first function of the table is missing.
        {"libz.so.1", "libz.so.1 has no function SDL_CaptureMouse"},
    };
    for (const Case& c : cases) {
        SdlLibrary library;
        std::string error;
        EXPECT_FALSE(SdlLibrary_Load(c.soname, library, error)) << c.soname;
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << error;
        EXPECT_EQ(library.InitSubSystem, nullptr) << c.soname;
        EXPECT_EQ(library.WasInit, nullptr) << c.soname;
    }
}

TEST(SdlLibrary, AProgramLinkedWithSdlSeesItsTableWithoutALoad)
{
    // The tests are linked with SDL2, so the library is in the process from the start.
    const SdlLibrary* present = SdlLibrary_IfLoaded();
    ASSERT_NE(present, nullptr);
    std::string error;
    EXPECT_EQ(SdlLibrary_Get(error), present);
    EXPECT_EQ(&Sdl(), present);
    EXPECT_EQ(WindowLibrary_Error(), "");
}

TEST(SdlLibrary, SubsystemHelpersAnswerAsSdlDoes)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_TIMER), 0u) << "another test left the timer started";
    EXPECT_EQ(Sdl_WasInit(SDL_INIT_TIMER), 0u);
    ASSERT_EQ(Sdl_InitSubSystem(SDL_INIT_TIMER), 0) << Sdl_Error();
    EXPECT_NE(Sdl_WasInit(SDL_INIT_TIMER), 0u);
    EXPECT_NE(SDL_WasInit(SDL_INIT_TIMER), 0u);   // the same library's state
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    EXPECT_EQ(Sdl_WasInit(SDL_INIT_TIMER), 0u);

    SDL_SetError("%s", "a message from the library");
    EXPECT_EQ(Sdl_Error(), "a message from the library");
}

}  // namespace
