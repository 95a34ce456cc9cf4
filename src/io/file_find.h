#pragma once
// Directory searches by mask: the names in the save area and among the game's own files that
// match a wildcard and pass an attribute filter.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Attribute bits of a directory entry as scripts see them.
namespace FileAttribute {
constexpr int32_t ReadOnly = 1;
constexpr int32_t Hidden = 2;
constexpr int32_t System = 4;
constexpr int32_t Directory = 16;
constexpr int32_t Archive = 32;
constexpr int32_t Mask = 0x37;
}  // namespace FileAttribute

// Desktop wildcard matching, letter case ignored: '*' stands for any run of characters, '?' for
// one; a pattern ending in ".*" also matches the name without that part, so "*.*" matches every
// name, with a dot or without.
bool File_MatchesWildcard(std::string_view pattern, std::string_view name);

// The attribute bits of an existing path (masked with FileAttribute::Mask; a regular file carries
// the archive bit, a name beginning with '.' the hidden bit); 0 when it does not exist.
int32_t File_Attributes(const std::string& path);

// Every name matching the mask (its folder part mapped into the save area and into the game's
// folder, saved names listed first, each name once, never "." or ".."), kept when it passes the
// filter: a directory only when `attributes` has the directory bit; a file when `attributes` has
// no bit but the directory bit, or shares a bit with the file.
std::vector<std::string> File_FindAll(const char* mask, int32_t attributes);
