/*
 * Turns the payloads of the GEN8, OPTN, LANG, SCPT and STRG chunks into records, the reverse of
 * the encoders in chunk_encoding.h. Each decoder takes a RecordReader and a payload block, and
 * returns false as soon as a range or a text cannot be read, so a record may be half filled after
 * a failure. A range is checked with ReadWithin or Read before words are taken from it, and a list
 * is resized only after its extent has been checked. Texts are stored as offsets, which
 * reader.Text follows to the characters. The layout of GEN8 depends on its version byte, that of
 * OPTN on the sign of its first word.
 */
#include "container_writer/chunk_decoding.h"
#include "container_writer/container_layout.h"

namespace container_writer {

bool DecodeGen8(RecordReader& reader, const Block& payload, Gen8Header& h)
{
    const std::string what = "GEN8 at offset " + HexOffset(payload.offset);
    if (payload.bytes.size < 4)
        return reader.Fail(what, "payload of " + std::to_string(payload.bytes.size) + " bytes has no version word");
    // The first word packs two bytes: 0x00000E01 gives build flag 1 and format version 14. The
    // upper half is dropped.
    h.buildFlag = static_cast<uint8_t>(payload.U32(0));
    h.formatVersion = static_cast<uint8_t>(payload.U32(0) >> 8);
    const int v = h.formatVersion;
    // The room order's count sits right after the fixed fields, so its offset tells how long the
    // fixed part is. The block read here only proves that range present; the fields below are then
    // taken from the payload directly.
    const size_t orderAt = Gen8RoomOrderOffset(v);
    Block fixed;
    if (!reader.ReadWithin(payload, 0, orderAt + 4, what + " (format version " + std::to_string(v) + ")", fixed))
        return false;
    if (!reader.Text(payload.U32(4), what + ": name", h.name) ||
        !reader.Text(payload.U32(8), what + ": configuration name", h.configName))
        return false;
    h.lastInstanceId = payload.U32(12);
    h.lastTileId = payload.U32(16);
    h.gameId = payload.U32(20);
    // Before version 8 the reserved bytes run from 24 to 36, where the room order begins; from
    // version 8 they run to 40, where the game name's offset is. The short form is padded to 16 so
    // that the record holds one size for both.
    const size_t reservedBytes = v < 8 ? 12 : 16;
    h.reserved.assign(payload.bytes.data + 24, payload.bytes.data + 24 + reservedBytes);
    h.reserved.resize(16, 0);
    if (v >= 8) {
        if (!reader.Text(payload.U32(40), what + ": game name", h.gameName))
            return false;
        h.majorVersion = payload.U32(44);
        h.minorVersion = payload.U32(48);
        h.release = payload.U32(52);
        h.build = payload.U32(56);
        h.windowWidth = payload.U32(60);
        h.windowHeight = payload.U32(64);
        h.infoFlags = payload.U32(68);
        // Versions add fields at fixed offsets and drop none, so the tests are cumulative: version
        // 12 reads the words at 100, 104 and 112 but not those at 120 and 124. The bytes from 72
        // to 100 are not kept.
        if (v >= 10 && !reader.Text(payload.U32(100), what + ": display name", h.displayName))
            return false;
        if (v >= 11)
            h.value104 = payload.U64(104);
        if (v >= 12)
            h.featureSet = payload.U64(112);
        if (v >= 13)
            h.steamAppId = payload.U32(120);
        if (v >= 14)
            h.word124 = payload.U32(124);
    }
    const uint32_t count = payload.U32(orderAt);
    // For version 14 with three rooms the count is at 128, the list starts at 132 and listEnd is
    // 144. Widening the count before multiplying keeps a large value from wrapping in 32 bits.
    const size_t listEnd = orderAt + 4 + size_t(count) * 4;
    Block order;
    if (!reader.ReadWithin(payload, orderAt + 4, size_t(count) * 4, what + ": room order of " + std::to_string(count),
                           order))
        return false;
    h.roomOrder.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        h.roomOrder[i] = order.I32(size_t(i) * 4);
    // The speed comes after the room order, so its place moves with the count. The words between
    // the two are skipped, and EncodeGen8 writes them as zeros.
    if (Gen8HasGameSpeed(v, h.majorVersion)) {
        Block speed;
        if (!reader.ReadWithin(payload, listEnd + kGen8WordsBeforeGameSpeed * 4, 4, what + ": game speed", speed))
            return false;
        h.gameSpeed = speed.F32(0);
    }
    return true;
}

namespace {

// Reads a count word at `at`, then that many 8-byte pairs of text offsets, name first and value
// second. Both option layouts end in this list, so only its starting offset differs between the
// callers.
bool DecodeConstants(RecordReader& reader, const Block& payload, size_t at, const std::string& what, GameOptions& o)
{
    Block countWord;
    if (!reader.ReadWithin(payload, at, 4, what + ": constant count", countWord))
        return false;
    const uint32_t count = countWord.U32(0);
    Block pairs;
    if (!reader.ReadWithin(payload, at + 4, size_t(count) * 8, what + ": " + std::to_string(count) + " constants", pairs))
        return false;
    o.constants.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::string which = what + ": constant " + std::to_string(i);
        if (!reader.Text(pairs.U32(size_t(i) * 8), which + " name", o.constants[i].first) ||
            !reader.Text(pairs.U32(size_t(i) * 8 + 4), which + " value", o.constants[i].second))
            return false;
    }
    return true;
}

} // namespace

