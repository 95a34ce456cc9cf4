/*
 * Each message is formatted before the lock is taken, so threads wait only for the append. One
 * that overruns the line buffer is cut to fit.
 */
#include "audio/audio_thread_log.h"

#include <cstdarg>
#include <cstdio>

void AudioThreadLog::Output(const char* format, ...)
{
    char line[TConsole::kLineBufferSize];
    va_list args;
    va_start(args, format);
    if (std::vsnprintf(line, sizeof line, format, args) < 0) line[0] = '\0';
    va_end(args);
    std::lock_guard<std::mutex> hold(m_lock);
    m_text += line;
}

void AudioThreadLog::Flush()
{
    std::string text;
    {
        // Swapping under the lock and printing after it keeps a slow console from holding up the
        // threads.
        std::lock_guard<std::mutex> hold(m_lock);
        text.swap(m_text);
    }
    if (!text.empty()) DebugConsole.Output("%s", text.c_str());
}
