/*
 * Handles paths in two ways: purely as text (normalising, comparing, splitting) and by asking the
 * disk (real locations, names in another letter case). The textual containment test expects
 * normalised input and knows nothing of links, so the disk-based one resolves both paths first and
 * then hands them to it.
 */
#include "platform/file_paths.h"

#include "platform/ascii_case.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace {


// Uses lstat, so a dangling link counts as existing. Path_RealLocationInside relies on this: its
// climb stops at such a link and refuses it, where stat would let it climb past to a parent that
// is inside.
bool Exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// realpath of an existing path; empty when it cannot be resolved.
std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

bool Path_Normalise(std::string_view name, std::string& out)
{
    const bool absolute = !name.empty() && (name[0] == '/' || name[0] == '\\');
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    // The parts are views into `name`, so `name` must not refer to the text of `out`, which is
    // cleared here before they are copied. "a\b/../c" becomes "a/c", and "a/.." becomes an empty
    // text.
    out.clear();
    if (absolute) out = "/";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    return true;
}

bool Path_IsInside(const std::string& root, const std::string& path)
{
    if (root.empty() || path.size() < root.size() || path.compare(0, root.size(), root) != 0) return false;
    // A root ending in '/', such as "/" itself, already matched its separator; otherwise the next
    // character decides. For "/save/Game" that is index 10, an 'X' in "/save/GameX".
    if (path.size() == root.size() || root.back() == '/') return true;
    return path[root.size()] == '/';
}

std::string Path_RestAfter(const std::string& root, const std::string& path)
{
    if (path.size() <= root.size()) return {};
    return path.substr(root.back() == '/' ? root.size() : root.size() + 1);
}

bool Path_RealLocationInside(const std::string& root, const std::string& path)
{
    const std::string realRoot = RealPath(root);
    if (realRoot.empty()) return false;
    // The deepest part of the path that exists decides; what follows it is created later below it.
    std::string existing = path;
    while (!existing.empty() && existing != "/" && !Exists(existing)) existing = Path_Parent(existing);
    // A relative path with no existing part climbs to the empty text and is refused.
    if (existing.empty()) return false;
    const std::string realExisting = RealPath(existing);
    // An entry that exists but cannot be resolved (a dangling link) goes nowhere safe.
    if (realExisting.empty()) return false;
    return Path_IsInside(realRoot, realExisting);
}

// A folder once matched is not reconsidered: if a later part is missing below it, the search fails
// even when a sibling differing only in case holds that part. `found` is written only on success.
bool Path_FindIgnoringCase(const std::string& root, const std::string& relative, std::string& found)
{
    std::string current = root;
    size_t start = 0;
    while (start < relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        const std::string exact = current + "/" + part;
        if (Exists(exact)) {
            current = exact;
            continue;
        }
        DIR* dir = opendir(current.c_str());
        if (!dir) return false;
        std::string match;
        while (const dirent* entry = readdir(dir)) {
            if (Ascii_EqualIgnoringCase(entry->d_name, part)) {
                match = entry->d_name;
                break;
            }
        }
        closedir(dir);
        if (match.empty()) return false;
        current += "/" + match;
    }
    found = current;
    return true;
}

std::string Path_Parent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    // "/" is its own parent, so a loop climbing with this function must test for "/" itself to
    // end.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
