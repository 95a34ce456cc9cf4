#include "runner/builtins/misc_registrar.h"

#include "core/builtin_registry.h"
#include "core/runner_options.h"
#include "io/ext/external_builtins.h"
#include "library/date_builtins.h"
#include "runner/builtins/misc_groups.h"
#include "runner/builtins/system_builtins.h"

// The family's rows in their fixed order, so every built-in keeps its id from pass to pass. The
// external-call rows follow the events except in a run without external calls ("-steam", or a
// game flagged for it).
void Misc_RegisterBuiltins()
{
    {
        BuiltinInstanceRowsScope instanceRows;
        Misc_RegisterEventBuiltins();
    }
    if (!g_RunnerOptions.steam) External_RegisterBuiltins();
    System_RegisterHandleRows();
    Misc_RegisterDebugBuiltins();
    System_RegisterPriorityRows();
    {
        BuiltinInstanceRowsScope instanceRows;
        Misc_RegisterAlarmBuiltins();
    }
    Misc_RegisterVariableBuiltins();
    System_RegisterClipboardRows();
    Date_RegisterBuiltins();
    BuiltinInstanceRowsScope instanceRows;
    Misc_RegisterSpeedBuiltins();
}
