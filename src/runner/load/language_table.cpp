/*
 * Builds the language table from the LANG payload. Both counts are checked against the payload
 * before anything is sized, the table is filled as a local, and it moves into the load state only
 * when no read has failed. Damage is gathered in one ChunkFields and reported once at the end.
 */
#include "runner/load/language_table.h"

#include "runner/load/chunk_fields.h"
#include "runner/load/load_state.h"


void Language_Clear() { LoadState_Get().languages = LanguageTable{}; }

bool Language_Load(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    // Clearing first means that an early return or damage leaves the empty table, not the
    // languages of an earlier load.
    Language_Clear();
    ChunkFields fields(data, payloadOffset, payloadSize);
    const int32_t languageCount = fields.I32(4);
    const int32_t keyCount = fields.I32(8);
    if (!fields.Failed() && (languageCount <= 0 || keyCount <= 0)) return true;

    const size_t keysAt = 12;
    // With 3 keys a record is 5 words (name, region, 3 texts); 2 languages then need 3 + 2 * 5 =
    // 13 words after the header.
    const size_t recordWords = 2 + size_t(keyCount);
    // Both counts are below 2^31, so the word count fits 64 bits; compared in words, not bytes.
    const uint64_t words = uint64_t(keyCount) + uint64_t(languageCount) * recordWords;
    // The size test comes first because payloadSize - keysAt would wrap on a shorter payload.
    if (!fields.Failed() && (payloadSize < keysAt || words > (payloadSize - keysAt) / 4))
        fields.Fail("more languages and keys than the chunk holds");

    LanguageTable table;
    if (!fields.Failed()) {
        table.keys.resize(size_t(keyCount));
        for (size_t k = 0; k < table.keys.size(); ++k) table.keys[k] = fields.TextPointer(keysAt + 4 * k);
        table.languages.resize(size_t(languageCount));
        // With 3 keys the first record starts at 12 + 12 = 24 and the next at 44.
        size_t at = keysAt + 4 * size_t(keyCount);
        for (Language& language : table.languages) {
            if (fields.Failed()) break;
            language.name = fields.TextPointer(at);
            language.region = fields.TextPointer(at + 4);
            language.texts.resize(size_t(keyCount));
            for (size_t k = 0; k < language.texts.size(); ++k) language.texts[k] = fields.TextPointer(at + 8 + 4 * k);
            at += 4 * recordWords;
        }
    }
    if (fields.Failed()) {
        Chunk_ReportDamage("LANG", fields.What());
        return false;
    }
    table.current = 0;
    LoadState_Get().languages = std::move(table);
    return true;
}
