#include "runner/misc_library/misc_registrar.h"

// Registers nothing: the body is empty, so calling it has no effect.
void Misc_RegisterBuiltins() {}
