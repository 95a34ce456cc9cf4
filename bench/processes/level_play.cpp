// The game playing a room, for bench/level_memory and for timing the game's screens: the game runs
// in this process (a save area of its own, sound as the environment lets OpenAL open it), in a
// window on the display at a size, or offscreen; it enters room_intro, makes the title's display
// reset (the window's samples as the game's settings ask), waits for the title's start-up notes to
// end, enters the room named, hard mode on or off, and runs its frames at the game's own pace
// (paced: the frame clock waits) or as fast as they come (unpaced). At each second asked for of the
// room's own time (its frames at its speed, counted from entering it) it prints its peak (VmHWM) and
// resident (VmRSS) memory in MiB, the frames since the last mark (their number, per second on the
// clock, the median frame's milliseconds and its present's, how many ended with the window's
// samples holding tiles), the room with its instance count, a digest of the play and the seconds
// on the clock since the room was entered. A level room plays the level file the build wrote beside
// the game (<room>.ini in the folder above this program's), copied into the save area, where the
// game reads a level before the one beside the program.
//   [GS_PLAY_CREATE=OBJECT] [GS_PLAY_SAMPLES=N] level_play ROOM WIDTH HEIGHT window|offscreen normal|hard paced|unpaced SECONDS...
// With GS_PLAY_CREATE, an instance of that object is created at (0, 0) once the room is entered
// (obj_radial_blur_completion in room_softgame_chapter3: the transition after a level is chosen);
// GS_PLAY_SAMPLES sets the window's samples instead of the game's settings.
// GS_PLAY_ROAD=levelselect takes the player's road to the room instead of entering it straight from
// room_intro, at the game's pace: chapter 1's level select, as the pause menu's "Level Select" opens
// it, with the levels before the room done and the marker on the room, chosen with Enter (the
// radial-blur transition, then the room the select starts). GS_PLAY_ROAD=newgame takes the road a
// player starting the game takes to that select: Enter on the title's "new game", on the new-game
// menu's chapter select of the normal game and on chapter 1 in the hub, the last level played
// being the room (the levels before it done), then the select the same way. GS_PLAY_SELECTS=1 on
// the first road opens chapters 2's and 3's level selects the same way before chapter 1's. Each
// screen is held for 2 s once it is shown (the title, the new-game menu, the hub, each select). On
// the way it prints, as each screen's entry ends and as it is left and as the room is entered, the
// process's peak and resident memory, with where the memory is (bench/support/memory_breakdown.h),
// as it does after each mark, and the median CPU time of the frames since the line before. With
// any GS_PLAY_ROAD (direct: straight from room_intro) the peaks printed at the marks are the room's
// own (the peak starts again as the room is entered), beside the process's over the whole run.
// GS_PLAY_SEED=N sets the game's random seed to N as the room starts (before its instances are
// made) and again once it has started, so that every road plays the same level frame for frame.
// GS_PLAY_SHOTS=FOLDER saves each held screen's last frame there, and the frame at each mark. Each
// mark's line gives the median frame in wall time and in the process's CPU time (every thread's,
// the rasteriser's too). GS_PLAY_TEXTURES=1 lists after each screen's line and each mark's the
// device textures held and what lies on each (bench/support/device_texture_list.h).
// GS_PLAY_KEEP_FILTER=1 keeps a filtered stage 0 filtered for draws that read every texel at its
// centre (the device's plain path; else it samples them nearest), to set the two side by side.
// GS_PLAY_KEEP_COVERED=1 makes every draw over the window's copy at once, and every held surface
// as its target is bound away from, even under a cover that hides them (the device's plain path).
// GS_PLAY_TOGETHER=FOLDER:N holds the room's first frame until N runs given that folder have
// reached theirs (runs side by side).
// GS_PLAY_ROAD=hardgame (ROOM room_hardmode) takes the hard game's way in as a player takes it (the
// title's "new game", the hard game on the new-game menu, Enter, the blur, room_vibrating_square)
// at the game's pace and traces its frames from that Enter to the level's first (GS_PLAY_TRACE=1:
// every frame, else the late ones). GS_PLAY_FIRST_FRAMES=N prints each screen's first N frames' CPU
// time with its line.
// The exit status is 1 when the game did not start or the room was not entered.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "core/builtin_registry.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_list.h"
#include "core/random.h"
#include "core/room_instances.h"
#include "core/runner_options.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "io/save_area.h"
#include "graphics/device_layer.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_device.h"
#include "platform/gl_context.h"
#include "platform/large_blocks.h"
#include "runner/app/frame_tick.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/load/game_link_record.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/rooms_state.h"
#include "../support/device_texture_list.h"
#include "../support/game_in_process.h"
#include "../support/game_screens.h"
#include "../support/memory_breakdown.h"
#include "../support/own_save_area.h"
#include "../support/room_start_seed.h"

