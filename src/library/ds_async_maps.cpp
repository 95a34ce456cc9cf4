#include "library/ds_async_maps.h"

#include "library/ds_native.h"

namespace {

class DsAsyncMaps final : public AsyncMapService {
public:
    int32_t Create() override { return DsMap_Create(); }
    void AddReal(int32_t map, const char* key, double value) override { DsMap_AddReal(map, key, value); }
    void AddText(int32_t map, const char* key, const char* value) override { DsMap_AddString(map, key, value); }
    void Destroy(int32_t map) override { DsMap_Destroy(map); }
};

}  // namespace

AsyncMapService& DataStructures_AsyncMaps()
{
    static DsAsyncMaps maps;
    return maps;
}
