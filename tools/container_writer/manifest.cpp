/*
 * Builds a container from a line-based text manifest. BuildFromManifest splits the text, hands
 * lines starting with '|' to AssemblyLine as raw source and the others through Tokenise to
 * Statement, which opens a record or passes the tokens to the field method of the open block.
 * Whatever depends on later lines (tones, fonts, words on sprites) is queued and settled in
 * Complete. Write then passes the finished records to the ContainerWriter. The first failure ends
 * the build with its line number and reason.
 */
#include "container_writer/manifest.h"

#include "container_writer/font_rasteriser.h"
#include "container_writer/wave_tone.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

namespace container_writer {

namespace {

using Tokens = std::vector<std::string>;

// Splits a line at blanks, with '#' starting a comment. A quoted token may be empty and may hold
// blanks and '#', so `name "a # b" # note` gives the two tokens name and a # b. On failure
// `problem` has the reason and tokens holds what was read so far.
bool Tokenise(std::string_view line, Tokens& tokens, std::string& problem)
{
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash escapes only a quote or another backslash. Before any other
                // character it stays in the text, so \n remains two characters.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    d = line[i++];
                text += d;
            }
            if (!closed) {
                problem = "text without its closing quote";
                return false;
            }
            tokens.push_back(std::move(text));
        } else {
            size_t start = i;
            // A bare word also ends at '#', so 12#x gives 12. A quote inside it is an ordinary
            // character and does not start a quoted text.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                ++i;
            tokens.emplace_back(line.substr(start, i - start));
        }
    }
    return true;
}

// Decimal or 0x hexadecimal, with an optional '-'.
bool ParseWhole(const std::string& token, uint64_t& magnitude, bool& negative, bool& hex)
{
    std::string_view text = token;
    negative = !text.empty() && text[0] == '-';
    // The sign comes off before the prefix is looked at, so -0x10 is accepted as -16.
    if (negative)
        text.remove_prefix(1);
    int base = 10;
    // The length test leaves a bare "0x" to the decimal parse, which stops at the x and so fails.
    // `hex` is only ever set here, so the caller must start it as false.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
        hex = true;
    }
    if (text.empty())
        return false;
    // Comparing the end pointer refuses trailing characters such as 12a. A value beyond 64 bits is
    // reported through ec.
    auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The field's type selects the syntax: strings take the token as it is, bools only 0, 1, true and
// false, and numbers must use up the whole token. Byte-sized integers go through the integer
// branch as numbers, not as characters.
template <typename T>
bool ParseValue(const std::string& token, T& out)
{
    if constexpr (std::is_same_v<T, std::string>) {
        out = token;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (token == "1" || token == "true")
            out = true;
        else if (token == "0" || token == "false")
            out = false;
        else
            return false;
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        auto result = std::from_chars(token.data(), token.data() + token.size(), out);
        return result.ec == std::errc() && result.ptr == token.data() + token.size();
    } else {
        uint64_t magnitude = 0;
        bool negative = false;
        bool hex = false;
        if (!ParseWhole(token, magnitude, negative, hex))
            return false;
        if (negative) {
            // The negative range reaches one further than the positive one: for int32_t the
            // largest magnitude is 2147483648, which gives the minimum. An unsigned field refuses
            // any minus sign, even in -0.
            if (!std::is_signed_v<T> || magnitude > uint64_t(std::numeric_limits<T>::max()) + 1)
                return false;
            out = static_cast<T>(-static_cast<int64_t>(magnitude));
            return true;
        }
        // A hexadecimal word may fill a signed field whole (0xFFFFFFFF is -1); decimals keep their range.
        if constexpr (std::is_signed_v<T>) {
            const uint64_t largest = hex ? uint64_t(std::numeric_limits<std::make_unsigned_t<T>>::max())
                                         : uint64_t(std::numeric_limits<T>::max());
            if (magnitude > largest)
                return false;
            out = static_cast<T>(static_cast<std::make_unsigned_t<T>>(magnitude));
        } else {
            if (magnitude > std::numeric_limits<T>::max())
                return false;
            out = static_cast<T>(magnitude);
        }
        return true;
    }
}

// The position of a name in the table is its event type, so step is 3 and keyrelease is 10;
// reordering the table would renumber events. A plain number below kEventTypeCount works too, and
// -1 means neither fits.
int EventTypeNumber(const std::string& token)
{
    static const char* const kNames[] = {"create", "destroy", "alarm",   "step",     "collision", "keyboard",
                                         "mouse",  "other",   "draw",    "keypress", "keyrelease"};
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (token == kNames[i])
            return i;
    int32_t number = -1;
    if (ParseValue(token, number) && number >= 0 && number < kEventTypeCount)
        return number;
    return -1;
}

// Strict UTF-8 to 16-bit characters; false for a malformed text or a character beyond 16 bits.
bool DecodeUtf8(const std::string& text, std::u16string& out)
{
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto lead = uint8_t(text[i]);
        // The lead byte's top bits give the length. Zero stands for a lead that is refused: a
        // stray continuation byte, or the start of a character of four bytes, which would not fit
        // 16 bits.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // Keeps only the lead's payload bits; each following byte adds six more. E2 82 AC gives 2,
        // then 0x82, then 0x20AC.
        uint32_t c = length == 1 ? lead : length == 2 ? lead & 0x1Fu : lead & 0x0Fu;
        for (size_t k = 1; k < length; ++k) {
            const auto next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = c << 6 | (next & 0x3Fu);
        }
        // Refuses characters written longer than needed, such as C0 80 for 0, and the surrogate
        // range 0xD800 to 0xDFFF.
        if ((length == 2 && c < 0x80) || (length == 3 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))))
            return false;
        out.push_back(char16_t(c));
        i += length;
    }
    return true;
}

