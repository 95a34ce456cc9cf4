// The ring shooters and the circle-burst path enemy run frame by frame through the runner's passes:
// the hunter's spawn phase, speed and fan; the stationary one's clock, proximity ring and end; the
// path enemy's ride, breeding and tally; the drawing of all three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/event_numbers.h"
#include "draw_calls.h"
#include "enemy_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/level_road_kit.h"
#include "game/builtin_spy.h"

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

std::vector<EventBinding> ShooterEvents()
{
    const int32_t hunter = obj::obj_circleBurst_multi, still = obj::obj_motionless_circleBurst,
                  rider = obj::obj_pathEnemy_circleBurst;
    return {
        {hunter, EventType::Create, 0, ksl_Object_obj_circleBurst_multi_Create_0},
        {hunter, EventType::Destroy, 0, ksl_Object_obj_circleBurst_multi_Destroy_0},
        {hunter, EventType::Alarm, 0, ksl_Object_obj_circleBurst_multi_Alarm_0},
        {hunter, EventType::Alarm, 1, ksl_Object_obj_circleBurst_multi_Alarm_1},
        {hunter, EventType::Alarm, 2, ksl_Object_obj_circleBurst_multi_Alarm_2},
        {hunter, EventType::Step, 0, ksl_Object_obj_circleBurst_multi_Step_0},
        {hunter, EventType::Step, 1, ksl_Object_obj_circleBurst_multi_Step_1},
        {hunter, EventType::Step, 2, ksl_Object_obj_circleBurst_multi_Step_2},
        {still, EventType::Create, 0, ksl_Object_obj_motionless_circleBurst_Create_0},
        {still, EventType::Destroy, 0, ksl_Object_obj_motionless_circleBurst_Destroy_0},
        {still, EventType::Alarm, 0, ksl_Object_obj_motionless_circleBurst_Alarm_0},
        {still, EventType::Alarm, 1, ksl_Object_obj_motionless_circleBurst_Alarm_1},
        {still, EventType::Alarm, 2, ksl_Object_obj_motionless_circleBurst_Alarm_2},
        {still, EventType::Step, 0, ksl_Object_obj_motionless_circleBurst_Step_0},
        {rider, EventType::Create, 0, ksl_Object_obj_pathEnemy_circleBurst_Create_0},
        {rider, EventType::Destroy, 0, ksl_Object_obj_pathEnemy_circleBurst_Destroy_0},
        {rider, EventType::Alarm, 0, ksl_Object_obj_pathEnemy_circleBurst_Alarm_0},
        {rider, EventType::Alarm, 1, ksl_Object_obj_pathEnemy_circleBurst_Alarm_1},
        {rider, EventType::Step, 0, ksl_Object_obj_pathEnemy_circleBurst_Step_0},
        {rider, EventType::Other, OtherEvent::RoomEnd, ksl_Object_obj_pathEnemy_circleBurst_Other_5},
    };
}

std::vector<std::pair<int32_t, int32_t>> ShooterParents()
{
    return {{obj::obj_circleBurst_multi, obj::obj_turtle}, {obj::obj_motionless_circleBurst, obj::obj_turtle}};
}

struct ShooterWorld {
    explicit ShooterWorld(int speed)
        : world({.room = "room_art", .width = 1920, .height = 1080, .speed = speed, .controller = false}, {}, {},
                ShooterParents(), ShooterEvents())
    {
    }
    EnemyWorld world;
};

// A body with a 16 x 16 box centred on the point.
CInstance* Body(EnemyWorld& world, int32_t object, double x, double y)
{
    CInstance* body = world.Make(object, x - 8, y - 8);
    body->spriteIndex = 0;
    body->bboxDirty = true;
    return body;
}

// The gel body's head as the kill tests read it: not stunned, no power-up, no hard body.
CInstance* Head(EnemyWorld& world, double x, double y)
{
    CInstance* head = world.Make(obj::obj_player, x, y);
    SetVar(head, slot::stun, 0);
    SetVar(head, slot::player2_powerup, 0);
    SetVar(head, slot::player2, -4);
    return head;
}

std::vector<std::vector<double>> SmallShots(const ScriptCallLog& log)
{
    std::vector<std::vector<double>> shots;
    for (const GameScriptCall& call : log.calls)
        if (call.script == ksl_Script_projectile_spawn_small) {
            std::vector<double> arguments;
            for (const HeldValue& argument : call.arguments) arguments.push_back(argument.Real());
            shots.push_back(arguments);
        }
    return shots;
}

