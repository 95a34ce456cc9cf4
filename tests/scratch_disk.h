#pragma once
// A small file system of a test's own, for writes a full or read-only disk refuses: a tmpfs of the
// given size mounted on a fresh folder, never the machine's own disk. Mounting needs the right to
// (root, or CAP_SYS_ADMIN); without it the disk is not mounted and Why() says so, for the test to
// skip. The mount goes with the object.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace test_disk {

class ScratchDisk {
public:
    // Mounts `bytes` of tmpfs on `folder` (made when missing).
    ScratchDisk(const std::string& folder, size_t bytes) : m_folder(folder), m_options("size=" + std::to_string(bytes))
    {
        mkdir(m_folder.c_str(), 0755);
        if (mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, m_options.c_str()) == 0) m_mounted = true;
        else m_why = std::string("cannot mount a tmpfs for the test (") + std::strerror(errno) + ")";
    }
    ~ScratchDisk()
    {
        if (m_mounted) umount2(m_folder.c_str(), MNT_DETACH);
        rmdir(m_folder.c_str());
    }
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    bool Mounted() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    const std::string& Folder() const { return m_folder; }

    // Fills what is left with one file, so that the next write of any size finds no room.
    bool Fill() const
    {
        const std::string filler = m_folder + "/filler";
        FILE* file = std::fopen(filler.c_str(), "wb");
        if (!file) return false;
        static const char kBlock[4096] = {};
        while (std::fwrite(kBlock, 1, sizeof kBlock, file) == sizeof kBlock) {}
        // The last part that fitted, byte by byte.
        while (std::fputc(0, file) != EOF && std::fflush(file) == 0) {}
        std::fclose(file);
        return true;
    }
    // Mounts the disk again read-only: every write into it fails.
    bool MakeReadOnly() const
    {
        return m_mounted && mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                                  m_options.c_str()) == 0;
    }

private:
    std::string m_folder;
    std::string m_options;
    bool m_mounted = false;
    std::string m_why;
};

}  // namespace test_disk
