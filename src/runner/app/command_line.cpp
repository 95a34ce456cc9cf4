/*
 * Turns a command line, given as one text or as a list of arguments, into settings in
 * g_RunnerOptions and DebugLink_Options. An OptionParser fetches a token, compares it with the
 * known options and, where an option has a value, fetches that too before the loop goes on. Tokens
 * are also recorded in parameterList up to its limit, and unknown ones change no setting. Options
 * apply in the order given, so a later one can override an earlier one.
 */
#include "runner/app/command_line.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/runner_options.h"
#include "debugger/debug_link.h"
#include "platform/sockets.h"

namespace {

// Blanks and control characters all end a token. The unsigned type matters: bytes from 0x80 up, as
// in UTF-8 names, would be negative in a signed char and split the name.
bool EndsToken(unsigned char c) { return c < '!'; }

// Leading blanks and a sign, then digits up to the first other character; 0 when there are
// none. Values beyond the 32-bit range are held at its ends.
int ReadDecimal(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648, one above INT32_MAX, keeps the next multiplication
        // within 64 bits and still lets "-2147483648" come out exactly. Without a minus sign, the
        // check after the loop lowers it to 2147483647.
        if (value > int64_t(INT32_MAX) + 1) value = int64_t(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    return int(value);
}

std::string PlayerLaunchArguments(std::string token)
{
    if (!token.empty() && token.back() == '/') token.pop_back();
    constexpr std::string_view kWithSlashes = "clplayer://";
    constexpr std::string_view kWithout = "clplayer:";
    if (token.starts_with(kWithSlashes)) return token.substr(kWithSlashes.size());
    return token.substr(kWithout.size());
}

// Takes tokens from a command-line text or, verbatim, from an argument vector.
class OptionParser {
public:
    // The parser keeps a pointer to its input in both forms, so the text or vector must outlive
    // Run. The text must not be null, because HasMore reads through it.
    explicit OptionParser(const char* text) : m_position(text) {}
    explicit OptionParser(const std::vector<std::string>& arguments) : m_arguments(&arguments) {}

    void Run()
    {
        while (HasMore()) {
            Next();
            Apply(m_token);
        }
    }

private:
    bool HasMore() const { return m_arguments ? m_next < m_arguments->size() : *m_position != 0; }

    void Next()
    {
        if (!m_arguments) {
            // Runner_NextToken records the token in parameterList itself; the argument form has to
            // do so below.
            m_position = Runner_NextToken(m_position, m_token);
            return;
        }
        // Past the end the token is empty, as the text form reads it.
        m_token = m_next < m_arguments->size() ? (*m_arguments)[m_next++].substr(0, kMaxTokenLength) : std::string();
        std::vector<std::string>& parameters = g_RunnerOptions.parameterList;
        if (parameters.size() < RunnerOptions::kMaxParameters) parameters.push_back(m_token);
    }

    const std::string& Argument()
    {
        // Takes the next token whatever it looks like: in "-game -debug", "-debug" becomes the
        // path and is not applied. The returned reference changes with the next call to Next.
        Next();
        return m_token;
    }

    // The remote debugger's options are this platform's own, not the option table's: their value is
    // the next token unless that token is an option (it begins with '-'), which is then read as it
    // would be after any token the table does not know. Null when there is no value.
    const std::string* DebuggerArgument()
    {
        const char* const position = m_position;
        const size_t next = m_next;
        std::vector<std::string>& parameters = g_RunnerOptions.parameterList;
        const size_t listed = parameters.size();
        Next();
        if (!m_token.starts_with('-')) return &m_token;
        // Puts back everything Next changed, so the main loop reads the token again as an option.
        // Without the resize it would be listed twice. In "-debugger -headless" the port stays as
        // it was and "-headless" still takes effect.
        m_position = position;
        m_next = next;
        parameters.resize(listed);
        return nullptr;
    }

    // `option` refers to m_token, which fetching a value overwrites, so a branch must finish with
    // `option` before it calls Argument or DebuggerArgument.
    void Apply(const std::string& option)
    {
        RunnerOptions& o = g_RunnerOptions;
        if (option == "-debug") {
            // Has no effect once a game path is set, so "-debug" counts before "-game" but not
            // after it. It replaces the overlay flags where "-audiodebug" adds to them: "-debug
            // -audiodebug" gives 0x12, the reverse order 0x2.
            if (!o.gameDataPath) {
                o.debugOverlayFlags = 0x2;
                o.physicsAssertHook = true;
            }
        } else if (option == "-trace") {
            o.trace = true;
        } else if (option == "-ext") {
            o.externalCallsOff = true;
        } else if (option == "-noerrors") {
            o.showErrorDialogs = false;
        } else if (option == "-oldexec") {
            o.newExecution = false;
        } else if (option == "-noaudio") {
            o.noAudio = true;
        } else if (option == "-inawindow") {
            o.inAWindow = true;
        } else if (option == "-game") {
            o.gameDataPath = Argument();
        } else if (option == "-exit") {
            o.exitGamePath = Argument();
        } else if (option == "-dir") {
            o.dirText = Argument();
        } else if (option == "-record") {
            o.record = true;
            // Shared with "-playback": when both are given, the later file name stands.
            o.inputFileName = Argument();
        } else if (option == "-steam") {
            o.steam = true;
        } else if (option == "-software") {
            o.softwareVertexProcessing = true;
        } else if (option == "-intel") {
            o.manualClears = true;
            o.smallBatch = true;
        } else if (option == "-audiodebug") {
            o.debugOverlayFlags |= 0x10;
        } else if (option == "-networkdebug") {
            o.networkDebug = true;
        } else if (option == "-vanillaGFX") {
            o.vanillaGraphics = true;
        } else if (option == "-playback") {
            o.playback = true;
            o.inputFileName = Argument();
        } else if (option == "-output") {
            o.outputLog = true;
            o.outputLogFile = Argument();
        } else if (option == "-debugoutput") {
            o.debugOutputLog = true;
            o.debugOutputLogFile = Argument();
        } else if (option == "-debugger") {
            if (const std::string* port = DebuggerArgument()) DebugLink_Options().port = ReadDecimal(*port);
        } else if (option == "-debuggerbind") {
            uint32_t address = 0;
            // An address that does not parse leaves the debugger's address unchanged.
            if (const std::string* text = DebuggerArgument(); text && Socket_ParseDotted(text->c_str(), address))
                DebugLink_Options().address = address;
        } else if (option == "-debuggerwait") {
            DebugLink_Options().waitForDebugger = true;
        } else if (option == "-headless") {
            o.headless = true;
        } else if (option == "-profiledump") {
            o.profileDumpFile = Argument();
            // The file name has been copied by now, so this second fetch may reuse m_token.
            o.profileDumpFrames = ReadDecimal(Argument());
        } else if (option.starts_with("clplayer:")) {
            o.playerLaunchArgs = PlayerLaunchArguments(option);
        } else if (option == "-sleepmargin") {
            o.sleepMarginMs = ReadDecimal(Argument());
            o.sleepMarginFromCommandLine = true;
        } else if (option == "-multivb") {
            o.vertexBufferMethodChosen = true;
            o.singleVertexBuffer = false;
        } else if (option == "-novb") {
            o.vertexBufferMethodChosen = true;
            o.noVertexBuffer = true;
        } else if (option == "-compresstextures") {
            o.compressedTextures = true;
        } else if (option == "-manualvsync") {
            o.alternateSync = true;
        } else if (option == "-nodirectinput") {
            o.noDirectInput = true;
        }
    }

    const char* m_position = nullptr;
    const std::vector<std::string>* m_arguments = nullptr;
    size_t m_next = 0;
    std::string m_token;
};

}  // namespace

// Reads one token and returns where the next call should start. Quotes are dropped and may open
// anywhere, so -game "My Game" gives the tokens -game and My Game; an unclosed quote runs to the
// end of the text.
const char* Runner_NextToken(const char* position, std::string& token)
{
    token.clear();
    if (!position) return position;
    while (*position && EndsToken(static_cast<unsigned char>(*position))) ++position;

    bool quoted = false;
    for (; *position; ++position) {
        const char c = *position;
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && EndsToken(static_cast<unsigned char>(c))) break;
        // Characters beyond the limit are still consumed, so the rest of an overlong token does
        // not turn up as a token of its own.
        if (token.size() < kMaxTokenLength) token += c;
    }

