/*
 * Builds texts in blocks sized from the measured lengths, terminator included; joining falls back
 * on duplicating when one side is null.
 */
#include "script/runtime_strings.h"

#include <cstring>

#include "core/memory_manager.h"

char* String_Duplicate(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    MemoryManager::PushContext("string copy");
    char* copy = static_cast<char*>(MemAlloc(size));
    // Popped before the null test, so a failed allocation leaves the context stack balanced too.
    MemoryManager::PopContext();
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

char* String_Concat(const char* a, const char* b)
{
    if (a == nullptr)
        return String_Duplicate(b);
    if (b == nullptr)
        return String_Duplicate(a);
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    char* joined = static_cast<char*>(MemAlloc(lengthA + lengthB + 1));
    if (joined == nullptr)
        return nullptr;
    std::memcpy(joined, a, lengthA);
    // The extra byte is b's terminator: "ab" and "cde" take 2 + 3 + 1 = 6 bytes, with the zero at
    // index 5.
    std::memcpy(joined + lengthA, b, lengthB + 1);
    return joined;
}

size_t String_LengthWithin(const char* data, size_t n)
{
    if (data == nullptr)
        return 0;
    const void* zero = std::memchr(data, 0, n);
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - data) : n;
}
