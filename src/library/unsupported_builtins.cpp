#include "library/unsupported_builtins.h"

void Win8_RegisterBuiltins() {}
void Push_RegisterBuiltins() {}