namespace {

double StatusMib(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    double kib = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof(line), status))
        if (std::strncmp(line, field, length) == 0) kib = std::strtod(line + length, nullptr);
    std::fclose(status);
    return kib / 1024.0;
}

using bench::CallNamed;
using bench::EnterRoom;
using bench::InstancesInRoom;

// Taken from a copy: the frames' own order is printed after (GS_PLAY_FIRST_FRAMES).
double MedianOf(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

int Fail(const char* what)
{
    std::fprintf(stderr, "level_memory: %s\n", what);
    return 1;
}

constexpr int32_t kVkEnter = 13;

// The game's random seed GS_PLAY_SEED gives, if it gives one.
std::optional<int32_t> PlaySeed()
{
    const char* seed = std::getenv("GS_PLAY_SEED");
    if (!seed || !*seed) return std::nullopt;
    return int32_t(std::strtoul(seed, nullptr, 10));
}

// The CPU time of the process's threads so far, in milliseconds.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}
// Frames for the level select's entry fades before it takes input, at most.
constexpr int kMaxFramesForMenu = 600;
// Frames from a choice to the room it starts (1.5 s at the game's pace, and then some), at most.
constexpr int kMaxFramesToStart = 600;

// Starts the process's peak resident memory (VmHWM) again from what it holds now.
// The process's peak before ResetPeakMemory last started it again.
double g_peakBeforeReset = 0;

void ResetPeakMemory()
{
    g_peakBeforeReset = std::max(g_peakBeforeReset, StatusMib("VmHWM:"));
    constexpr const char* kResetPeak = "5";
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs(kResetPeak, refs);
        std::fclose(refs);
    }
}

// The CPU time (every thread's) of each frame the road ran since the last screen was left.
std::vector<double> g_screenCpuMs;

void RunFrame()
{
    const double before = ProcessCpuMs();
    Run_FrameTick();
    g_screenCpuMs.push_back(ProcessCpuMs() - before);
}

// The screen's line: the process's peak (on the road never started again before the room), what is
// resident and where, and the median CPU time of the screen's frames.
void PrintResident(const char* where)
{
    const auto* device = dynamic_cast<const GlGraphicsDevice*>(&Graphics_Device());
    const size_t frames = g_screenCpuMs.size();
    std::printf("road %s: peak %.1f MiB, resident %.1f MiB (MiB: %s); deleted storage let go of %llu times; "
                "held draws dropped %llu; draws read at texel centres sampled nearest %llu; pictures made again in "
                "part %llu, over %.1f million pixels; draws made over see-through tiles %llu, over %.1f million "
                "pixels; draws over the copy left out under a cover %llu; %zu frames, cpu %.2f ms\n",
                where, StatusMib("VmHWM:"), StatusMib("VmRSS:"), bench::MemoryBreakdown().c_str(),
                static_cast<unsigned long long>(device ? device->DeletedStorageRuns() : 0),
                static_cast<unsigned long long>(device ? device->HeldDrawsDropped() : 0),
                static_cast<unsigned long long>(device ? device->TexelCentredDraws() : 0),
                static_cast<unsigned long long>(device ? device->PicturesRedrawnInPart() : 0),
                device ? double(device->PicturePixelsRedrawn()) / 1e6 : 0.0,
                static_cast<unsigned long long>(device ? device->DrawsMadeOverSeeThroughTiles() : 0),
                device ? double(device->SeeThroughTilePixels()) / 1e6 : 0.0,
                static_cast<unsigned long long>(device ? device->CoveredDrawsLeftOut() : 0), frames,
                MedianOf(g_screenCpuMs));
    if (const char* listed = std::getenv("GS_PLAY_TEXTURES"); listed && *listed == '1')
        std::fputs(bench::DeviceTextureLines(where).c_str(), stdout);
    // GS_PLAY_FIRST_FRAMES=N: the CPU time of the screen's first N frames, one by one (a compile or a
    // load on a screen's first frames shows there).
    if (const char* first = std::getenv("GS_PLAY_FIRST_FRAMES"); first && *first) {
        const size_t count = std::min(frames, size_t(std::strtoul(first, nullptr, 10)));
        std::printf("road %s: first frames' cpu ms", where);
        for (size_t i = 0; i < count; ++i) std::printf(" %.1f", g_screenCpuMs[i]);
        std::printf("\n");
    }
    std::fflush(stdout);
    g_screenCpuMs.clear();
}