// Puts an alpha picture into the rectangle (left, top, width, height) of a sprite's picture,
// centred, shrunk by averaging when it is larger, in `colour` (0xAABBGGRR with alpha 255). Over a
// clear pixel or one of the same colour a pixel takes the greater alpha; over another colour the
// words are laid on it by their alpha.
void FitAlphaPicture(const std::vector<uint8_t>& alpha, int32_t width, int32_t height, std::vector<uint32_t>& picture,
                     int32_t pictureWidth, int32_t left, int32_t top, int32_t boxWidth, int32_t boxHeight,
                     uint32_t colour)
{
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return;
    // The cap of 1.0 means a small picture is never enlarged. A 200 x 20 picture in a 100 x 50 box
    // has scale 0.5 and becomes 100 x 10, placed 20 rows below the box's top. Each side stays at
    // least one pixel.
    const double scale = std::min({1.0, double(boxWidth) / width, double(boxHeight) / height});
    const int32_t outWidth = std::max(1, int32_t(width * scale)), outHeight = std::max(1, int32_t(height * scale));
    const int32_t x0 = left + (boxWidth - outWidth) / 2, y0 = top + (boxHeight - outHeight) / 2;
    for (int32_t oy = 0; oy < outHeight; ++oy) {
        // Each output row covers a span of source rows, at least one: with 20 rows shrunk to 10,
        // row 3 averages rows 6 and 7. The product is taken in 64 bits so that large pictures do
        // not overflow it.
        const int32_t sy0 = int32_t(int64_t(oy) * height / outHeight);
        const int32_t sy1 = std::max(sy0 + 1, int32_t(int64_t(oy + 1) * height / outHeight));
        for (int32_t ox = 0; ox < outWidth; ++ox) {
            const int32_t sx0 = int32_t(int64_t(ox) * width / outWidth);
            const int32_t sx1 = std::max(sx0 + 1, int32_t(int64_t(ox + 1) * width / outWidth));
            uint32_t sum = 0;
            for (int32_t sy = sy0; sy < sy1; ++sy)
                for (int32_t sx = sx0; sx < sx1; ++sx) sum += alpha[size_t(sy) * size_t(width) + size_t(sx)];
            const auto a = uint8_t(sum / uint32_t((sy1 - sy0) * (sx1 - sx0)));
            // Nothing is clipped here: the caller has to pass a box that lies inside the picture,
            // as DrawTexts does by clamping.
            uint32_t& pixel = picture[size_t(y0 + oy) * size_t(pictureWidth) + size_t(x0 + ox)];
            const uint32_t below = pixel >> 24;
            if (below == 0 || (pixel & 0xFFFFFFu) == (colour & 0xFFFFFFu)) {
                if (a > below)
                    pixel = uint32_t(a) << 24 | (colour & 0xFFFFFFu);
                continue;
            }
            // Source over destination, channel by channel.
            const double sa = a / 255.0, da = below / 255.0, outA = sa + da * (1 - sa);
            // outA cannot be zero here because `below` is above zero, so the division further down
            // is defined. White at alpha 128 over opaque black gives alpha 255 and channels of
            // 128.
            uint32_t mixed = uint32_t(std::lround(outA * 255)) << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const double sc = (colour >> shift) & 0xFFu, dc = (pixel >> shift) & 0xFFu;
                mixed |= uint32_t(std::lround((sc * sa + dc * da * (1 - sa)) / outA)) << shift;
            }
            pixel = mixed;
        }
    }
}

// Collects the manifest's records line by line. `line` is set before each Statement or
// AssemblyLine call; once all lines are in, Complete runs once and Write follows it. Records refer
// to each other by index, so the vectors only grow and unused slots are kept as empty records.
class ManifestBuilder {
public:
    bool Statement(const Tokens& t);
    bool AssemblyLine(std::string_view text);
    // After the last line: false, with "line N: reason", for a record left incomplete.
    bool Complete(std::string& error);
    // Queued work (tones, fonts, sprites, words) copies this number, so that an error found in
    // Complete can still name the line it came from.
    size_t line = 0;   // the line being read
    void Write(ContainerWriter& writer) const;
    // The reason for the last false from Statement or AssemblyLine, without a line number, which
    // BuildFromManifest puts in front. Complete reports through its own argument instead.
    std::string problem;
    AudioGroupData groupAudio;   // the AUDO lists of the audio groups above 0

private:
    // Tells which record the lines that follow belong to. None means no block is open, as after a
    // one-line statement or an empty slot.
    enum class Block { None, Gen8, Options, Languages, Object, Room, Timeline, Code, Sprite, Sound, Path, Shader, Font };

    // Returns false so that a caller can store the reason and leave in one return statement.
    bool Fail(std::string message)
    {
        problem = std::move(message);
        return false;
    }
    // The limits include the keyword itself, so Count(t, 3, 3) asks for two values; the messages
    // subtract one to speak of values.
    bool Count(const Tokens& t, size_t least, size_t most)
    {
        if (t.size() < least || t.size() > most) {
            if (least == most)
                return Fail("\"" + t[0] + "\" takes " + std::to_string(least - 1) + " values");
            return Fail("\"" + t[0] + "\" takes " + std::to_string(least - 1) + " to " + std::to_string(most - 1) +
                        " values");
        }
        return true;
    }
    // Fills the fields from consecutive tokens, starting at `first`. The fold runs left to right
    // and stops at the first bad value, so the problem names that token.
    template <typename... Fields>
    bool Values(const Tokens& t, size_t first, Fields&... fields)
    {
        size_t i = first;
        return (Value(t, i++, fields) && ...);
    }
    template <typename T>
    bool Value(const Tokens& t, size_t i, T& field)
    {
        // A missing token counts as success, so a caller whose values are required must check with
        // Count first.
        if (i >= t.size())
            return true; // optional trailing values keep their defaults
        if (!ParseValue(t[i], field))
            return Fail("\"" + t[i] + "\" is not a valid value for \"" + t[0] + "\"");
        return true;
    }
    // For lines of exactly one value.
    template <typename T>
    bool One(const Tokens& t, T& field)
    {
        return Count(t, 2, 2) && Value(t, 1, field);
    }
    // Every value from token `first` on, appended.
    template <typename T>
    bool Many(const Tokens& t, size_t first, std::vector<T>& out)
    {
        for (size_t i = first; i < t.size(); ++i) {
            T value{};
            if (!Value(t, i, value))
                return false;
            out.push_back(value);
        }
        return true;
    }
    // Reads token 1 as an index into a list of `limit` places and refuses anything outside it, so
    // the caller can index without another test.
    bool Slot(const Tokens& t, int32_t& slot, size_t limit)
    {
        if (!Value(t, 1, slot))
            return false;
        if (slot < 0 || size_t(slot) >= limit)
            return Fail("\"" + t[0] + "\" slot " + t[1] + " is not 0 to " + std::to_string(limit - 1));
        return true;
    }

    // A code value: a number, or "@NAME" for the code index of the entry of that name.
    bool Code(const Tokens& t, size_t i, int32_t& code)
    {
        // Without '@' the token is read as a plain number, which is not compared with the known
        // entries. A missing token also goes this way and leaves `code` at its default.
        if (i >= t.size() || t[i].empty() || t[i][0] != '@')
            return Value(t, i, code);
        const std::string name = t[i].substr(1);
        // The position in m_entryNames is the code index. Only names already registered can be
        // found, so an entry has to be declared above the lines that use it.
        for (size_t n = 0; n < m_entryNames.size(); ++n) {
            if (m_entryNames[n] == name) {
                code = int32_t(n);
                return true;
            }
        }
        return Fail("no entry named \"" + name + "\" before this line");
    }
    bool Codes(const Tokens& t, size_t first, std::vector<int32_t>& out)
    {
        for (size_t i = first; i < t.size(); ++i) {
            int32_t code = -1;
            if (!Code(t, i, code))
                return false;
            out.push_back(code);
        }
        return true;
    }
    // Registers a name and thereby gives it the next code index, so the order of the "entry" or
    // "code" lines is the numbering. Names must be unique for "@NAME" to have one meaning.
    bool EntryName(const std::string& name)
    {
        for (const std::string& known : m_entryNames)
            if (known == name)
                return Fail("a second entry named \"" + name + "\"");
        m_entryNames.push_back(name);
        return true;
    }

