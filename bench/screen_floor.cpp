// The game's heavy screens at 1920 x 1080 in a window on the display bench/run gives this program,
// each against the floor GL sets under it: a raw SDL2 + GL program drawing what the device handed GL
// for one frame of the same screen (support/gl_frame_capture.h, support/raw_frame_replay.h), in the
// same iterations in turn (support/frame_pairs.h). The game runs in this process with its own
// container (no sound), started as a player starts it: room_intro with the window, the GUI and the
// application surface at 1920 x 1080, then the title's display reset (the window's 4 samples, as
// the game's settings ask; support/game_screens.h). The screens: the largest level, room_big; the
// largest level of the hard game, room_machine_water_ngp; chapter 3's level select; and the same
// select with the radial-blur transition a chosen level starts (obj_radial_blur_completion); and the
// level selects of chapters 1 and 2, which the title room's screens show over the chapter hub:
// reached as the pause menu's "Level Select" brings a player back from the chapter's first level,
// and captured once their entry fades are done and their page is in the picture (the blur that
// follows a chosen level there is the same object through the same shader as above). Each screen
// is entered and run kWarmFrames frames, one frame is captured, and then the engine's whole
// frame tick (the step, the draw, the copy to the window, the present) is timed against the raw
// frame. The raw frame draws a game shader's draws (the blur) and the samples' fill through the
// same programs the device drew them with, so the floor carries their fragment work too. Where a
// frame draws through a game's shader, that shader's draws alone (single-sampled, copied onto the
// window and presented) are timed after the pairs too: the least such a frame can cost, and the raw
// frame without them, in turn with the whole raw frame: what they cost where they are drawn; and where a
// frame draws into the window's samples, the raw frame without them (what it drew there drawn into
// the picture, the fill and the resolve left out), timed, and its picture set against the game's:
// what the samples cost, and whether the pixels would stay without them; and for every screen the
// raw frame's clears and blits alone with the swap, what a frame costs before it draws anything; and
// the engine's frame with blending kept for the draws the device makes without it (they only give
// opaque fragments) against the frame as the device draws them, in turn; and the same with the
// application surface's copy onto the window always made against left out under a draw that
// writes every pixel of the window, and with the draw over that copy made again where the window's
// picture already holds what the copy and the draw make, and with the texture sampled for the draws the device makes
// untextured (their texture is white), and with the full-viewport draws of one colour that the blend
// makes independent of what is under them drawn rather than made clears, and with the draws that
// leave a surface known opaque as it was (the title's white picture) drawn rather than left out.
// The rasteriser's threads are the environment's (LP_NUM_THREADS): bench/run runs this program
// with 1 and with 4; the rows name the count. At 60 frames a second a frame has 16.7 ms, at 30, 33.3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/runner_options.h"
#include "graphics/gl/gl_device.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "platform/gl_context.h"
#include "runner/app/frame_tick.h"
#include "runner/app/runner_main.h"
#include "runner/app/startup.h"
#include "runner/load/game_link_record.h"
#include "support/bench_support.h"
#include "support/frame_pairs.h"
#include "support/game_in_process.h"
#include "support/game_screens.h"
#include "support/gl_frame_capture.h"
#include "support/own_save_area.h"
#include "support/raw_frame_replay.h"
#include "support/room_start_seed.h"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
// Frames run on a screen before its frame is captured: ten seconds into a level (its walls have
// spawned, as bench/level_memory's first mark), a second and a half into a select (the blur has
// begun to pull; it ends its room some 20 s after it starts).
constexpr int kLevelWarmFrames = 600;
constexpr int kSelectWarmFrames = 90;
// Pairs timed per repetition: the blur's frames take up to a fifth of a second each.
constexpr int kTimedPairs = 24;
// The check replay draws from the device's own textures; its program neither tests alpha nor tells
// untextured runs from textured ones: a few pixels may differ.
constexpr double kMostPixelsTheReplayMayGetWrong = 0.01;
constexpr int kCaptureAttempts = 5;
constexpr int kFramesBetweenAttempts = 30;

struct Screen {
    const char* label;
    const char* room;
    bool hard;
    const char* added;   // an object created in the room once entered, or null
    const char* goal;
    const char* goalThreads;   // the rasteriser's threads the goal is for (the other count is reported)
    int warmFrames;
    int levelSelect;   // the chapter whose level select in room_intro is the screen (room unused), or 0
    uint32_t selectColour;   // a colour the select's page draws much of (red highest), on a level select
};

// Colours of the level selects' pages: chapter 1's trail not yet done, chapter 2's lattice not yet
// reached.
constexpr uint32_t kChapter1TrailPending = 186u << 16 | 1u << 8 | 162u;
constexpr uint32_t kChapter2LatticePending = 57u << 16 | 31u << 8 | 59u;
// Chapter 3's heartbeat diamond.
constexpr uint32_t kChapter3Diamond = 234u << 16 | 233u << 8 | 45u;
// A picture with the select's page shown has far more pixels of its colour than this.
constexpr int64_t kLeastPixelsOfTheSelectsColour = 2000;

