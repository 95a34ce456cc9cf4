#include "core/object_runtime.h"
#include "platform/service_slot.h"

#include "core/value_number_text.h"

double ObjectRuntimeAbsent::ToNumber(const ScriptValue&) { return Number_ScriptNaN(); }

void ObjectRuntimeAbsent::AppendText(char*&, char*&, size_t&, const ScriptValue&) {}

bool ObjectRuntimeAbsent::IsWhiteSpace(uint32_t codePoint) { return Number_IsBasicWhiteSpace(codePoint); }

bool ObjectRuntimeAbsent::IsExtensible(const QMObjectBase&) { return true; }

bool ObjectRuntimeAbsent::MakeFunctionObject(BuiltinHandler, ScriptValue*) { return false; }

void ObjectRuntimeAbsent::DeleteRemainingObjects() {}

namespace {

ObjectRuntimeAbsent g_absent;
constinit ServiceSlot<ObjectRuntimeService> g_installed{"ObjectRuntime", g_absent};
const ServiceListing g_installedListed{g_installed};

}  // namespace

ObjectRuntimeService& ObjectRuntime() { return g_installed.Get(); }

void ObjectRuntime_Install(ObjectRuntimeService* runtime) { g_installed.Install(runtime); }
