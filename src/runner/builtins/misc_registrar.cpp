#include "runner/builtins/misc_registrar.h"

#include "library/date_builtins.h"
#include "runner/builtins/misc_groups.h"

// The family's rows in their fixed order, so every built-in keeps its id from pass to pass. The
// external-call rows (after the events) and the window, priority, title and clipboard rows (after
// the events, the debug output and the variables) arrive with their own families.
void Misc_RegisterBuiltins()
{
    Misc_RegisterEventBuiltins();
    Misc_RegisterDebugBuiltins();
    Misc_RegisterAlarmBuiltins();
    Misc_RegisterVariableBuiltins();
    Date_RegisterBuiltins();
    Misc_RegisterSpeedBuiltins();
}
