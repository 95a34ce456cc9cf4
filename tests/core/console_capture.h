#pragma once
// Every line printed on either console while the capture lives (the consoles hand their text to
// the debugger sink). The consoles stay silent on standard output meanwhile.
#include <string>

#include "core/core_service_fakes.h"
#include "core/runner_options.h"

namespace console_test {

class ConsoleCapture {
public:
    ConsoleCapture() : m_headless(g_RunnerOptions.headless)
    {
        s_text.clear();
        g_RunnerOptions.headless = true;
        TestConsoleSink_Install([](const char* text) { s_text += text; });
    }
    ~ConsoleCapture()
    {
        TestConsoleSink_Install(nullptr);
        g_RunnerOptions.headless = m_headless;
    }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::string& Text() const { return s_text; }
    bool Contains(const std::string& part) const { return s_text.find(part) != std::string::npos; }
    void Clear() { s_text.clear(); }

private:
    static inline std::string s_text;
    bool m_headless;
};

}  // namespace console_test
