/*
 * Finds the OpenAL and ALUT functions at run time and gives the process one table of them.
 * OpenAl() returns the settled table, and goes through Settle() only while none is published.
 * Settle() takes the loaded table, or one of do-nothing entries when loading failed, and publishes
 * its choice. OpenAlLibrary_Load itself touches none of this shared state.
 */
#include "audio/openal/openal_library.h"

#include <atomic>
#include <type_traits>

#include "platform/dynamic_library.h"
#include "platform/library_table.h"

namespace {

// What a table entry does when the libraries are missing: nothing, answering zero.
template <typename Function>
struct StandIn;
template <typename Result, typename... Arguments>
struct StandIn<Result (*)(Arguments...)> {
    static Result Call(Arguments...)
    {
        if constexpr (!std::is_void_v<Result>) return Result{};
    }
};
// Since C++17 noexcept is part of a function's type, so a pointer to such a function would
// otherwise match only the undefined primary template.
template <typename Result, typename... Arguments>
struct StandIn<Result (*)(Arguments...) noexcept> : StandIn<Result (*)(Arguments...)> {};

OpenAlLibrary StandIns()
{
    OpenAlLibrary standIns;
#define GS_OPENAL_STAND_IN(name) standIns.name = &StandIn<decltype(&::name)>::Call;
    GS_OPENAL_FUNCTIONS(GS_OPENAL_STAND_IN)
    GS_ALUT_FUNCTIONS(GS_OPENAL_STAND_IN)
#undef GS_OPENAL_STAND_IN
    return standIns;
}

// Loaded once per process, like every library the platform opens by name.
struct OpenAlTables {
    LibraryTable<OpenAlLibrary> loaded;
    // Set once the table is settled (loaded or stand-ins): every call after the first reads only this.
    std::atomic<const OpenAlLibrary*> settled{nullptr};
};
OpenAlTables g_tables;

bool LoadTable(OpenAlLibrary& library, std::string& error)
{
    return OpenAlLibrary_Load(GS_OPENAL_SONAME, GS_ALUT_SONAME, library, error);
}

const OpenAlLibrary& Settle()
{
    std::string error;
    const OpenAlLibrary* loaded = LibraryTable_Get(g_tables.loaded, LoadTable, error);
    static const OpenAlLibrary standIns = StandIns();
    const OpenAlLibrary* settled = loaded != nullptr ? loaded : &standIns;
    // Pairs with the acquire load in OpenAl(): a thread that sees the pointer also sees the filled
    // table behind it.
    g_tables.settled.store(settled, std::memory_order_release);
    return *settled;
}

}  // namespace

bool OpenAlLibrary_Load(const char* openAlName, const char* alutName, OpenAlLibrary& library, std::string& error)
{
    void* openAl = DynamicLibrary_Open(openAlName, error);
    if (openAl == nullptr) return false;
    void* alut = DynamicLibrary_Open(alutName, error);
    if (alut == nullptr) {
        DynamicLibrary_Close(openAl);
        return false;
    }
    OpenAlLibrary found;
    bool complete = true;
// The && skips every lookup after the first miss, so `error` keeps the name of that first missing
// function.
#define GS_OPENAL_FIND(name) complete = complete && DynamicLibrary_Find(openAl, openAlName, #name, found.name, error);
    GS_OPENAL_FUNCTIONS(GS_OPENAL_FIND)
#undef GS_OPENAL_FIND
#define GS_ALUT_FIND(name) complete = complete && DynamicLibrary_Find(alut, alutName, #name, found.name, error);
    GS_ALUT_FUNCTIONS(GS_ALUT_FIND)
#undef GS_ALUT_FIND
    if (!complete) {
        DynamicLibrary_Close(alut);
        DynamicLibrary_Close(openAl);
        return false;
    }
    // Written only when complete, so a failed load leaves the caller's table as it was. Both
    // libraries stay open, because the table points into them.
    library = found;
    return true;
}

const OpenAlLibrary& OpenAl()
{
    if (const OpenAlLibrary* settled = g_tables.settled.load(std::memory_order_acquire)) return *settled;
    return Settle();
}

std::string OpenAlLibrary_Error()
{
    std::string error;
    if (LibraryTable_Get(g_tables.loaded, LoadTable, error) == nullptr) return error;
    return {};
}
