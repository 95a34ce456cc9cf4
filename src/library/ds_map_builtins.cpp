// The ds_map_* built-ins: each checks its map index (ds_pool.h) and hands the work to CDS_Map.
// The list and map forms of add and replace store the index of a nested structure as a marked
// real, so that clearing or destroying the map destroys that structure. A missing key yields
// undefined. What every family shares comes from ds_handlers.h.
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/value_convert.h"
#include "core/value_string.h"
#include "library/ds_map_secure.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_handlers.h"
#include "library/ds_state.h"
#include "library/ds_registrars.h"
#include "library/ds_value.h"
#include "script/builtin_call.h"

namespace {

using Args = ScriptValue*;

CDS_Map* LiveMap(const ScriptValue* arguments, int position) { return DS_ArgLive(DataStructures_Get().mapPool, arguments, position); }

void ds_map_create(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const int32_t buckets = argc == 1 ? Arg_GetInt32(args, 0) : kDsMapDefaultBuckets;
    const int32_t index = DataStructures_Get().mapPool.NewIndex();
    DataStructures_Get().mapPool.Store(index, new CDS_Map(buckets));
    result.SetReal(index);
}

void ds_map_add(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    result.SetReal(0.0);
    if (CDS_Map* map = LiveMap(args, 0))
        result.SetReal(map->Add(args[1], args[2]) ? 1.0 : 0.0);
}

GS_GENERAL_PATH void SetSlow(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    if (CDS_Map* map = LiveMap(args, 0))
        map->Set(args[1], args[2], nullptr);
}

// The map named last is set with no call before the map's own (a real over a real by a text key's
// very record or by a whole number the map keeps by value with none at all, CDS_Map::SetText and
// SetKeptWhole); the rest as SetSlow.
void ds_map_set(ScriptValue& result, CInstance* self, CInstance* other, int32_t argc, Args args)
{
    DataStructureState* const state = DataStructuresPass.IfBound();
    if (argc < 3 || state == nullptr || args[0].kindWord != ValueKind::Real) [[unlikely]]
        return SetSlow(result, self, other, argc, args);
    CDS_Map* const map = state->mapPool.GetByReal(args[0]);
    if (map == nullptr) [[unlikely]]
        return SetSlow(result, self, other, argc, args);
    if (map->SetKeptWhole(args[1], args[2], state->precision))
        return;
    map->Set(args[1], args[2], nullptr);
}

void ds_map_set_pre(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    DS_ReturnCopy(result, args[2]);
    if (CDS_Map* map = LiveMap(args, 0))
        map->Set(args[1], args[2], nullptr);
}

void ds_map_set_post(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    CDS_Map* map = LiveMap(args, 0);
    if (map == nullptr)
        return;
    map->Set(args[1], args[2], &result);
    // The previous value may carry a mark; marks never reach script code.
    result.kindWord &= ~kDsScriptHiddenBits;
}

struct NestedKind {
    uint32_t mark;
    const char* invalidMessage;
    bool (*isLive)(int32_t index);
};

constexpr NestedKind kNestedList{kDsListMark, "Invalid list index for value",
                                 [](int32_t index) { return DataStructures_Get().listPool.IsLive(index); }};
constexpr NestedKind kNestedMap{kDsMapMark, "Invalid map index for value",
                                [](int32_t index) { return DataStructures_Get().mapPool.IsLive(index); }};

// The add and replace forms that store a nested structure: the value must be a plain real (no
// mark on it yet) naming a live structure of the nested kind; it is stored marked.
void AddNested(ScriptValue& result, int32_t argc, Args args, const NestedKind& nested, bool replace)
{
    if (!DS_HasArguments(argc, 3))
        return;
    result.SetReal(0.0);
    CDS_Map* map = LiveMap(args, 0);
    if (map == nullptr)
        return;
    const ScriptValue& value = args[2];
    if (value.kindWord != ValueKind::Real || !nested.isLive(Real_TruncateToInt32(value.real))) {
        Error_ReportRuntime(nested.invalidMessage, false);
        return;
    }
    ScriptValue marked = value;
    marked.kindWord = nested.mark;
    const bool done = replace ? map->Replace(args[1], marked) : map->Add(args[1], marked);
    result.SetReal(done ? 1.0 : 0.0);
}

void ds_map_add_list(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    AddNested(result, argc, args, kNestedList, false);
}

void ds_map_add_map(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    AddNested(result, argc, args, kNestedMap, false);
}

void ds_map_replace(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    result.SetReal(0.0);
    if (CDS_Map* map = LiveMap(args, 0))
        result.SetReal(map->Replace(args[1], args[2]) ? 1.0 : 0.0);
}

void ds_map_replace_list(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    AddNested(result, argc, args, kNestedList, true);
}

void ds_map_replace_map(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    AddNested(result, argc, args, kNestedMap, true);
}

void ds_map_delete(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_Map* map = LiveMap(args, 0))
        map->Delete(args[1]);
}

