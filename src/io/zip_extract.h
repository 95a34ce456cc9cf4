#pragma once
// zip_unzip: every entry of a ZIP archive (read with libzip) is written under a destination folder
// of the save area. An entry whose name leaves that folder (an absolute name, or ".." parts that
// climb above it, '\' counting as a separator) writes nothing and the other entries are still
// written. Entries of size 0 (folders among them) make no file.
//
// Archives come from outside: an entry is written to its file piece by piece as it inflates, never
// held whole nor sized by what its headers claim; an entry that inflates past its declared size is
// not written (its file is left as it was), and one larger than a file may be read back
// (kFileReadLimit) is not written either. The whole extraction writes
// at most kZipExtractLimit bytes: the entry that would pass it is not written, with a console
// line, and the entries after it are written while they fit. Nor does it write, in all, more than kZipInflationLimit times the
// archive's own size (or kZipSmallArchiveWrite, for a small archive): a few bytes that claim and
// inflate to a huge file would fill the disk. The entry that inflates past that is not written,
// with a line naming the archive; the entries after it are written while they fit.
#include <cstdint>
#include <string>

// The archive is found in the save area first, then among the game's files. Answers the number of
// entries extracted (those that make no file, folders among them, count; refused and failed ones
// do not), or 0 when it cannot be opened.
int32_t Zip_Unzip(const char* archive, const char* destination);

constexpr uint64_t kZipExtractLimit = uint64_t(1) << 30;
// Game data inflates to a few times its packed size; only data made to inflate (long runs of one
// byte) reaches a hundred times, as deflate's own bound is about a thousand.
constexpr uint64_t kZipInflationLimit = 100;
constexpr uint64_t kZipSmallArchiveWrite = uint64_t(64) << 20;
// Zip_Unzip with the bound on the bytes written in all given.
int32_t Zip_UnzipWithin(const char* archive, const char* destination, uint64_t limit);

// The entry name as a relative path inside its folder ("a/./b//c" gives "a/b/c"); false when the
// name is absolute, climbs out of the folder or names nothing.
bool Zip_EntryPathInside(const char* entryName, std::string& inside);

void Zip_RegisterBuiltins();
