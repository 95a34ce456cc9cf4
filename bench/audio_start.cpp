// The game's start with sound: from the runner asking for the sound device (opened ahead on its own
// thread) to its first frame. The baseline waits for the device as a start used to; the measured
// start runs the audio system on the stand-in while the device goes on opening. "x_waiting" is the
// measured start over the baseline in the same iterations (the table's row). Each iteration opens
// and closes the machine's default device twice (once for each start).
#include <benchmark/benchmark.h>

#include <chrono>

#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "audio/audio_system.h"
#include "audio/openal/openal_device.h"
#include "core/runner_options.h"
#include "support/bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from the device's start until the first frame could run.
template <typename Start>
double TimeStart(Start start)
{
    AudioPass_Begin();
    Audio_SetSystemFlag(true);
    OpenAlAudioDevice device;
    const auto begin = Clock::now();
    device.OpenAhead();
    start(device);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    device.StopHardware();
    AudioPass_Begin();
    return seconds;
}

void BM_SoundStartToFirstFrame(benchmark::State& state)
{
    g_RunnerOptions.headless = true;
    double measured = 0.0;
    double baseline = 0.0;
    for (auto _ : state) {
        const double whileOpening = TimeStart([](OpenAlAudioDevice& device) { device.InitHardwareWhileOpening(); });
        const double waiting = TimeStart([](OpenAlAudioDevice& device) { device.InitHardware(); });
        state.SetIterationTime(whileOpening);
        measured += whileOpening;
        baseline += waiting;
    }
    state.counters["x_waiting"] = baseline > 0.0 ? measured / baseline : 0.0;
    // The waiting start's time per iteration, in nanoseconds as the benchmark's own.
    state.counters["waiting_ns"] = state.iterations() > 0 ? baseline * 1e9 / double(state.iterations()) : 0.0;
}
BENCHMARK(BM_SoundStartToFirstFrame)->UseManualTime()->Iterations(8)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "The start to the first frame with the sound device opening beside it, against waiting for it",
                                  {-40, 12, 3, "us"}, "", "us/start", "");
    table.RowAgainstCounter("sound start while opening vs waiting", "BM_SoundStartToFirstFrame/iterations:8/manual_time",
                            "waiting_ns", 1, "< 0.5");
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