void ds_map_exists(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_Map* map = LiveMap(args, 0))
        result.SetReal(map->Exists(args[1]) ? 1.0 : 0.0);
}

GS_GENERAL_PATH void FindValueSlow(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    CDS_Map* map = LiveMap(args, 0);
    if (map == nullptr)
        return;
    const DsMapPair* pair = map->Find(args[1]);
    DS_ReturnUnmarkedSlot(result, pair != nullptr ? &pair->value : nullptr);
}

[[gnu::noinline]] void ReturnFoundValue(ScriptValue& result, const DsMapPair* pair)
{
    DS_ReturnUnmarkedSlot(result, &pair->value);
}

// A text key kept in a variable or a whole number the map keeps by value, asked of the map named
// last, and a number found for a number result: answered with no call, so with no registers to
// save; everything else as FindValueSlow.
void ds_map_find_value(ScriptValue& result, CInstance* self, CInstance* other, int32_t argc, Args args)
{
    DataStructureState* const state = DataStructuresPass.IfBound();
    if (argc < 2 || state == nullptr || args[0].kindWord != ValueKind::Real) [[unlikely]]
        return FindValueSlow(result, self, other, argc, args);
    const CDS_Map* const map = state->mapPool.GetByReal(args[0]);
    const DsMapPair* const pair = map != nullptr ? map->FindHeld(args[1], state->precision) : nullptr;
    if (pair == nullptr) [[unlikely]]
        return FindValueSlow(result, self, other, argc, args);
    if (pair->value.NeedsRelease() || result.NeedsRelease()) [[unlikely]]
        return ReturnFoundValue(result, pair);
    DS_CopyBitsUnmarked(result, pair->value);
}

// The quick forms of ds_map_set and ds_map_find_value (Builtin_SetQuickForm): the calls their
// handlers answer with no call, of the map named last (a real set over a real by a text key's very
// record or a whole number the map keeps by value; a value found that holds no count); false for
// any other, which the handlers then take.
bool SetQuick(ScriptValue*, const ScriptValue& index, const ScriptValue& key, const ScriptValue& value, const ScriptValue&)
{
    DataStructureState* const state = DataStructuresPass.IfBound();
    if (state == nullptr || index.kindWord != ValueKind::Real) [[unlikely]]
        return false;
    CDS_Map* const map = state->mapPool.GetByReal(index);
    return map != nullptr && map->SetHeld(key, value, state->precision);
}

bool FindValueQuick(ScriptValue* result, const ScriptValue& index, const ScriptValue& key, const ScriptValue&,
                    const ScriptValue&)
{
    DataStructureState* const state = DataStructuresPass.IfBound();
    if (state == nullptr || index.kindWord != ValueKind::Real) [[unlikely]]
        return false;
    const CDS_Map* const map = state->mapPool.GetByReal(index);
    const DsMapPair* const pair = map != nullptr ? map->FindHeld(key, state->precision) : nullptr;
    if (pair == nullptr) [[unlikely]]
        return false;
    const ScriptValue& value = pair->value;
    // A plain real, the commonest, carries no mark.
    if (value.kindWord != ValueKind::Real) [[unlikely]] {
        if (value.NeedsRelease() || (result == nullptr && value.Is(ValueKind::Unset)))
            return false;
        if (result != nullptr)
            DS_CopyBitsUnmarked(*result, value);
        return true;
    }
    if (result != nullptr)
        DS_CopyBits(*result, value);
    return true;
}

