#include "core/variable_flags.h"

// Defines the process-wide unset-variables flag, which starts out false.
bool UnsetVariablesAreErrors = false;
