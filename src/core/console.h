#pragma once
// All diagnostic text goes through two consoles: DebugConsole carries the runner's own progress
// and statistics ("-debugoutput"), ReleaseConsole errors and the script's debug messages ("-output").
#include <cstdarg>
#include <cstddef>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    virtual bool IsValid() const { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class TConsole : public tagIConsole {
public:
    // Log-file lines and the debugger's copy are cut to this size, terminator included.
    static constexpr size_t kLineBufferSize = 4096;

    // Prints to standard output (unless headless), hands the line to the remote debugger link,
    // appends it to the console's log file when one was named, flushes.
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputV(const char* format, va_list args);
    // Appends the text as it is to the console's log file when one was named, and nowhere else;
    // allocates nothing (the out-of-memory report writes its line with it).
    void AppendToLogFile(const char* text);

protected:
    // Which log file the console writes: "-debugoutput"'s, or "-output"'s.
    virtual bool WritesDebugLog() const = 0;
};

// The two consoles hold nothing of their own: which log they write is their type.
class TDebugConsole final : public TConsole {
    bool WritesDebugLog() const override { return true; }
};
class TReleaseConsole final : public TConsole {
    bool WritesDebugLog() const override { return false; }
};

extern TDebugConsole DebugConsole;
extern TReleaseConsole ReleaseConsole;
