/*
 * Defines the process-wide flag, already false before any dynamic initializer runs.
 */
#include "core/object_model_mode.h"

bool ObjectModelMode = false;
