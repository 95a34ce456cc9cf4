// The physics tests run inside the runner's wiring, as the programs do.
#include <gtest/gtest.h>

#include "runner/app/wiring.h"

namespace {

class RunnerWiring final : public ::testing::Environment {
public:
    void SetUp() override { Runner_Wire(); }
};

const ::testing::Environment* const kWiring = ::testing::AddGlobalTestEnvironment(new RunnerWiring);

}  // namespace
