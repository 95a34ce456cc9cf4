// The level kit's report of a fixture that cannot hold what it claims, for the benchmarks that
// build their levels with it: a benchmark of a wrong level measures nothing, so it stops.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace game_test {

void ReportFixtureFault(const std::string& what)
{
    std::fprintf(stderr, "fixture: %s\n", what.c_str());
    std::abort();
}

}  // namespace game_test