// Frames a screen is held once it is shown and its entry is done, for its own frame (2 s at the
// game's pace).
constexpr int kScreenFrames = 120;

// GS_PLAY_SHOTS=FOLDER: the last frame saved there as NAME.png, for comparing pictures.
void SaveShot(const std::string& name)
{
    const char* shots = std::getenv("GS_PLAY_SHOTS");
    if (!shots || !*shots) return;
    std::string file = name + ".png";
    std::replace(file.begin(), file.end(), ' ', '_');
    // The game saves into its save area.
    if (CInstance* globals = bench::Globals()) CallNamed(globals, "screen_save", file.c_str());
    std::error_code error;
    std::filesystem::copy_file(LoadSave_MapSavePath(file.c_str()), std::filesystem::path(shots) / file,
                               std::filesystem::copy_options::overwrite_existing, error);
}

// The screen shown, held for its own frames: its line (the frames of its entry printed before as
// "NAME entry").
void HoldScreen(const char* name)
{
    PrintResident((std::string(name) + " entry").c_str());
    for (int frame = 0; frame < kScreenFrames; ++frame) RunFrame();
    PrintResident(name);
    SaveShot(name);
}

// One frame with the key down, then one with it up, as a player taps it.
void Tap(CInstance* any, int32_t key)
{
    CallNamed(any, "keyboard_key_press", double(key));
    RunFrame();
    CallNamed(any, "keyboard_key_release", double(key));
    RunFrame();
}

template <typename Done>
bool RunFramesUntil(int most, Done done)
{
    for (int frame = 0; frame < most && !done(); ++frame) RunFrame();
    return done();
}

// A digest of the room's play: each instance's object and place, in the list's order; roads that
// played the same have the same. Left out: the background outlines, whose drift comes from the title's
// clock-seeded start (it draws no numbers), and the fixed time step's object, one more of which the
// roads carry in (the title makes one each time it starts; it only sets a constant).
unsigned long long PlayDigest()
{
    // FNV-1a over 64 bits, a value at a time; places to a sixteenth of a pixel.
    constexpr unsigned long long kOffsetBasis = 14695981039346656037ull, kPrime = 1099511628211ull;
    constexpr double kPlaceSteps = 16;
    unsigned long long digest = kOffsetBasis;
    const auto mix = [&digest](long long value) { digest = (digest ^ static_cast<unsigned long long>(value)) * kPrime; };
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) {
        const int32_t object = instance->objectIndex;
        if (object == game_object::obj_bgCircles || object == game_object::obj_SteadyDeltaTime) continue;
        mix(object);
        mix(std::llround(instance->x * kPlaceSteps));
        mix(std::llround(instance->y * kPlaceSteps));
    }
    return digest;
}

// The title's start-up notes (obj_start_sound, made each time room_intro starts without its music, and
// gone 8 s later) are over: they draw numbers as they play, and would carry into the level whatever
// the road's length left of them. Every road waits for them to end before entering the level.
bool StartNotesOver() { return bench::FirstInstanceOf("obj_start_sound") == nullptr; }
// Frames of the notes at most (8 s at 120 steps a second, and then some).
constexpr int kMaxFramesForStartNotes = 1200;

