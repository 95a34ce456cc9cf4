/*
 * Formats refused physics inputs as assertion text. Physics_CheckFinite builds its text and passes
 * it to Physics_ReportAssertion, which alone tests the option, so callers need not.
 */
#include "physics/physics_assert.h"

#include <cmath>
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

bool Physics_CheckFinite(std::initializer_list<float> values, const char* name)
{
    for (float value : values) {
        if (std::isfinite(value)) continue;
        char expression[256];
        std::snprintf(expression, sizeof expression, "b2IsValid(%s)", name);
        Physics_ReportAssertion(expression);
        // Stops at the first bad value, so one call makes at most one report.
        return false;
    }
    return true;
}