bool DecodeOptions(RecordReader& reader, const Block& payload, GameOptions& o)
{
    const std::string what = "OPTN at offset " + HexOffset(payload.offset);
    Block head;
    if (!reader.ReadWithin(payload, 0, 4, what, head))
        return false;
    // The sign of the first word tells the layouts apart: old files start directly with an option
    // word, new ones with a mark that reads as negative.
    if (head.I32(0) >= 0) {
        o.oldLayout = true;
        o.flags = 0;
        Block words;
        if (!reader.ReadWithin(payload, 0, kOptionsOldConstantsOffset, what + " (old layout)", words))
            return false;
        // The position in kOldOptionWords is the word's position in the file, and EncodeOptions
        // walks the same table. Flag words are gathered as bits into o.flags, value words go to
        // the member the table points at, and unused words are passed over.
        for (size_t i = 0; i < kOldOptionWordCount; ++i) {
            const OldOptionWord& word = kOldOptionWords[i];
            if (word.kind == OldOptionWord::Kind::Flag && words.Flag(i * 4))
                o.flags |= word.bit;
            else if (word.kind == OldOptionWord::Kind::Value)
                o.*word.value = words.U32(i * 4);
        }
        return DecodeConstants(reader, payload, kOptionsOldConstantsOffset, what, o);
    }
    if (!reader.ReadWithin(payload, 0, 8, what, head))
        return false;
    // The number is stored before the test, so a caller can see which format was met. For anything
    // but 2 the other fields keep the values they came in with, and the call still succeeds.
    o.formatNumber = head.U32(4);
    if (o.formatNumber != 2)
        return true; // the runner ignores the rest, and so does the inspector
    Block words;
    if (!reader.ReadWithin(payload, 0, kOptionsNewConstantsOffset, what, words))
        return false;
    o.flags = words.U64(8);
    o.scale = words.U32(16);
    o.windowColour = words.U32(20);
    o.colourDepth = words.U32(24);
    o.resolution = words.U32(28);
    o.frequency = words.U32(32);
    o.vertexSync = words.U32(36);
    o.priority = words.U32(40);
    // The words at 44, 48 and 52 are skipped: EncodeOptions writes two zeros and an absent loading
    // image there.
    o.loadingBarAlpha = words.U32(56);
    return DecodeConstants(reader, payload, kOptionsNewConstantsOffset, what, o);
}