    // The field methods work on the block opened last, either the single record or the back() of
    // its vector, and rely on Statement to call them only while that block is open.
    bool Gen8Field(const Tokens& t);
    bool OptionsField(const Tokens& t);
    bool LanguagesField(const Tokens& t);
    bool ObjectField(const Tokens& t);
    bool RoomField(const Tokens& t);
    bool TimelineField(const Tokens& t);
    bool SpriteField(const Tokens& t);
    bool SoundField(const Tokens& t);
    bool PathField(const Tokens& t);
    bool ShaderField(const Tokens& t);
    bool FontField(const Tokens& t);
    bool DrawTexts(std::string& error);

    Block m_block = Block::None;
    // The single blocks are optionals, so that a second one can be refused and Write can leave out
    // a chunk that was not described.
    std::optional<Gen8Header> m_gen8;
    std::optional<GameOptions> m_options;
    std::optional<LanguageTable> m_languages;
    std::vector<ScriptRecord> m_scripts;
    std::vector<ObjectRecord> m_objects;
    std::vector<RoomRecord> m_rooms;
    std::vector<TimelineRecord> m_timelines;
    // Words drawn in a font, fitted inside the sprite's box once the fonts are rasterised.
    struct TextDrawing {
        // An index into m_fontBlocks that serves for m_fonts too, because Complete adds one record
        // per block, in order.
        size_t font = 0;
        std::u16string words;
        size_t line = 0;
        uint32_t colour = 0xFFFFFFFFu;
    };
    // A picture and the words laid over it once the fonts are rasterised.
    struct FramePicture {
        std::vector<uint32_t> pixels;
        std::vector<TextDrawing> texts{};
    };
    // Sprites with the picture that every frame shows, the frames that show one of their own, and
    // their frame counts.
    struct SpriteDrawing {
        FramePicture picture;
        int32_t frames = 1;
        // Set by "size", which allocates the pixels. Drawings, words and own frames are refused
        // before it.
        bool sized = false;
        bool maskOnly = false;   // the drawings are the collision mask; the frames show nothing
        size_t line = 0;   // where the sprite starts
        uint32_t colour = 0xFFFFFFFFu;   // the pen of the drawings that follow: 0xAABBGGRR
        std::map<int32_t, FramePicture> ownFrames{};
        int32_t drawnFrame = -1;   // the frame the drawings that follow go to; -1: every frame
        // The picture that drawings and words go to at this point. The at() relies on "frame"
        // having added the entry before it set drawnFrame.
        FramePicture& Target() { return drawnFrame < 0 ? picture : ownFrames.at(drawnFrame); }
    };
    // Fonts as the manifest describes them; rasterised when the manifest is complete.
    struct FontBlock {
        FontSource source;
        bool emptySlot = false;
        bool ranged = false;   // a "range" line replaces the default range
        size_t line = 0;
    };
    // m_fontBlocks and m_fonts match index by index once Complete has run; until then m_fonts is
    // empty.
    std::vector<FontBlock> m_fontBlocks;
    std::vector<FontRecord> m_fonts;
    std::vector<SoundRecord> m_sounds;
    std::vector<std::string> m_audioGroups;
    std::vector<std::vector<uint8_t>> m_audioData;
    // Tones by sound: they join the AUDO list of the sound's audio group once the group is known.
    struct SoundTone {
        // An index rather than a pointer, because m_sounds may reallocate while the manifest is
        // read.
        size_t sound = 0;
        std::vector<uint8_t> wave;
        size_t line = 0;
    };
    std::vector<SoundTone> m_tones;
    std::vector<PathRecord> m_paths;
    std::vector<ShaderRecord> m_shaders;
    // Points into the last element of m_shaders. Adding a shader may move the elements, so
    // Statement clears the pointer before it adds one.
    std::string* m_shaderSource = nullptr;   // where the shader's '|' lines go
    std::vector<SpriteRecord> m_sprites;
    // Runs parallel to m_sprites: element i describes the pixels of sprite i, so the two must grow
    // together, empty slots included.
    std::vector<SpriteDrawing> m_drawings;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_raw;
    // Code entries by code index: names of compiled entries ("entry") or of bytecode ("code").
    std::vector<std::string> m_entryNames;
    // Set by the first "entry". It keeps "entry" and "code" out of the same manifest, since both
    // number their entries through m_entryNames.
    bool m_compiledEntries = false;
    BytecodeProgram m_bytecode;
};

