// Every runner test runs inside the runner's wiring, as the programs do: the services the runner
// installs into the layers below it are in place before the first test.
#include <gtest/gtest.h>

#include "runner/app/wiring.h"

namespace {

class RunnerWiring final : public ::testing::Environment {
public:
    void SetUp() override { Runner_Wire(); }
};

const ::testing::Environment* const kWiring = ::testing::AddGlobalTestEnvironment(new RunnerWiring);

}  // namespace
