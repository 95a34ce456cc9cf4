/*
 * Writes header, options and language records into chunk payloads, in the field order that the
 * decoders of chunk_decoding.h expect. The calls on ChunkPayload append, so the order of
 * statements is the file layout, and a field added or left out moves everything after it. Texts go
 * in through TextRef, one 32-bit word each. Only EncodeLanguages can refuse its input.
 */
#include "container_writer/chunk_encoding.h"
#include "container_writer/container_layout.h"

namespace container_writer {

void EncodeGen8(ChunkPayload& p, const Gen8Header& h)
{
    const int v = h.formatVersion;
    p.U32(uint32_t(h.buildFlag) | uint32_t(h.formatVersion) << 8);
    p.TextRef(h.name);
    p.TextRef(h.configName);
    p.U32(h.lastInstanceId);
    p.U32(h.lastTileId);
    p.U32(h.gameId);
    std::vector<uint8_t> reserved = h.reserved;
    // A record with fewer or more reserved bytes is brought to 16 first, so the fields that follow
    // stay at their offsets.
    reserved.resize(16, 0);
    if (v < 8) {
        // The oldest layout ends its fixed part at 36, where the room order begins.
        reserved.resize(12);
        p.Append(reserved);
    } else {
        p.Append(reserved);
        p.TextRef(h.gameName);
        p.U32(h.majorVersion);
        p.U32(h.minorVersion);
        p.U32(h.release);
        p.U32(h.build);
        p.U32(h.windowWidth);
        p.U32(h.windowHeight);
        p.U32(h.infoFlags);
        // Fills bytes 72 to 100, which DecodeGen8 skips, so that the display name lands at 100.
        p.Zeros(7 * 4);
        if (v >= 10)
            p.TextRef(h.displayName);
        if (v >= 11)
            p.U64(h.value104);
        if (v >= 12)
            p.U64(h.featureSet);
        if (v >= 13)
            p.U32(h.steamAppId);
        if (v >= 14)
            p.U32(h.word124);
    }
    p.U32(static_cast<uint32_t>(h.roomOrder.size()));
    for (int32_t room : h.roomOrder)
        p.I32(room);
    if (Gen8HasGameSpeed(v, h.majorVersion)) {
        p.Zeros(kGen8WordsBeforeGameSpeed * 4);
        p.F32(h.gameSpeed);
    }
}

namespace {

void EncodeConstants(ChunkPayload& p, const GameOptions& o)
{
    p.U32(static_cast<uint32_t>(o.constants.size()));
    for (const auto& [name, value] : o.constants) {
        p.TextRef(name);
        p.TextRef(value);
    }
}

} // namespace

void EncodeOptions(ChunkPayload& p, const GameOptions& o)
{
    if (o.oldLayout) {
        // One word is written for each table row, unused rows included, because the decoder finds
        // an option by its position. A flag becomes a word of 0 or 1, whatever bit it has in
        // o.flags.
        for (const OldOptionWord& word : kOldOptionWords) {
            switch (word.kind) {
            case OldOptionWord::Kind::Flag: p.U32((o.flags & word.bit) ? 1 : 0); break;
            case OldOptionWord::Kind::Value: p.U32(o.*word.value); break;
            case OldOptionWord::Kind::Unused: p.U32(0); break;
            }
        }
        EncodeConstants(p, o);
        return;
    }
    p.U32(kOptionsNewLayoutMark);
    p.U32(o.formatNumber);
    p.U64(o.flags);
    p.U32(o.scale);
    p.U32(o.windowColour);
    p.U32(o.colourDepth);
    p.U32(o.resolution);
    p.U32(o.frequency);
    p.U32(o.vertexSync);
    p.U32(o.priority);
    // These two words and the loading image fill 44 to 56, so the alpha lands where DecodeOptions
    // reads it.
    p.Zeros(2 * 4);
    p.U32(0); // loading image: none
    p.U32(o.loadingBarAlpha);
    EncodeConstants(p, o);
}

bool EncodeLanguages(ChunkPayload& p, const LanguageTable& table, std::string& error)
{
    // All languages are checked before the first word is appended, so a refusal leaves the payload
    // untouched.
    for (const Language& language : table.languages) {
        if (language.texts.size() > table.keys.size()) {
            error = "language \"" + language.name + "\" has " + std::to_string(language.texts.size()) +
                    " texts for " + std::to_string(table.keys.size()) + " keys";
            return false;
        }
    }
    p.U32(table.word0);
    p.U32(static_cast<uint32_t>(table.languages.size()));
    p.U32(static_cast<uint32_t>(table.keys.size()));
    for (const std::string& key : table.keys)
        p.TextRef(key);
    for (const Language& language : table.languages) {
        p.TextRef(language.name);
        p.TextRef(language.region);
        // Each language record must have one word per key, since the decoder computes record
        // positions from the key count. With 3 keys and 2 texts, the third word is 0.
        for (size_t i = 0; i < table.keys.size(); ++i) {
            if (i < language.texts.size())
                p.TextRef(language.texts[i]);
            else
                p.U32(0);
        }
    }
    return true;
}

} // namespace container_writer