bool LeftTitleRoom() { return RoomsState_Get().currentRoomIndex != game_room::room_intro; }

// GS_PLAY_TOGETHER=FOLDER:N: once in the room, waits until N runs have come that far (each leaves a
// file named by its process in the folder), so that runs side by side on one CPU play their level at
// the same time and meet the machine's changes alike.
void WaitForPartners()
{
    const char* together = std::getenv("GS_PLAY_TOGETHER");
    if (!together || !*together) return;
    const std::string text = together;
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) return;
    const std::filesystem::path folder = text.substr(0, colon);
    const long partners = std::strtol(text.c_str() + colon + 1, nullptr, 10);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::FILE* mark = std::fopen((folder / std::to_string(getpid())).c_str(), "w");
    if (mark) std::fclose(mark);
    constexpr auto kPoll = std::chrono::milliseconds(5);
    constexpr int kMostPolls = 60000;  // five minutes
    for (int poll = 0; poll < kMostPolls; ++poll) {
        long arrived = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            (void)entry;
            ++arrived;
        }
        if (arrived >= partners) return;
        std::this_thread::sleep_for(kPoll);
    }
}

// room_big is chapter 1's last level.
constexpr int kChapter = 1;
constexpr int kRoomBigLevel = 14;

// Chapter 1's level select with the levels before the room done and the marker on it, then Enter:
// the blur, then the room. False when the room is not room_big or a screen did not come.
// Once chapter 1's level select is shown (its marker on the room), Enter: the blur, then the room.
bool EnterFromTheLevelSelect(CInstance* globals, int32_t room)
{
    if (!RunFramesUntil(kMaxFramesForMenu, [] { return bench::LevelSelectShown(kChapter); })) return false;
    if (!RunFramesUntil(kMaxFramesForStartNotes, StartNotesOver)) return false;
    HoldScreen("chapter 1 level select");
    Tap(globals, kVkEnter);
    if (!RunFramesUntil(kMaxFramesToStart, LeftTitleRoom)) return false;
    PrintResident("blur");
    return RoomsState_Get().currentRoomIndex == room;
}

// GS_PLAY_SELECTS=1: chapters 2's and 3's level selects, each opened as the pause menu's "Level
// Select" does from the chapter's first level and held once shown, before chapter 1's.
bool OtherChaptersSelects(CInstance* globals)
{
    const char* selects = std::getenv("GS_PLAY_SELECTS");
    if (!selects || std::strcmp(selects, "1") != 0) return true;
    for (const int chapter : {2, 3}) {
        if (!bench::OpenLevelSelect(globals, chapter, 0)) return false;
        if (!RunFramesUntil(kMaxFramesForMenu, [chapter] { return bench::LevelSelectShown(chapter); })) return false;
        HoldScreen(("chapter " + std::to_string(chapter) + " level select").c_str());
    }
    return true;
}

bool LevelSelectRoad(CInstance* globals, int32_t room)
{
    if (room != game_room::room_big) return false;
    if (!OtherChaptersSelects(globals)) return false;
    const int level = kRoomBigLevel;
    Cell_Set(Global_Cell(global_slot::softgame_chapter1_levels_complete), double(level));
    if (!bench::OpenLevelSelect(globals, kChapter, level)) return false;
    return EnterFromTheLevelSelect(globals, room);
}

// A menu takes input while it is active (and, where it has them, its controls are on).
bool MenuActive(const char* object)
{
    const CInstance* menu = bench::FirstInstanceOf(object);
    return menu && bench::RealOf(menu, instance_slot::active) > 0.5;
}

bool MenuTakesInput(const char* object)
{
    return MenuActive(object) && bench::RealOf(bench::FirstInstanceOf(object), instance_slot::controls) > 0.5;
}

