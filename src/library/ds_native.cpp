#include "library/ds_native.h"

#include "core/error_report.h"
#include "core/value_string.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_state.h"
#include "library/ds_value.h"

namespace {

CDS_Map* LiveMapOrReport(int32_t index)
{
    CDS_Map* map = DataStructures_Get().mapPool.Get(index);
    if (map == nullptr)
        DS_ReportMissingIndex();
    return map;
}

CDS_List* LiveListOrReport(int32_t index)
{
    CDS_List* list = DataStructures_Get().listPool.Get(index);
    if (list == nullptr)
        DS_ReportMissingIndex();
    return list;
}

// Add with a string key made from the text; the temporary key is released afterwards.
bool AddWithTextKey(CDS_Map& map, const char* key, const ScriptValue& value)
{
    ScriptValue keyValue = ScriptValue::MakeUndefined();
    ScriptValue_InitString(keyValue, key);
    const bool added = map.Add(keyValue, value);
    keyValue.Release();
    return added;
}

}  // namespace

int32_t DsMap_CreateFromList(int32_t count, const DsMapEntry* entries)
{
    auto* map = new CDS_Map();
    for (int32_t i = 0; i < count; ++i)
        map->AddStringKey(entries[i].key, entries[i].real, entries[i].text);
    return DataStructures_Get().mapPool.Add(map);
}

CDS_Map* DsMap_Get(int32_t index) { return DataStructures_Get().mapPool.Get(index); }

void DsMap_Destroy(int32_t index)
{
    if (!DataStructures_Get().mapPool.InRange(index)) {
        DS_ReportMissingIndex();
        return;
    }
    DataStructures_Get().mapPool.Destroy(index);
}

int32_t DsMap_Create() { return DataStructures_Get().mapPool.Add(new CDS_Map()); }

void DsMap_Clear(int32_t index)
{
    if (CDS_Map* map = LiveMapOrReport(index))
        map->Clear();
}

void DsMap_AddInt(int32_t index, const char* key, int32_t value) { DsMap_AddReal(index, key, value); }

void DsMap_AddReal(int32_t index, const char* key, double value)
{
    if (CDS_Map* map = LiveMapOrReport(index))
        AddWithTextKey(*map, key, ScriptValue::MakeReal(value));
}

void DsMap_AddInt64(int32_t index, const char* key, int64_t value)
{
    if (CDS_Map* map = LiveMapOrReport(index))
        AddWithTextKey(*map, key, ScriptValue::MakeInt64(value));
}

void DsMap_AddString(int32_t index, const char* key, const char* value)
{
    CDS_Map* map = LiveMapOrReport(index);
    if (map == nullptr)
        return;
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_InitString(text, value);
    AddWithTextKey(*map, key, text);
    text.Release();
}

void DsMap_AddList(int32_t index, const char* key, int32_t listIndex)
{
    CDS_Map* map = LiveMapOrReport(index);
    if (map == nullptr)
        return;
    if (!DataStructures_Get().listPool.IsLive(listIndex)) {
        Error_ReportRuntime("Invalid list index for value", false);
        return;
    }
    ScriptValue marked = ScriptValue::MakeReal(listIndex);
    marked.kindWord = kDsListMark;
    AddWithTextKey(*map, key, marked);
}

bool DsMap_InsertReal(int32_t index, const char* key, double value)
{
    CDS_Map* map = DataStructures_Get().mapPool.Get(index);
    return map != nullptr && map->AddStringKey(key, value, nullptr);
}

bool DsMap_InsertString(int32_t index, const char* key, const char* value)
{
    CDS_Map* map = DataStructures_Get().mapPool.Get(index);
    if (map == nullptr)
        return false;
    // A null text still makes a string value, as the built-in would store it.
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_InitString(text, value);
    const bool added = AddWithTextKey(*map, key, text);
    text.Release();
    return added;
}

int32_t DsList_Create() { return DataStructures_Get().listPool.Add(new CDS_List()); }

CDS_List* DsList_Find(const ScriptValue& index)
{
    DsPool<CDS_List>& pool = DataStructures_Get().listPool;
    if (index.kindWord != ValueKind::Real)
        return nullptr;   // converted (and reported) by the built-ins alone
    if (CDS_List* list = pool.GetByReal(index))
        return list;
    return pool.Get(DS_RealToIndex(index.real));
}

void DsList_Clear(int32_t index)
{
    if (CDS_List* list = LiveListOrReport(index))
        list->Clear();
}

void DsList_AddInt64(int32_t index, int64_t value)
{
    if (CDS_List* list = LiveListOrReport(index))
        list->Add(ScriptValue::MakeInt64(value));
}

void DsList_AddMap(int32_t index, int32_t mapIndex)
{
    CDS_List* list = LiveListOrReport(index);
    if (list == nullptr)
        return;
    list->Add(ScriptValue::MakeReal(mapIndex));
    list->GetItem(list->GetLength() - 1)->kindWord |= kDsMapMark;
}
