#pragma once
// A console that collects everything written to it in one growing text; the runtime error
// report is assembled in these.
#include <cstddef>
#include <cstdint>

#include "core/console.h"

class TErrStreamConsole : public tagIConsole {
public:
    static constexpr int32_t kInitialCapacity = 102400;
    // Size of the buffer one Output is formatted into, terminator included.
    static constexpr size_t kScratchSize = 16384;

    TErrStreamConsole() : TErrStreamConsole(kInitialCapacity) {}
    // A block of `initialCapacity` bytes (at least 2) for a text whose size is known beforehand.
    explicit TErrStreamConsole(int32_t initialCapacity);
    ~TErrStreamConsole() override;
    TErrStreamConsole(const TErrStreamConsole&) = delete;
    TErrStreamConsole& operator=(const TErrStreamConsole&) = delete;

    // Appends the formatted text (cut at kScratchSize - 1 characters), growing the block by the
    // written length plus 1,024 bytes whenever it would fill.
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));

    const char* Text() const { return m_text; }
    size_t Length() const { return m_length; }
    int32_t Capacity() const { return m_capacity; }

private:
    int32_t m_capacity;
    char* m_text;
    size_t m_length = 0;
};
