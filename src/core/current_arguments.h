#pragma once
// The arguments of the running script as the built-in variables argument0 to argument15 and
// argument_count read them. The script runner and the interpreter set them around every script
// call and put the caller's back afterwards.
// They are RunningCall_Get().arguments.
#include "core/core_process.h"
