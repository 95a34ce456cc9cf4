/*
 * Answers script-object questions while no runtime is installed: number and white-space queries go
 * to the core number helpers, the rest get fixed replies or do nothing.
 */
#include "core/object_runtime.h"
#include "platform/service_slot.h"

#include "core/value_number_text.h"

double ObjectRuntimeAbsent::ToNumber(const ScriptValue&) { return Number_ScriptNaN(); }

void ObjectRuntimeAbsent::AppendText(char*&, char*&, size_t&, const ScriptValue&) {}

bool ObjectRuntimeAbsent::IsWhiteSpace(uint32_t codePoint) { return Number_IsBasicWhiteSpace(codePoint); }

bool ObjectRuntimeAbsent::IsExtensible(const QMObjectBase&) { return true; }

// The out value is left unwritten, so a caller must test the result before reading it.
bool ObjectRuntimeAbsent::MakeFunctionObject(BuiltinHandler, ScriptValue*) { return false; }

void ObjectRuntimeAbsent::DeleteRemainingObjects() {}

namespace {

ObjectRuntimeAbsent g_absent;

}  // namespace

constinit ServiceSlot<ObjectRuntimeService> ObjectRuntime{"ObjectRuntime", g_absent};
const ServiceListing g_installedListed{ObjectRuntime};
