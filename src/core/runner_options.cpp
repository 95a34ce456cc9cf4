/*
 * Defines the single options object, which starts with its member defaults.
 */
#include "core/runner_options.h"

RunnerOptions g_RunnerOptions;
