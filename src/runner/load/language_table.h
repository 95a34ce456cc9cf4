#pragma once
// The game's language table (LANG chunk): entry keys and, per language, its name, its region and
// one text per key. The texts stay inside the container; nothing else in the runner reads them yet.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/byte_span.h"

struct Language {
    const char* name = nullptr;     // null for offset 0
    const char* region = nullptr;
    std::vector<const char*> texts; // one per key
};

struct LanguageTable {
    std::vector<const char*> keys;
    std::vector<Language> languages;
    int32_t current = -1;           // 0 once a table with languages and keys is read
};

// Reads the table; a language or key count that is not positive gives the empty table. False
// (table left empty, damage reported) when the counts need more than the payload holds or a text
// lies outside the container.
bool Language_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
void Language_Clear();
