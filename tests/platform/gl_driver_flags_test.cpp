// Before the GL driver opens, the software renderer's flags ask for its general rasteriser alone,
// beside any flags the user gave, and never twice; its texture filtering is left as the samplers ask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/gl_context.h"

namespace {

TEST(GlDriverFlags, TheGeneralRasteriserIsAskedForBesideTheFlagsGiven)
{
    struct Case {
        std::optional<std::string> given;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, "no_rast_linear"},
        {"", "no_rast_linear"},
        {"no_tex", "no_tex,no_rast_linear"},
        {"no_rast_linear", "no_rast_linear"},
        {"no_linear", "no_linear,no_rast_linear"},
        {"no_blend,no_rast_linear", "no_blend,no_rast_linear"},
        {"no_rast_linear_x", "no_rast_linear_x,no_rast_linear"},
    };
    const char* before = std::getenv("LP_PERF");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.value_or("(unset)"));
        if (c.given) setenv("LP_PERF", c.given->c_str(), 1);
        else unsetenv("LP_PERF");
        Platform_GlPrepareDriver();
        Platform_GlPrepareDriver();
        const char* now = std::getenv("LP_PERF");
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(std::string(now), c.expected);
    }
    if (kept) setenv("LP_PERF", kept->c_str(), 1);
    else unsetenv("LP_PERF");
}

}  // namespace
