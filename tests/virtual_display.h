#pragma once
// A display server for one test: Debian's Xvfb, started on the first display number from `first`
// on (below `first` + 100) that nothing else holds, and stopped with the object. Tests that may run
// at the same time start from numbers of their own. `screen` is Xvfb's "WxHxD"; `extra` arguments
// go to the server as they are.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test_display {

inline const char* const kXvfb = "/usr/bin/Xvfb";

class VirtualDisplay {
public:
    VirtualDisplay(int first, const std::string& screen, const std::vector<std::string>& extra = {})
    {
        constexpr int kNumbersTried = 100;
        const int start = first + getpid() % (kNumbersTried / 2);
        for (int number = start; number < first + kNumbersTried; ++number) {
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            struct stat info;
            if (stat(lock.c_str(), &info) == 0) continue;
            m_name = ":" + std::to_string(number);
            std::vector<std::string> words = {kXvfb, m_name, "-screen", "0", screen};
            words.insert(words.end(), extra.begin(), extra.end());
            words.insert(words.end(), {"-nolisten", "tcp"});
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            if (posix_spawn(&m_pid, kXvfb, nullptr, nullptr, argv.data(), environ) != 0) {
                m_pid = -1;
                return;
            }
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            for (int wait = 0; wait < 100; ++wait) {
                if (stat(socket.c_str(), &info) == 0) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return;
        }
    }
    ~VirtualDisplay()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& Name() const { return m_name; }
    bool Running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

}  // namespace test_display
