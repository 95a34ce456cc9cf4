#include "debugger/debug_object_pages.h"

#include <string>
#include <vector>

#include "core/gc_object_table.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "debugger/debug_guarded_run.h"
#include "debugger/debug_references.h"
#include "debugger/debug_values.h"
#include "debugger/debug_wire.h"
#include "script/bytecode/for_in_iterator.h"
#include "script/object/object_model.h"

namespace {

// Only properties with the enumerable flag are listed; internal names (flags 0) never have it.
constexpr int32_t kEnumerableOnly = 1;

// The names come first, the values after: a getter that [[GetOwnProperty]] runs may change the
// object's properties, and the walk must not go on over nodes it freed.
void CollectNames(QMObjectBase* object, std::vector<std::string>& names)
{
    ForInIterator walk(object, kEnumerableOnly);
    walk.walkPrototypes = true;
    walk.includeInternalNames = true;
    ScriptValue name = ScriptValue::MakeUndefined();
    while (walk.Next(name)) {
        const char* text = ScriptValue_GetText(name);
        names.emplace_back(text ? text : "");
    }
    name.Release();
}

// u32 count, then per property: its name and its value. Getters run guarded: one that fails
// (or does not end) gives an unset value.
void WriteProperties(DebugReply& reply, QMObjectBase* object)
{
    std::vector<std::string> names;
    CollectNames(object, names);
    const int32_t entry = object->m_gcIndex;
    const size_t count = reply.Placeholder();
    uint32_t written = 0;
    DebugGuardedRun guard;
    for (const std::string& name : names) {
        // A getter that let the object go ends the listing.
        if (GCObjectTable::At(entry) != object)
            break;
        ScriptValue value = ScriptValue::MakeUnset();
        guard.Begin();
        JS_GetOwnProperty(object, value, name.c_str());
        if (guard.Failed()) {
            value.Release();
            value = ScriptValue::MakeUnset();
        }
        reply.String(name.c_str());
        Debug_WriteValue(reply, value);
        value.Release();
        ++written;
    }
    reply.Patch(count, written);
}

}  // namespace

void Debug_ReadObjects(DebugRequest& request, DebugReply& reply)
{
    const uint32_t count = request.Count(8);
    reply.U32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t reference = request.U64();
        reply.U64(reference);
        // A reference we did not send, or to an object that has gone, reads as a null one.
        QMObjectBase* object = DebugReferences_FindObject(reference);
        if (!object) {
            reply.U32(0);
            continue;
        }
        reply.U32(1);
        WriteProperties(reply, object);
    }
}
