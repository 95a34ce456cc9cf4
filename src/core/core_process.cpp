#include "core/core_process.h"

constinit CoreProcess g_CoreProcess;
