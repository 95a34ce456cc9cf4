#pragma once
// All diagnostic text goes through two consoles: DebugConsole carries the runner's own progress
// and statistics ("-debugoutput"), ReleaseConsole errors and the script's debug messages ("-output").
#include <cstdarg>

struct tagIConsole {
    virtual ~tagIConsole() = default;
    virtual bool IsValid() const { return true; }
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class TConsole : public tagIConsole {
public:
    explicit TConsole(bool debugOutput) : m_debugOutput(debugOutput) {}
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputV(const char* format, va_list args);

private:
    bool m_debugOutput;
};

extern TConsole DebugConsole;
extern TConsole ReleaseConsole;