const Screen kScreens[] = {
    {"room_big", "room_big", false, nullptr, "60 fps (16.7 ms) on one CPU", "1", kLevelWarmFrames, 0, 0},
    {"room_machine_water_ngp (hard)", "room_machine_water_ngp", true, nullptr, "60 fps (16.7 ms) on one CPU", "1",
     kLevelWarmFrames, 0, 0},
    {"chapter 3's level select", "room_softgame_chapter3", false, nullptr, "30 fps (33.3 ms) on four threads", "4",
     kSelectWarmFrames, 0, 0},
    {"the radial-blur transition", "room_softgame_chapter3", false, "obj_radial_blur_completion",
     "30 fps (33.3 ms) on four threads", "4", kSelectWarmFrames, 0, 0},
    {"chapter 1's level select", nullptr, false, nullptr, "30 fps (33.3 ms) on four threads", "4", kSelectWarmFrames, 1,
     kChapter1TrailPending},
    {"chapter 2's level select", nullptr, false, nullptr, "30 fps (33.3 ms) on four threads", "4", kSelectWarmFrames, 2,
     kChapter2LatticePending},
    {"chapter 3's level select over the hub", nullptr, false, nullptr, "30 fps (33.3 ms) on four threads", "4",
     kSelectWarmFrames, 3, kChapter3Diamond},
};

// The game started once for the program, in room_intro after the title's display reset; its set-up
// object, or null when the game did not start.
CInstance* Game()
{
    static CInstance* const self = []() -> CInstance* {
        if (!bench::UseSaveAreaOfItsOwn()) return nullptr;
        g_RunnerOptions.headless = false;
        g_RunnerOptions.noAudio = true;
        if (!Runner_InitSubsystems() || !Runner_StartUp(CompiledGame_LinkRecord())) return nullptr;
        FrameTick_SetWaiting(false);
        if (!bench::EnterRoom(game_room::room_intro)) return nullptr;
        return bench::SetUpTitleWindow(kWidth, kHeight);
    }();
    return self;
}

std::string Threads()
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    return threads && *threads ? threads : "the rasteriser's own";
}

// The benchmark skipped with the reason, which also goes to stderr: a repetition skipped leaves no
// row of its own in the aggregates.
void Skip(benchmark::State& state, const char* why)
{
    std::fprintf(stderr, "BM_ScreenAgainstRawGl/%d: %s\n", int(state.range(0)), why);
    state.SkipWithError(why);
}

// The frame's last program not the device's own (the blur's shader) drawn alone: only its draws,
// into the last target of the device's own without samples instead of the samples, then that
// target's copy onto the window (the frame's last blit into it) and the swap. What no engine can
// leave out of such a frame, whatever else it draws: empty when the frame drew through no such
// program.
bench::CapturedFrame ShaderDrawsAlone(const bench::CapturedFrame& frame)
{
    GLuint program = 0, single = 0;
    const bench::CapturedCall* present = nullptr;
    for (const bench::CapturedCall& call : frame.calls) {
        if (call.kind == bench::CapturedCall::Draw && call.program != 0) program = call.program;
        if (call.kind == bench::CapturedCall::Blit && call.state.target == 0) present = &call;
        const auto found = frame.targets.find(call.state.target);
        if (call.kind != bench::CapturedCall::Clear && found != frame.targets.end() && found->second.samples == 0)
            single = call.state.target;
    }
    bench::CapturedFrame alone = frame;
    alone.calls.clear();
    if (program == 0 || single == 0 || !present) return alone;
    for (const bench::CapturedCall& call : frame.calls) {
        if (call.kind != bench::CapturedCall::Draw || call.program != program) continue;
        alone.calls.push_back(call);
        alone.calls.back().state.target = single;
    }
    alone.calls.push_back(*present);
    alone.calls.back().readTarget = single;
    return alone;
}

// The frame drawn without the window's samples: what it drew into the samples drawn into the target
// they were resolved into instead, the fill that set them from the picture and the resolve left out.
// Empty when the frame drew nothing into samples.
bench::CapturedFrame WithoutSamples(const bench::CapturedFrame& frame)
{
    const auto sampled = [&frame](GLuint target) {
        const auto found = frame.targets.find(target);
        return found != frame.targets.end() && found->second.samples > 0;
    };
    GLuint samples = 0, resolved = 0, lastProgram = 0;
    for (const bench::CapturedCall& call : frame.calls) {
        if (call.kind == bench::CapturedCall::Blit && sampled(call.readTarget)) samples = call.readTarget, resolved = call.state.target;
        if (call.kind == bench::CapturedCall::Draw && call.program != 0) lastProgram = call.program;
    }
    bench::CapturedFrame single = frame;
    single.calls.clear();
    if (samples == 0) return single;
    for (const bench::CapturedCall& call : frame.calls) {
        if (call.kind == bench::CapturedCall::Blit && call.readTarget == samples) continue;
        if (call.state.target == samples && call.kind == bench::CapturedCall::Draw && call.program != 0 && call.program != lastProgram)
            continue;
        single.calls.push_back(call);
        if (call.state.target == samples) single.calls.back().state.target = resolved;
    }
    return single;
}

// The captured frame without its draws through a game's shader: set against the whole raw frame, what
// those draws cost where they are drawn (over what is under them, blended as they were).
bench::CapturedFrame WithoutShaderDraws(const bench::CapturedFrame& frame)
{
    bench::CapturedFrame rest = frame;
    rest.calls.clear();
    for (const bench::CapturedCall& call : frame.calls)
        if (call.kind != bench::CapturedCall::Draw || call.program == 0) rest.calls.push_back(call);
    return rest;
}

