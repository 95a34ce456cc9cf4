/*
 * Checks how the runner turns a launch command line into settings, from cutting single tokens to
 * the effect of each option. The tests feed text to Runner_ParseCommandLine, or a list of strings
 * to Runner_ParseArguments, and then read the results from the global g_RunnerOptions; the
 * debugger's port and address are read from DebugLink_Options instead. Both are shared state that
 * one parse leaves behind for the next, so loops over cases put default values back before each
 * parse. Tokens are also recorded in parameterList as they are read, which lets a test tell a
 * token that was skipped from one that was never seen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/runner_options.h"
#include "debugger/debug_link.h"
#include "runner/default_options_test.h"
#include "runner/app/command_line.h"
#include "runner/app/process_command_line.h"

namespace {

using Strings = std::vector<std::string>;

// Tests that parse at once, without assigning g_RunnerOptions first, count on starting from
// default values. Within a test, each further independent parse needs its own reset.
class CommandLineTest : public runner_test::DefaultOptionsTest {};

// Quotes switch blank handling on and off inside a token; they do not delimit it. For "a b"c d the
// blank between the quotes is kept, c joins on after the closing quote, and the next blank ends
// the token: a bc, with " d" left. The returned pointer stays on that blank, since the next call
// skips leading blanks itself.
TEST_F(CommandLineTest, NextTokenSkipsBlanksDropsQuotesAndStopsAtBlanksOutsideQuotes)
{
    struct Case {
        std::string text;
        std::string token;
        std::string rest;
    };
    const std::vector<Case> cases = {
        {"abc def", "abc", " def"},
        {"  \t\r\n abc", "abc", ""},
        {"\"a b\"c d", "a bc", " d"},
        {"x\"y z\"\tw", "xy z", "\tw"},
        {"\"open quote runs to the end", "open quote runs to the end", ""},
        {"\"\" next", "", " next"},
        {"", "", ""},
        {"   ", "", ""},
        {"caf\xC3\xA9 x", "caf\xC3\xA9", " x"},   // bytes above 0x7F belong to the token
    };
    for (const Case& c : cases) {
        // Runner_NextToken appends what it reads to this list, so without the clearing the tokens
        // of earlier cases would still be there.
        g_RunnerOptions.parameterList.clear();
        // A non-empty start value shows that the token is replaced, not appended to, even when the
        // text is empty or all blanks.
        std::string token = "left over";
        const char* end = Runner_NextToken(c.text.c_str(), token);
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(std::string(end), c.rest) << c.text;
        // An empty token is recorded too, so reading at the end of the text still adds an entry.
        EXPECT_EQ(g_RunnerOptions.parameterList, Strings{c.token}) << c.text;
    }
}

// A token that is too long loses its tail but does not split in two: of 5000 characters 4095 are
// kept, and the other 905 are passed over up to the blank. Otherwise those 905 would come back as
// a token of their own and shift the arguments after it.
TEST_F(CommandLineTest, TokenIsCutAt4095CharactersAndTheRestOfItSkipped)
{
    const std::string text = std::string(5000, 'x') + " y";
    std::string token;
    const char* end = Runner_NextToken(text.c_str(), token);
    EXPECT_EQ(token, std::string(4095, 'x'));
    EXPECT_EQ(std::string(end), " y");
    Runner_NextToken(end, token);
    EXPECT_EQ(token, "y");
}

TEST_F(CommandLineTest, QuotedGamePathWithABlankAndNoErrors)
{
    Runner_ParseCommandLine("/opt/game/runner -game \"a b/x.win\" -noerrors");
    EXPECT_EQ(g_RunnerOptions.gameDataPath, "a b/x.win");
    EXPECT_FALSE(g_RunnerOptions.showErrorDialogs);
    EXPECT_EQ(g_RunnerOptions.parameterList, (Strings{"/opt/game/runner", "-game", "a b/x.win", "-noerrors"}));
}

// The limit applies to the recorded list, not to parsing. The program name and t1 to t145 fill the
// 146 places; t146 to t199 are dropped from the list, and -trace, the 201st token, still takes
// effect.
TEST_F(CommandLineTest, ParameterListHoldsAtMost146TokensButAllAreParsed)
{
    std::string text = "runner";
    for (int i = 1; i < 200; ++i) text += " t" + std::to_string(i);
    text += " -trace";
    Runner_ParseCommandLine(text.c_str());
    ASSERT_EQ(g_RunnerOptions.parameterList.size(), 146u);
    EXPECT_EQ(g_RunnerOptions.parameterList.back(), "t145");
    EXPECT_TRUE(g_RunnerOptions.trace);
}

TEST_F(CommandLineTest, EveryOptionOfTheTable)
{
    using Check = std::function<bool(const RunnerOptions&)>;
    struct Case {
        std::string line;
        Check check;
    };
    // Where an option is given twice the last value wins, as with g1 and g2. The overlay flags add
    // up instead: -debug sets 0x2 and -audiodebug 0x10, which together give 0x12. The -novb row
    // also expects singleVertexBuffer, so that option sets both buffer flags.
    const std::vector<Case> cases = {
        {"-debug", [](const RunnerOptions& o) { return o.debugOverlayFlags == 0x2 && o.physicsAssertHook; }},
        {"-trace", [](const RunnerOptions& o) { return o.trace; }},
        {"-ext", [](const RunnerOptions& o) { return o.externalCallsOff; }},
        {"-noerrors", [](const RunnerOptions& o) { return !o.showErrorDialogs; }},
        {"-oldexec", [](const RunnerOptions& o) { return !o.newExecution; }},
        {"-noaudio", [](const RunnerOptions& o) { return o.noAudio; }},
        {"-inawindow", [](const RunnerOptions& o) { return o.inAWindow; }},
        {"-game g1 -game g2", [](const RunnerOptions& o) { return o.gameDataPath == "g2"; }},
        {"-exit e1 -exit e2", [](const RunnerOptions& o) { return o.exitGamePath == "e2"; }},
        {"-dir d", [](const RunnerOptions& o) { return o.dirText == "d"; }},
        {"-record r.rec", [](const RunnerOptions& o) { return o.record && !o.playback && o.inputFileName == "r.rec"; }},
        {"-steam", [](const RunnerOptions& o) { return o.steam; }},
        {"-software", [](const RunnerOptions& o) { return o.softwareVertexProcessing; }},
        {"-intel", [](const RunnerOptions& o) { return o.manualClears && o.smallBatch; }},
        {"-debug -audiodebug", [](const RunnerOptions& o) { return o.debugOverlayFlags == 0x12; }},
        {"-networkdebug", [](const RunnerOptions& o) { return o.networkDebug; }},
        {"-vanillaGFX", [](const RunnerOptions& o) { return o.vanillaGraphics; }},
        {"-playback p.rec", [](const RunnerOptions& o) { return o.playback && !o.record && o.inputFileName == "p.rec"; }},
        {"-output out.txt", [](const RunnerOptions& o) { return o.outputLog && o.outputLogFile == "out.txt"; }},
        {"-debugoutput dbg.txt",
         [](const RunnerOptions& o) { return o.debugOutputLog && o.debugOutputLogFile == "dbg.txt" && !o.outputLog; }},
        {"-headless", [](const RunnerOptions& o) { return o.headless; }},
        {"-profiledump prof.txt 30",
         [](const RunnerOptions& o) { return o.profileDumpFile == "prof.txt" && o.profileDumpFrames == 30; }},
        {"-sleepmargin 4", [](const RunnerOptions& o) { return o.sleepMarginMs == 4 && o.sleepMarginFromCommandLine; }},
        {"-multivb", [](const RunnerOptions& o) { return o.vertexBufferMethodChosen && !o.singleVertexBuffer && !o.noVertexBuffer; }},
        {"-novb", [](const RunnerOptions& o) { return o.vertexBufferMethodChosen && o.singleVertexBuffer && o.noVertexBuffer; }},
        {"-compresstextures", [](const RunnerOptions& o) { return o.compressedTextures; }},
        {"-manualvsync", [](const RunnerOptions& o) { return o.alternateSync; }},
        {"-nodirectinput", [](const RunnerOptions& o) { return o.noDirectInput; }},
    };
    for (const Case& c : cases) {
        // A parse does not put every option back, so without this an option from an earlier row
        // could satisfy a later check.
        g_RunnerOptions = RunnerOptions{};
        // Holds the untouched defaults. A new row's check must be false for them, so an option
        // that merely confirms a default cannot be tested this way.
        const RunnerOptions before = g_RunnerOptions;
        Runner_ParseCommandLine(("runner " + c.line).c_str());
        EXPECT_TRUE(c.check(g_RunnerOptions)) << c.line;
        EXPECT_FALSE(c.check(before)) << c.line;   // the check sees the option's own effect
    }
}

// Options are compared as whole tokens, so -headless2 does not count as -headless. As -GAME is not
// recognised it takes no argument, and x.win is then read as an unknown token of its own.
TEST_F(CommandLineTest, OptionsAreCaseSensitiveAndUnknownTokensAreSkipped)
{
    Runner_ParseCommandLine("runner -GAME x.win -Trace -headless2 stray");
    EXPECT_FALSE(g_RunnerOptions.gameDataPath.has_value());
    EXPECT_FALSE(g_RunnerOptions.trace);
    EXPECT_FALSE(g_RunnerOptions.headless);
    EXPECT_EQ(g_RunnerOptions.parameterList, (Strings{"runner", "-GAME", "x.win", "-Trace", "-headless2", "stray"}));
}

// Whether -debug works depends on gameDataPath at the moment the option is reached, so the order
// on the line matters: here -game has already filled it.
TEST_F(CommandLineTest, DebugCountsOnlyBeforeAnyGamePath)
{
    Runner_ParseCommandLine("runner -game x.win -debug");
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0u);
    EXPECT_FALSE(g_RunnerOptions.physicsAssertHook);

    // "data.win" beside the program was found before the command line was parsed.
    g_RunnerOptions = RunnerOptions{};
    // Parsing does not clear a path set beforehand, so this one blocks -debug even though the line
    // has no -game.
    g_RunnerOptions.gameDataPath = "/opt/game/data.win";
    Runner_ParseCommandLine("runner -debug");
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0u);
}

// The prefix up to the colon goes, then a "//" directly after it, then one slash at the end. So
// clplayer:abc// keeps one of its two slashes and gives abc/. A bare clplayer: still sets the
// arguments, to an empty text, which differs from leaving them unset.
TEST_F(CommandLineTest, PlayerLaunchAddress)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"clplayer://abc/", "abc"},
        {"clplayer:abc", "abc"},
        {"clplayer://abc", "abc"},
        {"clplayer:abc//", "abc/"},
        {"clplayer:", ""},
        {"\"clplayer://a b/\"", "a b"},
    };
    for (const auto& [token, arguments] : cases) {
        g_RunnerOptions = RunnerOptions{};
        Runner_ParseCommandLine(("runner " + token).c_str());
        EXPECT_EQ(g_RunnerOptions.playerLaunchArgs, arguments) << token;
    }
    g_RunnerOptions = RunnerOptions{};
    Runner_ParseCommandLine("runner xclplayer:abc");
    EXPECT_FALSE(g_RunnerOptions.playerLaunchArgs.has_value());   // the token must begin with it
}

// Reading skips leading blanks, takes a sign and digits, and stops at the first other character:
// 12abc gives 12, and abc, with no digits, gives 0. Values beyond the 32-bit range stop at its
// ends instead of wrapping. The blanks before 9 reach the number reader only because the quotes
// keep them in the token.
TEST_F(CommandLineTest, DecimalArgumentsReadLikeTextToInteger)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"4", 4},       {"-5", -5},        {"+7", 7},       {"12abc", 12},          {"abc", 0},
        {"\"  9\"", 9}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"", 0},
    };
    for (const auto& [argument, value] : cases) {
        // Keeps the margin of the case before from passing as the result of this one.
        g_RunnerOptions = RunnerOptions{};
        Runner_ParseCommandLine(("runner -sleepmargin " + argument).c_str());
        EXPECT_EQ(g_RunnerOptions.sleepMarginMs, value) << argument;
    }
}

// An option at the end of the line still reads its argument. The path becomes set but empty, not
// unset, and the empty token takes a place in the list.
TEST_F(CommandLineTest, MissingArgumentTakesAnEmptyToken)
{
    Runner_ParseCommandLine("runner -noaudio -game");
    EXPECT_EQ(g_RunnerOptions.gameDataPath, "");
    EXPECT_EQ(g_RunnerOptions.parameterList, (Strings{"runner", "-noaudio", "-game", ""}));
}

TEST_F(CommandLineTest, EachParseResetsThePerPassFlagsButNotTheErrorDialogChoice)
{
    Runner_ParseCommandLine("runner -ext -record r -noaudio -inawindow -debug -oldexec -noerrors");
    // The second line names no options, so whatever is back at its default afterwards was reset by
    // the parse itself. The list holds only this line's token, so it starts anew with each text.
    Runner_ParseCommandLine("runner");
    EXPECT_FALSE(g_RunnerOptions.externalCallsOff);
    EXPECT_FALSE(g_RunnerOptions.record);
    EXPECT_FALSE(g_RunnerOptions.noAudio);
    EXPECT_FALSE(g_RunnerOptions.inAWindow);
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0u);
    EXPECT_TRUE(g_RunnerOptions.newExecution);
    EXPECT_FALSE(g_RunnerOptions.showErrorDialogs);
    EXPECT_EQ(g_RunnerOptions.parameterList, Strings{"runner"});

    // Without a text only the reset happens; the parameter list stays.
    g_RunnerOptions.noAudio = true;
    Runner_ParseCommandLine(nullptr);
    EXPECT_FALSE(g_RunnerOptions.noAudio);
    EXPECT_EQ(g_RunnerOptions.parameterList, Strings{"runner"});
}

// The remote debugger's options take a value that is no option: followed by an option, that option
// applies as it would after any token the table does not know, and the tokens are listed as given.
TEST_F(CommandLineTest, DebuggerOptionsTakeNoOptionAsTheirValue)
{
    const struct {
        Strings arguments;
        int32_t port;
        uint32_t address;
        bool headless;
    } cases[] = {
        {{"runner", "-debugger", "6502", "-headless"}, 6502, 0x7F000001u, true},
        {{"runner", "-debugger", "-headless"}, -1, 0x7F000001u, true},
        {{"runner", "-debuggerbind", "127.0.0.2", "-debugger", "7000"}, 7000, 0x7F000002u, false},
        {{"runner", "-debuggerbind", "-headless", "-debugger", "-game", "x.win"}, -1, 0x7F000001u, true},
    };
    for (const auto& c : cases) {
        std::string line;
        // The arguments are joined without quotes, so a new row must not hold an empty argument or
        // one with blanks; the text and the list would then differ.
        for (const std::string& argument : c.arguments) line += (line.empty() ? "" : " ") + argument;
        SCOPED_TRACE(line);
        // Runs each row through both entry points, text first and then the list, which must agree.
        for (bool vector : {false, true}) {
            // The debugger settings live outside g_RunnerOptions, so resetting the options alone
            // would carry the port and address into the next pass.
            DebugLink_Options() = DebugLinkSettings{};
            g_RunnerOptions = RunnerOptions{};
            if (vector) Runner_ParseArguments(c.arguments);
            else Runner_ParseCommandLine(line.c_str());
            EXPECT_EQ(DebugLink_Options().port, c.port) << vector;
            EXPECT_EQ(DebugLink_Options().address, c.address) << vector;
            EXPECT_EQ(g_RunnerOptions.headless, c.headless) << vector;
            EXPECT_EQ(g_RunnerOptions.parameterList, c.arguments) << vector;
        }
        EXPECT_EQ(g_RunnerOptions.gameDataPath.has_value(), c.arguments.back() == "x.win");
    }
    // Leaves no port or address behind for tests that run later in the same process.
    DebugLink_Options() = DebugLinkSettings{};
}

// Joining has to undo what splitting does: arguments with a blank or a tab get quotes, and so does
// the empty one, which would otherwise vanish between two blanks and leave five tokens instead of
// six. Plain arguments stay as they are.
TEST_F(CommandLineTest, JoinedProcessArgumentsComeBackAsTheSameTokens)
{
    const char* argv[] = {"/opt/my games/runner", "-game", "a b/x.win", "", "tab\there", "-noerrors"};
    const std::string line = Runner_JoinCommandLine(6, argv);
    EXPECT_EQ(line, "\"/opt/my games/runner\" -game \"a b/x.win\" \"\" \"tab\there\" -noerrors");
    Runner_ParseCommandLine(line.c_str());
    EXPECT_EQ(g_RunnerOptions.parameterList, (Strings{argv[0], argv[1], argv[2], argv[3], argv[4], argv[5]}));
    EXPECT_EQ(g_RunnerOptions.gameDataPath, "a b/x.win");
}

}  // namespace