// Needs at least one token. Keywords are tested before the open block's fields, so a keyword
// starts something new wherever it stands, and a field sharing its name could not be reached.
bool ManifestBuilder::Statement(const Tokens& t)
{
    const std::string& word = t[0];
    // The name "-" adds an empty slot: it takes up an index, so later records keep theirs, but
    // opens no block, and a field line after it is refused.
    auto startRecord = [&](auto& records, Block block) {
        if (!Count(t, 2, 2))
            return false;
        records.emplace_back();
        records.back().name = t[1] == "-" ? "" : t[1];
        records.back().emptySlot = t[1] == "-";
        m_block = t[1] == "-" ? Block::None : block;
        return true;
    };
    // Opens a block that may appear once. It takes no name, only the keyword.
    auto startSingle = [&](auto& single, Block block) {
        if (!Count(t, 1, 1))
            return false;
        if (single)
            return Fail("a second \"" + word + "\" block");
        single.emplace();
        m_block = block;
        return true;
    };
    if (word == "gen8")
        return startSingle(m_gen8, Block::Gen8);
    if (word == "options")
        return startSingle(m_options, Block::Options);
    if (word == "languages")
        return startSingle(m_languages, Block::Languages);
    if (word == "object")
        return startRecord(m_objects, Block::Object);
    if (word == "room")
        return startRecord(m_rooms, Block::Room);
    if (word == "timeline")
        return startRecord(m_timelines, Block::Timeline);
    if (word == "sound")
        return startRecord(m_sounds, Block::Sound);
    if (word == "path")
        return startRecord(m_paths, Block::Path);
    if (word == "shader") {
        m_shaderSource = nullptr;
        return startRecord(m_shaders, Block::Shader);
    }
    if (word == "font") {
        if (!Count(t, 2, 2))
            return false;
        // The range 32 to 127 holds unless the block gives its own: the first "range" line clears
        // it, later ones add to the list.
        FontBlock block{.source = {.name = t[1] == "-" ? "" : t[1], .ranges = {{32, 127}}},
                        .emptySlot = t[1] == "-", .line = line};
        m_fontBlocks.push_back(std::move(block));
        m_block = t[1] == "-" ? Block::None : Block::Font;
        return true;
    }
    if (word == "audio_group") {
        m_block = Block::None;
        if (!Count(t, 2, 2))
            return false;
        m_audioGroups.push_back(t[1]);
        return true;
    }
    if (word == "sprite_asset") {
        // The drawing is added for empty slots as well, which keeps m_drawings in step with
        // m_sprites.
        m_drawings.push_back({.picture = {}, .frames = 1, .sized = false, .line = line});
        return startRecord(m_sprites, Block::Sprite);
    }
    if (word == "script") {
        m_block = Block::None;
        if (t.size() == 2 && t[1] == "-") {
            m_scripts.push_back({.name = "", .codeIndex = -1, .emptySlot = true});
            return true;
        }
        // The name is read before the token count is checked, hence the size test. A wrong count
        // is then reported by Count.
        ScriptRecord script{.name = t.size() > 1 ? t[1] : ""};
        if (!Count(t, 3, 3) || !Code(t, 2, script.codeIndex))
            return false;
        m_scripts.push_back(script);
        return true;
    }
    if (word == "entry") {
        m_block = Block::None;
        // Entries from "code" are recognised by the program's list, those from "entry" by
        // m_compiledEntries; the two tests together refuse mixing in either order.
        if (!m_bytecode.entries.empty())
            return Fail("\"entry\" in a manifest with bytecode");
        m_compiledEntries = true;
        return Count(t, 2, 2) && EntryName(t[1]);
    }
    if (word == "code") {
        if (m_compiledEntries)
            return Fail("\"code\" in a manifest with compiled entries");
        BytecodeEntry entry{.name = t.size() > 1 ? t[1] : ""};
        // The argument count is optional. EntryName comes last, so t[1] is only used once Count
        // has proved that it is there.
        if (!Count(t, 2, 3) || !Value(t, 2, entry.argumentCount) || !EntryName(t[1]))
            return false;
        m_bytecode.entries.push_back(std::move(entry));
        m_block = Block::Code;
        return true;
    }
    if (word == "builtin_variables") {
        m_block = Block::None;
        // Appends, so the list may be spread over several lines.
        return Many(t, 1, m_bytecode.builtinVariables);
    }
    if (word == "raw") {
        m_block = Block::None;
        if (t.size() < 2 || t[1].size() != 4)
            return Fail("\"raw\" needs a 4-character tag");
        // The digits of all tokens are joined before they are paired, so blanks may stand
        // anywhere: `raw ABCD 01 02ff` and `raw ABCD 0102 ff` both give 01 02 FF. With no digits
        // the chunk is empty.
        std::string hex;
        for (size_t i = 2; i < t.size(); ++i)
            hex += t[i];
        if (hex.size() % 2)
            return Fail("\"raw\" bytes need two hex digits each");
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < hex.size(); i += 2) {
            uint8_t byte = 0;
            // The pointer test is needed because 1g would otherwise parse as 1 and stop at the g.
            auto result = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
            if (result.ec != std::errc() || result.ptr != hex.data() + i + 2)
                return Fail("\"" + hex.substr(i, 2) + "\" is not a hex byte");
            bytes.push_back(byte);
        }
        m_raw.emplace_back(t[1], std::move(bytes));
        return true;
    }
    // Reached when the first word is no keyword, so it has to be a field of the open block.
    switch (m_block) {
    case Block::Gen8: return Gen8Field(t);
    case Block::Options: return OptionsField(t);
    case Block::Languages: return LanguagesField(t);
    case Block::Object: return ObjectField(t);
    case Block::Room: return RoomField(t);
    case Block::Timeline: return TimelineField(t);
    case Block::Code: return Fail("a code line starts with '|'");
    case Block::Sprite: return SpriteField(t);
    case Block::Sound: return SoundField(t);
    case Block::Path: return PathField(t);
    case Block::Shader: return ShaderField(t);
    case Block::Font: return FontField(t);
    case Block::None: break;
    }
    return Fail("\"" + word + "\" is not a statement here");
}

bool ManifestBuilder::Gen8Field(const Tokens& t)
{
    Gen8Header& h = *m_gen8;
    const std::string& w = t[0];
    if (w == "version") return One(t, h.formatVersion);
    if (w == "build_flag") return One(t, h.buildFlag);
    if (w == "name") return One(t, h.name);
    if (w == "config") return One(t, h.configName);
    if (w == "game_name") return One(t, h.gameName);
    if (w == "display_name") return One(t, h.displayName);
    if (w == "last_instance_id") return One(t, h.lastInstanceId);
    if (w == "last_tile_id") return One(t, h.lastTileId);
    if (w == "game_id") return One(t, h.gameId);
    if (w == "major") return One(t, h.majorVersion);
    if (w == "minor") return One(t, h.minorVersion);
    if (w == "release") return One(t, h.release);
    if (w == "build") return One(t, h.build);
    if (w == "window") return Count(t, 3, 3) && Values(t, 1, h.windowWidth, h.windowHeight);
    if (w == "info_flags") return One(t, h.infoFlags);
    if (w == "feature_set") return One(t, h.featureSet);
    if (w == "steam_app_id") return One(t, h.steamAppId);
    if (w == "game_speed") return One(t, h.gameSpeed);
    // Unlike the other fields this one appends, so a long order can run over several lines.
    if (w == "room_order") return Many(t, 1, h.roomOrder);
    return Fail("\"" + w + "\" is not a gen8 field");
}

bool ManifestBuilder::OptionsField(const Tokens& t)
{
    GameOptions& o = *m_options;
    const std::string& w = t[0];
    if (w == "layout") {
        if (!Count(t, 2, 2))
            return false;
        if (t[1] != "old" && t[1] != "new")
            return Fail("layout is old or new");
        // Only marks which layout EncodeOptions writes. The fields are kept the same way for both,
        // so this line may come before or after them.
        o.oldLayout = t[1] == "old";
        return true;
    }
    if (w == "format") return One(t, o.formatNumber);
    if (w == "flags") return One(t, o.flags);
    if (w == "scale") return One(t, o.scale);
    if (w == "window_colour") return One(t, o.windowColour);
    if (w == "colour_depth") return One(t, o.colourDepth);
    if (w == "resolution") return One(t, o.resolution);
    if (w == "frequency") return One(t, o.frequency);
    if (w == "vsync") return One(t, o.vertexSync);
    if (w == "priority") return One(t, o.priority);
    if (w == "loading_bar_alpha") return One(t, o.loadingBarAlpha);
    if (w == "constant") {
        if (!Count(t, 3, 3))
            return false;
        // Constants keep the order of their lines, and a repeated name is stored twice.
        o.constants.emplace_back(t[1], t[2]);
        return true;
    }
    return Fail("\"" + w + "\" is not an options field");
}

// Keys, languages and texts are matched by position only: the third text of a language belongs to
// the third key. A language may have fewer texts than keys, while EncodeLanguages refuses more.
bool ManifestBuilder::LanguagesField(const Tokens& t)
{
    LanguageTable& l = *m_languages;
    const std::string& w = t[0];
    if (w == "key") return Many(t, 1, l.keys);
    if (w == "language") {
        if (!Count(t, 3, 3))
            return false;
        l.languages.push_back({t[1], t[2], {}});
        return true;
    }
    if (w == "text") {
        if (l.languages.empty())
            return Fail("\"text\" before any \"language\"");
        return Many(t, 1, l.languages.back().texts);
    }
    return Fail("\"" + w + "\" is not a languages field");
}

