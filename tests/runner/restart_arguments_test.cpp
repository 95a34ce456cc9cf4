/*
 * Checks that a path handed to the next pass arrives as one whole argument.
 * Runner_RestartArguments builds the vector, Runner_ParseArguments reads it into the global
 * g_RunnerOptions, and the tests compare that global with the input. The second test gives the
 * same options as a vector and as one text line and expects equal results. Both tests reset
 * g_RunnerOptions before a parse whose result must not mix with an earlier one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/runner_options.h"
#include "runner/default_options_test.h"
#include "runner/app/command_line.h"

namespace {

using Strings = std::vector<std::string>;

class ArgumentVectorTest : public runner_test::DefaultOptionsTest {};

TEST_F(ArgumentVectorTest, RestartGamePathReachesTheNextPassUnchanged)
{
    // Quotes and blanks in a path would split or lose characters in a command-line text.
    for (const std::string& path : {std::string("/games/a b/x.win"), std::string("/g/\"q\" -noerrors.win"),
                                   std::string("/g/tab\there.win")}) {
        g_RunnerOptions = RunnerOptions{};
        const Strings arguments = Runner_RestartArguments("/opt/runner", path);
        EXPECT_EQ(arguments, (Strings{"/opt/runner", "-game", path}));
        Runner_ParseArguments(arguments);
        EXPECT_EQ(g_RunnerOptions.gameDataPath, path);
        // The second path holds -noerrors after a blank, so a parse that split there would meet it
        // as an option.
        EXPECT_TRUE(g_RunnerOptions.showErrorDialogs) << path;
        EXPECT_EQ(g_RunnerOptions.parameterList, arguments);
    }
}

TEST_F(ArgumentVectorTest, OptionsAndMissingArgumentsReadAsFromText)
{
    // -game stands last with no value after it; the path must then stay empty.
    Runner_ParseArguments({"/opt/runner", "-record", "in put.bin", "-noaudio", "-game"});
    EXPECT_TRUE(g_RunnerOptions.record);
    EXPECT_EQ(g_RunnerOptions.inputFileName, "in put.bin");
    EXPECT_TRUE(g_RunnerOptions.noAudio);
    const RunnerOptions fromVector = g_RunnerOptions;
    g_RunnerOptions = RunnerOptions{};
    Runner_ParseCommandLine("/opt/runner -record \"in put.bin\" -noaudio -game");
    EXPECT_EQ(fromVector.gameDataPath, g_RunnerOptions.gameDataPath);
    EXPECT_EQ(fromVector.gameDataPath, std::string());
    EXPECT_EQ(fromVector.parameterList, g_RunnerOptions.parameterList);
}

}  // namespace
