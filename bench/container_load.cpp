// Loading a 56 MB game-data container from the page cache to the end of PrepareGame: the file read
// into the private buffer, the header scan, every chunk through its loader (header, options with
// their constants, languages, global initialisers, 20,000 texture pages bound to 64 textures, the
// blobs of the chunks without a loader, one empty room) and the preparation steps, which start
// the game in that room. Each iteration also reads the same file from the page cache into one
// buffer made before the loop (as `cat file > /dev/null` reads it); "x_read" is the load's time
// divided by that read's.
//
// `bench_container_load --write_container=<path>` only writes the container, its room with a creation
// code entry: a headless runner started on it loads everything, prepares the game, enters the room
// and ends there. bench/run times that process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/builtin_registry.h"
#include "core/constants.h"
#include "core/global_variables.h"
#include "core/runner_options.h"
#include "graphics/graphics_device.h"
#include "graphics/texture_table.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_data.h"
#include "runner/load/game_header.h"
#include "runner/load/game_options.h"
#include "runner/load/language_table.h"
#include "runner/objects/object_table.h"
#include "runner/app/game_preparation.h"
#include "runner/load/prepare_game.h"
#include "runner/rooms/room_table.h"
#include "runner/load/runner_load_game.h"
#include "runner/app/wiring.h"
#include "runner/objects/timeline_table.h"
#include "script/script_table.h"
#include "support/bench_support.h"

namespace {

constexpr int kConstants = 500;
constexpr int kLanguages = 4;
constexpr int kKeys = 2000;
constexpr int kTexturePages = 20000;
constexpr int kTextures = 64;
constexpr size_t kTextureBytes = 790 * 1024;
constexpr size_t kAudioBytes = 6 * 1024 * 1024;

// With `roomCreationCode` the room runs one code entry when it starts, which ends a headless run
// there: the process then ends once the game has started, without running a frame.
std::vector<uint8_t> BuildContainer(bool roomCreationCode = false)
{
    using namespace container_writer;
    ContainerWriter w;
    w.Gen8({.buildFlag = 1, .name = "gel_name", .gameName = "gelshape", .windowWidth = 1024, .windowHeight = 768,
            .displayName = "Gel Shape", .roomOrder = std::vector<int32_t>(300, 0)});

    ChunkPayload& options = w.Chunk("OPTN");
    options.U32(0x80000000u);
    options.U32(2);
    options.U64(0x10);
    options.Zeros(44);
    options.U32(kConstants);
    for (int i = 0; i < kConstants; ++i) {
        options.TextRef("gel_constant_" + std::to_string(i));
        options.TextRef(std::to_string(i));
    }

    ChunkPayload& languages = w.Chunk("LANG");
    languages.U32(0);
    languages.U32(kLanguages);
    languages.U32(kKeys);
    for (int k = 0; k < kKeys; ++k) languages.TextRef("key_" + std::to_string(k));
    for (int l = 0; l < kLanguages; ++l) {
        languages.TextRef("language_" + std::to_string(l));
        languages.TextRef("region");
        for (int k = 0; k < kKeys; ++k) languages.TextRef("text " + std::to_string(l) + " " + std::to_string(k));
    }

    w.Chunk("GLOB").U32(0);

    ChunkPayload& pages = w.Chunk("TPAG");
    pages.U32(kTexturePages);
    std::vector<size_t> pageSlots(kTexturePages);
    for (size_t& slot : pageSlots) slot = pages.RefSlot();
    for (int i = 0; i < kTexturePages; ++i) {
        pages.BindSlotHere(pageSlots[size_t(i)]);
        pages.Zeros(20);
        pages.U16(uint16_t(i % kTextures));
    }

    ChunkPayload& textures = w.Chunk("TXTR");
    textures.U32(kTextures);
    std::vector<size_t> entrySlots(kTextures), imageSlots(kTextures);
    for (size_t& slot : entrySlots) slot = textures.RefSlot();
    for (int i = 0; i < kTextures; ++i) {
        textures.BindSlotHere(entrySlots[size_t(i)]);
        textures.U32(0);
        imageSlots[size_t(i)] = textures.RefSlot();
    }
    std::vector<uint8_t> image(kTextureBytes);
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 131);
    for (int i = 0; i < kTextures; ++i) {
        textures.BindSlotHere(imageSlots[size_t(i)]);
        textures.Append(image);
    }

    ChunkPayload& audio = w.Chunk("AUDO");
    audio.U32(0);   // no sound entries, then the blob
    audio.Append(std::vector<uint8_t>(kAudioBytes, 0x55));
    for (const char* tag : {"SPRT", "BGND", "FONT", "PATH", "SHDR", "EXTN", "SOND"}) w.Chunk(tag).U32(0);

