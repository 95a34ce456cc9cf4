#include "core/core_process.h"

#include <type_traits>

constinit CoreProcess g_CoreProcess;

// Nothing in it is torn down at exit: destructors of other statics that run late may still reach it.
static_assert(std::is_trivially_destructible_v<CoreProcess>);