bool ManifestBuilder::ObjectField(const Tokens& t)
{
    ObjectRecord& o = m_objects.back();
    const std::string& w = t[0];
    if (w == "sprite") return One(t, o.spriteIndex);
    if (w == "visible") return One(t, o.visible);
    if (w == "solid") return One(t, o.solid);
    if (w == "depth") return One(t, o.depth);
    if (w == "persistent") return One(t, o.persistent);
    if (w == "parent") return One(t, o.parentIndex);
    if (w == "mask") return One(t, o.maskIndex);
    // All eleven values are required, in this order; there is no short form.
    if (w == "physics")
        return Count(t, 12, 12) && Values(t, 1, o.physicsEnabled, o.physicsSensor, o.physicsShape, o.physicsDensity,
                                          o.physicsRestitution, o.physicsGroup, o.physicsLinearDamping,
                                          o.physicsAngularDamping, o.physicsFriction, o.physicsAwake,
                                          o.physicsKinematic);
    if (w == "point") {
        PhysicsPoint point;
        if (!Count(t, 3, 3) || !Values(t, 1, point.x, point.y))
            return false;
        o.physicsPoints.push_back(point);
        return true;
    }
    if (w == "event") {
        // Needs the type and the number; any number of code values may follow. `event step 0 @a
        // @b` adds an event to type 3 with number 0 and two codes.
        if (!Count(t, 3, std::numeric_limits<size_t>::max()))
            return false;
        int type = EventTypeNumber(t[1]);
        if (type < 0)
            return Fail("\"" + t[1] + "\" is not an event type");
        ObjectEvent event;
        if (!Value(t, 2, event.number))
            return false;
        if (!Codes(t, 3, event.actionCodeIds))
            return false;
        // Events are grouped by type, and within a type they keep the order of their lines.
        o.events[size_t(type)].push_back(std::move(event));
        return true;
    }
    return Fail("\"" + w + "\" is not an object field");
}

bool ManifestBuilder::RoomField(const Tokens& t)
{
    RoomRecord& r = m_rooms.back();
    const std::string& w = t[0];
    if (w == "caption") return One(t, r.caption);
    if (w == "size") return Count(t, 3, 3) && Values(t, 1, r.width, r.height);
    if (w == "speed") return One(t, r.speed);
    if (w == "persistent") return One(t, r.persistent);
    if (w == "colour") return One(t, r.colour);
    if (w == "show_colour") return One(t, r.showColour);
    if (w == "creation_code") return Count(t, 2, 2) && Code(t, 1, r.creationCodeId);
    if (w == "views_enabled") return One(t, r.viewsEnabled);
    if (w == "clear_window") return One(t, r.clearWindow);
    if (w == "keep_display") return One(t, r.keepDisplay);
    if (w == "format") return One(t, r.formatVersion);
    if (w == "physics")
        return Count(t, 5, 5) && Values(t, 1, r.physicsEnabled, r.gravityX, r.gravityY, r.pixelsToMetres);
    if (w == "background") {
        int32_t slot = 0;
        // The slots exist in the record from the start, so the line fills one in rather than
        // adding it. Naming the same slot again overwrites it. "view" works in the same way.
        if (!Count(t, 12, 12) || !Slot(t, slot, r.backgrounds.size()))
            return false;
        RoomBackground& b = r.backgrounds[size_t(slot)];
        return Values(t, 2, b.visible, b.foreground, b.backgroundIndex, b.x, b.y, b.tileHorizontally,
                      b.tileVertically, b.horizontalSpeed, b.verticalSpeed, b.stretch);
    }
    if (w == "view") {
        int32_t slot = 0;
        if (!Count(t, 16, 16) || !Slot(t, slot, r.views.size()))
            return false;
        RoomView& v = r.views[size_t(slot)];
        return Values(t, 2, v.visible, v.viewX, v.viewY, v.viewWidth, v.viewHeight, v.portX, v.portY, v.portWidth,
                      v.portHeight, v.horizontalBorder, v.verticalBorder, v.horizontalSpeed, v.verticalSpeed,
                      v.followedObject);
    }
    if (w == "instance") {
        RoomInstance i;
        // The order is x, y, object, id, then optionally creation code, both scales, colour and
        // angle. Seven tokens would give an x scale without its y scale, so that count is refused
        // and its message replaces whatever the other tests reported.
        if (!Count(t, 5, 10) || t.size() == 7 || !Values(t, 1, i.x, i.y, i.objectIndex, i.id) ||
            !Code(t, 5, i.creationCodeId) || !Values(t, 6, i.xScale, i.yScale, i.colour, i.angle))
            return t.size() == 7 ? Fail("\"instance\" scales come in pairs") : false;
        r.instances.push_back(i);
        return true;
    }
    if (w == "tile") {
        RoomTile tile;
        // Nine values are required and the two scales and the colour may follow. Eleven tokens
        // would again leave one scale without the other.
        if (!Count(t, 10, 13) || t.size() == 11 ||
            !Values(t, 1, tile.x, tile.y, tile.backgroundIndex, tile.left, tile.top, tile.width, tile.height,
                    tile.depth, tile.id, tile.xScale, tile.yScale, tile.colour))
            return t.size() == 11 ? Fail("\"tile\" scales come in pairs") : false;
        r.tiles.push_back(tile);
        return true;
    }
    return Fail("\"" + w + "\" is not a room field");
}

bool ManifestBuilder::TimelineField(const Tokens& t)
{
    TimelineRecord& l = m_timelines.back();
    if (t[0] != "moment")
        return Fail("\"" + t[0] + "\" is not a timeline field");
    TimelineMoment moment;
    // The step is required. A moment without code values is accepted and gets an empty list.
    if (!Count(t, 2, std::numeric_limits<size_t>::max()) || !Value(t, 1, moment.step))
        return false;
    if (!Codes(t, 2, moment.actionCodeIds))
        return false;
    l.moments.push_back(std::move(moment));
    return true;
}

bool ManifestBuilder::SoundField(const Tokens& t)
{
    SoundRecord& s = m_sounds.back();
    const std::string& w = t[0];
    if (w == "kind") return One(t, s.kind);
    if (w == "type") return One(t, s.type);
    if (w == "file") return One(t, s.fileName);
    if (w == "volume") return One(t, s.volume);
    if (w == "group") return One(t, s.group);
    if (w == "audio") return One(t, s.audioIndex);
    if (w == "tone") {
        double frequency = 0, seconds = 0;
        if (!Count(t, 3, 3) || !Values(t, 1, frequency, seconds))
            return false;
        // The tests are written as negated ranges so that a value that is not a number is refused
        // too, since every comparison with it is false. The message spells the limit out as 11025
        // Hz, so it has to follow a change of kToneSampleRate.
        if (!(frequency > 0 && frequency < kToneSampleRate / 2) || !(seconds > 0 && seconds <= 600))
            return Fail("a tone is 0 to 11025 Hz for 0 to 600 seconds");
        // The wave is made now but waits in m_tones, because a "group" line may still follow and
        // decides which AUDO list it joins.
        m_tones.push_back({m_sounds.size() - 1, SineToneWave(frequency, seconds), line});
        return true;
    }
    return Fail("\"" + w + "\" is not a sound field");
}