    // One empty room, so the game can start: every entry of the room order names it.
    w.Rooms({{.name = "room_bench", .speed = 60, .colour = 0, .showColour = false,
              .creationCodeId = roomCreationCode ? 0 : -1}});
    w.Bytecode({.entries = {{.name = "ksl_RoomCC_room_bench_Create", .source = "exit.i"}}});
    std::vector<uint8_t> bytes = w.Finish();
    if (bytes.empty()) std::fprintf(stderr, "bench container: %s\n", w.Error().c_str());
    return bytes;
}

// The container file, written once per run and removed when the program ends.
class ContainerFile {
public:
    ContainerFile() : path((std::filesystem::temp_directory_path() / "gelshape_bench_container.win").string())
    {
        const std::vector<uint8_t> bytes = BuildContainer();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~ContainerFile() { std::filesystem::remove(path); }
    const std::string path;
};

const std::string& ContainerPath()
{
    static const ContainerFile file;
    return file.path;
}

// Reads the whole file through one 128 KB buffer made once, as cat does; answers the bytes read.
size_t ReadPlain(const std::string& path)
{
    static std::vector<char> buffer(128 * 1024);
    const int file = ::open(path.c_str(), O_RDONLY);
    if (file < 0) return 0;
    size_t total = 0;
    ssize_t got;
    while ((got = ::read(file, buffer.data(), buffer.size())) > 0) total += size_t(got);
    ::close(file);
    benchmark::DoNotOptimize(buffer.data());
    return total;
}

void Release()
{
    Runner_FreeGameData();
    Runner_FreeOptionsIni();
    Option_Free();
    Language_Clear();
    Room_FreeAll();
    Object_FreeAll();
    TimeLine_FreeAll();
    Script_DeleteAll();
    GlobalVar_FreeObject();
    Code_Constant_FreeAll();
    Code_Function_FreeAll();
    // The load's textures go too, so every load meets an empty texture table as a starting
    // process does (and its pages get the same ids); the freed heap goes back to the system, so
    // the next load's copies land on fresh pages as in a starting process.
    Texture_FreeAll();
    malloc_trim(0);
}

bool LoadToEndOfPrepareGame()
{
    if (!RunnerLoadGame(nullptr)) return false;
    Runner_ScanHeaderChunks();
    return PrepareGame();
}

void BM_ContainerLoadToPrepareGame(benchmark::State& state)
{
    g_RunnerOptions.headless = true;
    g_RunnerOptions.gameDataPath = ContainerPath();
    Runner_Wire();
    Graphics_Device().Init(DevicePresentation{.width = 640, .height = 480});
    const size_t bytes = ReadPlain(ContainerPath());   // into the page cache

    if (!LoadToEndOfPrepareGame()) {
        state.SkipWithError("the container did not load");
        return;
    }
    Release();

    bench::SameIterationRatio ratio;
    for (auto _ : state) {
        bool loaded = false;
        ratio.Time(
            state, [&] { loaded = LoadToEndOfPrepareGame(); }, [] { ReadPlain(ContainerPath()); });
        benchmark::DoNotOptimize(loaded);
        Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["x_read"] = ratio.Ratio();
    Graphics_Device().Quit();
}
BENCHMARK(BM_ContainerLoadToPrepareGame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The baseline alone: the whole file read from the page cache into the one buffer. Timed by the
// wall clock as the load is, so the table's ratio compares like with like on a loaded machine.
void BM_PageCacheRead(benchmark::State& state)
{
    size_t bytes = ReadPlain(ContainerPath());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bytes = ReadPlain(ContainerPath());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_PageCacheRead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void PrintRatios(const bench::RunTimes& times)
{
    const bench::RatioTable table(times, "container load against a page-cache read of the file (same run)",
                                  {-44, 12, 3, "ms"}, "", "load ms", "read ms");
    table.Row("container load to PrepareGame vs file read", "BM_ContainerLoadToPrepareGame/min_time:2.000/manual_time",
              "BM_PageCacheRead/min_time:2.000/manual_time", 1, "at most 2x");
}

bool WriteContainerOnly(int argc, char** argv)
{
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--write_container=", 0) == 0) path = argument.substr(18);
    }
    if (path.empty()) return false;
    const std::vector<uint8_t> bytes = BuildContainer(true);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (WriteContainerOnly(argc, argv)) return 0;
    return bench::RunBenchmarks(argc, argv, PrintRatios);
}
