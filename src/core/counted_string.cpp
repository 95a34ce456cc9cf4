#include "core/counted_string.h"

#include <cstring>

#include "core/value_memory.h"

void* CountedString::operator new(size_t size)
{
    return Code_Main_Alloc(size);
}

void CountedString::operator delete(void* block)
{
    Code_Main_Free(block);
}

CountedString::CountedString(const char* source) : text(nullptr), refCount(1), length(0)
{
    if (source == nullptr)
        return;
    const size_t n = strlen(source);
    text = static_cast<char*>(Code_Main_Alloc(n + 1));
    memcpy(text, source, n + 1);
    length = static_cast<int32_t>(n);
}

CountedString::CountedString(int32_t textLength) : refCount(1), length(textLength)
{
    text = static_cast<char*>(Code_Main_Alloc(static_cast<size_t>(textLength < 0 ? 0 : textLength) + 1));
    text[0] = '\0';
}

CountedString* CountedString::Adopt(char* ownedText, int32_t textLength)
{
    CountedString* record = new CountedString();
    record->text = ownedText;
    record->refCount = 1;
    record->length = ownedText != nullptr ? textLength : 0;
    return record;
}

void CountedString::Release()
{
    if (--refCount > 0)
        return;
    Code_Main_Free(text);
    text = nullptr;
    length = 0;
    delete this;
}

CountedString* CountedString_SafeRelease(CountedString* record)
{
    if (record != nullptr)
        record->Release();
    return nullptr;
}
