#pragma once
// The general library's mutable state back to its values at process start: every data structure
// destroyed and the pools empty, the data-structure precision, the date built-ins' time zone and
// clock.
void Library_ResetState();
