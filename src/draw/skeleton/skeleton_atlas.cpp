// Skeleton atlas text: pages, each a line with the page's file name followed by its "size: W, H"
// line, then its regions, each a name line followed by indented "xy: X, Y" and "size: W, H" lines.
// Blank lines separate pages. Every value is checked: a region must lie inside its page.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "draw/skeleton/skeleton_model.h"

namespace {

// Narrows the view from both ends without copying, so the result still points into the caller's
// text. Dropping '\r' lets lines that end in CRLF read like those with a plain newline.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "key: A, B" with both whole numbers from 0 to 65536.
bool Pair(std::string_view line, std::string_view key, int32_t& first, int32_t& second)
{
    line = Trim(line);
    // The colon must follow the key directly: "size: 4, 8" passes, while "sizes: 4, 8" and "size :
    // 4, 8" do not.
    if (line.substr(0, key.size()) != key || line.size() <= key.size() || line[key.size()] != ':')
        return false;
    std::string_view rest = Trim(line.substr(key.size() + 1));
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos)
        return false;
    const std::string_view a = Trim(rest.substr(0, comma)), b = Trim(rest.substr(comma + 1));
    const auto parse = [](std::string_view text, int32_t& out) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The number must use up the whole text, so "12px" and an empty value fail. The upper
        // limit also keeps the sum of a position and a size well inside int32_t.
        return error == std::errc{} && end == text.data() + text.size() && out >= 0 && out <= 65536;
    };
    return parse(a, first) && parse(b, second);
}

}  // namespace

// Searches in file order, so the first of two regions with the same name wins. The pointer reaches
// into regions and may dangle once that vector changes.
const AtlasRegion* SkeletonAtlas::Find(const std::string& name) const
{
    for (const AtlasRegion& region : regions)
        if (region.name == name)
            return &region;
    return nullptr;
}

// Returns null on success, or a fixed error text that the caller must not free. Pages and regions
// are appended to out as they are read, so after an error it still holds those that came before.
const char* SkeletonAtlas_Read(const char* text, size_t length, SkeletonAtlas& out)
{
    if (!text)
        return "the atlas text is missing";
    std::vector<std::string_view> lines;
    std::string_view all(text, length);
    while (!all.empty()) {
        const size_t end = all.find('\n');
        // On a last line without a newline, end is npos and substr takes all that remains.
        lines.push_back(all.substr(0, end));
        all = end == std::string_view::npos ? std::string_view{} : all.substr(end + 1);
    }
    bool pageOpen = false;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = Trim(lines[k]);
        if (line.empty()) {
            pageOpen = false;
            continue;
        }
        if (line.find('\0') != std::string_view::npos)
            return "the atlas text holds a zero byte";
        if (!pageOpen) {
            AtlasPage page;
            page.name = std::string(line);
            // A zero side is refused here because the region uvs below divide by the page size.
            if (k + 1 >= lines.size() || !Pair(lines[k + 1], "size", page.width, page.height) || page.width == 0 ||
                page.height == 0)
                return "an atlas page has no size line";
            out.pages.push_back(std::move(page));
            ++k;
            pageOpen = true;
            continue;
        }
        AtlasRegion region;
        region.name = std::string(line);
        region.page = int32_t(out.pages.size()) - 1;
        if (k + 2 >= lines.size() || !Pair(lines[k + 1], "xy", region.x, region.y) ||
            !Pair(lines[k + 2], "size", region.width, region.height))
            return "an atlas region lacks its xy or size line";
        k += 2;
        const AtlasPage& page = out.pages.back();
        if (region.x + region.width > page.width || region.y + region.height > page.height)
            return "an atlas region lies outside its page";
        // Pixels become fractions of the page: a 32 x 32 region at 64, 32 on a 128 x 128 page gets
        // u 0.5, v 0.25, u2 0.75 and v2 0.5.
        region.u = float(region.x) / float(page.width);
        region.v = float(region.y) / float(page.height);
        region.u2 = float(region.x + region.width) / float(page.width);
        region.v2 = float(region.y + region.height) / float(page.height);
        out.regions.push_back(std::move(region));
    }
    if (out.pages.empty())
        return "the atlas text has no page";
    return nullptr;
}

// Undoes SkeletonText_Scramble in place when given the same start value. The key advances by the
// plain byte, so the bytes must be handled in order from the first.
void SkeletonText_Unscramble(uint8_t* bytes, size_t length, uint8_t start)
{
    uint8_t key = start;
    for (size_t k = 0; k < length; ++k) {
        const uint8_t plain = uint8_t(bytes[k] - key);
        bytes[k] = plain;
        key = uint8_t(key * 5 + 17 + plain);
    }
}

void SkeletonText_Scramble(uint8_t* bytes, size_t length, uint8_t start)
{
    uint8_t key = start;
    for (size_t k = 0; k < length; ++k) {
        const uint8_t plain = bytes[k];
        bytes[k] = uint8_t(plain + key);
        // Must step exactly as in SkeletonText_Unscramble, from the plain byte and not the stored
        // one. From start 0, the bytes 65, 66 become 65, 148, as the second key is 0 * 5 + 17 + 65
        // = 82.
        key = uint8_t(key * 5 + 17 + plain);
    }
}
