/*
 * Collects formatted output in one heap block that is always a terminated C string. Output formats
 * into a stack buffer first, then grows the block if needed and appends, so a pointer from Text()
 * may go stale at the next Output.
 */
#include "core/err_stream_console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/memory_manager.h"

TErrStreamConsole::TErrStreamConsole(int32_t initialCapacity)
    : m_capacity(initialCapacity < 2 ? 2 : initialCapacity), m_text(static_cast<char*>(MemAlloc(size_t(m_capacity))))
{
    m_text[0] = '\0';
}

TErrStreamConsole::~TErrStreamConsole() { MemFree(m_text); }

void TErrStreamConsole::Output(const char* format, ...)
{
    if (!format) return;
    char scratch[kScratchSize];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(scratch, sizeof scratch, format, args);
    va_end(args);
    if (written < 0) return;
    // The text is kept as a C string, so a formatted zero byte ends what is appended.
    const size_t n = std::strlen(scratch);

    // A block of 2 bytes given "abc" has 0 + 3 + 2 >= 2 and grows to 2 + 3 + 1024 = 1029 bytes.
    if (m_length + n + 2 >= size_t(m_capacity)) {
        m_capacity += int32_t(n) + 1024;
        m_text = static_cast<char*>(MemResize(m_text, size_t(m_capacity)));
    }
    std::memcpy(m_text + m_length, scratch, n + 1);
    m_length += n;
}
