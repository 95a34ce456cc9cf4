// The rail enemy run frame by frame through the runner's passes (its begin step repeats its step
// at 60): laying its rail from path_main, the kinds' rides, pushes and releases, the shuttle's
// rings, its emitter, the hint of path type 3, its drawing and its ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/event_numbers.h"
#include "enemy_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/level_road_kit.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
namespace fn = game_function;
using enemy_test::BuiltinOf;
using enemy_test::CallReal;
using enemy_test::EnemyWorld;
using enemy_test::EventBinding;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;
using level_road::ScriptCallLog;

std::vector<EventBinding> RailEvents()
{
    const int32_t rail = obj::obj_path_multi;
    return {
        {rail, EventType::Create, 0, ksl_Object_obj_path_multi_Create_0},
        {rail, EventType::Destroy, 0, ksl_Object_obj_path_multi_Destroy_0},
        {rail, EventType::Step, 1, ksl_Object_obj_path_multi_Step_1},
        {rail, EventType::Step, 0, ksl_Object_obj_path_multi_Step_0},
        {rail, EventType::Alarm, 0, ksl_Object_obj_path_multi_Alarm_0},
        {rail, EventType::Alarm, 1, ksl_Object_obj_path_multi_Alarm_1},
        {rail, EventType::Alarm, 2, ksl_Object_obj_path_multi_Alarm_2},
        {rail, EventType::Alarm, 3, ksl_Object_obj_path_multi_Alarm_3},
        {rail, EventType::Alarm, 6, ksl_Object_obj_path_multi_Alarm_6},
        {rail, EventType::Other, OtherEvent::RoomEnd, ksl_Object_obj_path_multi_Other_5},
    };
}

struct RailWorld {
    explicit RailWorld(int speed, const char* room = "room_art")
        : world({.room = room, .width = 1280, .height = 720, .speed = speed, .controller = false}, {}, {}, {}, RailEvents())
    {
    }
    // A rail enemy at the first point with the points in path_main, as the wall script makes it.
    CInstance* Rail(const std::vector<std::pair<double, double>>& points, double type)
    {
        CInstance* rail = world.Make(obj::obj_path_multi, points.empty() ? 640 : points[0].first, points.empty() ? 360 : points[0].second);
        for (const auto& [x, y] : points) CallReal(rail, fn::path_add_point, {VarOf(rail, slot::path_main), x, y, 100});
        SetVar(rail, slot::path_type, type);
        SetVar(rail, slot::spawn_spot, 3);
        return rail;
    }
    EnemyWorld world;
};

double Points(CInstance* rail) { return CallReal(rail, fn::path_get_number, {VarOf(rail, slot::path)}); }

// The frames (from 1) in which the laid rail gains a point, and the frame its body starts.
struct Laying {
    std::vector<int> points;
    int start = 0;
};

Laying Lay(RailWorld& rails, CInstance* rail, int frames)
{
    Laying laying;
    double before = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        rails.world.Frame();
        if (VarOf(rail, slot::spawned) > 0.5 && Points(rail) > before) laying.points.push_back(frame);
        if (VarOf(rail, slot::spawned) > 0.5) before = Points(rail);
        if (!laying.start && BuiltinOf(rail, var::path_speed) != 0) laying.start = frame;
    }
    return laying;
}

TEST(RailEnemy, LaysAPointEveryIntervalAndStartsItsBodyOneIntervalAfterTheLast)
{
    struct Case {
        int speed;
        double type;
        int first, later;
    };
    for (const Case c : {Case{60, 0, 5, 5}, Case{120, 0, 10, 10}, Case{60, 7, 5, 2}, Case{120, 7, 10, 3}}) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " at " << c.speed);
        RailWorld rails(c.speed);
        CInstance* rail = rails.Rail({{200, 300}, {400, 300}, {400, 500}, {600, 500}}, c.type);
        EXPECT_EQ(rail->objectIndex, 332);
        EXPECT_EQ(BuiltinOf(rail, var::alarm, Element(6)), 1);
        const Laying laying = Lay(rails, rail, 80);
        ASSERT_EQ(laying.points.size(), 4u);
        for (size_t n = 1; n < 4; ++n) EXPECT_EQ(laying.points[n] - laying.points[n - 1], c.later) << n;
        // The start-up runs in the first frame: at 60 in its begin step, before that frame's alarm
        // pass, at 120 in its step, after it; the first interval counts alarm passes from there.
        EXPECT_EQ(laying.points[0] - (c.speed == 60 ? 0 : 1), c.first);
        EXPECT_NEAR(VarOf(rail, slot::time_between_points_spawn), c.speed * (c.type == 7 ? 0.02777 : 0.083333), 1e-12);
        EXPECT_EQ(laying.start - laying.points[3], c.later) << "the body starts on the fifth firing";
        EXPECT_EQ(VarOf(rail, slot::spawning), 0);
        EXPECT_EQ(VarOf(rail, slot::active), 1);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// Each enemy owns an emitter with one looping rail sound; a warning plays except in room_art3,
