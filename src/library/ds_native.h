#pragma once
// How other runner code makes and fills maps and lists: asynchronous event maps, network events,
// service results and extension callbacks. Each function checks its indices as the built-in it
// stands for does and reports a bad one with the same message; none takes a lock (main thread).
#include <cstdint>

class CDS_List;
class CDS_Map;
struct ScriptValue;

// One entry of an event map: a string key and, as value, `text` when given, else `real`.
struct DsMapEntry {
    const char* key;
    double real;
    const char* text;
};

// A new map (4096 buckets) in a free map index, filled with Add in entry order (so a repeated key
// keeps its first value); answers the index.
int32_t DsMap_CreateFromList(int32_t count, const DsMapEntry* entries);
// The map of an index, or null (negative, beyond the pool, or destroyed).
CDS_Map* DsMap_Get(int32_t index);
// As ds_map_destroy.
void DsMap_Destroy(int32_t index);

// A new empty map; answers its index.
int32_t DsMap_Create();
// As ds_map_clear.
void DsMap_Clear(int32_t index);
// As ds_map_add with a string key and the given value: an int32 or a double as a real, an int64
// as a 64-bit integer, a text as a string.
void DsMap_AddInt(int32_t index, const char* key, int32_t value);
void DsMap_AddReal(int32_t index, const char* key, double value);
void DsMap_AddInt64(int32_t index, const char* key, int64_t value);
void DsMap_AddString(int32_t index, const char* key, const char* value);
// As ds_map_add_list with a string key.
void DsMap_AddList(int32_t index, const char* key, int32_t listIndex);
// CDS_Map::Add straight on the pool slot, for extension callbacks: false when the index is not
// live (nothing is reported) or the key exists.
bool DsMap_InsertReal(int32_t index, const char* key, double value);
bool DsMap_InsertString(int32_t index, const char* key, const char* value);

// As ds_list_create; answers the index.
int32_t DsList_Create();
// The live list a real index names, read as the list built-ins read their first argument; null
// when it names none or the index is no real (nothing is reported or converted: a caller that
// wants the built-in's answer and messages then calls the built-in).
CDS_List* DsList_Find(const ScriptValue& index);
// As ds_list_clear.
void DsList_Clear(int32_t index);
// Appends a 64-bit integer value.
void DsList_AddInt64(int32_t index, int64_t value);
// Appends the map index as a real and marks it as naming a map, so the list owns the map.
void DsList_AddMap(int32_t index, int32_t mapIndex);
