#include "library/date_builtins.h"

void Date_RegisterBuiltins() {}
