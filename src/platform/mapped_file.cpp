#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

bool Platform_MapFilePrivate(const char* path, MappedFile& mapped)
{
    mapped = MappedFile{};
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    struct stat status;
    bool ok = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    if (ok && status.st_size > 0) {
        const size_t size = static_cast<size_t>(status.st_size);
        void* bytes = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, file, 0);
        ok = bytes != MAP_FAILED;
        if (ok) mapped = MappedFile{static_cast<uint8_t*>(bytes), size};
    }
    ::close(file);   // the mapping keeps the file's pages
    return ok;
}

void Platform_UnmapFile(MappedFile& mapped)
{
    if (mapped.bytes) ::munmap(mapped.bytes, mapped.size);
    mapped = MappedFile{};
}