TEST(HuntingRingShooter, SpawnPhaseOf300StepsThenTwiceMoveSpeedAt60)
{
    for (int speed : {60, 120}) {
        SCOPED_TRACE(speed);
        ShooterWorld shooters(speed);
        Cell_Set(Global_Cell(global_slot::totalEnemies), 0.0);
        Head(shooters.world, 1200, 800);  // between 800 and 1400 pixels away
        CInstance* hunter = shooters.world.Make(obj::obj_circleBurst_multi, 200, 200);
        EXPECT_EQ(Global_Real(global_slot::totalEnemies), 1);
        EXPECT_EQ(CallReal(hunter, fn::path_get_number, {Cell_ElementReal(Self_Cell(hunter, slot::path), Element(4))}), 10);
        for (int step = 1; step < 300; ++step) shooters.world.Frame();
        EXPECT_GT(VarOf(hunter, slot::spawnGrow), 0.05);
        EXPECT_EQ(BuiltinOf(hunter, var::speed), 0);
        EXPECT_EQ(hunter->x, 200);
        shooters.world.Frame();
        EXPECT_EQ(BuiltinOf(hunter, var::speed), speed == 60 ? 4 : 2) << "the first hunting step, moveSpeed 2";
        shooters.world.Frame();
        EXPECT_EQ(BuiltinOf(hunter, var::speed), speed == 60 ? 6 : 3) << "far away: moveSpeed 3";
        CallReal(hunter, fn::instance_destroy, {});
        EXPECT_EQ(Global_Real(global_slot::totalEnemies), 1) << "destroying it does not lower the tally";
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// A charge ends in either volley; the fan's five small shots leave at -40 to 40 degrees from the
// direction to the first obj_player.
TEST(HuntingRingShooter, FanLeavesAtFortyDegreeSteps)
{
    ShooterWorld shooters(60);
    CInstance* head = Head(shooters.world, 900, 700);
    CInstance* hunter = shooters.world.Make(obj::obj_circleBurst_multi, 500, 500);
    SetVar(hunter, slot::spawnGrow, 0);
    const double toHead = CallReal(hunter, fn::point_direction, {500, 500, head->x, head->y});
    bool fan = false;
    for (int attempt = 0; attempt < 60 && !fan; ++attempt) {
        hunter->x = 500;
        hunter->y = 500;
        SetBuiltin(hunter, var::speed, 0);
        SetVar(hunter, slot::mode, 1);
        SetVar(hunter, slot::counter, 61);
        ScriptCallLog log;
        const int bullets = shooters.world.CountOf(obj::obj_projectile);
        shooters.world.Frame();
        const auto shots = SmallShots(log);
        if (shots.empty()) {
            EXPECT_EQ(shooters.world.CountOf(obj::obj_projectile), bullets + 5);
            continue;
        }
        fan = true;
        ASSERT_EQ(shots.size(), 5u);
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(shots[n][0], 500);
            EXPECT_EQ(shots[n][2], 1);
            EXPECT_NEAR(shots[n][3], toHead - 40 + 20 * n, 1e-9);
        }
        EXPECT_EQ(VarOf(hunter, slot::mode), 0);
    }
    EXPECT_TRUE(fan);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(HuntingRingShooter, NoHeadInTheRoomGivesNoError)
{
    ShooterWorld shooters(60);
    CInstance* hunter = shooters.world.Make(obj::obj_circleBurst_multi, 500, 500);
    for (int step = 0; step < 420; ++step) shooters.world.Frame();
    EXPECT_EQ(VarOf(hunter, slot::player), -4);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// A hunter past its spawn phase, hunting (mode 0), with a head `distance` to its right.
struct Hunt {
    explicit Hunt(int speed, double distance = 650) : shooters(speed)
    {
        Cell_Set(Global_Cell(global_slot::gameState), "active");
        head = Head(shooters.world, 500 + distance, 500);
        hunter = shooters.world.Make(obj::obj_circleBurst_multi, 500, 500);
        SetVar(hunter, slot::spawnGrow, 0);
    }
    void Step() { ksl_Object_obj_circleBurst_multi_Step_0(hunter, hunter); }
    ShooterWorld shooters;
    CInstance* head;
    CInstance* hunter;
};

// The hunt by the head's distance (from the hunter's point to the head's whole-pixel box), at both
// room speeds: re-aim and 1.5 within 350 once counter
// has passed room_speed; the charge between 350 and 500 (both strict) once it has passed
// room_speed x 1.8, the charge block running at once; nothing from 500 to 800; 3 and a re-aim past
// 800; 2 past 1400. The counter has counted this step before the tests.
TEST(HuntingRingShooter, TheHuntByDistanceAndTheChargeBand)
{
    struct Row {
        double distance, counterFactor;   // counter before the step, in room_speed units (plus the step's 1)
        double mode, moveSpeed;
        bool aims, countsAgain;
    };
    const Row rows[] = {
        {349, 1.0, 0, 1.5, true, true},  {350, 1.0, 0, 1.5, true, true},  {349, 1.0 - 1e-9, 0, 2, false, false},
        {351, 1.8, 1, 0, false, true},   {499, 1.8, 1, 0, false, true},   {420, 1.8 - 1e-9, 0, 2, false, false},
        {500, 1.8, 0, 2, false, false},  {650, 5, 0, 2, false, false},    {800, 5, 0, 2, false, false},
        {801, 1.0, 0, 3, true, false},   {1401, 1.0, 0, 2, true, false},
    };
    for (int speed : {60, 120}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << "at " << speed << ", " << row.distance << " pixels, counter "
                                              << row.counterFactor << " x room_speed");
            Hunt hunt(speed, row.distance);
            const double counter = std::round(row.counterFactor * speed) - (row.counterFactor * speed != std::round(row.counterFactor * speed) ? 1 : 0);
            SetVar(hunt.hunter, slot::counter, counter);
            SetBuiltin(hunt.hunter, var::direction, 123);
            hunt.Step();
            EXPECT_EQ(VarOf(hunt.hunter, slot::mode), row.mode);
            EXPECT_EQ(VarOf(hunt.hunter, slot::moveSpeed), row.moveSpeed);
            EXPECT_EQ(VarOf(hunt.hunter, slot::counter), row.countsAgain ? 0 : counter + 1);
            EXPECT_NEAR(VarOf(hunt.hunter, slot::grow), row.mode == 1 ? 0.2 : 0, 1e-12);
            const double aim = CallReal(hunt.hunter, fn::point_direction,
                                        {500, 500, hunt.head->x + VarOf(hunt.hunter, slot::xpos), hunt.head->y + VarOf(hunt.hunter, slot::ypos)});
            EXPECT_NEAR(BuiltinOf(hunt.hunter, var::direction), row.aims ? aim : 123, 1e-4);
        }
    }
}

// The four edges, each crossed and each only touched: the new heading's range (the runner keeps
// direction in [0, 360)), the return mode and a cleared counter; moveSpeed 1.5 except at the top,
// where only this step's speed is 1.5. The return ends once counter passes room_speed x 3, also
// while the game is not active.
TEST(HuntingRingShooter, EdgesTurnItBackIntoTheRoom)
{
    struct Row {
        const char* edge;
        double x, y;
        double from, span;   // heading range: from .. from + span, around the circle
        bool turns;
    };
    const Row rows[] = {
        {"top", 700, 39.5, 240, 40, true},          {"top, touched", 700, 40, 0, 0, false},
        {"bottom", 700, 1070.5, 20, 140, true},     {"bottom, touched", 700, 1070, 0, 0, false},
        {"right", 1920.5, 500, 110, 140, true},     {"right, touched", 1920, 500, 0, 0, false},
        {"left", -0.5, 500, 290, 140, true},        {"left, touched", 0, 500, 0, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        Hunt hunt(60);
        // random_range answering the low end of its range, then the high end.
        for (const int end : {0, 1}) {
            world_kit::BuiltinSpy random({"random_range"}, [end](const std::string&, const std::vector<double>& range) {
                return range.size() == 2 ? range[size_t(end)] : 0.0;
            });
            hunt.hunter->x = float(row.x);
            hunt.hunter->y = float(row.y);
            hunt.head->x = float(row.x + 650);
            hunt.head->y = float(row.y);
            SetVar(hunt.hunter, slot::mode, 0);
            SetVar(hunt.hunter, slot::counter, 10);
            SetVar(hunt.hunter, slot::moveSpeed, 0);
            SetBuiltin(hunt.hunter, var::direction, 5);
            hunt.Step();
            if (!row.turns) {
                EXPECT_EQ(VarOf(hunt.hunter, slot::mode), 0);
                EXPECT_EQ(BuiltinOf(hunt.hunter, var::direction), 5);
                EXPECT_EQ(VarOf(hunt.hunter, slot::counter), 11);
                EXPECT_TRUE(random.calls.empty());
                break;
            }
            EXPECT_EQ(VarOf(hunt.hunter, slot::mode), 2);
            EXPECT_EQ(VarOf(hunt.hunter, slot::counter), 0);
            EXPECT_NEAR(BuiltinOf(hunt.hunter, var::direction), std::fmod(row.from + end * row.span, 360), 1e-4) << "end " << end;
            const bool top = std::string(row.edge) == "top";
            EXPECT_EQ(VarOf(hunt.hunter, slot::moveSpeed), top ? 0 : 1.5) << "a top edge keeps moveSpeed";
            EXPECT_EQ(BuiltinOf(hunt.hunter, var::speed), top ? 1.5 : 0) << "this step's speed";
        }
    }
    Hunt hunt(60);
    SetVar(hunt.hunter, slot::mode, 2);
    SetVar(hunt.hunter, slot::counter, 179);
    Cell_Set(Global_Cell(global_slot::gameState), "paused");
    hunt.Step();
    EXPECT_EQ(VarOf(hunt.hunter, slot::mode), 2) << "counter 179 is not past 180";
    SetVar(hunt.hunter, slot::counter, 181);
    hunt.Step();
    EXPECT_EQ(VarOf(hunt.hunter, slot::mode), 0) << "back to the hunt, the game not active";
}

// The touch tests of its begin step against the square of half-size 30 + grow - spawnGrow: the head
// dies by both tests, by one when the hard body is not free or it has the power-up, by none when
// stunned or the game is not active or it is outside; the hard body in the box ends the hunter with
// a death sound at priority 3, the wall flash of size 30 and a burst in player1Color.
TEST(HuntingRingShooter, KillTestsAndItsDeathBurst)
{
    struct Case {
        const char* gameState;
        double stun, powerup;
        const char* hardState;
        double headX;   // the head's centre; its box is 16 wide
        int deaths;
    };
    const Case cases[] = {
        {"active", 0, 0, "free", 537, 2},  {"active", 0, 1, "free", 537, 1}, {"active", 0, 0, "stuck", 537, 1},
        {"active", 0, 1, "stuck", 537, 0}, {"active", 1, 0, "free", 537, 0}, {"paused", 0, 0, "free", 537, 0},
        {"active", 0, 0, "free", 539, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gameState << " stun " << c.stun << " power-up " << c.powerup << " "
                                          << c.hardState << " at " << c.headX);
        ShooterWorld shooters(60);
        CInstance* hunter = shooters.world.Make(obj::obj_circleBurst_multi, 500, 500);
        SetVar(hunter, slot::spawnGrow, 0);
        CInstance* hard = Body(shooters.world, obj::obj_player2, 1800, 1000);
        Cell_Set(Self_Cell(hard, slot::state), c.hardState);
        CInstance* head = Body(shooters.world, obj::obj_player, c.headX, 500);
        SetVar(head, slot::stun, c.stun);
        SetVar(head, slot::player2_powerup, c.powerup);
        SetVar(head, slot::player2, hard->id);
        SetVar(head, slot::invulnerability, 1);
        Cell_Set(Global_Cell(global_slot::gameState), c.gameState);
        ScriptCallLog log;
        ksl_Object_obj_circleBurst_multi_Step_1(hunter, hunter);
        int deaths = 0;
        for (const GameScriptCall& call : log.calls) deaths += call.script == ksl_Script_player_death;
        EXPECT_EQ(deaths, c.deaths);
    }
    // grow widens the box: 10 more reaches the head at 547.
    {
        ShooterWorld shooters(60);
        CInstance* hunter = shooters.world.Make(obj::obj_circleBurst_multi, 500, 500);
        SetVar(hunter, slot::spawnGrow, 0);
        SetVar(hunter, slot::grow, 10);
        CInstance* hard = Body(shooters.world, obj::obj_player2, 1800, 1000);
        Cell_Set(Self_Cell(hard, slot::state), "free");
        CInstance* head = Body(shooters.world, obj::obj_player, 547, 500);
        SetVar(head, slot::stun, 0);
        SetVar(head, slot::player2_powerup, 0);
        SetVar(head, slot::player2, hard->id);
        SetVar(head, slot::invulnerability, 1);
        Cell_Set(Global_Cell(global_slot::gameState), "active");
        ScriptCallLog log;
        ksl_Object_obj_circleBurst_multi_Step_2(hunter, hunter);
        int deaths = 0;
        for (const GameScriptCall& call : log.calls) deaths += call.script == ksl_Script_player_death;
        EXPECT_EQ(deaths, 2) << "the end step tests as the begin step does";
    }
    // The hard body (a child of obj_player2 counts) ends it.
    ShooterWorld shooters(60);
    Cell_Set(Global_Cell(global_slot::first_colour + palette::player1Color), 777.0);
    Cell_Set(Global_Cell(global_slot::numParticlePaint), 3.0);
    CInstance* hunter = shooters.world.Make(obj::obj_circleBurst_multi, 500, 500);
    SetVar(hunter, slot::spawnGrow, 0);
    const int flashes = shooters.world.CountOf(obj::obj_flashWall);
    Body(shooters.world, obj::obj_gelShape_2, 470, 520);
    shooters.world.builtins.clear();
    ScriptCallLog log;
    ksl_Object_obj_circleBurst_multi_Step_1(hunter, hunter);
    EXPECT_EQ(shooters.world.CountOf(obj::obj_circleBurst_multi), 0);
    const auto plays = shooters.world.CallsTo("audio_play_sound");
    ASSERT_EQ(plays.size(), 1u);
    const double deaths[] = {game_sound::snd_enemyDeath1, game_sound::snd_enemyDeath2, game_sound::snd_enemyDeath3,
                             game_sound::snd_enemyDeath4};
    EXPECT_NE(std::find(std::begin(deaths), std::end(deaths), plays[0].arguments[0]), std::end(deaths));
    EXPECT_EQ(plays[0].arguments[1], 3);
    EXPECT_EQ(plays[0].arguments[2], 0);
    ASSERT_EQ(shooters.world.CountOf(obj::obj_flashWall), flashes + 1);
    EXPECT_EQ(VarOf(shooters.world.Instances(obj::obj_flashWall).back(), slot::size), 30);
    EXPECT_EQ(log.Of({{ksl_Script_particle_burst, "particle_burst"}}),
              std::vector<std::string>{"particle_burst(500, 500, 32, 12, 777)"});
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Main rings exactly 3 seconds after creation and every 6 seconds after, each followed 15 steps
// later by the second ring.
TEST(StationaryRingShooter, RingsOnItsClock)
{
    for (int speed : {60, 120}) {
        SCOPED_TRACE(speed);
        ShooterWorld shooters(speed);
        shooters.world.Make(obj::obj_motionless_circleBurst, 700, 400);
        ScriptCallLog log;
        std::vector<std::pair<int, size_t>> rings;
        size_t seen = 0;
        for (int step = 1; step <= 9 * speed + 20; ++step) {
            shooters.world.Frame();
            const auto shots = SmallShots(log);
            if (shots.size() > seen) rings.push_back({step, shots.size() - seen});
            seen = shots.size();
        }
        const std::vector<std::pair<int, size_t>> expected = {
            {3 * speed, 14}, {3 * speed + 15, 8}, {9 * speed, 14}, {9 * speed + 15, 8}};
        EXPECT_EQ(rings, expected);
        const auto shots = SmallShots(log);
        for (int n = 0; n < 8; ++n) EXPECT_EQ(shots[n], (std::vector<double>{700, 400, 3, n * 45.0}));
        for (int n = 0; n < 6; ++n) EXPECT_EQ(shots[8 + n], (std::vector<double>{700, 400, 0.4, n * 60.0}));
        for (int n = 0; n < 8; ++n) EXPECT_EQ(shots[14 + n], (std::vector<double>{700, 400, 3, n * 45.0}));
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The hard body within 100 pixels of one makes every one fire 20 shots once; within 30 pixels of
// the centre it destroys it from the first step.
TEST(StationaryRingShooter, HardBodyTriggersEveryProximityRingAndKillsWithin30Pixels)
{
    ShooterWorld shooters(60);
    CInstance* near = shooters.world.Make(obj::obj_motionless_circleBurst, 400, 400);
    CInstance* far = shooters.world.Make(obj::obj_motionless_circleBurst, 1400, 800);
    CInstance* hard = Body(shooters.world, obj::obj_player2, 400, 200);
    shooters.world.Frame();
    ScriptCallLog log;
    hard->y = 400 - 90 - 8;
    hard->bboxDirty = true;
    shooters.world.Frame();
    auto shots = SmallShots(log);
    ASSERT_EQ(shots.size(), 40u);
    // Each fires its twenty from its own position, one instance after the other.
    const bool nearFirst = shots[0][0] == 400;
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(shots[nearFirst ? n : 20 + n], (std::vector<double>{400, 400, 3, n * 18.0}));
        EXPECT_EQ(shots[nearFirst ? 20 + n : n], (std::vector<double>{1400, 800, 3, n * 18.0}));
    }
    EXPECT_EQ(VarOf(near, slot::player_near), 1);
    EXPECT_EQ(VarOf(far, slot::player_near), 1);
    log.Clear();
    for (int step = 0; step < 5; ++step) shooters.world.Frame();
    EXPECT_TRUE(SmallShots(log).empty());
    // A new one, met by the hard body at once, dies in its first step.
    CInstance* fresh = shooters.world.Make(obj::obj_motionless_circleBurst, 400, 1000);
    Body(shooters.world, obj::obj_player2, 420, 1000);
    shooters.world.Frame();
    EXPECT_EQ(shooters.world.CountOf(obj::obj_motionless_circleBurst), 2);
    (void)fresh;
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The two kill tests of the head, each needing an active game and a calm head: the first also a
// free hard body, the second no power-up. The touch box starts as a point and is 30 pixels
// half-wide after 300 steps; an invulnerable head lets both calls be counted.
TEST(StationaryRingShooter, KillTestsOfTheHeadByHardBodyStateAndPowerUp)
{
    struct Case {
        const char* gameState;
        double stun, powerup;
        const char* hardState;
        int steps;
        int deaths;
    };
    const Case cases[] = {
        {"active", 0, 0, "free", 300, 2},   {"active", 0, 1, "free", 300, 1}, {"active", 0, 0, "stuck", 300, 1},
        {"active", 0, 1, "stuck", 300, 0},  {"active", 1, 0, "free", 300, 0}, {"dead", 0, 0, "free", 300, 0},
        {"active", 0, 0, "free", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gameState << " stun " << c.stun << " power-up " << c.powerup << " "
                                          << c.hardState << " after " << c.steps);
        ShooterWorld shooters(60);
        CInstance* shooter = shooters.world.Make(obj::obj_motionless_circleBurst, 700, 400);
        CInstance* hard = Body(shooters.world, obj::obj_player2, 1800, 1000);
        Cell_Set(Self_Cell(hard, slot::state), c.hardState);
        for (int step = 1; step < c.steps; ++step) shooters.world.Frame();
        // 25 pixels right of the centre: inside the grown box only.
        CInstance* head = Body(shooters.world, obj::obj_player, 725, 400);
        SetVar(head, slot::stun, c.stun);
        SetVar(head, slot::player2_powerup, c.powerup);
        SetVar(head, slot::invulnerability, 1);
        Cell_Set(Global_Cell(global_slot::gameState), c.gameState);
        ScriptCallLog log;
        shooters.world.Frame();
        int deaths = 0;
        for (const GameScriptCall& call : log.calls) deaths += call.script == ksl_Script_player_death;
        EXPECT_EQ(deaths, c.deaths);
        EXPECT_EQ(VarOf(shooter, slot::player), head->id);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// A killing touch of an ordinary head stuns it, so the second test of the same step finds it stunned.
TEST(StationaryRingShooter, AKilledHeadIsStunnedBeforeTheSecondTest)
{
    ShooterWorld shooters(60);
    shooters.world.Make(obj::obj_motionless_circleBurst, 700, 400);
    CInstance* hard = Body(shooters.world, obj::obj_player2, 1800, 1000);
    Cell_Set(Self_Cell(hard, slot::state), "free");
    for (int step = 1; step < 300; ++step) shooters.world.Frame();
    CInstance* head = Body(shooters.world, obj::obj_player, 700, 400);
    SetVar(head, slot::stun, 0);
    SetVar(head, slot::player2_powerup, 0);
    SetVar(head, slot::invulnerability, 0);
    SetVar(head, slot::life, 3);
    ScriptCallLog log;
    shooters.world.Frame();
    int deaths = 0;
    for (const GameScriptCall& call : log.calls) deaths += call.script == ksl_Script_player_death;
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(VarOf(head, slot::life), 2);
    EXPECT_EQ(VarOf(head, slot::stun), 1);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Its collision event with a projectile plays one of the four death sounds at priority 3 and
// destroys it, with the Destroy event's wall flash.
TEST(StationaryRingShooter, ProjectileCollisionEventPlaysADeathSoundAndDestroysIt)
{
    ShooterWorld shooters(60);
    CInstance* shooter = shooters.world.Make(obj::obj_motionless_circleBurst, 700, 400);
    const int flashes = shooters.world.CountOf(obj::obj_flashWall);
    shooters.world.builtins.clear();
    CInstance* shot = shooters.world.Make(obj::obj_projectile, 700, 400);
    ksl_Object_obj_motionless_circleBurst_Collision_169(shooter, shot);
    const auto plays = shooters.world.CallsTo("audio_play_sound");
    ASSERT_EQ(plays.size(), 1u);
    const double deaths[] = {game_sound::snd_enemyDeath1, game_sound::snd_enemyDeath2, game_sound::snd_enemyDeath3,
                             game_sound::snd_enemyDeath4};
    EXPECT_NE(std::find(std::begin(deaths), std::end(deaths), plays[0].arguments[0]), std::end(deaths));
    EXPECT_EQ(plays[0].arguments[1], 3);
    EXPECT_EQ(plays[0].arguments[2], 0);
    EXPECT_EQ(shooters.world.CountOf(obj::obj_motionless_circleBurst), 0);
    EXPECT_EQ(shooters.world.CountOf(obj::obj_flashWall), flashes + 1);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The rail of the circle-burst path enemy (path 2) as the container holds it: 18 points of a
// square spiral from (176, 176).
void MakeSpiral(CInstance* any)
{
    const double offsets[][2] = {{0, 0},     {0, 64},     {-64, 64},   {-64, 0},    {-64, -64},  {64, -64},
                                 {64, 96},   {-96, 96},   {-96, -96},  {96, -96},   {96, 128},   {-128, 128},
                                 {-128, -128}, {128, -128}, {128, 160}, {-160, 160}, {-160, -160}, {160, -160}};
    for (double path = 0; path < 3; ++path) ASSERT_EQ(CallReal(any, fn::path_add, {}), path);
    for (const auto& offset : offsets) CallReal(any, fn::path_add_point, {2, 176 + offset[0], 176 + offset[1], 100});
    CallReal(any, fn::path_set_closed, {2, 0});
}

TEST(CircleBurstPathEnemy, RidesToItsOuterEndBreedsEveryTwentySecondsAndKeepsTheTally)
{
    ShooterWorld shooters(60);
    MakeSpiral(shooters.world.Make(obj::obj_enemy_multi, 0, 0));
    Cell_Set(Global_Cell(global_slot::totalEnemies), 0.0);
    CInstance* rider = shooters.world.Make(obj::obj_pathEnemy_circleBurst, 500, 300);
    EXPECT_EQ(Global_Real(global_slot::totalEnemies), 1);
    EXPECT_EQ(VarOf(rider, slot::pathNumber), 18);
    shooters.world.Frame();
    EXPECT_EQ(rider->x, 500);
    EXPECT_EQ(rider->y, 310) << "10 pixels a step";
    int halted = 0;
    for (int step = 2; step < 400 && !halted; ++step) {
        const double before = BuiltinOf(rider, var::path_position);
        shooters.world.Frame();
        if (BuiltinOf(rider, var::path_speed) == 0) {
            halted = step;
            EXPECT_GT(before, 0.98) << "it halts in the step that finds it past 0.98";
        }
    }
    EXPECT_GT(halted, 300);
    const double lastX = 500 + 160, lastY = 300 - 160;
    EXPECT_LT(std::hypot(rider->x - lastX, rider->y - lastY), 80);
    // Breeding at its creation point every 20 seconds, the countdown square at 30 just then.
    for (int step = halted; step < 20 * 60; ++step) shooters.world.Frame();
    const auto bred = shooters.world.Instances(obj::obj_circleBurst_multi);
    ASSERT_EQ(bred.size(), 1u);
    EXPECT_EQ(bred[0]->x, 500);
    EXPECT_EQ(bred[0]->y, 300);
    EXPECT_NEAR(VarOf(rider, slot::spawnGrow), 30.0 / 1200, 1e-12) << "set back to 0 by the alarm, then one step's growth";
    // Alarm 0 in "complete": the shot plays, the enemy stays and breeds on.
    Cell_Set(Global_Cell(global_slot::gameState), "complete");
    SetBuiltin(rider, var::alarm, 1, Element(0));
    shooters.world.Frame();
    EXPECT_EQ(shooters.world.CountOf(obj::obj_pathEnemy_circleBurst), 1);
    for (int step = 0; step < 20 * 60; ++step) shooters.world.Frame();
    EXPECT_EQ(shooters.world.CountOf(obj::obj_circleBurst_multi), 2);
    const double tally = Global_Real(global_slot::totalEnemies);
    const double clone = VarOf(rider, slot::pathClone);
    ksl_Object_obj_pathEnemy_circleBurst_Other_5(rider, rider);
    EXPECT_EQ(Global_Real(global_slot::totalEnemies), tally - 1);
    EXPECT_EQ(CallReal(rider, fn::path_exists, {clone}), 0) << "its copy of the rail is released";
    EXPECT_EQ(CallReal(rider, fn::path_exists, {2}), 1) << "the rail asset stays";
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// The stationary shooter's Draw: circle_burst_color, its ring of radius 33, the six discs of radius
// 20 - 3i plus up to 1 once its wait is over, the trail particle every fourth count, and the
// yellow-teal blend at its colorMerge left set.
TEST(StationaryRingShooter, DrawsItsRingDiscsAndTrailAndLeavesItsBlend)
{
    struct Case {
        double wait, counter;
    };
    for (const Case c : {Case{1, 8}, Case{0, 8}, Case{0, 5}}) {
        SCOPED_TRACE(::testing::Message() << "wait " << c.wait << " counter " << c.counter);
        ShooterWorld shooters(60);
        CInstance* shooter = shooters.world.Make(obj::obj_motionless_circleBurst, 700, 400);
        SetVar(shooter, slot::wait, c.wait);
        SetVar(shooter, slot::counter, c.counter);
        enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_circle"});
        ScriptCallLog log;
        ksl_Object_obj_motionless_circleBurst_Draw_0(shooter, shooter);
        const double colour = Global_Real(global_slot::first_colour + palette::circle_burst_color);
        const bool discs = c.wait < 0.5;
        ASSERT_EQ(spy.calls.size(), discs ? 11u : 5u);
        EXPECT_EQ(spy.calls[0].arguments, (std::vector<double>{colour}));
        EXPECT_EQ(spy.calls[1].arguments, (std::vector<double>{1}));
        EXPECT_EQ(spy.calls[2].arguments, (std::vector<double>{700, 400, 33, 1}));
        if (discs)
            for (int i = 1; i <= 6; ++i) {
                const auto& disc = spy.calls[size_t(2 + i)].arguments;
                ASSERT_EQ(disc.size(), 4u);
                EXPECT_EQ(disc[0], 700);
                EXPECT_EQ(disc[1], 400);
                EXPECT_GE(disc[2], 20 - 3 * i) << i;
                EXPECT_LT(disc[2], 21 - 3 * i) << i;
                EXPECT_EQ(disc[3], 0) << "filled";
            }
        const double blend = CallReal(shooter, fn::merge_color, {65535, 8421376, VarOf(shooter, slot::colorMerge)});
        EXPECT_EQ(spy.calls[spy.calls.size() - 2].arguments, (std::vector<double>{blend}));
        EXPECT_EQ(spy.calls.back().arguments, (std::vector<double>{1}));
        int trails = 0;
        for (const GameScriptCall& call : log.calls)
            if (call.script == ksl_Script_particle_trail) {
                ++trails;
                std::vector<double> arguments;
                for (const HeldValue& argument : call.arguments) arguments.push_back(argument.Real());
                EXPECT_EQ(arguments, (std::vector<double>{700, 400, 1, 1, colour}));
            }
        EXPECT_EQ(trails, c.counter == 8 ? 1 : 0);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The circle-burst path enemy's Draw from its centre (500, 300) with width 16, height 20, grow 4,
// grow2 -8 and a countdown square of 12: the rail and the centre frame in railColor, the countdown
// square in player1Color, the contact ring in wallColor only while `collision` is exactly 1, the
// filled block only while `dead` is exactly 1, then the body in player1Color; the draw alpha is left
// alone. A `dead` of 0.7 counts as set for the choice of rail but not for the block.
TEST(CircleBurstPathEnemy, DrawsRailFrameCountdownContactBlockAndBodyByState)
{
    struct Case {
        double dead, collision;
    };
    for (const Case c : {Case{0, 0}, Case{0, 1}, Case{1, 0}, Case{1, 1}, Case{0.7, 0.7}}) {
        SCOPED_TRACE(::testing::Message() << "dead " << c.dead << " collision " << c.collision);
        ShooterWorld shooters(60);
        MakeSpiral(shooters.world.Make(obj::obj_enemy_multi, 0, 0));
        CInstance* rider = shooters.world.Make(obj::obj_pathEnemy_circleBurst, 500, 300);
        for (int step = 0; step < 12; ++step) shooters.world.Frame();
        const auto [railColour, bodyColour, contactColour] = enemy_test::ReadyRiderToDraw(rider, c.dead, c.collision);
        const double x = rider->x, y = rider->y;
        ASSERT_NE(y, 300) << "the body has left the centre";
        ASSERT_NE(VarOf(rider, slot::pathClone), VarOf(rider, slot::path));
        const double rail = VarOf(rider, c.dead > 0.5 ? slot::pathClone : slot::path);
        enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_path", "action_draw_rectangle",
                                    "action_draw_ellipse", "draw_rectangle", "draw_ellipse", "draw_circle"});
        ksl_Object_obj_pathEnemy_circleBurst_Draw_0(rider, rider);
        std::vector<enemy_test::BuiltinCall> expected = {
            {"draw_set_colour", {railColour}},
            {"draw_path", {rail, 500 + 1, 300 - 2, 0}},
            {"action_draw_rectangle", {500 - 32 - 4, 300 - 40 - 4, 500 + 32 + 4, 300 + 40 + 4, 1}},
            {"draw_set_colour", {bodyColour}},
            {"action_draw_rectangle", {500 - 12, 300 - 12, 500 + 12, 300 + 12, 1}},
        };
        if (c.collision == 1) {
            expected.push_back({"draw_set_colour", {contactColour}});
            expected.push_back({"action_draw_ellipse", {x - 16 - 4, y - 20 - 4, x + 16 + 4, y + 20 + 4, 1}});
        }
        if (c.dead == 1)
            expected.push_back({"action_draw_rectangle", {500 - 32 + 8, 300 - 40 + 8, 500 + 32 - 8, 300 + 40 - 8, 0}});
        expected.push_back({"draw_set_colour", {bodyColour}});
        expected.push_back({"action_draw_ellipse", {x - 8 - 4, y - 10 - 4, x + 8 + 4, y + 10 + 4, 0}});
        enemy_test::ExpectCallsNear(spy.calls, expected, 0);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

// The hunting shooter's Draw, made at (500, 300) and drawn at (600, 250): in make_colour_rgb(222,
// 0, 85) the five octagons of circumradius 45, 40, ... 25, each link following the one before by a
// tenth (the 0.3 of its creation replaced before use) and drawn with its centre a tenth of its
// radius right of the link; then the yellow-teal blend at the colorMerge it found, left set, and
// the blend stepped by 0.005 towards the end it is heading for, turning at 1 and 0.
TEST(HuntingRingShooter, DrawsItsTrailingOctagonsAndStepsItsColourBlend)
{
    struct Case {
        double merge, rising, mergeAfter, risingAfter;
    };
    const Case cases[] = {{0.5, 0, 0.505, 0}, {0.998, 0, 1.003, 1}, {0.5, 1, 0.495, 1}, {0.003, 1, 0.005, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "colorMerge " << c.merge << " colorSwitch " << c.rising);
        ShooterWorld shooters(60);
        CInstance* hunter = shooters.world.Make(obj::obj_circleBurst_multi, 500, 300);
        ASSERT_EQ(VarOf(hunter, slot::lerpAmt), 0.3);
        hunter->x = 600;
        hunter->y = 250;
        SetVar(hunter, slot::colorMerge, c.merge);
        SetVar(hunter, slot::colorSwitch, c.rising);
        const double blend = CallReal(hunter, fn::merge_color, {65535, 8421376, c.merge});
        std::vector<double> paths;
        for (int i = 0; i < 5; ++i) paths.push_back(Cell_ElementReal(Self_Cell(hunter, slot::path), Element(i)));
        enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_line"});
        ScriptCallLog log;
        ksl_Object_obj_circleBurst_multi_Draw_0(hunter, hunter);

        std::vector<enemy_test::BuiltinCall> expected = {{"draw_set_colour", {222 + 85 * 65536.0}}};
        std::vector<std::vector<double>> links;
        double linkX = 600, linkY = 250;
        for (int i = 0; i < 5; ++i) {
            if (i > 0) {
                linkX = 500 + 0.1 * (linkX - 500);
                linkY = 300 + 0.1 * (linkY - 300);
            }
            links.push_back({paths[size_t(i)], linkX, linkY, 0});
            const double len = 45 - 5 * i;
            const double cx = linkX + len / 10, cy = linkY;
            for (int d = 0; d < 360; d += 45) {
                const double from = d * M_PI / 180, to = (d + 45) * M_PI / 180;
                expected.push_back({"draw_line",
                                    {cx + len * std::cos(from), cy - len * std::sin(from), cx + len * std::cos(to),
                                     cy - len * std::sin(to)}});
            }
            EXPECT_NEAR(Cell_ElementReal(Self_Cell(hunter, slot::xx), Element(i)), linkX, 1e-9) << i;
            EXPECT_NEAR(Cell_ElementReal(Self_Cell(hunter, slot::qm), Element(i)), linkY, 1e-9) << i;
        }
        expected.push_back({"draw_set_colour", {blend}});
        enemy_test::ExpectCallsNear(spy.calls, expected, 1e-3);
        std::vector<std::vector<double>> drawn;
        for (const GameScriptCall& call : log.calls) {
            if (call.script != ksl_Script_draw_path_circular_geometry) continue;
            std::vector<double> arguments;
            for (const HeldValue& argument : call.arguments) arguments.push_back(argument.Real());
            drawn.push_back(arguments);
        }
        ASSERT_EQ(drawn.size(), links.size());
        for (size_t i = 0; i < links.size(); ++i)
            for (size_t a = 0; a < 4; ++a) EXPECT_NEAR(drawn[i][a], links[i][a], 1e-9) << "link " << i << " argument " << a;
        EXPECT_EQ(VarOf(hunter, slot::lerpAmt), 0.1);
        EXPECT_NEAR(VarOf(hunter, slot::colorMerge), c.mergeAfter, 1e-12);
        EXPECT_EQ(VarOf(hunter, slot::colorSwitch), c.risingAfter);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

}  // namespace
