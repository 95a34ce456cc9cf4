#pragma once
// A file of known pages mapped into the test process, and how many of a range's pages are mapped.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mapped_pages {

constexpr size_t kFilePages = 32;

inline size_t PageBytes() { return size_t(sysconf(_SC_PAGESIZE)); }

// How many of the pages from `at` on are mapped into the process now (/proc/self/pagemap's present
// bit, which a process may read of itself); -1 when it cannot be read.
inline size_t MappedPages(const void* at, size_t pages)
{
    const int pagemap = open("/proc/self/pagemap", O_RDONLY);
    if (pagemap < 0) return size_t(-1);
    std::vector<uint64_t> entries(pages);
    const off_t first = off_t(reinterpret_cast<uintptr_t>(at) / PageBytes() * sizeof(uint64_t));
    const ssize_t read = pread(pagemap, entries.data(), pages * sizeof(uint64_t), first);
    close(pagemap);
    if (read != ssize_t(pages * sizeof(uint64_t))) return size_t(-1);
    size_t count = 0;
    for (const uint64_t entry : entries) count += (entry >> 63) & 1;
    return count;
}

inline uint8_t FileByte(size_t i) { return uint8_t(i * 13 + 5); }

// A file of kFilePages pages of FileByte bytes, unlinked at once (the descriptor keeps it).
struct PageFile {
    int descriptor = -1;
    PageFile()
    {
        char path[] = "/tmp/mapped_pages_XXXXXX";
        descriptor = mkstemp(path);
        if (descriptor < 0) return;
        unlink(path);
        std::vector<uint8_t> bytes(kFilePages * PageBytes());
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = FileByte(i);
        if (write(descriptor, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
            close(descriptor);
            descriptor = -1;
        }
    }
    ~PageFile()
    {
        if (descriptor >= 0) close(descriptor);
    }
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;
    // The whole file mapped privately, every page read once; null when it cannot be.
    uint8_t* MapAndTouch(int protection) const
    {
        void* at = mmap(nullptr, kFilePages * PageBytes(), protection, MAP_PRIVATE, descriptor, 0);
        if (at == MAP_FAILED) return nullptr;
        auto* bytes = static_cast<uint8_t*>(at);
        unsigned sum = 0;
        for (size_t i = 0; i < kFilePages * PageBytes(); i += PageBytes())
            sum += static_cast<volatile uint8_t*>(bytes)[i];
        (void)sum;
        return bytes;
    }
};

}  // namespace mapped_pages