// The find's quick real form: FindValueQuick's answers of a plain real value.
BuiltinQuickReal FindValueQuickReal(const ScriptValue& index, const ScriptValue& key)
{
    DataStructureState* const state = DataStructuresPass.IfBound();
    if (state == nullptr || index.kindWord != ValueKind::Real) [[unlikely]]
        return {0.0, false};
    const CDS_Map* const map = state->mapPool.GetByReal(index);
    const DsMapPair* const pair = map != nullptr ? map->FindHeld(key, state->precision) : nullptr;
    if (pair == nullptr || pair->value.kindWord != ValueKind::Real) [[unlikely]]
        return {0.0, false};
    return {pair->value.real, true};
}

// The rows from firstId on that hold the set or the find take their quick forms.
void GiveQuickForms(int32_t firstId)
{
    static constexpr struct {
        BuiltinHandler handler;
        BuiltinQuickForm form;
    } kForms[] = {{ds_map_set, SetQuick}, {ds_map_find_value, FindValueQuick}};
    for (int32_t id = firstId; id < Code_Function_Count(); ++id) {
        const BuiltinFunction* row = nullptr;
        BuiltinHandler handler = nullptr;
        int32_t argumentCount = 0;
        Code_Function_GetInfo(id, row, handler, argumentCount);
        for (const auto& entry : kForms)
            if (handler == entry.handler)
                Builtin_SetQuickForm(id, entry.handler, entry.form);
        if (handler == ds_map_find_value)
            Builtin_SetQuickRealForm(id, handler, FindValueQuickReal);
    }
}

// The entry's key, unmarked; undefined when there is no entry.
void ReturnKey(ScriptValue& result, const DsMapPair* pair)
{
    DS_ReturnUnmarkedSlot(result, pair != nullptr ? &pair->key : nullptr);
}

void ds_map_find_previous(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_Map* map = LiveMap(args, 0))
        ReturnKey(result, map->FindPrevious(args[1]));
}

void ds_map_find_next(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_Map* map = LiveMap(args, 0))
        ReturnKey(result, map->FindNext(args[1]));
}

void ds_map_find_first(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Map* map = LiveMap(args, 0))
        ReturnKey(result, map->FindFirst());
}

void ds_map_find_last(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Map* map = LiveMap(args, 0))
        ReturnKey(result, map->FindLast());
}

}  // namespace

void DsMap_RegisterBuiltins()
{
    const int32_t firstId = Code_Function_Count();
    static constexpr BuiltinRow kRows[] = {
        {"ds_map_create", ds_map_create, 0},
        {"ds_map_destroy", DsBuiltin_DestroyInPool<CDS_Map>, 1},
        {"ds_map_clear", DsBuiltin_Clear<CDS_Map>, 1},
        {"ds_map_copy", DsBuiltin_Copy<CDS_Map>, 2},
        RunsNoScript("ds_map_size", DsBuiltin_Size<CDS_Map>, 1),
        {"ds_map_empty", DsBuiltin_Empty<CDS_Map>, 1},
        {"ds_map_add", ds_map_add, 3},
        RunsNoScript("ds_map_set", ds_map_set, 3),
        {"ds_map_set_pre", ds_map_set_pre, 3},
        {"ds_map_set_post", ds_map_set_post, 3},
        {"ds_map_add_list", ds_map_add_list, 3},
        {"ds_map_add_map", ds_map_add_map, 3},
        {"ds_map_replace", ds_map_replace, 3},
        {"ds_map_replace_list", ds_map_replace_list, 3},
        {"ds_map_replace_map", ds_map_replace_map, 3},
        {"ds_map_delete", ds_map_delete, 2},
        RunsNoScript("ds_map_exists", ds_map_exists, 2),
        RunsNoScript("ds_map_find_value", ds_map_find_value, 2),
        {"ds_map_find_previous", ds_map_find_previous, 2},
        {"ds_map_find_next", ds_map_find_next, 2},
        {"ds_map_find_first", ds_map_find_first, 1},
        {"ds_map_find_last", ds_map_find_last, 1},
        {"ds_map_write", DsBuiltin_Write<CDS_Map>, 1},
        {"ds_map_read", DsBuiltin_Read<CDS_Map>, 2},
    };
    Code_Function_RegisterRows(kRows);
    GiveQuickForms(firstId);
    DsMapSecure_RegisterBuiltins();
}
