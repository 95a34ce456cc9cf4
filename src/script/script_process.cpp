/*
 * Defines the process-wide script state, constant-initialised so that static constructors can
 * already use it.
 */
#include "script/script_process.h"

#include <type_traits>

static_assert(std::is_trivially_destructible_v<ScriptProcess>, "read while the process ends");

constinit ScriptProcess g_ScriptProcess;