// The frame's clears and blits alone (the copy onto the window among them), then the swap: what
// the frame costs before it draws anything.
bench::CapturedFrame ClearsAndBlitsAlone(const bench::CapturedFrame& frame)
{
    bench::CapturedFrame bare = frame;
    bare.calls.clear();
    for (const bench::CapturedCall& call : frame.calls)
        if (call.kind != bench::CapturedCall::Draw) bare.calls.push_back(call);
    return bare;
}

// The captured frame's calls, one a line, for a look at what a screen draws (GS_SCREEN_CALLS set).
void PrintCalls(const bench::CapturedFrame& frame)
{
    for (const bench::CapturedCall& call : frame.calls) {
        const auto target = frame.targets.find(call.state.target);
        const int width = target == frame.targets.end() ? frame.windowWidth : target->second.width;
        const int height = target == frame.targets.end() ? frame.windowHeight : target->second.height;
        const int samples = target == frame.targets.end() ? 0 : target->second.samples;
        const char* kind = call.kind == bench::CapturedCall::Draw ? "draw" : call.kind == bench::CapturedCall::Clear ? "clear" : "blit";
        std::fprintf(stderr, "%-5s into %u (%d x %d, %d samples) blend %d program %u vertices %d runs %d texture %u from %u scissor %d\n",
                     kind, call.state.target, width, height, samples, int(call.state.blend), call.program, call.count,
                     call.runs, call.texture, call.readTarget, int(call.state.scissor));
    }
}

// The pixels of the captured frame's picture (the last plain target it wrote, as the check replay
// reads it) within 2 of the colour in every channel; read while the device's targets still hold
// the captured frame.
int64_t PixelsOfColour(const bench::CapturedFrame& frame, uint32_t colour)
{
    constexpr int kMostApart = 2;
    GLuint target = 0;
    for (const bench::CapturedCall& call : frame.calls) {
        const auto written = frame.targets.find(call.state.target);
        if (call.kind != bench::CapturedCall::Clear && written != frame.targets.end() && written->second.samples == 0)
            target = call.state.target;
    }
    const auto found = frame.targets.find(target);
    if (found == frame.targets.end()) return 0;
    int64_t count = 0;
    for (const uint32_t pixel : bench::ReadTarget(target, found->second.width, found->second.height)) {
        bool near = true;
        for (int shift = 0; shift < 24; shift += 8)
            near = near && std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) <= kMostApart;
        count += near;
    }
    return count;
}

