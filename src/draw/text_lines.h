#pragma once
// A text split into lines for drawing. "#" is a line break and "\#" a plain "#". Without a width
// limit lines end at a carriage return or a line feed (CR LF and LF CR count as one break; a break at
// the very end starts no further line). With a limit, lines end at a carriage return or where the
// next character would not fit: at the last space of the line (spaces before the break are left
// out), or, for a word longer than the limit, inside the word. Spaces at a line's start are not
// measured but stay in its text; a line feed is an ordinary character there. When not even one
// character fits, the lines found so far are kept and the rest is dropped.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CFontCL;

// The lines of one text: zero-terminated 16-bit lines inside one buffer. Kept between calls so
// that splitting allocates nothing once its buffers are large enough.
struct TextLines {
    std::string utf8;                // the text with its "#" breaks turned into carriage returns
    std::vector<uint16_t> buffer;    // the characters, each line ended by a 0 written over its break
    std::vector<size_t> starts;      // where each line starts in the buffer

    size_t Count() const { return starts.size(); }
    const uint16_t* Line(size_t i) const { return buffer.data() + starts[i]; }
};

// A width limit below 0 means none.
constexpr int32_t kTextNoLimit = 10000000;

// Splits a UTF-8 text (null: no lines) measuring characters by the font's shifts.
void Text_SplitLines(const char* text, int32_t widthLimit, CFontCL& font, TextLines& lines);
