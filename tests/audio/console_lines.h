#pragma once
// Collects what the consoles print while it lives.
#include <string>

#include "core/core_service_fakes.h"
#include "core/runner_options.h"

namespace audio_test {

class ConsoleLines {
public:
    ConsoleLines() : m_headless(g_RunnerOptions.headless)
    {
        s_text.clear();
        g_RunnerOptions.headless = true;
        TestConsoleSink_Install([](const char* text) { s_text += text; });
    }
    ~ConsoleLines()
    {
        TestConsoleSink_Install(nullptr);
        g_RunnerOptions.headless = m_headless;
    }
    const std::string& Text() const { return s_text; }
    void Clear() { s_text.clear(); }
    bool Contains(const std::string& part) const { return s_text.find(part) != std::string::npos; }

private:
    static inline std::string s_text;
    bool m_headless;
};

}  // namespace audio_test
