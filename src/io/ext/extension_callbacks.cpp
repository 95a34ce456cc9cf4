/*
 * Hands a library four plain functions through which it builds maps in the runner's AsyncMaps
 * table and queues them as events. Maps are passed as integer indexes, so the library never holds
 * a pointer to one.
 */
#include "io/ext/extension_callbacks.h"

#include <cstdarg>

#include "io/async_request.h"

namespace {

void CreateMapEvent(int map, int eventNumber) { Async_CreateMapEvent(map, eventNumber); }

int CreateMapFromList(int count, ...)
{
    const int32_t map = AsyncMaps().Create();
    va_list entries;
    va_start(entries, count);
    // Each entry takes three variadic values, and all three are read before a null key is skipped;
    // skipping earlier would shift every later entry.
    for (int i = 0; i < count; ++i) {
        const char* key = va_arg(entries, const char*);
        const double real = va_arg(entries, double);
        const char* text = va_arg(entries, const char*);
        if (!key) continue;
        // Adding keeps a repeated key's first value.
        if (text) AsyncMaps().AddText(map, key, text);
        else AsyncMaps().AddReal(map, key, real);
    }
    va_end(entries);
    return map;
}

int InsertReal(int map, const char* key, double value) { return key && AsyncMaps().InsertReal(map, key, value) ? 1 : 0; }

int InsertText(int map, const char* key, const char* value)
{
    return key && AsyncMaps().InsertText(map, key, value ? value : "") ? 1 : 0;
}

template <typename Function>
void* Entry(Function* function)
{
    return reinterpret_cast<void*>(function);
}

}  // namespace

void ExtensionCallbacks_HandOver(void* registerCallbacks)
{
    if (!registerCallbacks) return;
    using Register = void (*)(void*, void*, void*, void*);
    // The four pointers are untyped, so their order alone tells the library which is which.
    reinterpret_cast<Register>(registerCallbacks)(Entry(CreateMapEvent), Entry(CreateMapFromList), Entry(InsertReal),
                                                  Entry(InsertText));
}
