// What the file built-ins cost on files already large or many:
//   200 appends of a 100-byte line (file_text_open_append, file_text_write_string, file_text_close,
//   by id as compiled code calls them) to a 100 MB log    vs the same 200 appends to an empty log,
//                                                            timed in turn in the same iterations
//                                                            (goal: within 3x: appending costs what
//                                                            is appended, not the file's size)
//   zip_unzip of an archive of 20,000 one-byte entries     vs writing the same 20,000 files into a
//   (2 MB) into a fresh folder                                fresh folder with plain open, write and
//                                                            close and one sync of the file system at
//                                                            the end, in the same iterations (goal:
//                                                            the extraction within 3 s)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_string.h"
#include "io/file_registrar.h"
#include "io/io_pass.h"
#include "io/save_area.h"
#include "io/zip_extract.h"
#include "platform/file_system.h"
#include "script/builtin_call.h"
#include "support/bench_support.h"
#include "support/own_save_area.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAppends = 200;
constexpr size_t kLineBytes = 100;
constexpr uint64_t kLargeLogBytes = uint64_t(100) << 20;
constexpr int kEntries = 20000;

int32_t IdOf(const char* name)
{
    int32_t id = -1;
    Code_Function_IdFromName(name, id);
    return id;
}

// The save area of the benchmark's own game, with the file built-ins registered.
const std::string& SaveArea()
{
    static const std::string root = [] {
        bench::UseSaveAreaOfItsOwn();
        IoPass_Begin();
        const std::string game = std::string(std::getenv("XDG_DATA_HOME")) + "/game";
        fs::create_directories(game);
        SaveArea_SetGame(game, "Bench");
        fs::create_directories(SaveArea_Root());
        File_RegisterBuiltins();
        return SaveArea_Root();
    }();
    return root;
}

// The script's appends of one line each, to a log named as given.
class Appends {
public:
    explicit Appends(const char* name)
    {
        ScriptValue_InitString(m_name, name);
        // 98 characters and a line feed, which the file takes as CR LF: 100 bytes.
        ScriptValue_InitString(m_line, std::string(kLineBytes - 2, 'x').append("\n").c_str());
    }
    Appends(const Appends&) = delete;
    ~Appends()
    {
        m_name.Release();
        m_line.Release();
    }

    bool Run()
    {
        bool opened = true;
        for (int i = 0; i < kAppends; ++i) {
            ScriptValue handle = ScriptValue::MakeUndefined();
            ScriptValue ignored = ScriptValue::MakeUndefined();
            ScriptValue* open[] = {&m_name};
            Builtin_CallById(nullptr, nullptr, &handle, 1, m_open, open);
            opened = opened && handle.real >= 1;
            ScriptValue* write[] = {&handle, &m_line};
            Builtin_CallById(nullptr, nullptr, &ignored, 2, m_write, write);
            ScriptValue* close[] = {&handle};
            Builtin_CallById(nullptr, nullptr, &ignored, 1, m_close, close);
        }
        return opened;
    }

private:
    ScriptValue m_name = ScriptValue::MakeUndefined();
    ScriptValue m_line = ScriptValue::MakeUndefined();
    int32_t m_open = IdOf("file_text_open_append");
    int32_t m_write = IdOf("file_text_write_string");
    int32_t m_close = IdOf("file_text_close");
};

void BM_AppendsToA100MbLog(benchmark::State& state)
{
    const fs::path large = SaveArea() + "/large.log", empty = SaveArea() + "/empty.log";
    {
        std::ofstream out(large, std::ios::binary);
        const std::string line = std::string(kLineBytes - 2, 'l') + "\r\n";
        for (uint64_t written = 0; written < kLargeLogBytes; written += line.size()) out << line;
    }
    const uint64_t largeBytes = fs::file_size(large);
    Appends toLarge("large.log"), toEmpty("empty.log");
    bool opened = true;
    // Each side starts from its log's first size: the large one as written, the empty one empty.
    bench::TimeInTurn(
        state,
        [&] {
            fs::resize_file(large, largeBytes);
            opened = toLarge.Run() && opened;
        },
        [&] {
            std::ofstream(empty, std::ios::binary | std::ios::trunc);
            opened = toEmpty.Run() && opened;
        });
    if (!opened) state.SkipWithError("an append was refused");
    if (fs::file_size(large) != largeBytes + kAppends * kLineBytes) state.SkipWithError("the large log lost bytes");
    fs::remove(large);
    fs::remove(empty);
    state.SetItemsProcessed(int64_t(state.iterations()) * kAppends);
}
BENCHMARK(BM_AppendsToA100MbLog)->UseManualTime()->Unit(benchmark::kMillisecond);

std::string EntryName(int i) { return "d" + std::to_string(i % 100) + "/e" + std::to_string(i); }

void WriteArchive(const std::string& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    static const char kByte = 'b';
    for (int i = 0; i < kEntries; ++i) {
        zip_source_t* source = zip_source_buffer(archive, &kByte, 1, 0);
        zip_file_add(archive, EntryName(i).c_str(), source, ZIP_FL_ENC_RAW);
    }
    zip_close(archive);
}

// The baseline: the same files made with nothing around them, then the file system synced once.
void WritePlainFiles(const std::string& folder)
{
    for (int i = 0; i < kEntries; ++i) {
        const std::string path = folder + "/" + EntryName(i);
        Directory_CreateFor(path);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        benchmark::DoNotOptimize(write(fd, "b", 1));
        close(fd);
    }
    File_SyncFileSystemOf(folder);
}

void BM_UnzipOf20000Entries(benchmark::State& state)
{
    const std::string archive = SaveArea() + "/many.zip";
    WriteArchive(archive);
    const std::string unzipped = SaveArea() + "/unzipped", plain = SaveArea() + "/plain";
    int32_t extracted = 0;
    double baselineSeconds = 0;
    for (auto _ : state) {
        fs::remove_all(unzipped);
        fs::remove_all(plain);
        File_SyncFileSystemOf(SaveArea());
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        extracted = Zip_Unzip("many.zip", "unzipped");
        const auto middle = Clock::now();
        WritePlainFiles(plain);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        baselineSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters[bench::kBaselineCounter] = benchmark::Counter(baselineSeconds * 1e9, benchmark::Counter::kAvgIterations);
    if (extracted != kEntries) state.SkipWithError("not every entry was written");
    fs::remove_all(unzipped);
    fs::remove_all(plain);
    fs::remove(archive);
}
BENCHMARK(BM_UnzipOf20000Entries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, [](const bench::RunTimes& times) {
        bench::RatioTable table(times, "File writes on large files and many files", {-34, 12, 1, "ms"}, "what", "ours",
                                "baseline");
        table.RowAgainstCounter("200 appends: 100 MB log vs empty", "BM_AppendsToA100MbLog/manual_time", bench::kBaselineCounter, 1,
                                "<= 3");
        table.RowAgainstCounter("zip_unzip 20,000 entries vs plain", "BM_UnzipOf20000Entries/iterations:1/manual_time", bench::kBaselineCounter,
                                1, "ours <= 3000 ms");
    });
}
