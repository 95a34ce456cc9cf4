#include "core/core_pass.h"

#include "core/builtin_registry.h"
#include "core/builtin_variables_table.h"
#include "core/constants.h"
#include "core/constants_state.h"
#include "core/core_settings.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/gc_object_table.h"
#include "core/global_variables.h"
#include "core/global_variables_state.h"
#include "core/instance_queue.h"
#include "core/instance_record_state.h"
#include "core/runtime_error.h"

namespace {

struct CorePass;
CorePass* g_pass = nullptr;   // the pass that lives; null between passes

void CorePass_MakeIfNone();

}  // namespace

constinit PassSlot<GameState> GameStatePass{CorePass_MakeIfNone};
constinit PassSlot<BuiltinTable> BuiltinTablePass{CorePass_MakeIfNone};
constinit PassSlot<GCObjectTableState> GCObjectTablePass{CorePass_MakeIfNone};
constinit PassSlot<InstanceQueues> InstanceQueuesPass{CorePass_MakeIfNone};
constinit PassSlot<BuiltinVariableTable> BuiltinVariablesPass{CorePass_MakeIfNone};
constinit PassSlot<ErrorState> ErrorPass{CorePass_MakeIfNone};
constinit PassSlot<RuntimeErrorState> RuntimeErrorPass{CorePass_MakeIfNone};
constinit PassSlot<ConstantTable> ConstantsPass{CorePass_MakeIfNone};
constinit PassSlot<GlobalVariablesState> GlobalVariablesPass{CorePass_MakeIfNone};
constinit PassSlot<InstanceRecordState> InstanceRecordPass{CorePass_MakeIfNone};
constinit PassSlot<CoreSettings> CoreSettingsPass{CorePass_MakeIfNone};

namespace {

struct CorePass {
    GameState game;
    BuiltinTable builtins;
    GCObjectTableState objects;
    InstanceQueues instanceQueues;
    BuiltinVariableTable builtinVariables;
    ErrorState errors;
    RuntimeErrorState runtimeErrors;
    ConstantTable constants;
    GlobalVariablesState globals;
    InstanceRecordState instanceRecords;
    CoreSettings settings;

    CorePass()
    {
        GameStatePass.Bind(&game);
        BuiltinTablePass.Bind(&builtins);
        GCObjectTablePass.Bind(&objects);
        InstanceQueuesPass.Bind(&instanceQueues);
        BuiltinVariablesPass.Bind(&builtinVariables);
        ErrorPass.Bind(&errors);
        RuntimeErrorPass.Bind(&runtimeErrors);
        ConstantsPass.Bind(&constants);
        GlobalVariablesPass.Bind(&globals);
        InstanceRecordPass.Bind(&instanceRecords);
        CoreSettingsPass.Bind(&settings);
    }
    CorePass(const CorePass&) = delete;
    CorePass& operator=(const CorePass&) = delete;
    ~CorePass()
    {
        GameStatePass.Bind(nullptr);
        BuiltinTablePass.Bind(nullptr);
        GCObjectTablePass.Bind(nullptr);
        InstanceQueuesPass.Bind(nullptr);
        BuiltinVariablesPass.Bind(nullptr);
        ErrorPass.Bind(nullptr);
        RuntimeErrorPass.Bind(nullptr);
        ConstantsPass.Bind(nullptr);
        GlobalVariablesPass.Bind(nullptr);
        InstanceRecordPass.Bind(nullptr);
        CoreSettingsPass.Bind(nullptr);
    }
};

void CorePass_MakeIfNone()
{
    if (g_pass == nullptr) g_pass = new CorePass;
}

}  // namespace

void CorePass_Begin()
{
    CorePass_End();
    CorePass_MakeIfNone();
}

void CorePass_End()
{
    if (g_pass == nullptr) return;
    // The values the state owns go back to the memory manager while the state still lives: freeing
    // the global object may read the settings (its named variables).
    Code_Constant_FreeAll();
    BuiltinVariable_FreeAll();
    GlobalVar_ResetState();
    GameState_ReleaseCaptions();
    CorePass* ending = g_pass;
    g_pass = nullptr;
    delete ending;
}
