/*
 * Copies the text, rewrites its "#" breaks, decodes it into 16-bit characters and cuts that buffer
 * into lines, either at breaks alone or also by width. Both splitters write a 0 at each cut and
 * record where lines start as offsets, which stay valid when the buffer grows.
 */
#include "draw/text_lines.h"

#include "core/text_routines.h"
#include "draw/font.h"
#include "library/utf8_text.h"

namespace {

constexpr uint16_t kCarriageReturn = 13;
constexpr uint16_t kLineFeed = 10;
constexpr uint16_t kSpace = 32;

void SplitAtBreaks(TextLines& lines)
{
    std::vector<uint16_t>& b = lines.buffer;
    size_t start = 0;
    for (size_t i = 0;; ++i) {
        const uint16_t c = b[i];
        if (c == 0) {
            // Text after the last break forms a line; a text ending in a break adds none.
            if (i > start)
                lines.starts.push_back(start);
            return;
        }
        if (c != kCarriageReturn && c != kLineFeed)
            continue;
        lines.starts.push_back(start);
        b[i] = 0;
        // Reading one ahead stays inside the buffer, because the character at i is not the closing
        // 0.
        const uint16_t next = b[i + 1];
        if ((c == kCarriageReturn && next == kLineFeed) || (c == kLineFeed && next == kCarriageReturn))
            ++i;
        start = i + 1;
    }
}

void SplitToWidth(TextLines& lines, int32_t limit, CFontCL& font)
{
    std::vector<uint16_t>& b = lines.buffer;
    size_t start = 0;
    while (b[start] != 0) {
        size_t first = start;
        while (b[first] == kSpace)
            ++first;
        int32_t width = 0;
        size_t end = first;
        while (b[end] != 0 && b[end] != kCarriageReturn && width < limit)
            width += font.GetShift(b[end++]);
        // Gives back the character that crossed the limit: shifts of 10 against a limit of 25 stop
        // at 30 and return to 20. A line exactly as wide as the limit is kept.
        if (width > limit)
            width -= font.GetShift(b[--end]);
        if (b[end] == kCarriageReturn) {
            lines.starts.push_back(start);
            b[end] = 0;
            start = end + 1;
            continue;
        }
        if (b[end] == 0) {
            if (end > first)
                lines.starts.push_back(start);
            return;
        }
        // Nothing fitted, so going on would never advance.
        if (end == first)
            return;
        size_t breakAt = end;
        if (b[end] != kSpace) {
            size_t space = end;
            while (space > first && b[space] != kSpace)
                --space;
            if (b[space] == kSpace && space > first) {
                breakAt = space;
            } else {
                // One word wider than the limit: it is broken by a space put into the text.
                b.insert(b.begin() + ptrdiff_t(end), kSpace);
                // The 0 written at the cut replaces the inserted space; otherwise it would erase a
                // letter of the word.
                breakAt = end;
            }
        }
        size_t cut = breakAt;
        // Trailing spaces are trimmed, but those after the cut open the next line.
        while (cut > first && b[cut - 1] == kSpace)
            --cut;
        if (cut > first)
            lines.starts.push_back(start);
        b[cut] = 0;
        start = cut + 1;
    }
}

}  // namespace

void Text_SplitLines(const char* text, int32_t widthLimit, CFontCL& font, TextLines& lines)
{
    lines.starts.clear();
    lines.buffer.clear();
    if (!text)
        return;
    lines.utf8.assign(text);
    String_HashToNewline(lines.utf8.data());
    // Reads up to the first 0 rather than the string's size, as the rewriting happens in place.
    for (const char* p = lines.utf8.c_str(); *p;)
        lines.buffer.push_back(uint16_t(UTF8_ReadChar(p)));
    lines.buffer.push_back(0);
    if (widthLimit < 0 || widthLimit >= kTextNoLimit)
        SplitAtBreaks(lines);
    else
        SplitToWidth(lines, widthLimit, font);
}
