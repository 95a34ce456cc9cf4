#include "platform/sdl_library.h"

#include <atomic>
#include <thread>

#include "platform/dynamic_library.h"
#include "platform/gs_assert.h"
#include "platform/library_table.h"
#include "platform/platform_process.h"
#include "platform/window_library.h"

namespace {

// A program linked with SDL2 (the tests are) has it from the start: its table costs no load.
bool LinkedAtStart()
{
    static const bool linked = DynamicLibrary_IsLoaded(GS_SDL_SONAME);
    return linked;
}
// Asked before main, while the process has one thread: the question takes the dynamic loader's
// lock, which a thread loading libraries (the sound device's opening) holds for tens of milliseconds.
[[maybe_unused]] const bool g_linkedAsked = LinkedAtStart();

bool LoadTable(SdlLibrary& library, std::string& error)
{
    if (!SdlLibrary_Load(GS_SDL_SONAME, library, error)) return false;
    PlatformProcess_Get().sdlLoaded.store(&library, std::memory_order_release);
    return true;
}

}  // namespace

const char* SdlLibrary_Name() { return GS_SDL_SONAME; }

bool SdlLibrary_Load(const char* soname, SdlLibrary& library, std::string& error)
{
    return LibraryTable_Open(soname, library, error, [soname](void* handle, SdlLibrary& found, std::string& reason) {
        bool complete = true;
#define GS_SDL_FIND(name) complete = complete && DynamicLibrary_Find(handle, soname, "SDL_" #name, found.name, reason);
        GS_SDL_FUNCTIONS(GS_SDL_FIND)
#undef GS_SDL_FIND
        return complete;
    });
}

const SdlLibrary* SdlLibrary_Get(std::string& error) { return LibraryTable_Get(PlatformProcess_Get().sdl, LoadTable, error); }

const SdlLibrary* SdlLibrary_IfLoaded()
{
    if (const SdlLibrary* loaded = PlatformProcess_Get().sdlLoaded.load(std::memory_order_acquire)) return loaded;
    if (!LinkedAtStart()) return nullptr;
    std::string error;
    return SdlLibrary_Get(error);
}

void WindowLibrary_LoadInBackground()
{
    if (PlatformProcess_Get().sdlLoaded.load(std::memory_order_acquire)) return;
    // The thread only loads; whoever needs the library first waits in SdlLibrary_Get for the rest.
    std::thread([] {
        std::string error;
        SdlLibrary_Get(error);
    }).detach();
}

std::string WindowLibrary_Error()
{
    std::string error;
    return SdlLibrary_Get(error) ? std::string() : error;
}

const SdlLibrary& Sdl()
{
    const SdlLibrary* loaded = SdlLibrary_IfLoaded();
    GS_ASSERT(loaded != nullptr, "SDL2 used before it was loaded");
    return *loaded;
}

const SdlLibrary* Sdl_Load()
{
    std::string error;
    return SdlLibrary_Get(error);
}

Uint32 Sdl_WasInit(Uint32 flags)
{
    const SdlLibrary* sdl = SdlLibrary_IfLoaded();
    return sdl ? sdl->WasInit(flags) : 0;
}

int Sdl_InitSubSystem(Uint32 flags)
{
    const SdlLibrary* sdl = Sdl_Load();
    return sdl ? sdl->InitSubSystem(flags) : -1;
}

std::string Sdl_Error()
{
    std::string error;
    const SdlLibrary* sdl = SdlLibrary_Get(error);
    return sdl ? std::string(sdl->GetError()) : error;
}
