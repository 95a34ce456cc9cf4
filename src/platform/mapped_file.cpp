#include "platform/mapped_file.h"

#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

// Maps `size` bytes of an open file from `offset` (any offset: the mapping starts on the page
// boundary below it).
bool MapRange(int file, uint64_t offset, size_t size, MappedFile& mapped)
{
    const uint64_t page = uint64_t(::sysconf(_SC_PAGESIZE));
    const size_t lead = size_t(offset % page);
    void* start = ::mmap(nullptr, size + lead, PROT_READ | PROT_WRITE, MAP_PRIVATE, file, off_t(offset - lead));
    if (start == MAP_FAILED) return false;
    mapped = MappedFile{static_cast<uint8_t*>(start) + lead, size, lead};
    return true;
}

// Where a loaded range lies in the file it was loaded from.
struct LoadedRange {
    uintptr_t address = 0;
    size_t size = 0;
    bool found = false;
    std::string file;
    uint64_t offset = 0;
};

int FindLoadedRange(dl_phdr_info* info, size_t, void* search)
{
    LoadedRange& range = *static_cast<LoadedRange*>(search);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (range.address < start) continue;
        const uintptr_t into = range.address - start;
        // Only the part of a segment that the file holds (p_filesz), not the zero-filled rest.
        if (into >= segment.p_filesz || segment.p_filesz - into < range.size) continue;
        range.found = true;
        // The program itself has no name in the list; its file is still reachable after a rename.
        range.file = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : "/proc/self/exe";
        range.offset = uint64_t(segment.p_offset) + into;
        return 1;
    }
    return 0;
}

}  // namespace

bool Platform_MapFilePrivate(const char* path, MappedFile& mapped)
{
    mapped = MappedFile{};
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat status;
    bool ok = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    if (ok && status.st_size > 0) ok = MapRange(file, 0, size_t(status.st_size), mapped);
    ::close(file);   // the mapping keeps the file's pages
    return ok;
}

bool Platform_MapLoadedBytesPrivate(const void* address, size_t size, MappedFile& mapped)
{
    mapped = MappedFile{};
    if (address == nullptr || size == 0) return false;
    LoadedRange range;
    range.address = reinterpret_cast<uintptr_t>(address);
    range.size = size;
    ::dl_iterate_phdr(FindLoadedRange, &range);
    if (!range.found) return false;
    const int file = ::open(range.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat status;
    const bool ok = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                    range.offset + size <= uint64_t(status.st_size) && MapRange(file, range.offset, size, mapped);
    ::close(file);
    return ok;
}

bool Platform_PrepareWrites(uint8_t* bytes, size_t size)
{
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;   // Linux 5.14; older kernels refuse it, which is harmless
#endif
    if (bytes == nullptr || size == 0) return false;
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(bytes) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(bytes) + size;
    return ::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) == 0;
}

size_t Platform_ReleaseReadPages(const MappedFile& mapped)
{
    if (mapped.bytes == nullptr || mapped.size == 0) return 0;
    const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) return 0;
    // One word per page: bit 63 present, bit 62 swapped out, bit 61 a page of the file (not a
    // private copy).
    constexpr uint64_t kPresent = uint64_t(1) << 63;
    constexpr uint64_t kSwapped = uint64_t(1) << 62;
    constexpr uint64_t kFilePage = uint64_t(1) << 61;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(mapped.bytes - mapped.lead) / page;
    const size_t pages = (mapped.lead + mapped.size + page - 1) / page;
    // A run reaches over the pages not present between read ones (giving those back changes
    // nothing) and ends only at a private copy: a few long calls instead of one per stretch of
    // read pages. Short calls cost far more per page, as the system then drops the pages' cached
    // translations one by one.
    size_t released = 0;
    size_t runStart = 0, runEnd = 0, runRead = 0;
    auto releaseRun = [&] {
        if (runRead > 0 && ::madvise(reinterpret_cast<void*>((first + runStart) * page), (runEnd - runStart) * page, MADV_DONTNEED) == 0)
            released += runRead * page;
        runRead = 0;
    };
    uint64_t words[512];
    for (size_t at = 0; at < pages;) {
        const size_t count = std::min(pages - at, sizeof words / sizeof words[0]);
        const ssize_t read = ::pread(pagemap, words, count * sizeof(uint64_t), off_t((first + at) * sizeof(uint64_t)));
        if (read != ssize_t(count * sizeof(uint64_t))) break;
        for (size_t i = 0; i < count; ++i, ++at) {
            if ((words[i] & (kPresent | kFilePage)) == (kPresent | kFilePage)) {
                if (runRead == 0) runStart = at;
                runEnd = at + 1;
                ++runRead;
            } else if ((words[i] & (kPresent | kSwapped)) != 0) {
                releaseRun();
            }
        }
    }
    releaseRun();
    ::close(pagemap);
    return released;
}

void Platform_UnmapFile(MappedFile& mapped)
{
    if (mapped.bytes) ::munmap(mapped.bytes - mapped.lead, mapped.size + mapped.lead);
    mapped = MappedFile{};
}
