#pragma once
// The date and time built-ins, registered by the miscellaneous family in their own block.

void Date_RegisterBuiltins();
