#include "physics/physics_assert.h"

#include <cstdio>

#include "core/error_report.h"
#include "core/runner_options.h"

void Physics_ReportAssertion(const char* expression)
{
    if (!g_RunnerOptions.physicsAssertHook) return;
    const char* context = "";
    char message[1024];
    std::snprintf(message, sizeof message, "%s %s", expression, context);
    Error_ReportRuntime(message, false);
}