    std::vector<std::string>& parameters = g_RunnerOptions.parameterList;
    if (parameters.size() < RunnerOptions::kMaxParameters) parameters.push_back(token);
    return position;
}

namespace {

// Both entry points start with this reset. Options not listed here, such as the game path, keep
// their values from an earlier parse.
void ResetPassOptions()
{
    RunnerOptions& o = g_RunnerOptions;
    o.externalCallsOff = false;
    o.record = false;
    o.playback = false;
    o.noAudio = false;
    o.inAWindow = false;
    o.debugOverlayFlags = 0;
    o.newExecution = true;
}

}  // namespace

void Runner_ParseCommandLine(const char* text)
{
    ResetPassOptions();
    // A null text still resets the options above but leaves the earlier parameterList in place.
    if (!text) return;
    g_RunnerOptions.parameterList.clear();
    OptionParser(text).Run();
}

void Runner_ParseArguments(const std::vector<std::string>& arguments)
{
    ResetPassOptions();
    // `arguments` must not be parameterList itself, which is emptied here and refilled while the
    // arguments are read.
    g_RunnerOptions.parameterList.clear();
    OptionParser(arguments).Run();
}

std::vector<std::string> Runner_RestartArguments(const std::string& programPath, const std::string& gamePath)
{
    // Each entry is read as one token by Runner_ParseArguments, so a game path with blanks needs
    // no quotes.
    return {programPath, "-game", gamePath};
}
