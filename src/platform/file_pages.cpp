#include "platform/file_pages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// A pagemap entry's bits: the page is mapped, and it is a page of a file (not one of the process's own).
constexpr uint64_t kPagePresent = uint64_t(1) << 63;
constexpr uint64_t kPageOfFile = uint64_t(1) << 61;
// Pagemap entries read at a time.
constexpr size_t kEntriesPerRead = 4096;
// A line of the mappings' list. A longer one (a long path) is read in parts: the first holds the
// range and permissions, the rest read as no mapping.
constexpr size_t kMapsLineBytes = 4096;

struct Range {
    uintptr_t start = 0, end = 0;
};

// The read-only private mappings of files, from /proc/self/maps (smaps would say the same and more,
// at the cost of walking every mapping's pages, some ten milliseconds here).
std::vector<Range> ReadOnlyFileMappings()
{
    std::vector<Range> ranges;
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return ranges;
    char line[kMapsLineBytes];
    while (std::fgets(line, sizeof(line), maps)) {
        unsigned long start = 0, end = 0, offset = 0, inode = 0;
        char permissions[8] = {};
        unsigned int major = 0, minor = 0;
        if (std::sscanf(line, "%lx-%lx %7s %lx %x:%x %lu", &start, &end, permissions, &offset, &major, &minor,
                        &inode) != 7)
            continue;
        if (inode != 0 && permissions[0] == 'r' && permissions[1] == '-' && permissions[3] == 'p')
            ranges.push_back({uintptr_t(start), uintptr_t(end)});
    }
    std::fclose(maps);
    return ranges;
}

// The pages of the range that are mapped; -1 when one of them is the process's own (a copy made
// when the mapping was written, as relocations write a library's constants before they are made
// read-only) or the entries cannot be read.
long MappedFilePages(int pagemap, const Range& range, size_t pageBytes, std::vector<uint64_t>& entries)
{
    long mapped = 0;
    const size_t first = range.start / pageBytes, pages = (range.end - range.start) / pageBytes;
    for (size_t done = 0; done < pages;) {
        const size_t count = std::min(kEntriesPerRead, pages - done);
        entries.resize(count);
        const ssize_t read =
            pread(pagemap, entries.data(), count * sizeof(uint64_t), off_t((first + done) * sizeof(uint64_t)));
        if (read != ssize_t(count * sizeof(uint64_t))) return -1;
        for (const uint64_t entry : entries) {
            if (!(entry & kPagePresent)) continue;
            if (!(entry & kPageOfFile)) return -1;
            ++mapped;
        }
        done += count;
    }
    return mapped;
}

}  // namespace

size_t Platform_GiveBackReadOnlyFilePages()
{
    const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) return 0;
    const size_t pageBytes = size_t(sysconf(_SC_PAGESIZE));
    std::vector<uint64_t> entries;
    size_t given = 0;
    for (const Range& range : ReadOnlyFileMappings()) {
        const long mapped = MappedFilePages(pagemap, range, pageBytes, entries);
        if (mapped <= 0) continue;
        if (madvise(reinterpret_cast<void*>(range.start), range.end - range.start, MADV_DONTNEED) == 0)
            given += size_t(mapped) * pageBytes;
    }
    close(pagemap);
    return given;
}
