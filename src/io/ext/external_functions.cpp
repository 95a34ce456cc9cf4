#include "io/ext/external_functions.h"

#include <ffi.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "core/value_string.h"
#include "io/ext/built_in_libraries.h"
#include "io/ext/extension_callbacks.h"
#include "io/ext/library_path.h"
#include "platform/dynamic_library.h"

// Outside the unnamed namespace: the pass's function table (external_functions.h) names them.

// A loaded library: a file opened by the loader or one of the runner's built-in libraries.
struct DllModule {
    void* library = nullptr;                  // from the loader; null for a built-in one
    const BuiltInLibrary* builtIn = nullptr;

    bool Loaded() const { return library || builtIn; }
    void* Symbol(const char* name) const
    {
        return builtIn ? BuiltInLibrary_Symbol(*builtIn, name) : DynamicLibrary_Symbol(library, name);
    }
};

struct DllFunction {
    std::string path;
    DllModule module;
    std::string name;
    void* entry = nullptr;
    int32_t argumentCount = 0;
    bool stringArgument[kExternalMaxArguments] = {};
    bool resultIsString = false;
    // The native call's shape: up to four arguments each a double or a text pointer, above four
    // all doubles; the result a double or a text pointer.
    ffi_cif cif{};
    ffi_type* argumentTypes[kExternalMaxArguments] = {};
};

namespace {

ExternalFunctionState& External() { return ExternalFunctionsPass.Get(); }

bool PrepareCall(DllFunction& function)
{
    for (int32_t i = 0; i < function.argumentCount; ++i)
        function.argumentTypes[i] = function.stringArgument[i] ? &ffi_type_pointer : &ffi_type_double;
    ffi_type* result = function.resultIsString ? &ffi_type_pointer : &ffi_type_double;
    // One convention serves both export forms on this platform: a function found under its
    // decorated name is called exactly like one found under its plain name.
    return ffi_prep_cif(&function.cif, FFI_DEFAULT_ABI, static_cast<unsigned>(function.argumentCount), result,
                        function.argumentTypes) == FFI_OK;
}

// The module of the last record defined from this path, when it is still loaded; else loads it.
bool FindOrLoad(const std::string& path, const BuiltInLibrary* builtIn, DllModule& module)
{
    for (auto it = External().functions.rbegin(); it != External().functions.rend(); ++it) {
        if ((*it)->path != path) continue;
        if ((*it)->module.Loaded()) {
            module = (*it)->module;
            return true;
        }
        break;
    }
    if (builtIn) {
        module = DllModule{nullptr, builtIn};
        return true;
    }
    std::string error;
    void* library = DynamicLibrary_Open(path.c_str(), error);
    if (!library) {
        DebugConsole.Output("ERROR :: DLL_Define :: loading %s failed: %s\n", path.c_str(), error.c_str());
        return false;
    }
    External().openedLibraries.push_back(library);
    module = DllModule{library, nullptr};
    return true;
}

// Whether any record holds this module.
bool Referenced(const DllModule& module)
{
    for (const auto& function : External().functions)
        if (function->module.library == module.library && function->module.builtIn == module.builtIn) return true;
    return false;
}

// Closes one opening of the module's library.
void Unload(const DllModule& module)
{
    std::vector<void*>& opened = External().openedLibraries;
    auto it = std::find(opened.begin(), opened.end(), module.library);
    if (!module.library || it == opened.end()) return;
    opened.erase(it);
    DynamicLibrary_Close(module.library);
}

// Bytes the arguments take on the stack of the decorated form: 4 for a text, 8 for a real.
int32_t DecoratedArgumentBytes(const DllFunction& function)
{
    int32_t bytes = 0;
    for (int32_t i = 0; i < function.argumentCount; ++i) bytes += function.stringArgument[i] ? 4 : 8;
    return bytes;
}

// The pointer a string argument passes: a pointer value's pointer, a string's text, else none.
void* PointerArgument(const ScriptValue& value)
{
    if (value.kindWord == ValueKind::Pointer) return value.pointer;
    if (value.Is(ValueKind::String)) return const_cast<char*>(ScriptValue_GetText(value));
    return nullptr;
}

// A real argument passes the value's 8 payload bytes as a double, whatever its kind.
double RealArgument(const ScriptValue& value)
{
    double real = 0.0;
    std::memcpy(&real, &value, sizeof real);
    return real;
}

}  // namespace

