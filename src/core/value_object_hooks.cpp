/*
 * Defines the shared hook table, whose three pointers start out null.
 */
#include "core/value_object_hooks.h"

ValueObjectHooks g_ValueObjectHooks;
