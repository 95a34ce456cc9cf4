/*
 * Copies the text byte by byte, skipping an LF that follows a CR, so "a\r\nb\rc" becomes
 * "a\nb\nc".
 */
#include "platform/box_line_breaks.h"

std::string BoxText_LineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