bool TitleShown()
{
    namespace slot = instance_slot;
    const CInstance* title = bench::FirstInstanceOf("obj_title");
    return title && bench::RealOf(title, slot::controls) > 0.5 && bench::RealOf(title, slot::wait) < 0.5 &&
           Cell_TextIs(Target_Get(double(title->id), slot::currentScreen).value, "title");
}

// The title as a player leaves it: Enter on "new game", Enter on the normal game's chapter select,
// Enter on chapter 1 in the hub, and, once its level select is shown with the marker on the room
// (the levels before it done), Enter: the blur, then the room. False when the room is not room_big
// or a screen did not come.
bool NewGameRoad(CInstance* globals, int32_t room)
{
    if (room != game_room::room_big) return false;
    if (!bench::SetLastLevelPlayed(kChapter, kRoomBigLevel)) return false;
    Cell_Set(Global_Cell(global_slot::chapter1_unlocked), 1.0);
    Cell_Set(Global_Cell(global_slot::softgame_chapter1_levels_complete), double(kRoomBigLevel));
    Cell_Set(Global_Cell(global_slot::goto_levelselect), 0.0);
    CallNamed(globals, "room_goto", double(game_room::room_intro));
    Run_FrameTick();
    if (RoomsState_Get().currentRoomIndex != game_room::room_intro) return false;
    if (!RunFramesUntil(kMaxFramesForMenu, TitleShown)) return false;
    HoldScreen("title");
    Tap(globals, kVkEnter);
    if (!RunFramesUntil(kMaxFramesForMenu, [] { return MenuTakesInput("obj_newgame_select"); })) return false;
    HoldScreen("new game");
    Tap(globals, kVkEnter);
    if (!RunFramesUntil(kMaxFramesForMenu, [] { return MenuActive("obj_softmode_chapter_controller"); })) return false;
    HoldScreen("hub");
    Tap(globals, kVkEnter);
    return EnterFromTheLevelSelect(globals, room);
}

constexpr int32_t kVkDown = 40;
// Frames from the hard game's start to its first level at the most (the timers make 25.5 s).
constexpr int kMaxFramesToHardLevel = 60 * 60;

