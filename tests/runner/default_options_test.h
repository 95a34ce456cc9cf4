#pragma once
// A test that starts from the runner options' defaults and gives back the options it found.
#include <gtest/gtest.h>

#include "core/runner_options.h"

namespace runner_test {

class DefaultOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
    }
    void TearDown() override { g_RunnerOptions = saved; }
    RunnerOptions saved;
};

}  // namespace runner_test
