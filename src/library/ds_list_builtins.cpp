// The ds_list_* built-ins: each checks its list index (ds_pool.h) and hands the work to CDS_List.
// A position outside the list yields undefined. What every family shares comes from ds_handlers.h.
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/memory_manager.h"
#include "core/value_string.h"
#include "library/ds_list.h"
#include "library/ds_handlers.h"
#include "library/ds_state.h"
#include "library/ds_registrars.h"
#include "library/ds_value.h"

namespace {

using Args = ScriptValue*;

// Null means there is no list to work on; the handlers here then return without touching their
// result.
CDS_List* LiveList(const ScriptValue* arguments, int position) { return DS_ArgLive(DataStructures_Get().listPool, arguments, position); }

// This row is registered with -1 arguments, so the handler checks the count itself. The values
// after the index are appended left to right: a call with a list and three values adds three
// elements.
void ds_list_add(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 2) {
        DS_ReportMissingIndex();
        return;
    }
    CDS_List* list = LiveList(args, 0);
    if (list == nullptr)
        return;
    for (int32_t i = 1; i < argc; ++i)
        list->Add(args[i]);
}

// Insert accepts a position equal to the length, which appends. Other positions outside the list
// are dropped silently, with nothing reported to the script.
void ds_list_insert(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    if (CDS_List* list = LiveList(args, 0))
        list->Insert(DS_ArgIndex(args, 1), args[2]);
}

// Unlike ds_list_set, this does not extend the list: with 3 elements, position 3 is ignored here
// but makes the length 4 there.
void ds_list_replace(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    if (CDS_List* list = LiveList(args, 0))
        list->Replace(DS_ArgIndex(args, 1), args[2]);
}

void ds_list_delete(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_List* list = LiveList(args, 0))
        list->Delete(DS_ArgIndex(args, 1));
}

// The answer is a real, -1 when no element matches. Since the comparison is the data-structure
// one, a real within the precision of an element counts as found.
void ds_list_find_index(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_List* list = LiveList(args, 0))
        result.SetReal(list->FindIndex(args[1]));
}

void ds_list_find_value(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    CDS_List* list = LiveList(args, 0);
    if (list == nullptr)
        return;
    // GetItem gives null for a position outside the list, and the helper turns that into
    // undefined.
    DS_ReturnUnmarkedSlot(result, list->GetItem(DS_ArgIndex(args, 1)));
}

// Marks the element at the position as naming a nested structure and answers it unmarked;
// undefined, with nothing marked, for a position outside the list.
void MarkElement(ScriptValue& result, int32_t argc, Args args, uint32_t mark)
{
    if (!DS_HasArguments(argc, 2))
        return;
    CDS_List* list = LiveList(args, 0);
    if (list == nullptr)
        return;
    ScriptValue* item = list->GetItem(DS_ArgIndex(args, 1));
    // Only the kind word gains bits; the stored value stays as it was. Clear later tests for these
    // bits to decide whether to destroy the structure the element names.
    if (item != nullptr)
        item->kindWord |= mark;
    DS_ReturnUnmarkedSlot(result, item);
}

void ds_list_mark_as_list(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    MarkElement(result, argc, args, kDsListMark);
}

void ds_list_mark_as_map(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    MarkElement(result, argc, args, kDsMapMark);
}

// A true second argument sorts ascending, a false one descending.
void ds_list_sort(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_List* list = LiveList(args, 0))
        list->Sort(Arg_GetBool(args, 1));
}

void ds_list_shuffle(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_List* list = LiveList(args, 0))
        list->Shuffle();
}

void ds_list_read(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    CDS_List* list = LiveList(args, 0);
    // The kind is checked before the text is fetched, so an argument that is not a string leaves
    // the list as it was.
    if (list == nullptr || !args[1].Is(ValueKind::String))
        return;
    // The success flag is dropped, so the script gets no answer about a refused text. An unknown
    // record id keeps the old contents, whereas a failure after the id leaves the list empty.
    list->ReadFromString(Arg_GetString(args, 1), DS_LegacyFlag(argc, args));
}

void ds_list_set(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    if (CDS_List* list = LiveList(args, 0))
        list->Set(DS_ArgIndex(args, 1), args[2], nullptr);
}

// Answers what the slot held before the store. For a position past the end that is the content of
// the vacant slot: in a list of 2 whose slot 5 was never used, setting position 5 answers 0 and
// makes the length 6.
void ds_list_set_post(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    CDS_List* list = LiveList(args, 0);
    if (list == nullptr)
        return;
    // Set copies the old value into the result before it overwrites the slot, so the result needs
    // no separate look-up.
    if (!list->Set(DS_ArgIndex(args, 1), args[2], &result)) {
        // A refused position stores nothing, so there is no earlier value to answer.
        result.SetUndefined();
        return;
    }
    // What the slot held may carry a mark; marks never reach script code.
    result.kindWord &= ~kDsScriptHiddenBits;
}

// Answers the value given rather than the one replaced. Set's return is not consulted, so the
// answer is the same when the position is refused.
void ds_list_set_pre(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    CDS_List* list = LiveList(args, 0);
    if (list == nullptr)
        return;
    list->Set(DS_ArgIndex(args, 1), args[2], nullptr);
    DS_ReturnCopy(result, args[2]);
}

}  // namespace

void DsList_RegisterBuiltins()
{
    // Each row gives the script name, the handler and the argument count, with -1 for a count that
    // varies. The operations that need nothing specific to lists, such as create, copy and write,
    // use the shared templates instantiated for CDS_List.
    static constexpr BuiltinRow kRows[] = {
        {"ds_list_create", DsBuiltin_Create<CDS_List>, 0},
        {"ds_list_destroy", DsBuiltin_DestroyInPool<CDS_List>, 1},
        {"ds_list_clear", DsBuiltin_Clear<CDS_List>, 1},
        {"ds_list_copy", DsBuiltin_Copy<CDS_List>, 2},
        RunsNoScript("ds_list_size", DsBuiltin_Size<CDS_List, &CDS_List::GetLength>, 1),
        {"ds_list_empty", DsBuiltin_Empty<CDS_List>, 1},
        {"ds_list_add", ds_list_add, -1},
        {"ds_list_insert", ds_list_insert, 3},
        {"ds_list_replace", ds_list_replace, 3},
        {"ds_list_delete", ds_list_delete, 2},
        {"ds_list_find_index", ds_list_find_index, 2},
        RunsNoScript("ds_list_find_value", ds_list_find_value, 2),
        {"ds_list_mark_as_list", ds_list_mark_as_list, 2},
        {"ds_list_mark_as_map", ds_list_mark_as_map, 2},
        {"ds_list_sort", ds_list_sort, 2},
        {"ds_list_shuffle", ds_list_shuffle, 1},
        {"ds_list_write", DsBuiltin_Write<CDS_List>, 1},
        {"ds_list_read", ds_list_read, 2},
        {"ds_list_set", ds_list_set, 3},
        {"ds_list_set_post", ds_list_set_post, 3},
        {"ds_list_set_pre", ds_list_set_pre, 3},
    };
    Code_Function_RegisterRows(kRows);
}