bool DecodeLanguages(RecordReader& reader, const Block& payload, LanguageTable& t)
{
    const std::string what = "LANG at offset " + HexOffset(payload.offset);
    Block head;
    if (!reader.ReadWithin(payload, 0, 12, what, head))
        return false;
    t.word0 = head.U32(0);
    const int32_t languageCount = head.I32(4);
    const int32_t keyCount = head.I32(8);
    // The counts are read as signed, so 0xFFFFFFFF also means an empty table. word0 is already set
    // at this point.
    if (languageCount <= 0 || keyCount <= 0)
        return true; // the runner keeps an empty table
    const size_t keys = size_t(keyCount);
    const size_t languages = size_t(languageCount);
    // Checked in two steps so that no product of the counts can overflow.
    Block keyWords;
    if (!reader.ReadWithin(payload, 12, keys * 4, what + ": " + std::to_string(keys) + " keys", keyWords))
        return false;
    const size_t recordBytes = 8 + keys * 4;
    Block body;
    // Dividing first bounds the language count, so the product in the next test stays near the
    // payload's size. With 3 keys a language takes 8 + 12 = 20 bytes.
    if (payload.bytes.size / recordBytes < languages ||
        !reader.ReadWithin(payload, 12, keys * 4 + languages * recordBytes,
                           what + ": " + std::to_string(languages) + " languages of " + std::to_string(keys) + " keys",
                           body))
        return reader.Fail(what, std::to_string(languages) + " languages of " + std::to_string(keys) +
                                     " keys do not fit its " + std::to_string(payload.bytes.size) + " bytes");
    t.keys.resize(keys);
    for (size_t k = 0; k < keys; ++k)
        if (!reader.Text(body.U32(k * 4), what + ": key " + std::to_string(k), t.keys[k]))
            return false;
    t.languages.resize(languages);
    for (size_t l = 0; l < languages; ++l) {
        // Offsets here are relative to body, which starts 12 bytes into the payload. With 3 keys,
        // language 1 starts at 12 + 20 = 32 and its texts at 40, one for each key in key order.
        const size_t at = keys * 4 + l * recordBytes;
        const std::string which = what + ": language " + std::to_string(l);
        Language& language = t.languages[l];
        if (!reader.Text(body.U32(at), which + " name", language.name) ||
            !reader.Text(body.U32(at + 4), which + " region", language.region))
            return false;
        language.texts.resize(keys);
        for (size_t k = 0; k < keys; ++k)
            if (!reader.Text(body.U32(at + 8 + k * 4), which + " text " + std::to_string(k), language.texts[k]))
                return false;
    }
    return true;
}

bool DecodeScripts(RecordReader& reader, const Block& payload, ScriptList& out)
{
    std::vector<uint32_t> offsets;
    if (!ReadPayloadList(reader, payload, "SCPT at offset " + HexOffset(payload.offset), offsets))
        return false;
    out.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        // A zero offset marks an unused slot. It stays in the list so that the scripts after it
        // keep their indices.
        if (offsets[i] == 0) {
            out[i].emptySlot = true;
            continue;
        }
        const std::string what = "SCPT record " + std::to_string(i);
        Block record;
        if (!reader.Read(offsets[i], 8, what, record) || !reader.Text(record.U32(0), what + " name", out[i].name))
            return false;
        out[i].codeIndex = record.I32(4);
    }
    return true;
}

// Unlike a script list, a string list has no empty slots: a zero offset is an error.
bool DecodeStrings(RecordReader& reader, const Block& payload, StringList& out)
{
    std::vector<uint32_t> offsets;
    if (!ReadPayloadList(reader, payload, "STRG at offset " + HexOffset(payload.offset), offsets))
        return false;
    out.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const std::string what = "STRG entry " + std::to_string(i);
        // An entry points at the text's length word; the text follows it.
        if (offsets[i] == 0 || offsets[i] > UINT32_MAX - 4)
            return reader.Fail(what, "entry offset " + HexOffset(offsets[i]) + " cannot hold a text");
        // The guard above keeps this addition from wrapping round to a small offset.
        if (!reader.Text(offsets[i] + 4, what, out[i]))
            return false;
    }
    return true;
}

} // namespace container_writer