bool ManifestBuilder::PathField(const Tokens& t)
{
    PathRecord& p = m_paths.back();
    const std::string& w = t[0];
    if (w == "kind") return One(t, p.kind);
    if (w == "closed") return One(t, p.closed);
    if (w == "precision") return One(t, p.precision);
    if (w == "point") {
        PathPoint point;
        // The speed may be left out and then keeps the record's default.
        if (!Count(t, 3, 4) || !Values(t, 1, point.x, point.y, point.speed))
            return false;
        p.points.push_back(point);
        return true;
    }
    return Fail("\"" + w + "\" is not a path field");
}

bool ManifestBuilder::ShaderField(const Tokens& t)
{
    ShaderRecord& s = m_shaders.back();
    const std::string& w = t[0];
    if (w == "type") return One(t, s.type);
    if (w == "attributes") {
        // The line replaces the list instead of extending it, so the last "attributes" line
        // counts.
        s.attributes.clear();
        return Many(t, 1, s.attributes);
    }
    if (w == "vertex" || w == "fragment") {
        if (!Count(t, 1, 1))
            return false;
        // From here on '|' lines go to this source. Naming the same stage again continues its
        // text, as AssemblyLine only appends.
        m_shaderSource = w == "vertex" ? &s.glslVertex : &s.glslFragment;
        return true;
    }
    return Fail("\"" + w + "\" is not a shader field");
}

bool ManifestBuilder::FontField(const Tokens& t)
{
    FontBlock& b = m_fontBlocks.back();
    FontSource& f = b.source;
    const std::string& w = t[0];
    if (w == "face") return One(t, f.faceName);
    if (w == "file") return One(t, f.file);
    if (w == "size") return One(t, f.size);
    if (w == "bold") return One(t, f.bold);
    if (w == "italic") return One(t, f.italic);
    if (w == "charset") return One(t, f.characterSet);
    if (w == "scale") return Count(t, 3, 3) && Values(t, 1, f.xScale, f.yScale);
    if (w == "antialias") {
        if (!One(t, f.antialiasing))
            return false;
        return f.antialiasing >= 0 && f.antialiasing <= 254 ? true : Fail("antialias is 0 to 254");
    }
    if (w == "range") {
        uint32_t first = 0, last = 0;
        if (!Count(t, 3, 3) || !Values(t, 1, first, last))
            return false;
        if (first > last || last > 0xFFFF)
            return Fail("a range runs from its first to its last character, at most 0xFFFF");
        // Only the first "range" line clears the list, so several lines add up: 48 to 57 and then
        // 65 to 90 give digits and capitals, without the default range.
        if (!b.ranged)
            f.ranges.clear();
        b.ranged = true;
        f.ranges.emplace_back(first, last);
        return true;
    }
    return Fail("\"" + w + "\" is not a font field");
}

// Settles what could not be decided line by line. Words come last because they need the rasterised
// fonts. The waves are moved out of m_tones on the way, so this may run only once.
bool ManifestBuilder::Complete(std::string& error)
{
    for (size_t i = 0; i < m_sprites.size(); ++i) {
        if (!m_sprites[i].emptySlot && !m_drawings[i].sized) {
            error = "line " + std::to_string(m_drawings[i].line) + ": sprite " + m_sprites[i].name + " has no size";
            return false;
        }
    }
    for (SoundTone& tone : m_tones) {
        SoundRecord& sound = m_sounds[tone.sound];
        // Group 0 needs no declaration. A higher group has to be the index of an "audio_group"
        // line: with two such lines, 0 and 1 are accepted and 2 is not.
        if (sound.group < 0 || (sound.group > 0 && size_t(sound.group) >= m_audioGroups.size())) {
            error = "line " + std::to_string(tone.line) + ": sound " + sound.name + " is in audio group " +
                    std::to_string(sound.group) + ", which no \"audio_group\" line declares";
            return false;
        }
        // Group 0 goes into this container through Write; the other groups' lists are handed back
        // to the caller of BuildFromManifest.
        std::vector<std::vector<uint8_t>>& list = sound.group == 0 ? m_audioData : groupAudio[sound.group];
        // The index is the list's size before the wave is added, so it counts separately in each
        // group. It overrides an "audio" line, and of several tones for one sound the last
        // decides.
        sound.audioIndex = int32_t(list.size());
        list.push_back(std::move(tone.wave));
    }
    for (const FontBlock& block : m_fontBlocks) {
        // Empty slots get a record as well, without being rasterised, so that the font indices
        // stored with the words stay right.
        FontRecord font{.name = block.source.name, .emptySlot = block.emptySlot};
        if (!block.emptySlot) {
            std::string problem;
            if (block.source.file.empty())
                problem = "it has no \"file\"";
            if (!problem.empty() || !RasteriseFont(block.source, font, problem)) {
                error = "line " + std::to_string(block.line) + ": font " + block.source.name + ": " + problem;
                return false;
            }
        }
        m_fonts.push_back(std::move(font));
    }
    return DrawTexts(error);
}

bool ManifestBuilder::DrawTexts(std::string& error)
{
    for (size_t i = 0; i < m_sprites.size(); ++i) {
        const SpriteRecord& s = m_sprites[i];
        SpriteDrawing& d = m_drawings[i];
        // Manual boxes are inclusive; otherwise the words may fill the whole picture.
        const bool manual = s.boxMode == 2;
        // The box is clamped to the picture, since FitAlphaPicture does not clip. With a width of
        // 64, a box from 10 to 200 becomes 10 to 63, which is 54 pixels wide because both ends
        // count.
        const int32_t left = manual ? std::clamp(s.boxLeft, 0, s.width - 1) : 0;
        const int32_t top = manual ? std::clamp(s.boxTop, 0, s.height - 1) : 0;
        const int32_t right = manual ? std::clamp(s.boxRight, left, s.width - 1) : s.width - 1;
        const int32_t bottom = manual ? std::clamp(s.boxBottom, top, s.height - 1) : s.height - 1;
        // Lays a picture's words in the order of their lines. The shapes were drawn while the
        // manifest was read, so words end up on top even of shapes given after them.
        const auto drawWords = [&](FramePicture& picture) {
            for (const TextDrawing& text : picture.texts) {
                std::vector<uint8_t> alpha;
                int32_t width = 0, height = 0;
                std::string problem;
                if (!DrawFontText(m_fonts[text.font], text.words, alpha, width, height, problem)) {
                    error = "line " + std::to_string(text.line) + ": " + problem;
                    return false;
                }
                FitAlphaPicture(alpha, width, height, picture.pixels, s.width, left, top, right - left + 1,
                                bottom - top + 1, text.colour);
            }
            return true;
        };
        if (!drawWords(d.picture))
            return false;
        // Own frames hold copies of the common words queued before them, so those are drawn again
        // here on the frame's own pixels.
        for (auto& [frame, picture] : d.ownFrames)
            if (!drawWords(picture))
                return false;
    }
    return true;
}

