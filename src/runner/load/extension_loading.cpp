/*
 * Joins extension packages to the runner: Extension_LoadChunk turns a failed package read into a
 * damage report, and Runner_FunctionNames sends script lookups to the script table and extension
 * lookups to the packages.
 */
#include "runner/load/extension_loading.h"

#include "core/builtin_registry.h"
#include "io/ext/extension_packages.h"
#include "runner/load/container.h"
#include "script/script_table.h"

namespace {

class RunnerFunctionNames final : public FunctionNameService {
public:
    int32_t ScriptFind(const char* name) override { return Script_FunctionNames().ScriptFind(name); }
    int32_t ExtensionFunctionId(const char* name) override { return Extension_FindFunction(name); }
    bool ScriptExecuteByInterpreter() override { return Script_FunctionNames().ScriptExecuteByInterpreter(); }
};

}  // namespace

bool Extension_LoadChunk(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize)
{
    const char* damage = nullptr;
    if (Extension_Load(gameData, payloadOffset, payloadSize, damage)) return true;
    Chunk_ReportDamage("EXTN", damage);
    return false;
}

FunctionNameService& Runner_FunctionNames()
{
    // Built on the first call and shared by all callers, so the returned reference stays valid.
    static RunnerFunctionNames names;
    return names;
}