// The engine's whole frame with one of the device's choices left out (the plain path, through the
// device's switch `keepPlain`) and as the device makes it, `frames` frames each way, frame about in
// turn: the medians in nanoseconds under `plainName` and `chosenName`, and how many times a frame
// the device made the choice (its counter `made`) under `madeName`: what the choice saves.
void TimeDeviceChoice(benchmark::State& state, int frames, void (GlGraphicsDevice::*keepPlain)(bool),
                      uint64_t (GlGraphicsDevice::*made)() const, const char* plainName, const char* chosenName,
                      const char* madeName)
{
    auto* device = dynamic_cast<GlGraphicsDevice*>(&Graphics_Device());
    if (!device) return;
    const uint64_t before = (device->*made)();
    std::vector<double> plain, chosen;
    for (int i = 0; i < 2 * frames; ++i) {
        const bool keep = i % 2 == 0;
        (device->*keepPlain)(keep);
        const auto start = std::chrono::steady_clock::now();
        Run_FrameTick();
        glFinish();
        (keep ? plain : chosen).push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    (device->*keepPlain)(false);
    state.counters[plainName] = benchmark::Counter(bench::MedianOf(plain));
    state.counters[chosenName] = benchmark::Counter(bench::MedianOf(chosen));
    state.counters[madeName] = benchmark::Counter(double((device->*made)() - before) / frames);
}

// While held, the device makes the draw over the waiting copy whole where it would make it again
// in part.
class WholePictures {
public:
    WholePictures() : m_device(dynamic_cast<GlGraphicsDevice*>(&Graphics_Device()))
    {
        if (m_device) m_device->KeepRedrawingWholePictures(true);
    }
    ~WholePictures() { End(); }
    WholePictures(const WholePictures&) = delete;
    WholePictures& operator=(const WholePictures&) = delete;
    void End()
    {
        if (m_device) m_device->KeepRedrawingWholePictures(false);
        m_device = nullptr;
    }

private:
    GlGraphicsDevice* m_device;
};

// The median of `frames` frames of the raw frame, each up to GL's finish, in nanoseconds.
double MedianFrameNs(const bench::RawFrameReplay& raw, int frames)
{
    std::vector<double> ns;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        raw();
        glFinish();
        ns.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    return bench::MedianOf(ns);
}

void BM_ScreenAgainstRawGl(benchmark::State& state)
{
    CInstance* globals = Game();
    if (!globals) return Skip(state, "the game did not start");
    if (Platform_GlKind() != GlContextKind::Window) return Skip(state, "no window: bench/run gives this program a virtual display");
    const Screen& screen = kScreens[state.range(0)];
    if (screen.levelSelect > 0) {
        if (!bench::OpenLevelSelect(globals, screen.levelSelect, 0)) return Skip(state, "the title did not open the chapter hub");
    } else if (!bench::EnterRoom(game_room::room_intro) || !bench::EnterScreen(globals, screen.room, screen.hard, screen.added)) {
        return Skip(state, "the screen's room was not entered");
    }
    for (int i = 0; i < screen.warmFrames; ++i) Run_FrameTick();
    if (screen.levelSelect > 0 && !bench::LevelSelectShown(screen.levelSelect))
        return Skip(state, "the level select is not shown with its entry done");
    // A frame caught as the room changes (a level restarting) draws what the next frame does not:
    // the capture is taken again a few frames on.
    // The raw side draws the captured frame from nothing, so the game's side makes its picture whole
    // for the capture and the pairs; what making it again in part saves is timed in turn below.
    WholePictures whole;
    bench::CapturedFrame frame;
    double wrong = 1.0;
    for (int attempt = 0; attempt < kCaptureAttempts && wrong > kMostPixelsTheReplayMayGetWrong; ++attempt) {
        if (attempt > 0) {
            std::fprintf(stderr, "BM_ScreenAgainstRawGl/%d: the check replay got %.4f%% of pixels wrong; captured again\n",
                         int(state.range(0)), 100.0 * wrong);
            for (int i = 0; i < kFramesBetweenAttempts; ++i) Run_FrameTick();
        }
        if (!bench::CaptureFrame(frame, [] { Run_FrameTick(); })) return Skip(state, "the frame's vertices could not be read back");
        wrong = bench::ShareOfPixelsTheReplayGetsWrong(frame);
    }
    state.counters["replay_wrong_pixels"] = benchmark::Counter(wrong);
    if (screen.levelSelect > 0) {
        const int64_t shown = PixelsOfColour(frame, screen.selectColour);
        state.counters["select_colour_pixels"] = benchmark::Counter(double(shown));
        if (shown < kLeastPixelsOfTheSelectsColour) return Skip(state, "the select's page is not in the picture");
    }
    // Drawn without the samples, would the picture stay? The pixels of the target the samples are
    // resolved into, from the device's own textures, against the device's.
    if (const bench::CapturedFrame single = WithoutSamples(frame); !single.calls.empty()) {
        GLuint target = 0;
        for (const bench::CapturedCall& call : single.calls)
            if (call.kind == bench::CapturedCall::Blit && call.state.target != 0) target = call.state.target;
        const std::vector<uint32_t> device = bench::ReadTarget(target, kWidth, kHeight);
        const bench::RawFrameReplay replay(single, true);
        replay();
        const std::vector<uint32_t> raw = bench::ReadTarget(replay.Own(target), kWidth, kHeight);
        int64_t apart = 0, largest = 0;
        for (size_t i = 0; i < device.size(); ++i) {
            apart += device[i] != raw[i];
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max<int64_t>(largest, std::abs(int(device[i] >> shift & 0xFF) - int(raw[i] >> shift & 0xFF)));
        }
        state.counters["without_samples_pixels_apart"] = benchmark::Counter(double(apart));
        state.counters["without_samples_largest_apart"] = benchmark::Counter(double(largest));
    }
    if (wrong > kMostPixelsTheReplayMayGetWrong) return Skip(state, "the raw frame does not draw the captured frame's picture");
    const bench::RawFrameReplay raw(frame);
    if (!raw.Ready()) return Skip(state, "the raw program did not build");
    bench::TimeWholeFramePairs(state, [] { Run_FrameTick(); }, [&raw] { raw(); });
    whole.End();
    if (std::getenv("GS_SCREEN_CALLS")) PrintCalls(frame);
    if (const bench::CapturedFrame single = WithoutSamples(frame); !single.calls.empty()) {
        const bench::RawFrameReplay unsampled(single);
        if (unsampled.Ready()) {
            unsampled();
            state.counters["without_samples_ns"] = benchmark::Counter(MedianFrameNs(unsampled, kTimedPairs / 2));
        }
    }
    {
        // The raw frame keeps the frame it draws by reference.
        const bench::CapturedFrame clearsAndBlits = ClearsAndBlitsAlone(frame);
        const bench::RawFrameReplay bare(clearsAndBlits);
        if (bare.Ready()) {
            bare();
            state.counters["clears_and_blits_ns"] = benchmark::Counter(MedianFrameNs(bare, kTimedPairs));
        }
    }
    const bench::CapturedFrame alone = ShaderDrawsAlone(frame);
    if (!alone.calls.empty()) {
        const bench::RawFrameReplay shader(alone);
        if (shader.Ready()) {
            shader();
            state.counters["shader_alone_ns"] = benchmark::Counter(MedianFrameNs(shader, kTimedPairs / 2));
        }
    }
    if (frame.shaderDraws > 0) {
        const bench::CapturedFrame rest = WithoutShaderDraws(frame);
        const bench::RawFrameReplay without(rest);
        if (without.Ready()) {
            without();
            // In turn with the whole raw frame, so that a change of the machine's speed meets both.
            std::vector<double> whole, less;
            for (int i = 0; i < kTimedPairs / 2; ++i) {
                whole.push_back(MedianFrameNs(raw, 1));
                less.push_back(MedianFrameNs(without, 1));
            }
            state.counters["with_shader_ns"] = benchmark::Counter(bench::MedianOf(whole));
            state.counters["without_shader_ns"] = benchmark::Counter(bench::MedianOf(less));
        }
    }
    // Blending kept for the draws that only give opaque fragments; the application surface's copy
    // onto the window made under a draw that writes every pixel of it; the draw over the waiting copy
    // made again where the window's picture already holds what it makes; the white textures sampled.
    TimeDeviceChoice(state, kTimedPairs, &GlGraphicsDevice::KeepBlendingForOpaqueDraws,
                     &GlGraphicsDevice::UnblendedOpaqueDraws, "blending_kept_ns", "opaque_unblended_ns", "unblended_draws");
    TimeDeviceChoice(state, kTimedPairs, &GlGraphicsDevice::KeepPendingCopyUnderWholeDraws,
                     &GlGraphicsDevice::PendingCopiesLeftOut, "copy_made_ns", "copy_left_out_ns", "copies_left_out");
    {
        // The same frames count the draws made again in part, and the pixels they were made over.
        auto* device = dynamic_cast<GlGraphicsDevice*>(&Graphics_Device());
        const uint64_t parts = device ? device->PicturesRedrawnInPart() : 0;
        const int64_t pixels = device ? device->PicturePixelsRedrawn() : 0;
        TimeDeviceChoice(state, kTimedPairs, &GlGraphicsDevice::KeepDrawingRepeatedPictures,
                         &GlGraphicsDevice::RepeatedPicturesKept, "repeats_drawn_ns", "repeats_kept_ns", "repeats_kept");
        if (device) {
            const double inPart = double(device->PicturesRedrawnInPart() - parts);
            state.counters["redrawn_in_part"] = benchmark::Counter(inPart / kTimedPairs);
            state.counters["pixels_redrawn_in_part"] =
                benchmark::Counter(inPart > 0 ? double(device->PicturePixelsRedrawn() - pixels) / inPart : 0.0);
        }
    }
    TimeDeviceChoice(state, kTimedPairs, &GlGraphicsDevice::KeepSamplingWhiteTextures,
                     &GlGraphicsDevice::UntexturedWhiteDraws, "white_sampled_ns", "white_untextured_ns",
                     "white_untextured_draws");
    // Full-viewport draws of one colour that the blend makes independent of what is under them,
    // drawn rather than made clears.
    TimeDeviceChoice(state, kTimedPairs, &GlGraphicsDevice::KeepDrawingClearingDraws, &GlGraphicsDevice::DrawsMadeClears,
                     "clearing_drawn_ns", "clearing_cleared_ns", "draws_made_clears");
    // Draws that leave a surface known opaque as it was (the title's white picture), drawn rather
    // than left out.
    TimeDeviceChoice(state, kTimedPairs, &GlGraphicsDevice::KeepDrawingUnchangingDraws,
                     &GlGraphicsDevice::UnchangingDrawsLeftOut, "unchanging_drawn_ns", "unchanging_left_out_ns",
                     "unchanging_left_out");
    // Draws that read a filtered stage 0 at every texel's centre, filtered rather than sampled
    // nearest.
    TimeDeviceChoice(state, kTimedPairs, &GlGraphicsDevice::KeepFilteringTexelCentres,
                     &GlGraphicsDevice::TexelCentredDraws, "centres_filtered_ns", "centres_nearest_ns",
                     "texel_centred_draws");
    bench::CountCapturedFrame(state, frame);
    state.counters["instances"] = benchmark::Counter(bench::InstancesInRoom());
}

BENCHMARK(BM_ScreenAgainstRawGl)->DenseRange(0, int(std::size(kScreens)) - 1)->Iterations(kTimedPairs)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The blur into a level against the level's own frame. The player's road: chapter 1's level select
// opened as the pause menu's "Level Select" opens it (the levels before room_big done, the marker on
// it), Enter once its entry is done: obj_radial_blur_completion over the hub's surface until the
// select starts the level, 1.5 s later. The level: room_big 10 s in, entered straight from the
// title, its random seed set as it starts (the same play in every run). Both frames are captured, and in the same iterations, in an order that turns every
// iteration: the game's own blur frame (the engine's frame tick up to GL's finish), the raw frame
// of the level, the raw frame of the blur, the blur shader's draws alone (single-sampled, copied
// onto the window and presented) and the raw frame of the blur without the calls into the window
// before the blur's draw, which covers them all. Each side's median and range go to counters: the blur's against
// the level's is the row, with the goal of a level's frame.
constexpr int kBlurWarmFrames = 30;
// The blur's room changes 90 frames after the Enter: the iterations stay within them.
constexpr int kBlurTimedFrames = 40;
constexpr int32_t kKeyEnter = 13;
constexpr int kRoomBigLevel = 14;
constexpr int32_t kLevelSeed = 1354;
// Frames for the select's entry at the most.
constexpr int kMaxFramesForSelect = 600;

// The captured frame without what its last draw through a game's program covers: the calls into
// that draw's target before it (the blur writes every pixel of the window opaque, and reads the
// hub's surface, not the window). What leaving out the passes under the blur would save at most.
bench::CapturedFrame WithoutWhatTheLastShaderDrawCovers(const bench::CapturedFrame& frame)
{
    size_t last = frame.calls.size();
    for (size_t i = 0; i < frame.calls.size(); ++i)
        if (frame.calls[i].kind == bench::CapturedCall::Draw && frame.calls[i].program != 0) last = i;
    bench::CapturedFrame rest = frame;
    if (last == frame.calls.size()) return rest;
    rest.calls.clear();
    const GLuint target = frame.calls[last].state.target;
    for (size_t i = 0; i < frame.calls.size(); ++i)
        if (i >= last || frame.calls[i].state.target != target) rest.calls.push_back(frame.calls[i]);
    return rest;
}

// A captured frame, checked: null when the check replay does not draw its picture.
bool CaptureChecked(bench::CapturedFrame& frame)
{
    for (int attempt = 0; attempt < kCaptureAttempts; ++attempt) {
        if (!bench::CaptureFrame(frame, [] { Run_FrameTick(); })) return false;
        if (bench::ShareOfPixelsTheReplayGetsWrong(frame) <= kMostPixelsTheReplayMayGetWrong) return true;
    }
    return false;
}

void SetMedianAndRange(benchmark::State& state, const char* name, std::vector<double>& ns)
{
    std::sort(ns.begin(), ns.end());
    state.counters[std::string(name) + "_ns"] = benchmark::Counter(bench::MedianOf(ns));
    state.counters[std::string(name) + "_least_ns"] = benchmark::Counter(ns.front());
    state.counters[std::string(name) + "_most_ns"] = benchmark::Counter(ns.back());
}

void BM_BlurAgainstLevelFrame(benchmark::State& state)
{
    CInstance* globals = Game();
    if (!globals) return Skip(state, "the game did not start");
    if (Platform_GlKind() != GlContextKind::Window) return Skip(state, "no window: bench/run gives this program a virtual display");
    {
        // The same play of the level in every run: the seed set as the room starts and once it has.
        const bench::RoomStartSeed seed(game_room::room_big, kLevelSeed);
        if (!bench::EnterRoom(game_room::room_intro) || !bench::EnterScreen(globals, "room_big", false, nullptr))
            return Skip(state, "room_big was not entered");
        Random_SetSeed(kLevelSeed);
    }
    for (int i = 0; i < kLevelWarmFrames; ++i) Run_FrameTick();
    WholePictures whole;
    bench::CapturedFrame level;
    if (!CaptureChecked(level)) return Skip(state, "the level's frame was not captured");
    Cell_Set(Global_Cell(global_slot::softgame_chapter1_levels_complete), double(kRoomBigLevel));
    if (!bench::OpenLevelSelect(globals, 1, kRoomBigLevel)) return Skip(state, "the title did not open the chapter hub");
    for (int i = 0; i < kMaxFramesForSelect && !bench::LevelSelectShown(1); ++i) Run_FrameTick();
    if (!bench::LevelSelectShown(1)) return Skip(state, "the level select is not shown with its entry done");
    bench::CallNamed(globals, "keyboard_key_press", double(kKeyEnter));
    Run_FrameTick();
    bench::CallNamed(globals, "keyboard_key_release", double(kKeyEnter));
    for (int i = 0; i < kBlurWarmFrames; ++i) Run_FrameTick();
    if (!bench::FirstInstanceOf("obj_radial_blur_completion")) return Skip(state, "the Enter started no blur");
    bench::CapturedFrame blur;
    if (!CaptureChecked(blur)) return Skip(state, "the blur's frame was not captured");
    const bench::CapturedFrame alone = ShaderDrawsAlone(blur);
    const bench::CapturedFrame uncovered = WithoutWhatTheLastShaderDrawCovers(blur);
    const bench::RawFrameReplay levelRaw(level), blurRaw(blur), shaderRaw(alone), uncoveredRaw(uncovered);
    if (!levelRaw.Ready() || !blurRaw.Ready() || !shaderRaw.Ready() || !uncoveredRaw.Ready())
        return Skip(state, "the raw program did not build");
    std::vector<double> game, levelNs, blurNs, shaderNs, uncoveredNs;
    const auto timed = [](auto&& step, std::vector<double>& into) {
        const auto start = std::chrono::steady_clock::now();
        step();
        glFinish();
        into.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    };
    levelRaw();
    blurRaw();
    shaderRaw();
    uncoveredRaw();
    constexpr int kSides = 5;
    int turn = 0;
    for (auto _ : state) {
        for (int i = 0; i < kSides; ++i) {
            switch ((turn + i) % kSides) {
            case 0: timed([] { Run_FrameTick(); }, game); break;
            case 1: timed(levelRaw, levelNs); break;
            case 2: timed(blurRaw, blurNs); break;
            case 3: timed(shaderRaw, shaderNs); break;
            default: timed(uncoveredRaw, uncoveredNs); break;
            }
        }
        ++turn;
        state.SetIterationTime(game.back() * 1e-9);
    }
    if (!bench::FirstInstanceOf("obj_radial_blur_completion")) return Skip(state, "the blur ended within the timed frames");
    SetMedianAndRange(state, "blur_game", game);
    SetMedianAndRange(state, "level_raw", levelNs);
    SetMedianAndRange(state, "blur_raw", blurNs);
    SetMedianAndRange(state, "blur_shader_alone", shaderNs);
    SetMedianAndRange(state, "blur_uncovered", uncoveredNs);
    state.counters["calls_under_the_blur"] = benchmark::Counter(double(blur.calls.size() - uncovered.calls.size()));
}

BENCHMARK(BM_BlurAgainstLevelFrame)->Iterations(kBlurTimedFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// A row of the game's frame made in turn with a device choice's plain path and the choice
// (TimeDeviceChoice's counters): both times, how many the choice made a frame, and their ratio.
void PrintDeviceChoice(const bench::RunTimes& times, const std::string& benchmark, const std::string& what,
                       const char* plainLabel, const char* chosenLabel, const char* plainName, const char* chosenName,
                       const char* madeName)
{
    const double plain = times.FindCounter(benchmark, plainName);
    if (plain <= 0) return;
    const double chosen = times.FindCounter(benchmark, chosenName);
    std::printf("%s: the game's frame with %s %.3f ms, %s (%.0f a frame) %.3f ms, %.3f of it (same run, frames in turn)\n",
                what.c_str(), plainLabel, plain * 1e-6, chosenLabel, times.FindCounter(benchmark, madeName), chosen * 1e-6,
                chosen / plain);
}

// The blur's rows: each side's median (and range) against the level's raw frame in the same run.
void PrintBlurRows(const bench::RunTimes& times, const std::string& threads)
{
    const std::string benchmark = "BM_BlurAgainstLevelFrame/iterations:" + std::to_string(kBlurTimedFrames) + "/manual_time";
    const double level = times.FindCounter(benchmark, "level_raw_ns");
    if (level <= 0) return;
    const std::string title = "The blur into room_big from chapter 1's level select at 1920 x 1080 in a window, the rasteriser "
                              "on " + threads + " threads, against room_big's frame 10 s in (raw GL), frames in turn";
    const bench::RatioTable table(times, title.c_str(), {-56, 12, 3, "ms"}, "", "blur ms", "level ms");
    const char* goal = threads == "1" ? "at most 1.0 (a level's frame)" : nullptr;
    table.RowOfCounters("the blur, the game's frame, " + threads + " threads", benchmark, "blur_game_ns", "level_raw_ns", 1, goal);
    table.RowOfCounters("the blur, its raw frame, " + threads + " threads", benchmark, "blur_raw_ns", "level_raw_ns", 1, nullptr);
    table.RowOfCounters("the blur shader's draws alone, " + threads + " threads", benchmark, "blur_shader_alone_ns",
                        "level_raw_ns", 1, nullptr);
    table.RowOfCounters("the blur, its raw frame without the " +
                            std::to_string(int(times.FindCounter(benchmark, "calls_under_the_blur"))) +
                            " calls it covers, " + threads + " threads",
                        benchmark, "blur_uncovered_ns", "level_raw_ns", 1, nullptr);
    for (const char* side : {"blur_game", "level_raw", "blur_raw", "blur_shader_alone", "blur_uncovered"})
        std::printf("%s: median %.3f ms, least %.3f, most %.3f (same run)\n", side,
                    times.FindCounter(benchmark, std::string(side) + "_ns") * 1e-6,
                    times.FindCounter(benchmark, std::string(side) + "_least_ns") * 1e-6,
                    times.FindCounter(benchmark, std::string(side) + "_most_ns") * 1e-6);
}

void PrintRatios(const bench::RunTimes& times)
{
    const std::string threads = Threads();
    const std::string title = "The game's screens at 1920 x 1080 in a window (4 samples), the rasteriser on " + threads +
                              " threads, against a raw SDL2 + GL program drawing, clearing and blitting what the device "
                              "handed GL for one frame of each, both presenting (same frames)";
    const bench::RatioTable table(times, title.c_str(), {-56, 12, 3, "ms"}, "", "game ms", "raw GL ms");
    for (size_t i = 0; i < std::size(kScreens); ++i) {
        const Screen& screen = kScreens[i];
        const std::string benchmark = "BM_ScreenAgainstRawGl/" + std::to_string(i) + "/iterations:" +
                                      std::to_string(kTimedPairs) + "/manual_time";
        const std::string what = std::string(screen.label) + ", " + threads + " threads";
        const char* goal = threads == screen.goalThreads ? screen.goal : "reported beside the goal's";
        table.RowOfCounters(what + ", wall clock", benchmark, bench::kOursWall, bench::kBaseWall, 1, goal);
        table.RowOfCounters(what + ", CPU of all threads", benchmark, bench::kOursProcessCpu, bench::kBaseProcessCpu, 1, nullptr);
        if (times.FindCounter(benchmark, "draws_made_clears") > 0)
            table.RowOfCounters(what + ", the game's frame with one-colour full-viewport draws made clears, against drawn",
                                benchmark, "clearing_cleared_ns", "clearing_drawn_ns", 1, "at most 1.0");
        if (times.FindCounter(benchmark, "unchanging_left_out") > 0)
            table.RowOfCounters(what + ", the game's frame with draws that leave an opaque surface as it was left out, "
                                "against drawn", benchmark, "unchanging_left_out_ns", "unchanging_drawn_ns", 1, "at most 1.0");
        if (times.FindCounter(benchmark, "texel_centred_draws") > 0)
            table.RowOfCounters(what + ", the game's frame with draws reading every texel at its centre sampled nearest, "
                                "against filtered", benchmark, "centres_nearest_ns", "centres_filtered_ns", 1, "at most 1.0");
        const double ours = times.FindCounter(benchmark, bench::kOursWall), base = times.FindCounter(benchmark, bench::kBaseWall);
        if (ours > 0 && base > 0)
            std::printf("%s: game %.1f fps, raw GL %.1f fps; the device's draws %.0f (GL calls %.0f, through programs not the "
                        "device's own %.0f), clears %.0f, blits %.0f, vertices %.0f, targets %.0f, uploads left out %.0f, "
                        "unseen pixel writes %.0f, pixels the check replay got wrong %.4f%%\n",
                        what.c_str(), 1e9 / ours, 1e9 / base, times.FindCounter(benchmark, bench::kOursDraws),
                        times.FindCounter(benchmark, "raw_draws"), times.FindCounter(benchmark, "shader_draws"),
                        times.FindCounter(benchmark, "raw_clears"), times.FindCounter(benchmark, "raw_blits"),
                        times.FindCounter(benchmark, "raw_vertices"), times.FindCounter(benchmark, "raw_targets"),
                        times.FindCounter(benchmark, "uploads_left_out"), times.FindCounter(benchmark, "unseen_pixel_writes"),
                        100.0 * times.FindCounter(benchmark, "replay_wrong_pixels"));
        if (screen.levelSelect > 0)
            std::printf("%s: pixels of the select page's colour in the captured picture %.0f\n", what.c_str(),
                        times.FindCounter(benchmark, "select_colour_pixels"));
        if (const double bare = times.FindCounter(benchmark, "clears_and_blits_ns"); bare > 0)
            std::printf("%s: the raw frame's clears and blits alone (the copy onto the window among them) and the swap: "
                        "%.3f ms (same run)\n", what.c_str(), bare * 1e-6);
        if (const double single = times.FindCounter(benchmark, "without_samples_ns"); single > 0)
            std::printf("%s: the raw frame without the samples (what it drew into them drawn into the picture, the "
                        "fill and the resolve left out): %.3f ms, %.1f fps (same run); its picture %.0f pixels apart from "
                        "the game's, by up to %.0f\n",
                        what.c_str(), single * 1e-6, 1e9 / single, times.FindCounter(benchmark, "without_samples_pixels_apart"),
                        times.FindCounter(benchmark, "without_samples_largest_apart"));
        PrintDeviceChoice(times, benchmark, what, "blending kept for opaque draws", "with them unblended",
                          "blending_kept_ns", "opaque_unblended_ns", "unblended_draws");
        PrintDeviceChoice(times, benchmark, what, "the application surface's copy made under a draw over every pixel", "left out",
                          "copy_made_ns", "copy_left_out_ns", "copies_left_out");
        PrintDeviceChoice(times, benchmark, what, "white textures sampled", "with their draws untextured",
                          "white_sampled_ns", "white_untextured_ns", "white_untextured_draws");
        PrintDeviceChoice(times, benchmark, what, "one-colour full-viewport draws drawn", "made clears",
                          "clearing_drawn_ns", "clearing_cleared_ns", "draws_made_clears");
        PrintDeviceChoice(times, benchmark, what, "draws that leave an opaque surface as it was drawn", "left out",
                          "unchanging_drawn_ns", "unchanging_left_out_ns", "unchanging_left_out");
        PrintDeviceChoice(times, benchmark, what, "draws reading every texel at its centre filtered", "sampled nearest",
                          "centres_filtered_ns", "centres_nearest_ns", "texel_centred_draws");
        if (const double drawn = times.FindCounter(benchmark, "repeats_drawn_ns"); drawn > 0) {
            const double kept = times.FindCounter(benchmark, "repeats_kept_ns");
            std::printf("%s: the game's frame with the draw over the waiting copy made again from the same %.3f ms, "
                        "left out with the copy (%.2f a frame) or made again only where its surface changed (%.2f a "
                        "frame, %.0f pixels each) %.3f ms, %.3f of it (same run, frames in turn)\n",
                        what.c_str(), drawn * 1e-6, times.FindCounter(benchmark, "repeats_kept"),
                        times.FindCounter(benchmark, "redrawn_in_part"), times.FindCounter(benchmark, "pixels_redrawn_in_part"),
                        kept * 1e-6, kept / drawn);
        }
        if (const double without = times.FindCounter(benchmark, "without_shader_ns"); without > 0) {
            const double with = times.FindCounter(benchmark, "with_shader_ns");
            std::printf("%s: the raw frame %.3f ms, without its draws through a game's shader %.3f ms: those draws "
                        "%.3f ms where they are drawn (same run, frames in turn)\n",
                        what.c_str(), with * 1e-6, without * 1e-6, (with - without) * 1e-6);
        }
        if (const double alone = times.FindCounter(benchmark, "shader_alone_ns"); alone > 0)
            std::printf("%s: the game shader's draws alone, single-sampled, copied onto the window and presented: %.3f ms, "
                        "%.1f fps (same run)\n", what.c_str(), alone * 1e-6, 1e9 / alone);
    }
    PrintBlurRows(times, threads);
}

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, PrintRatios); }