bool ManifestBuilder::SpriteField(const Tokens& t)
{
    SpriteRecord& s = m_sprites.back();
    SpriteDrawing& d = m_drawings.back();
    const std::string& w = t[0];
    if (w == "size") {
        // A second size would clear the pixels and everything drawn so far.
        if (d.sized)
            return Fail("a second \"size\" for this sprite");
        if (!Count(t, 3, 3) || !Values(t, 1, s.width, s.height))
            return false;
        // The product is taken in 64 bits before it is compared, so large sides cannot wrap below
        // the limit of 2^26 pixels.
        if (s.width <= 0 || s.height <= 0 || int64_t(s.width) * s.height > (int64_t(1) << 26))
            return Fail("a sprite is 1 to 67108864 pixels");
        d.picture.pixels.assign(size_t(s.width) * size_t(s.height), 0);
        d.sized = true;
        return true;
    }
    if (w == "origin") return Count(t, 3, 3) && Values(t, 1, s.xOrigin, s.yOrigin);
    if (w == "frames") {
        if (!One(t, d.frames))
            return false;
        return d.frames >= 0 && d.frames <= 256 ? true : Fail("a sprite has 0 to 256 frames");
    }
    if (w == "box") {
        // Giving a box switches to mode 2, the one in which DrawTexts keeps words inside the box.
        // The values come as left, right, bottom, top.
        s.boxMode = 2;
        return Count(t, 5, 5) && Values(t, 1, s.boxLeft, s.boxRight, s.boxBottom, s.boxTop);
    }
    if (w == "box_mode") return One(t, s.boxMode);
    if (w == "precise") return One(t, s.precise);
    if (w == "transparent") return One(t, s.transparent);
    if (w == "smooth") return One(t, s.smooth);
    if (w == "preload") return One(t, s.preload);
    if (w == "mask_only") {
        // Tested here for frames that came before and in "frame" for those that come after, so the
        // two are refused in either order.
        d.maskOnly = true;
        if (!d.ownFrames.empty())
            return Fail("a mask_only sprite shows no frame of its own");
        return Count(t, 1, 1);
    }
    if (w == "frame") {
        int32_t frame = 0;
        if (!One(t, frame))
            return false;
        if (!d.sized)
            return Fail("\"frame\" before the sprite's size");
        if (d.maskOnly)
            return Fail("a mask_only sprite shows no frame of its own");
        if (frame < 0 || frame >= d.frames)
            return Fail("the sprite has no frame " + std::to_string(frame));
        if (d.ownFrames.count(frame))
            return Fail("a second \"frame " + std::to_string(frame) + "\"");
        // The frame starts as a copy of the common picture as it is now, queued words included.
        // Drawings after this line go to this frame alone, and no statement leads back to the
        // common picture, so whatever all frames share has to be drawn first.
        d.ownFrames.emplace(frame, d.picture);
        d.drawnFrame = frame;
        return true;
    }
    if (w == "own_pages") {
        s.ownPages = true;
        return Count(t, 1, 1);
    }
    if (w == "own_pages_keeping_place") {
        s.ownPages = true;
        s.keepsSharedPlace = true;
        return Count(t, 1, 1);
    }
    if (w == "text") {
        if (!Count(t, 3, 3))
            return false;
        if (!d.sized)
            return Fail("\"text\" before the sprite's size");
        TextDrawing text{.font = 0, .words = {}, .line = line, .colour = d.colour};
        // Takes the first font of that name declared above this line. Empty slots have no name to
        // match and are skipped.
        auto font = std::find_if(m_fontBlocks.begin(), m_fontBlocks.end(),
                                 [&](const FontBlock& b) { return !b.emptySlot && b.source.name == t[1]; });
        if (font == m_fontBlocks.end())
            return Fail("no font named \"" + t[1] + "\" before this line");
        text.font = size_t(font - m_fontBlocks.begin());
        if (!DecodeUtf8(t[2], text.words))
            return Fail("the words are not UTF-8 text of 16-bit characters");
        // Position and size are worked out in DrawTexts, so a "box" line may still follow. The
        // colour was copied above, and a later "colour" does not change these words.
        d.Target().texts.push_back(std::move(text));
        return true;
    }
    if (w == "colour") {
        // Read as 32-bit numbers so that 300 gets the message about the range instead of one about
        // an invalid value.
        int32_t red = 0, green = 0, blue = 0;
        if (!Count(t, 4, 4) || !Values(t, 1, red, green, blue))
            return false;
        if (red < 0 || red > 255 || green < 0 || green > 255 || blue < 0 || blue > 255)
            return Fail("a colour's parts are 0 to 255");
        // Red goes into the lowest byte: `colour 255 128 0` gives 0xFF0080FF.
        d.colour = 0xFF000000u | uint32_t(blue) << 16 | uint32_t(green) << 8 | uint32_t(red);
        return true;
    }
    // Drawings: solid pixels of the pen's colour (white until a "colour"), clipped to the frame.
    const bool drawing = w == "fill" || w == "rect" || w == "span" || w == "disc";
    if (!drawing)
        return Fail("\"" + w + "\" is not a sprite field");
    if (!d.sized)
        return Fail("\"" + w + "\" before the sprite's size");
    std::vector<uint32_t>& target = d.Target().pixels;
    // Clips pixel by pixel, so shapes may reach beyond the picture or lie outside it entirely.
    auto plot = [&](int64_t x, int64_t y) {
        if (x >= 0 && y >= 0 && x < s.width && y < s.height)
            target[size_t(y) * size_t(s.width) + size_t(x)] = d.colour;
    };
    if (w == "fill") {
        if (!Count(t, 1, 1))
            return false;
        std::fill(target.begin(), target.end(), d.colour);
        return true;
    }
    if (w == "rect" || w == "span") {
        int32_t a = 0, b = 0, c = 0, e = 0;
        // A span names its row first, so it fills b before a: `span 5 2 8` sets b to 5, a to 2 and
        // c to 8, and the lines below turn that into a width of 7 and a height of 1.
        if (w == "rect" ? !(Count(t, 5, 5) && Values(t, 1, a, b, c, e)) : !(Count(t, 4, 4) && Values(t, 1, b, a, c)))
            return false;
        // rect X Y W H; span Y X0 X1 (X1 inclusive) is the rectangle X0, Y, X1 - X0 + 1, 1.
        if (w == "span") {
            c = c - a + 1;
            e = 1;
        }
        // The loops count in 64 bits so that position plus size cannot overflow. A width or height
        // of zero or less draws nothing.
        for (int64_t y = b; y < int64_t(b) + e; ++y)
            for (int64_t x = a; x < int64_t(a) + c; ++x)
                plot(x, y);
        return true;
    }
    double cx = 0, cy = 0, r = 0;
    if (!Count(t, 4, 4) || !Values(t, 1, cx, cy, r))
        return false;
    // A pixel belongs to the disc when its centre does, hence the added 0.5. `disc 2 2 1` fills
    // the four pixels around the point (2, 2), whose centres lie about 0.71 away.
    for (int64_t y = 0; y < s.height; ++y)
        for (int64_t x = 0; x < s.width; ++x) {
            const double dx = double(x) + 0.5 - cx, dy = double(y) + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r)
                plot(x, y);
        }
    return true;
}