// The hard game as a player starts it: Enter on the title's "new game", Down twice to the hard game
// on the new-game menu (chapters 1 and 3 unlocked, the hard game's opening not yet seen), Enter:
// the blur, room_vibrating_square, then its first level, room_hardmode. Each frame from that Enter
// to the level's first frame is traced (GS_PLAY_TRACE=1: every frame; else those late by half a
// step or more): its number, its start on the clock since the Enter, its length, its CPU time and
// its room; then the whole time. False when a screen did not come.
bool HardGameRoad(CInstance* globals, int32_t room)
{
    if (room != bench::RoomNamed("room_hardmode")) return false;
    if (!bench::SetLastLevelPlayed(0, 0)) return false;
    Cell_Set(Global_Cell(global_slot::chapter1_unlocked), 1.0);
    Cell_Set(Global_Cell(global_slot::chapter3_unlocked), 1.0);
    Cell_Set(Global_Cell(global_slot::hard_game_opening), 0.0);
    CallNamed(globals, "room_goto", double(game_room::room_intro));
    Run_FrameTick();
    if (RoomsState_Get().currentRoomIndex != game_room::room_intro) return false;
    if (!RunFramesUntil(kMaxFramesForMenu, TitleShown)) return false;
    if (!RunFramesUntil(kMaxFramesForStartNotes, StartNotesOver)) return false;
    HoldScreen("title");
    Tap(globals, kVkEnter);
    if (!RunFramesUntil(kMaxFramesForMenu, [] { return MenuTakesInput("obj_newgame_select"); })) return false;
    HoldScreen("new game");
    for (int press = 0; press < 2; ++press) {
        Tap(globals, kVkDown);
        HoldScreen("new game, moved");
    }
    const bool everyFrame = [] {
        const char* trace = std::getenv("GS_PLAY_TRACE");
        return trace && *trace == '1';
    }();
    using Clock = std::chrono::steady_clock;
    const double step = 1000.0 / Room_Current()->speed;
    const auto enter = Clock::now();
    int frame = 0;
    const auto traced = [&](Clock::time_point start) {
        const double at = std::chrono::duration<double, std::milli>(start - enter).count();
        const double cpu = g_screenCpuMs.back();
        const double length = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (everyFrame || length >= 1.5 * step)
            std::printf("trace frame %d at %.1f ms: %.1f ms, cpu %.1f ms, %s\n", frame, at, length, cpu,
                        Room_GetName(RoomsState_Get().currentRoomIndex));
        ++frame;
    };
    CallNamed(globals, "keyboard_key_press", double(kVkEnter));
    const auto first = Clock::now();
    RunFrame();
    traced(first);
    CallNamed(globals, "keyboard_key_release", double(kVkEnter));
    while (frame < kMaxFramesToHardLevel && RoomsState_Get().currentRoomIndex != room) {
        const auto start = Clock::now();
        RunFrame();
        traced(start);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - enter).count();
    // The Enter on the monotonic clock, to find the road's frames in a profile taken beside it.
    std::printf("hard road: Enter to %s's first frame %.2f s, %d frames (%.2f s at the game's speed); the Enter at "
                "%.6f s on the monotonic clock\n",
                Room_GetName(room), seconds, frame, frame * step / 1000.0,
                std::chrono::duration<double>(enter.time_since_epoch()).count());
    PrintResident("hard game's way in");
    return RoomsState_Get().currentRoomIndex == room;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 8) return Fail("usage: level_play ROOM WIDTH HEIGHT window|offscreen normal|hard paced|unpaced SECONDS...");
    const char* roomName = argv[1];
    const int32_t width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    if (std::strcmp(argv[4], "offscreen") == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("EGL_PLATFORM", "surfaceless", 1);
    }
    const bool hard = std::strcmp(argv[5], "hard") == 0;
    const bool paced = std::strcmp(argv[6], "paced") == 0;
    std::vector<double> marks;
    for (int i = 7; i < argc; ++i) marks.push_back(std::atof(argv[i]));

    // As the program starts: large blocks mapped apart, the driver's settings before any thread.
    Platform_MapLargeBlocksApart();
    Platform_GlPrepareDriver();
    if (!bench::UseSaveAreaOfItsOwn()) return 1;
    g_RunnerOptions.headless = false;
    if (!Runner_InitSubsystems() || !Runner_StartUp(CompiledGame_LinkRecord())) return Fail("the game did not start");
    FrameTick_SetWaiting(false);
    if (!EnterRoom(game_room::room_intro)) return Fail("room_intro was not entered");
    CInstance* globals = bench::SetUpTitleWindow(width, height);
    if (!globals) return Fail("no obj_globalvars in room_intro");
    if (const char* keep = std::getenv("GS_PLAY_KEEP_FILTER"); keep && *keep == '1')
        if (auto* gl = dynamic_cast<GlGraphicsDevice*>(&Graphics_Device())) gl->KeepFilteringTexelCentres(true);
    if (const char* keep = std::getenv("GS_PLAY_KEEP_COVERED"); keep && *keep == '1')
        if (auto* gl = dynamic_cast<GlGraphicsDevice*>(&Graphics_Device())) gl->KeepDrawingCoveredDraws(true);
    Cell_Set(Global_Cell(global_slot::hard_mode), hard ? 1.0 : 0.0);
    bench::PlaceLevelFile(roomName);
    const int32_t room = bench::RoomNamed(roomName);
    if (room < 0) return Fail("no such room");
    const char* road = std::getenv("GS_PLAY_ROAD");
    // The seed, when one is given, is set as the room starts, whichever road led there.
    const std::optional<int32_t> seed = PlaySeed();
    std::unique_ptr<bench::RoomStartSeed> seedAtStart;
    if (seed) seedAtStart = std::make_unique<bench::RoomStartSeed>(room, *seed);
    if (road && std::strcmp(road, "levelselect") == 0) {
        FrameTick_SetWaiting(true);
        if (!LevelSelectRoad(globals, room)) return Fail("the road through the level select was not taken");
    } else if (road && std::strcmp(road, "hardgame") == 0) {
        FrameTick_SetWaiting(true);
        if (!HardGameRoad(globals, room)) return Fail("the road into the hard game was not taken");
    } else if (road && std::strcmp(road, "newgame") == 0) {
        FrameTick_SetWaiting(true);
        if (!NewGameRoad(globals, room)) return Fail("the road through the title's new game was not taken");
    } else {
        if (!RunFramesUntil(kMaxFramesForStartNotes, StartNotesOver)) return Fail("the title's start-up notes went on");
        if (!EnterRoom(room)) return Fail("the room was not entered");
    }
    // Again once the room has started: its start drew numbers by what the road left (the palette a
    // select chose, or one drawn).
    if (seed) Random_SetSeed(*seed);
    // On a road (direct included) the peaks printed are the room's own: the peak starts again here.
    if (road && *road) {
        PrintResident("room entered");
        ResetPeakMemory();
    }

    // A screen of the room's with an object added, as the game adds it (GS_PLAY_CREATE names it: a
    // transition's blur in a level select).
    if (const char* added = std::getenv("GS_PLAY_CREATE"); added && *added) {
        const int32_t object = Object_Find(added);
        if (object < 0) return Fail("no such object");
        CallNamed(globals, "instance_create", 0.0, 0.0, double(object));
    }
    FrameTick_SetWaiting(paced);
    WaitForPartners();
    if (const auto* gl = dynamic_cast<const GlGraphicsDevice*>(&Graphics_Device()))
        std::printf("window samples %d, back buffer %d x %d\n", gl->Samples(), gl->BackBufferWidth(),
                    gl->BackBufferHeight());
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    double lastWall = 0;
    long long framesRun = 0;
    const double roomSpeed = Room_Current()->speed;
    std::vector<double> frameMs, presentMs, cpuMs;
    const auto* device = dynamic_cast<const GlGraphicsDevice*>(&Graphics_Device());
    for (const double mark : marks) {
        frameMs.clear();
        presentMs.clear();
        cpuMs.clear();
        int sampled = 0;
        const long long untilFrame = std::llround(mark * roomSpeed);
        for (auto now = Clock::now(); framesRun < untilFrame; ++framesRun) {
            const double cpuBefore = ProcessCpuMs();
            Run_FrameTick();
            cpuMs.push_back(ProcessCpuMs() - cpuBefore);
            if (device && device->MultisampleTilesHeld() > 0) ++sampled;
            presentMs.push_back(double(DeviceLayer_State().presentMicroseconds) / 1000.0);
            const auto end = Clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(end - now).count());
            now = end;
        }
        const size_t frames = frameMs.size();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double median = MedianOf(frameMs), presentMedian = MedianOf(presentMs), cpuMedian = MedianOf(cpuMs);
        std::printf("at %g s: peak %.1f MiB, process-peak %.1f MiB, resident %.1f MiB; %zu frames, %.1f a second, median %.2f ms (present "
                    "%.2f ms), cpu %.2f ms, %d ending with samples held; room %s, %d instances, play %016llx, "
                    "%.1f s on the clock\n",
                    mark, StatusMib("VmHWM:"), std::max(g_peakBeforeReset, StatusMib("VmHWM:")), StatusMib("VmRSS:"), frames,
                    double(frames) / std::max(wall - lastWall, 1e-9), median, presentMedian, cpuMedian, sampled,
                    Room_GetName(RoomsState_Get().currentRoomIndex), InstancesInRoom(), PlayDigest(), wall);
        std::printf("memory at %g s (MiB): %s; deleted storage let go of %llu times\n", mark,
                    bench::MemoryBreakdown().c_str(),
                    static_cast<unsigned long long>(device ? device->DeletedStorageRuns() : 0));
        if (const char* listed = std::getenv("GS_PLAY_TEXTURES"); listed && *listed == '1')
            std::fputs(bench::DeviceTextureLines(("at " + std::to_string(std::lround(mark)) + " s").c_str()).c_str(),
                       stdout);
        SaveShot("at " + std::to_string(framesRun) + " frames");
        std::fflush(stdout);
        lastWall = wall;
    }
    bench::RemoveSaveAreaOfItsOwn();
    std::_Exit(0);
}
