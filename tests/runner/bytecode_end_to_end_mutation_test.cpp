#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../../fuzz/container_harness.h"
#include "container_writer/container_writer.h"
#include "runner/app/game_pass.h"
#include "runner_test_support.h"
#include "script/bytecode/bytecode_listing.h"

namespace {

class NullConsole : public tagIConsole {
public:
    void Output(const char*, ...) override {}
};

// Every code entry the loaders accepted, as code objects take them, listed to its end.
void ListEveryEntry()
{
    NullConsole console;
    for (int32_t i = 0; i < Code_Build().bytecodeEntryCount; ++i) {
        CCode code(i, 0);
        if (code.bytecode)
            VM_ListBuffer(code.name, *code.bytecode, console);
    }
}

// Random damage to the CODE, VARI and FUNC chunks of a small bytecode game, loaded as a pass of
// the runner loads it: under the sanitizers any read or write outside the game data shows up.
TEST(BytecodeMutationTest, DamagedBytecodeContainersNeverFault)
{
    using namespace container_writer;
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    for (int format : {14, 15}) {
        ContainerWriter w;
        w.Gen8({.formatVersion = uint8_t(format), .roomOrder = {0}});
        w.Scripts({{.name = "scr", .codeIndex = 1}});
        w.Bytecode({.formatVersion = format,
                    .entries = {{.name = "a", .source = "push.v global.n\npush.l.v i\nadd.v.v\npop.v.v self.m\ncall.i scr 0\nb 2\nexit.i"},
                                {.name = "b", .source = "push.v global.n\ncall.i scr 1\nret.v"}}});
        const std::vector<uint8_t> good = w.Finish();
        ASSERT_FALSE(good.empty()) << w.Error();
        const uint32_t from = w.FindPlacement("CODE")->headerOffset;
        const uint32_t to = w.FindPlacement("STRG")->headerOffset;
        std::mt19937 random(1234 + format);
        for (int round = 0; round < 3000; ++round) {
            std::vector<uint8_t> bytes = good;
            const int changes = 1 + int(random() % 4);
            for (int c = 0; c < changes; ++c) {
                const size_t at = from + random() % (to - from);
                if (random() % 2)
                    bytes[at] = uint8_t(random());
                else
                    bytes[at] ^= uint8_t(1u << (random() % 8));
            }
            g_RunnerOptions.launchedByPlayer = true;   // an unresolved name ends the game, not the process
            g_RunnerOptions.exitGamePath = "x";
            ContainerHarness_Run(bytes.data(), bytes.size(), ListEveryEntry);
        }
    }
    GamePass_End();   // the damaged games' errors end with their pass
}

}  // namespace
