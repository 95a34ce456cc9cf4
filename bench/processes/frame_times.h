// The frame clock of the frame processes (raw_empty_frame, empty_frame_alone): a few untimed frames
// first (Warm), then each frame timed from its first call to GL's finish, on the wall clock and in CPU
// time of all the process's threads (GL's rasterising threads among them); between frames, untimed,
// the window's events are pumped as a program's loop pumps them. Printed as one line of medians
// that bench/frame_processes reads. Room for every frame's times is made before the first; needs
// nothing but the C++ library, so the raw program stays free of the engine. Header-only.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

class FrameTimes {
public:
    static constexpr int kWarmFrames = 10;

    explicit FrameTimes(int frames) : m_frames(frames)
    {
        m_wallUs.reserve(size_t(frames));
        m_cpuUs.reserve(size_t(frames));
    }

    // The untimed frames, warming the driver's caches and the program's pools.
    template <typename Frame, typename Finish, typename Between>
    static void Warm(Frame frame, Finish finish, Between between)
    {
        for (int i = 0; i < kWarmFrames; ++i) {
            frame();
            finish();
            between();
        }
    }

    // The timed frames; false when a frame's times could not be read.
    template <typename Frame, typename Finish, typename Between>
    bool Run(Frame frame, Finish finish, Between between)
    {
        for (int i = 0; i < m_frames; ++i) {
            timespec cpuStart{}, cpuEnd{};
            if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart) != 0) return false;
            const auto start = std::chrono::steady_clock::now();
            frame();
            finish();
            const auto end = std::chrono::steady_clock::now();
            if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd) != 0) return false;
            m_wallUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            m_cpuUs.push_back(double(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e6 +
                              double(cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-3);
            between();
        }
        return true;
    }

    // "frames N wall_us W cpu_us C": the median frame's times in microseconds.
    void Print()
    {
        std::printf("frames %d wall_us %.1f cpu_us %.1f\n", m_frames, Median(m_wallUs), Median(m_cpuUs));
    }

private:
    static double Median(std::vector<double>& values)
    {
        if (values.empty()) return 0;
        const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    int m_frames;
    std::vector<double> m_wallUs;
    std::vector<double> m_cpuUs;
};

}  // namespace bench