// Passes the records on, after Complete has filled in fonts, words and audio indices. An empty
// list makes no call, so a chunk that the manifest does not describe is not asked for.
void ManifestBuilder::Write(ContainerWriter& writer) const
{
    if (m_gen8)
        writer.Gen8(*m_gen8);
    if (m_options)
        writer.Optn(*m_options);
    if (m_languages)
        writer.Lang(*m_languages);
    if (!m_sounds.empty())
        writer.Sounds(m_sounds);
    if (!m_audioGroups.empty())
        writer.AudioGroups(m_audioGroups);
    if (!m_sprites.empty() || !m_fonts.empty()) {
        // Works on a copy, because the pixels live in m_drawings and are only joined to the sprite
        // records here.
        std::vector<SpriteRecord> sprites = m_sprites;
        for (size_t i = 0; i < sprites.size(); ++i) {
            const SpriteDrawing& d = m_drawings[i];
            const std::vector<uint32_t>& picture = d.picture.pixels;
            if (!d.maskOnly) {
                sprites[i].frames.assign(size_t(d.frames), picture);
                // Own frames replace the common picture at their number. The test is needed
                // because a later "frames" line may have lowered the count below a frame already
                // drawn.
                for (const auto& [frame, own] : d.ownFrames)
                    if (frame < d.frames) sprites[i].frames[size_t(frame)] = own.pixels;
                continue;
            }
            sprites[i].maskPixels.resize(picture.size());
            // The mask has one byte per pixel, 1 wherever the drawing is not fully clear, whatever
            // its colour. The frames themselves are left clear.
            for (size_t p = 0; p < picture.size(); ++p) sprites[i].maskPixels[p] = uint8_t((picture[p] >> 24) != 0);
            sprites[i].frames.assign(size_t(d.frames), std::vector<uint32_t>(picture.size(), 0u));
        }
        writer.Sprites(sprites, m_fonts);
    }
    if (!m_paths.empty())
        writer.Paths(m_paths);
    if (!m_scripts.empty())
        writer.Scripts(m_scripts);
    if (!m_shaders.empty())
        writer.Shaders(m_shaders);
    if (!m_timelines.empty())
        writer.Timelines(m_timelines);
    if (!m_objects.empty())
        writer.Objects(m_objects);
    if (!m_rooms.empty())
        writer.Rooms(m_rooms);
    // Only "code" entries are written as bytecode. Names from "entry" lines serve to resolve
    // "@NAME" and produce nothing here.
    if (!m_bytecode.entries.empty()) {
        BytecodeProgram program = m_bytecode;
        // The program takes the version from the gen8 block. This waits until now because that
        // block may stand after the code.
        program.formatVersion = m_gen8 ? m_gen8->formatVersion : kDefaultDataVersion;
        writer.Bytecode(program);
    }
    for (const auto& [tag, bytes] : m_raw)
        writer.RawChunk(tag, bytes);
    if (!m_audioData.empty())
        writer.AudioData(m_audioData);
}

// Takes the text after the '|' as it stands: '#' and quotes have no meaning here, and blanks are
// kept. One newline is added per line, so the source has as many lines as the manifest gave it.
bool ManifestBuilder::AssemblyLine(std::string_view text)
{
    if (m_block == Block::Shader) {
        if (!m_shaderSource)
            return Fail("a shader's '|' line before \"vertex\" or \"fragment\"");
        m_shaderSource->append(text);
        *m_shaderSource += '\n';
        return true;
    }
    if (m_block != Block::Code)
        return Fail("a '|' line outside a \"code\" or \"shader\" block");
    // The Code block is opened only right after an entry is added, so back() is the entry being
    // written.
    std::string& source = m_bytecode.entries.back().source;
    source.append(text);
    source += '\n';
    return true;
}

} // namespace

// Makes a container that is given nothing but an AUDO list, as for the groups that
// BuildFromManifest returns through `groups`.
std::vector<uint8_t> AudioGroupFile(const std::vector<std::vector<uint8_t>>& entries)
{
    ContainerWriter writer;
    writer.AudioData(entries);
    return writer.Finish();
}

// Reads the manifest, completes it and writes it to `writer`, which is left untouched when a line
// or Complete fails. `groups` may be null; the audio of the groups above 0 is then dropped.
bool BuildFromManifest(std::string_view manifest, ContainerWriter& writer, std::string& error, AudioGroupData* groups)
{
    ManifestBuilder builder;
    Tokens tokens;
    size_t lineNumber = 0;
    while (!manifest.empty()) {
        ++lineNumber;
        builder.line = lineNumber;
        size_t end = manifest.find('\n');
        std::string_view line = manifest.substr(0, end);
        // The last line may lack its newline: substr then takes the rest, and the view is emptied
        // to end the loop.
        manifest.remove_prefix(end == std::string_view::npos ? manifest.size() : end + 1);
        std::string problem;
        // Looked for before tokenising, so that source lines may hold unbalanced quotes. Blanks
        // before the '|' are allowed.
        const size_t text = line.find_first_not_of(" \t");
        if (text != std::string_view::npos && line[text] == '|') {
            if (!builder.AssemblyLine(line.substr(text + 1))) {
                error = "line " + std::to_string(lineNumber) + ": " + builder.problem;
                return false;
            }
            continue;
        }
        // Blank and comment lines give no tokens and are skipped, which also keeps Statement from
        // being called without a first word. An empty `problem` means that Statement failed, so
        // the builder has the reason.
        if (!Tokenise(line, tokens, problem) || (!tokens.empty() && !builder.Statement(tokens))) {
            error = "line " + std::to_string(lineNumber) + ": " + (problem.empty() ? builder.problem : problem);
            return false;
        }
    }
    if (!builder.Complete(error))
        return false;
    builder.Write(writer);
    if (groups)
        *groups = std::move(builder.groupAudio);
    // The writer keeps its own error instead of returning one from each call, so it is asked once
    // everything has been passed on.
    if (!writer.Error().empty()) {
        error = writer.Error();
        return false;
    }
    return true;
}

} // namespace container_writer
