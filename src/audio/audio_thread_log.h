#pragma once
// What the audio system's worker threads print: kept under a lock until the main thread prints it
// on the debug console, which is not to be written from other threads.
#include <mutex>
#include <string>

#include "core/console.h"

class AudioThreadLog final : public tagIConsole {
public:
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    // Prints what was kept (main thread) and forgets it.
    void Flush();

private:
    std::mutex m_lock;
    std::string m_text;
};
