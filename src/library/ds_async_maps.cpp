/*
 * Passes calls made through AsyncMapService on to the ds_map functions, so code that knows only
 * that interface can fill, read and free script maps by index. The adapter adds no fields of its
 * own; the contents live behind the index, and one shared object serves every caller.
 */
#include "library/ds_async_maps.h"

#include "core/value_string.h"
#include "library/ds_map.h"
#include "library/ds_native.h"

namespace {

class DsAsyncMaps final : public AsyncMapService {
public:
    int32_t Create() override { return DsMap_Create(); }
    void AddReal(int32_t map, const char* key, double value) override { DsMap_AddReal(map, key, value); }
    void AddText(int32_t map, const char* key, const char* value) override { DsMap_AddString(map, key, value); }
    bool InsertReal(int32_t map, const char* key, double value) override { return DsMap_InsertReal(map, key, value); }
    bool InsertText(int32_t map, const char* key, const char* value) override
    {
        return DsMap_InsertString(map, key, value);
    }
    void Destroy(int32_t map) override { DsMap_Destroy(map); }
    bool Clear(int32_t map) override
    {
        CDS_Map* live = DsMap_Get(map);
        if (live == nullptr)
            return false;
        live->Clear();
        return true;
    }
    bool TextEntries(int32_t map, std::vector<std::pair<std::string, std::string>>& entries) override
    {
        const CDS_Map* live = DsMap_Get(map);
        if (live == nullptr)
            return false;
        // Emptied only once the map is known to be live, so a dead index leaves the caller's list
        // as it was.
        entries.clear();
        for (const DsMapPair* pair = live->FindFirst(); pair != nullptr; pair = live->FindNext(pair->key)) {
            // One key or value that is not text ends the walk with false; entries then still holds
            // the pairs gathered before it.
            const char* key = pair->key.Is(ValueKind::String) ? ScriptValue_GetText(pair->key) : nullptr;
            const char* value = pair->value.Is(ValueKind::String) ? ScriptValue_GetText(pair->value) : nullptr;
            if (key == nullptr || value == nullptr)
                return false;
            entries.emplace_back(key, value);
        }
        return true;
    }
};

}  // namespace

AsyncMapService& DataStructures_AsyncMaps()
{
    static DsAsyncMaps maps;
    return maps;
}
