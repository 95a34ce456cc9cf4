#pragma once
// A display server for one test, started on the first display number from `first` on (below
// `first` + 100, or + the count given) that nothing else holds, and stopped with the object. Tests
// that may run at the same time start from numbers of their own. Debian's Xvfb: `screen` is its "WxHxD" (its only
// mode), `extra` arguments go to the server as they are. Or Debian's X server with its dummy video
// driver, whose one monitor lists several display modes that a full-screen window can switch between.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_display {

inline const char* const kXvfb = "/usr/bin/Xvfb";
inline const char* const kXorg = "/usr/lib/xorg/Xorg";
inline const char* const kDummyDriver = "/usr/lib/xorg/modules/drivers/dummy_drv.so";

// The dummy monitor's modes; the first is the desktop's. The X server adds its own standard modes
// that fit the monitor's ranges.
inline const char* const kDummyConfig = R"(Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 64000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "1280x1024_60" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
    Modeline "800x600_60" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
    Modeline "640x480_60" 25.175 640 656 752 800 480 490 492 525 -hsync -vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024_60" "800x600_60" "640x480_60"
        Virtual 1280 1024
    EndSubSection
EndSection
)";

class VirtualDisplay {
public:
    enum class Kind { Xvfb, DummyModes };

    // `numbersTried` numbers from `first` on are tried (a test given a short range of its own).
    VirtualDisplay(int first, const std::string& screen, const std::vector<std::string>& extra = {}, int numbersTried = kNumbersTried)
    {
        Start(first, [&](int) { return SpawnXvfb(screen, extra); }, numbersTried);
    }
    // The dummy driver's server (its screen is the configuration's).
    VirtualDisplay(int first, Kind kind)
    {
        if (kind == Kind::Xvfb) {
            Start(first, [&](int) { return SpawnXvfb("1280x720x24", {}); });
            return;
        }
        Start(first, [&](int number) { return SpawnDummy(number); });
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_config.empty()) std::remove(m_config.c_str());
        if (!m_log.empty()) std::remove(m_log.c_str());
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& Name() const { return m_name; }
    bool Running() const { return m_pid > 0; }

private:
    static constexpr int kNumbersTried = 100;
    static constexpr int kStartWaits = 200;
    static constexpr std::chrono::milliseconds kStartPause{50};

    template <typename Spawn>
    void Start(int first, Spawn spawn, int numbersTried = kNumbersTried)
    {
        const int start = first + getpid() % (numbersTried / 2);
        for (int number = start; number < first + numbersTried; ++number) {
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            struct stat info;
            if (stat(lock.c_str(), &info) == 0) continue;
            m_name = ":" + std::to_string(number);
            if (!spawn(number)) {
                m_pid = -1;
                return;
            }
            if (Holds(number, lock)) return;
            // Another server took the number between the look at its lock and ours starting: ours
            // gives up (or is told to), and the test must not use a display someone else may stop.
            if (m_pid > 0) {
                kill(m_pid, SIGTERM);
                waitpid(m_pid, nullptr, 0);
            }
            m_pid = -1;
            for (std::string* file : {&m_config, &m_log}) {
                if (!file->empty()) std::remove(file->c_str());
                file->clear();
            }
        }
    }
    // Whether the server started as m_pid serves the number: its lock file names it and its
    // socket is there. False once the server has ended or the lock names another; true too when
    // neither shows within the wait, as a slow start may (the test then finds out).
    bool Holds(int number, const std::string& lock)
    {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        struct stat info;
        for (int wait = 0; wait < kStartWaits; ++wait) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                return false;
            }
            const long holder = LockHolder(lock);
            if (holder > 0 && holder != m_pid) return false;
            if (holder == m_pid && stat(socket.c_str(), &info) == 0) return true;
            std::this_thread::sleep_for(kStartPause);
        }
        return true;
    }
    // The process id an X server's lock file holds (its text), or 0 while there is none.
    static long LockHolder(const std::string& lock)
    {
        FILE* file = std::fopen(lock.c_str(), "r");
        if (!file) return 0;
        long pid = 0;
        if (std::fscanf(file, "%ld", &pid) != 1) pid = 0;
        std::fclose(file);
        return pid;
    }
    bool SpawnXvfb(const std::string& screen, const std::vector<std::string>& extra)
    {
        std::vector<std::string> words = {kXvfb, m_name, "-screen", "0", screen};
        words.insert(words.end(), extra.begin(), extra.end());
        words.insert(words.end(), {"-nolisten", "tcp"});
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        return posix_spawn(&m_pid, kXvfb, nullptr, nullptr, argv.data(), environ) == 0;
    }
    bool SpawnDummy(int number)
    {
        const std::string stem = "/tmp/gs-test-display-" + std::to_string(getpid()) + "-" + std::to_string(number);
        m_config = stem + ".conf";
        m_log = stem + ".log";
        FILE* file = std::fopen(m_config.c_str(), "w");
        if (!file) return false;
        std::fputs(kDummyConfig, file);
        std::fclose(file);
        const char* argv[] = {kXorg, m_name.c_str(), "-config", m_config.c_str(), "-logfile", m_log.c_str(),
                              "-noreset", "-nolisten", "tcp", nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned = posix_spawn(&m_pid, kXorg, &quiet, nullptr, const_cast<char**>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        return spawned;
    }

    pid_t m_pid = -1;
    std::string m_name;
    std::string m_config;
    std::string m_log;
};

}  // namespace test_display