int32_t DLL_Define(const char* file, const char* name, int32_t /*convention*/, int32_t argumentCount,
                   const bool* stringArguments, bool resultIsString)
{
    const char* shownName = name ? name : "";
    if (argumentCount > kExternalMaxArguments) {
        DebugConsole.Output("ERROR :: DLL_Define :: function %s has too many parameters (limit 16) - has %d\n",
                            shownName, argumentCount);
        return -1;
    }
    if (argumentCount < 0) {
        DebugConsole.Output("ERROR :: DLL_Define :: function %s has a negative parameter count %d\n", shownName,
                            argumentCount);
        return -1;
    }
    if (argumentCount > kExternalMaxMixedArguments) {
        bool anyString = false;
        for (int32_t i = 0; i < argumentCount; ++i) {
            if (!stringArguments || !stringArguments[i]) continue;
            DebugConsole.Output(
                "ERROR :: DLL_Define :: function %s has more than 4 parameters and they are not all numbers\n",
                shownName);
            anyString = true;
        }
        if (anyString) return -1;
    }
    if (!name || !*name) return -1;

    const BuiltInLibrary* builtIn = BuiltInLibrary_Find(file);
    const std::string path = builtIn ? std::string(file) : ExternalLibrary_Path(file);
    if (path.empty()) return -1;
    DllModule module;
    if (!FindOrLoad(path, builtIn, module)) return -1;

    auto function = std::make_unique<DllFunction>();
    function->path = path;
    function->module = module;
    function->name = name;
    function->argumentCount = argumentCount;
    for (int32_t i = 0; i < argumentCount; ++i) function->stringArgument[i] = stringArguments && stringArguments[i];
    function->resultIsString = resultIsString;
    function->entry = module.Symbol(name);
    if (!function->entry) {
        const std::string decorated = "_" + function->name + "@" + std::to_string(DecoratedArgumentBytes(*function));
        function->entry = module.Symbol(decorated.c_str());
    }
    if (!function->entry || !PrepareCall(*function)) {
        // A library loaded only for this definition goes again.
        if (!Referenced(module)) Unload(module);
        return -1;
    }
    void* entry = function->entry;
    // External calls off ("-ext") disable the calls only: the hand-over is part of the definition.
    const bool handOver = std::strstr(name, "RegisterCallbacks") != nullptr;
    External().functions.push_back(std::move(function));
    if (handOver) ExtensionCallbacks_HandOver(entry);
    return static_cast<int32_t>(External().functions.size()) - 1;
}

void DLL_Call(int32_t id, int32_t argumentCount, const ScriptValue* arguments, ScriptValue& result)
{
    result.SetReal(0.0);
    if (id < 0 || id >= DLL_Count()) return;
    DllFunction& function = *External().functions[size_t(id)];
    if (argumentCount != function.argumentCount || !function.module.Loaded()) return;
    if (g_RunnerOptions.externalCallsOff) return;

    double reals[kExternalMaxArguments] = {};
    void* pointers[kExternalMaxArguments] = {};
    void* values[kExternalMaxArguments] = {};
    for (int32_t i = 0; i < argumentCount; ++i) {
        if (function.stringArgument[i]) {
            pointers[i] = PointerArgument(arguments[i]);
            values[i] = &pointers[i];
        } else {
            reals[i] = RealArgument(arguments[i]);
            values[i] = &reals[i];
        }
    }
    union {
        double real;
        void* pointer;
        ffi_arg word;
    } returned{};
    ffi_call(&function.cif, FFI_FN(function.entry), &returned, values);
    if (!function.resultIsString) {
        result.SetReal(returned.real);
        return;
    }
    const char* text = static_cast<const char*>(returned.pointer);
    ScriptValue_SetString(result, text ? text : "");
}

void DLL_Free(const char* path)
{
    if (!path) return;
    DllModule freed;
    for (const auto& function : External().functions) {
        if (function->path != path || !function->module.Loaded()) continue;
        if (!freed.Loaded()) freed = function->module;
        function->module = DllModule{};
    }
    Unload(freed);
}

int32_t DLL_Count() { return static_cast<int32_t>(External().functions.size()); }

void ExternalFunctions_UnloadAll()
{
    const std::vector<void*> opened = std::move(External().openedLibraries);
    External().openedLibraries.clear();
    External().functions.clear();
    for (void* library : opened) DynamicLibrary_Close(library);
}

ExternalFunctionState::ExternalFunctionState() = default;
ExternalFunctionState::~ExternalFunctionState() = default;