// where the emitter is silent.
TEST(RailEnemy, EachEnemyOwnsAnEmitterAndTheWarningPlaysOutsideTheThirdArtRoom)
{
    for (const char* room : {"room_art", "room_art3"}) {
        SCOPED_TRACE(room);
        RailWorld rails(60, room);
        rails.Rail({{200, 300}, {400, 300}}, 0);
        rails.Rail({{200, 400}, {400, 400}}, 0);
        rails.world.Frame();
        EXPECT_EQ(rails.world.CallsTo("audio_emitter_create").size(), 2u);
        const auto loops = rails.world.CallsTo("audio_play_sound_on");
        ASSERT_EQ(loops.size(), 2u);
        for (size_t n = 0; n < 2; ++n)
            EXPECT_EQ(loops[n].arguments, (std::vector<double>{double(n), game_sound::snd_pathSound1, 1, 5}));
        const auto falloff = rails.world.CallsTo("audio_emitter_falloff");
        ASSERT_EQ(falloff.size(), 2u);
        EXPECT_EQ(falloff[0].arguments, (std::vector<double>{0, 1280 * 0.6, 1280 * 1.2, 1}));
        int warnings = 0;
        for (const auto& call : rails.world.CallsTo("audio_play_sound"))
            warnings += call.arguments[0] == game_sound::snd_tails_warning;
        const bool silent = std::string(room) == "room_art3";
        EXPECT_EQ(warnings, silent ? 0 : 2);
        const auto gains = rails.world.CallsTo("audio_emitter_gain");
        ASSERT_EQ(gains.size(), 2u);
        for (const auto& gain : gains) EXPECT_EQ(gain.arguments[1], silent ? 0 : 1);
        if (!silent)
            for (const auto& pitch : rails.world.CallsTo("audio_sound_pitch")) {
                EXPECT_GE(pitch.arguments[1], 0.7);
                EXPECT_LT(pitch.arguments[1], 1.3);
            }
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// In room_art2 a rail enemy's start-up tells the secret gradient controller its emitter is there;
// elsewhere the controller is left alone.
TEST(RailEnemy, StartUpInTheSecondArtRoomMarksTheGradientControllersEmitter)
{
    for (const char* room : {"room_art2", "room_art"}) {
        SCOPED_TRACE(room);
        RailWorld rails(60, room);
        CInstance* gradient = rails.world.Make(obj::obj_secret_gradient_controller, 0, 0);
        SetVar(gradient, slot::emitter_spawned, 0);
        rails.Rail({{200, 300}, {400, 300}}, 0);
        rails.world.Frame();
        EXPECT_EQ(VarOf(gradient, slot::emitter_spawned), std::string(room) == "room_art2" ? 1 : 0);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The auto-moving rail: invisible at first, the global and the projectile controller's auto_rail
// set, one collider following it; its destruction clears both flags.
TEST(RailEnemy, AutoRailMakesOneColliderAndSetsTheFlagsItsDestructionClears)
{
    RailWorld rails(60);
    CInstance* controller = rails.world.Instances(obj::obj_projectile_controller).at(0);  // the world's pool
    CInstance* rail = rails.Rail({{200, 300}, {600, 300}}, 5);
    rails.world.Frame();
    EXPECT_EQ(VarOf(rail, slot::alpha), 0);
    EXPECT_EQ(Global_Real(global_slot::auto_rail), 1);
    EXPECT_EQ(VarOf(controller, slot::auto_rail), 1);
    const auto colliders = rails.world.Instances(obj::obj_collider_circ128);
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(VarOf(colliders[0], slot::ID), rail->id);
    EXPECT_EQ(VarOf(rail, slot::collider), colliders[0]->id);
    CallReal(rail, fn::instance_destroy, {});
    EXPECT_EQ(Global_Real(global_slot::auto_rail), 0);
    EXPECT_EQ(VarOf(controller, slot::auto_rail), 0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// A gel body segment with a 16 x 16 box centred on the point.
CInstance* Segment(EnemyWorld& world, double x, double y)
{
    CInstance* segment = world.Make(obj::obj_body2, x - 8, y - 8);
    segment->spriteIndex = 0;
    segment->bboxDirty = true;
    return segment;
}
void Place(CInstance* segment, const CInstance* on)
{
    segment->x = on->x - 8;
    segment->y = on->y - 8;
    segment->bboxDirty = true;
}

// A long straight rail at 120 steps a second (one step a frame), ridden to its end; a segment that
// follows the head during the ride changes nothing.
CInstance* Arrived(RailWorld& rails, double type, CInstance*& segment)
{
    CInstance* rail = rails.Rail({{100, 300}, {3100, 300}}, type);
    segment = Segment(rails.world, 100, 300);
    rails.world.Frame();  // the start-up gives attack its value
    for (int frame = 0; frame < 600 && VarOf(rail, slot::attack) < 0.5; ++frame) {
        // On the head for most of the ride, away for its last part so no push follows the arrival
        // in its own step.
        Place(segment, rail);
        if (BuiltinOf(rail, var::path_position) > 0.9) segment->x = -500;
        rails.world.Frame();
        EXPECT_GE(BuiltinOf(rail, var::path_speed), 0) << "no push before the arrival";
    }
    EXPECT_EQ(VarOf(rail, slot::attack), 1);
    if (type != 5) {
        EXPECT_EQ(VarOf(rail, slot::touched), 0);
    }
    return rail;
}

TEST(RailBehaviours, NormalKindReachesTheFloorOnThe115thStepAndCreepsBackNoFurtherThanItsArrival)
{
    RailWorld rails(120);
    CInstance* segment = nullptr;
    CInstance* rail = Arrived(rails, 0, segment);
    const double arrival = VarOf(rail, slot::path_ending);
    EXPECT_EQ(arrival, BuiltinOf(rail, var::path_position));
    std::vector<double> speeds;
    for (int step = 1; step <= 120; ++step) {
        Place(segment, rail);
        rails.world.Frame();
        speeds.push_back(BuiltinOf(rail, var::path_speed));
    }
    EXPECT_GT(speeds[113], -8.0);
    EXPECT_EQ(speeds[114], -8.0);
    EXPECT_EQ(speeds[119], -8.0);
    EXPECT_EQ(VarOf(rail, slot::touched), 1);
    EXPECT_EQ(VarOf(rail, slot::dead), 0);
    segment->x = -500;
    segment->bboxDirty = true;
    for (int step = 0; step < 800; ++step) {
        rails.world.Frame();
        EXPECT_LE(BuiltinOf(rail, var::path_position), arrival) << step;
    }
    const double speed = BuiltinOf(rail, var::path_speed);
    EXPECT_GE(speed, 0.0);
    EXPECT_LT(speed, 0.024);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(RailBehaviours, HeavyKindClimbsBackToTheEndOfItsRailAndIsHeldAt99Hundredths)
{
    RailWorld rails(120);
    CInstance* segment = nullptr;
    CInstance* rail = Arrived(rails, 1, segment);
    EXPECT_NEAR(BuiltinOf(rail, var::path_position), 0.99, 1e-6);
    for (int step = 0; step < 100; ++step) {
        Place(segment, rail);
        rails.world.Frame();
    }
    EXPECT_EQ(BuiltinOf(rail, var::path_speed), -4.0);
    EXPECT_LT(BuiltinOf(rail, var::path_position), 0.95);
    segment->x = -500;
    segment->bboxDirty = true;
    for (int step = 0; step < 1200; ++step) rails.world.Frame();
    EXPECT_NEAR(BuiltinOf(rail, var::path_position), 0.99, 1e-6);
    EXPECT_EQ(BuiltinOf(rail, var::path_speed), 0.0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(RailBehaviours, AutoKindHoldsMinusOneAndAHalfUnderContactAndStopsAtExactlyZero)
{
    RailWorld rails(120);
    CInstance* segment = nullptr;
    CInstance* rail = Arrived(rails, 5, segment);
    EXPECT_EQ(VarOf(rail, slot::paused), 0) << "arrival frees the auto kind";
    EXPECT_EQ(BuiltinOf(rail, var::view_object, Element(0)), rail->id);
    for (int step = 0; step < 150; ++step) {
        Place(segment, rail);
        rails.world.Frame();
    }
    EXPECT_EQ(BuiltinOf(rail, var::path_speed), -1.5);
    segment->x = -500;
    segment->bboxDirty = true;
    for (int step = 0; step < 400; ++step) rails.world.Frame();
    EXPECT_EQ(BuiltinOf(rail, var::path_speed), 0.0);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The spitter under steady contact: after its first chord, three trail shots (speed 4, a trail of 2,
// from the rail's start toward the nearer body) and one chord every nine steps, the tick at 6 and
// right after each chord.
TEST(RailBehaviours, SpitterFiresThreeShotsAndOneChordEveryNineStepsOfContact)
{
    RailWorld rails(120);
    CInstance* segment = nullptr;
    CInstance* rail = Arrived(rails, 2, segment);
    rails.world.Make(obj::obj_player, 100, 700);
    struct Step {
        int shots = 0, chords = 0, ticks = 0;
    };
    std::vector<Step> steps;
    std::vector<std::vector<double>> shots;
    std::vector<double> chordPitches;
    for (int step = 0; step <= 36; ++step) {
        Place(segment, rail);
        rails.world.builtins.clear();
        ScriptCallLog log;
        rails.world.Frame();
        Step seen;
        for (const GameScriptCall& call : log.calls) {
            if (call.script != ksl_Script_projectile_spawn_trail) continue;
            ++seen.shots;
            std::vector<double> arguments;
            for (const HeldValue& argument : call.arguments) arguments.push_back(argument.Real());
            shots.push_back(arguments);
        }
        const auto plays = rails.world.CallsTo("audio_play_sound");
        const auto pitches = rails.world.CallsTo("audio_sound_pitch");
        for (const auto& play : plays) {
            seen.chords += play.arguments[0] == game_sound::snd_synthChord;
            seen.ticks += play.arguments[0] == game_sound::snd_blipBlop1;
        }
        for (const auto& pitch : pitches)
            if (pitch.arguments[0] != game_sound::snd_blipBlop1) chordPitches.push_back(pitch.arguments[1]);
        steps.push_back(seen);
    }
    EXPECT_EQ(steps[0].chords, 1) << "the first contact finds hit clear";
    EXPECT_EQ(steps[0].ticks, 1) << "the tick right after the chord";
    for (int step = 1; step <= 36; ++step) {
        const int phase = step % 9;
        EXPECT_EQ(steps[size_t(step)].shots, phase % 3 == 0 ? 1 : 0) << step;
        EXPECT_EQ(steps[size_t(step)].chords, phase == 0 ? 1 : 0) << step;
        EXPECT_EQ(steps[size_t(step)].ticks, phase == 0 || phase == 6 ? 1 : 0) << step;
    }
    ASSERT_FALSE(shots.empty());
    for (const auto& shot : shots) EXPECT_EQ(shot, (std::vector<double>{100, 300, 4, 270, 2}));
    EXPECT_EQ(chordPitches.size(), 5u);
    for (double pitch : chordPitches) {
        EXPECT_GE(pitch, 0.75);
        EXPECT_LT(pitch, 2);
    }
    EXPECT_EQ(VarOf(rail, slot::touched), 1);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Until death the emitter's pitch is 2 - path_position in every step (the step runs before the
// frame's motion, so it takes the position the frame began with).
TEST(RailBehaviours, EmitterPitchIsTwoLessThePathPosition)
{
    RailWorld rails(120);
    CInstance* rail = rails.Rail({{100, 300}, {700, 300}}, 0);
    int pitched = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const double before = BuiltinOf(rail, var::path_position);
        const size_t calls = rails.world.CallsTo("audio_emitter_pitch").size();
        rails.world.Frame();
        const auto pitches = rails.world.CallsTo("audio_emitter_pitch");
        if (pitches.size() == calls) continue;
        ++pitched;
        EXPECT_EQ(pitches.back().arguments[0], VarOf(rail, slot::s_emit));
        EXPECT_NEAR(pitches.back().arguments[1], 2 - before, 1e-12) << frame;
    }
    EXPECT_GT(pitched, 150);
    EXPECT_EQ(VarOf(rail, slot::attack), 1);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// A rail of one point never arrives and never bursts; an empty rail leaves its body where it was
// made; one destroyed before its first step frees no emitter and still reports to its group.
TEST(RailEnemy, ShortRailsAndAnEarlyDestruction)
{
    RailWorld rails(60);
    CInstance* one = rails.Rail({{300, 300}}, 0);
    CInstance* empty = rails.Rail({}, 0);
    for (int frame = 0; frame < 600; ++frame) rails.world.Frame();
    EXPECT_EQ(VarOf(one, slot::attack), 0);
    EXPECT_EQ(BuiltinOf(one, var::alarm, Element(0)), -1);
    EXPECT_EQ(one->x, 300);
    EXPECT_EQ(empty->x, 640);
    EXPECT_EQ(empty->y, 360);
    EXPECT_EQ(rails.world.CountOf(obj::obj_path_multi), 2);
    rails.world.builtins.clear();
    CInstance* early = rails.Rail({{100, 100}, {200, 100}}, 0);
    ScriptCallLog log;
    CallReal(early, fn::instance_destroy, {});
    EXPECT_TRUE(rails.world.CallsTo("audio_emitter_free").empty());
    int reports = 0;
    for (const GameScriptCall& call : log.calls) reports += call.script == ksl_Script_enemy_wall_destroy_logic;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(rails.world.CountOf(obj::obj_flashCircle), 0) << "no effects for an enemy that never started";
    // A started one frees its own emitter and shows the effects.
    CallReal(one, fn::instance_destroy, {});
    const auto freed = rails.world.CallsTo("audio_emitter_free");
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0].arguments[0], VarOf(one, slot::s_emit));
    EXPECT_EQ(rails.world.CountOf(obj::obj_flashCircle), 4);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The shuttle fires six shots at 3R, 6R, 9R, 12R and 15R step runs, then every 3R from 6R.
TEST(RailEnemy, ShuttleFiresItsRingOnItsClock)
{
    RailWorld rails(60);
    rails.Rail({{200, 300}, {800, 300}}, 4);
    std::vector<int> rings;
    int shots = 0;
    for (int frame = 1; frame <= 700; ++frame) {
        rails.world.Frame();
        const int now = rails.world.CountOf(obj::obj_projectile);
        if (now > shots) {
            EXPECT_EQ(now - shots, 6) << frame;
            rings.push_back(frame);
        }
        shots = now;
    }
    EXPECT_EQ(rings, (std::vector<int>{90, 180, 270, 360, 450, 510, 600, 690}));
    const auto bullets = rails.world.Instances(obj::obj_projectile);
    for (int n = 0; n < 6; ++n) {
        EXPECT_NEAR(BuiltinOf(bullets[n], var::direction), n * 60.0, 1e-4);
        EXPECT_EQ(BuiltinOf(bullets[n], var::speed), 0.5);
    }
}

// The death: in room_longg the emitter follows the head and the sound is snd_intro_05; elsewhere
// snd_gunshotLow with its voice at pitch 2.
TEST(RailEnemy, DeathSoundAndEmitterPlaceByRoom)
{
    for (const char* room : {"room_longg", "room_art"}) {
        SCOPED_TRACE(room);
        RailWorld rails(60, room);
        rails.world.Make(obj::obj_player, 1000, 50);
        CInstance* rail = rails.Rail({{200, 300}, {800, 300}}, 0);
        rails.world.Frame();
        const bool longg = std::string(room) == "room_longg";
        const auto places = rails.world.CallsTo("audio_emitter_position");
        ASSERT_FALSE(places.empty());
        EXPECT_EQ(places.back().arguments[1], longg ? 1000 : rail->x);
        EXPECT_EQ(places.back().arguments[2], longg ? 50 : rail->y);
        rails.world.builtins.clear();
        SetBuiltin(rail, var::alarm, 1, Element(1));
        rails.world.Frame();
        EXPECT_EQ(rails.world.CountOf(obj::obj_path_multi), 0);
        const auto plays = rails.world.CallsTo("audio_play_sound");
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].arguments[0], longg ? game_sound::snd_intro_05 : game_sound::snd_gunshotLow);
        const auto pitches = rails.world.CallsTo("audio_sound_pitch");
        if (longg) {
            EXPECT_TRUE(pitches.empty());
        } else {
            ASSERT_EQ(pitches.size(), 1u);
            EXPECT_EQ(pitches[0].arguments, (std::vector<double>{2, 2})) << "the second voice, the first being the warning";
        }
    }
}

// The hint of path type 3: touches count only after 4R step runs; an enemy touched before its
// counter passes 8R never shows it; while it shows, one particle a drawn frame.
TEST(RailHint, ShowsAfterEightSecondsOfStepsUntilATouch)
{
    const int speed = 120;
    {
        RailWorld rails(speed);
        CInstance* rail = rails.Rail({{100, 300}, {20100, 300}}, 3);
        CInstance* segment = Segment(rails.world, 640, 600);
        for (int step = 0; step < speed * 4; ++step) {
            Place(segment, rail);
            rails.world.Frame();
        }
        EXPECT_EQ(VarOf(rail, slot::touched), 0) << "not recorded in the first 4R runs";
        Place(segment, rail);
        rails.world.Frame();
        EXPECT_EQ(VarOf(rail, slot::touched), 1);
        for (int step = 0; step < speed * 5; ++step) rails.world.Frame();
        const int particles = rails.world.CountOf(obj::obj_wallParticles);
        enemy_test::RunScript(ksl_Script_path_detachghost_text, rail);
        EXPECT_EQ(rails.world.CountOf(obj::obj_wallParticles), particles) << "touched: no hint";
    }
    {
        RailWorld rails(speed);
        CInstance* rail = rails.Rail({{100, 300}, {1100, 300}}, 3);
        for (int step = 0; step < speed * 8; ++step) rails.world.Frame();
        EXPECT_EQ(VarOf(rail, slot::touchCounter), speed * 8);
        enemy_test::RunScript(ksl_Script_path_detachghost_text, rail);
        EXPECT_EQ(rails.world.CountOf(obj::obj_wallParticles), 0) << "not yet past 8R";
        rails.world.Frame();
        for (int drawn = 1; drawn <= 3; ++drawn) {
            enemy_test::RunScript(ksl_Script_path_detachghost_text, rail);
            EXPECT_EQ(rails.world.CountOf(obj::obj_wallParticles), drawn);
        }
        EXPECT_EQ(BuiltinOf(rail, var::depth), -20);
        for (CInstance* particle : rails.world.Instances(obj::obj_wallParticles)) {
            EXPECT_EQ(particle->y, float(rail->y - 39));
            EXPECT_LE(particle->x, rail->x - 5);
            EXPECT_GE(particle->x, rail->x - 200);
        }
    }
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The rail enemy's Draw by its state: nothing before its start-up; then the rail (the laid path,
// the copy once dead, path_main for the auto kind) shaken by grow / 4 and grow2 / 4, the start
// square and marker, and the body: a disc with its contact ring, or the auto kind's wall-coloured
// disc and ring; the death square once dead; the hint script for path type 3.
TEST(RailEnemyDraw, TheRailTheSquaresAndTheBodyByKindAndState)
{
    struct Case {
        double type;
        bool dead;
        bool collision;
    };
    const Case cases[] = {{0, false, true}, {0, true, false}, {5, false, false}, {5, true, false}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << (c.dead ? " dead" : "") << (c.collision ? " touched" : ""));
        RailWorld rails(60);
        CInstance* rail = rails.Rail({{200, 300}, {600, 300}, {600, 500}}, c.type);
        {
            enemy_test::BuiltinSpy spy({"draw_set_alpha", "draw_set_colour", "draw_rectangle", "draw_circle"});
            ScriptCallLog log;
            ksl_Object_obj_path_multi_Draw_0(rail, rail);
            EXPECT_TRUE(spy.calls.empty()) << "nothing before the start-up";
            EXPECT_TRUE(log.calls.empty());
        }
        for (int frame = 0; frame < 30; ++frame) rails.world.Frame();
        SetVar(rail, slot::grow, 4);
        SetVar(rail, slot::grow2, -8);
        SetVar(rail, slot::alpha, 0.75);
        SetVar(rail, slot::dead, c.dead);
        SetVar(rail, slot::collision, c.collision);
        const double width = VarOf(rail, slot::width), height = VarOf(rail, slot::height);
        const double x = rail->x, y = rail->y;
        enemy_test::BuiltinSpy spy({"draw_set_alpha", "draw_set_colour", "draw_rectangle", "draw_circle"});
        ScriptCallLog log;
        ksl_Object_obj_path_multi_Draw_0(rail, rail);
        const auto colour = [](int32_t position) { return Global_Real(global_slot::first_colour + position); };
        ASSERT_GE(spy.calls.size(), 6u);
        EXPECT_EQ(spy.calls[0].function, "draw_set_alpha");
        EXPECT_EQ(spy.calls[0].arguments, (std::vector<double>{0.75}));
        EXPECT_EQ(spy.calls[1].arguments, (std::vector<double>{colour(palette::railColor)}));
        EXPECT_EQ(spy.calls[2].function, "draw_rectangle");
        EXPECT_EQ(spy.calls[2].arguments, (std::vector<double>{200 - 2 * width - 4, 300 - 2 * height - 4, 200 + 2 * width + 4,
                                                               300 + 2 * height + 4, 1}))
            << "the start square";
        EXPECT_EQ(spy.calls[3].arguments, (std::vector<double>{200, 300, 200, 300, 1})) << "the marker, a point";
        EXPECT_EQ(spy.calls[4].arguments, (std::vector<double>{colour(palette::player1Color)}));
        std::vector<std::vector<double>> expected;
        if (c.type == 5) {
            const double radius = VarOf(rail, slot::player_2_color);
            expected = {{colour(palette::wallColor)}, {x, y, radius, 0}, {colour(palette::wallPaintedColor)}};
        } else {
            expected = {{x, y, width * 0.5 + 4, 0}};
        }
        if (c.dead) expected.push_back({200 - 2 * width + 8, 300 - 2 * height + 8, 200 + 2 * width - 8, 300 + 2 * height - 8, 1});
        ASSERT_EQ(spy.calls.size(), 5 + expected.size());
        for (size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(spy.calls[5 + n].arguments, expected[n]) << n;

        const int32_t shown = c.dead ? slot::pathClone : c.type == 5 ? slot::path_main : slot::path;
        std::vector<std::vector<double>> rings, laid, hints;
        for (const GameScriptCall& call : log.calls) {
            std::vector<double> arguments;
            for (const HeldValue& argument : call.arguments) arguments.push_back(argument.Real());
            if (call.script == ksl_Script_draw_path_workaround) laid.push_back(arguments);
            if (call.script == ksl_Script_draw_circle_width) rings.push_back(arguments);
            if (call.script == ksl_Script_path_detachghost_text) hints.push_back(arguments);
        }
        ASSERT_EQ(laid.size(), 1u);
        EXPECT_EQ(laid[0], (std::vector<double>{VarOf(rail, shown), 200 + 1, 300 - 2, 0}));
        if (c.type == 5) {
            EXPECT_EQ(rings, (std::vector<std::vector<double>>{{x, y, VarOf(rail, slot::player_2_color), 3, 64}}));
        } else if (c.collision) {
            EXPECT_EQ(rings, (std::vector<std::vector<double>>{{x, y, width + 4, 1, 48}}));
        } else {
            EXPECT_TRUE(rings.empty());
        }
        EXPECT_EQ(hints.size(), c.type == 3 ? 1u : 0u);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

}  // namespace
