// The drawn boundaries: the fixed frame inset from the room's edges, the frame that closes in
// from the edges over half a second at any room speed, their fading and what their ends clear.
#include <gtest/gtest.h>

#include <cmath>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "room_code_world.h"
#include "runner/instances/instance_commands.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using room_world::Place;
using room_world::RoomCodeWorld;

// Object and create event in pairs, handed to each world below. The tests read edges and globals
// straight after Command_CreateInstance and never call a create event themselves.
const std::vector<std::pair<int32_t, room_world::Entry>> kCreates = {
    {obj::obj_draw_boundary, ksl_Object_obj_draw_boundary_Create_0},
    {obj::obj_draw_boundary_fade, ksl_Object_obj_draw_boundary_fade_Create_0}};

double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }

struct Rectangle {
    double x1, y1, x2, y2;
};
// The instance's own four edges, to be held against the copy in the globals that Published()
// reads.
Rectangle Edges(CInstance* boundary)
{
    return {Var(boundary, slot::x1), Var(boundary, slot::y1), Var(boundary, slot::x2), Var(boundary, slot::y2)};
}
Rectangle Published()
{
    return {Global_Real(global::x1_bound), Global_Real(global::y1_bound), Global_Real(global::x2_bound), Global_Real(global::y2_bound)};
}
// Compares without tolerance, so it suits edges that are assigned outright or copied; edges summed
// up step by step are checked with EXPECT_NEAR instead. EXPECT_EQ goes on after a failure, so one
// run reports each wrong edge.
void ExpectEdges(const Rectangle& got, const Rectangle& want, const char* what)
{
    EXPECT_EQ(got.x1, want.x1) << what;
    EXPECT_EQ(got.y1, want.y1) << what;
    EXPECT_EQ(got.x2, want.x2) << what;
    EXPECT_EQ(got.y2, want.y2) << what;
}

TEST(Boundaries, TheFixedFrameStandsInsetFromTheRoomsEdgesAndIsPublished)
{
    RoomCodeWorld world({.room = "room_meditation_multi", .width = 1920, .height = 1080}, kCreates);
    // Cleared first, so the 1 found below can only come from creating the boundary.
    Cell_Set(Global_Cell(global::drawn_bound), 0.0);
    // The position plays no part in the frame: here it is (32, -32), in the last test (0, 0), and
    // both give the same rectangle.
    CInstance* boundary = Command_CreateInstance(obj::obj_draw_boundary, 32, -32);
    // In 1920 x 1080 the sides stand 288 in (1920 - 1632 = 288) and the top 160, but the bottom
    // only 152 (1080 - 928).
    ExpectEdges(Edges(boundary), {288, 160, 1632, 928}, "the frame");
    ExpectEdges(Published(), {288, 160, 1632, 928}, "the bound globals");
    EXPECT_EQ(Global_Real(global::drawn_bound), 1);
    EXPECT_EQ(Var(boundary, slot::alpha), 0);
}

TEST(Boundaries, TheClosingFrameReachesItsGoalsExactlyTheStepAfterItsFade)
{
    struct Case {
        int speed;
        // Half a second of steps, rounded up: 120 * 0.5 = 60, and 25 * 0.5 = 12.5 gives 13.
        int lastMovingStep;   // the step after it the edges are set to their goals
        double leftAtLastMove;
    };
    // At 120 steps a second the left edge moves 160 / 60 a step and arrives in step 60; at 25 it
    // moves 12.8 a step and passes its goal in step 13.
    for (const Case& c : {Case{120, 60, 160}, Case{25, 13, 166.4}}) {
        SCOPED_TRACE(c.speed);
        RoomCodeWorld world({.room = "room_art", .width = 1920, .height = 1080, .speed = c.speed}, kCreates);
        CInstance* boundary = Command_CreateInstance(obj::obj_draw_boundary_fade, 64, 64);
        ExpectEdges(Edges(boundary), {0, 0, 1920, 1080}, "the start");
        ExpectEdges(Published(), {0, 0, 1920, 1080}, "published at the start");
        EXPECT_EQ(Var(boundary, slot::fade_time), c.speed * 0.5);
        EXPECT_EQ(Global_Real(global::drawn_bound), 1);
        for (int step = 1; step <= c.lastMovingStep; ++step) {
            ksl_Object_obj_draw_boundary_fade_Step_0(boundary, boundary);
            const Rectangle edges = Edges(boundary);
            // The share passes 1 when half a second is no whole number of steps: 13 / 12.5 = 1.04
            // puts the left edge at 166.4 and the right one at 1753.6, both beyond their goals.
            const double share = step / (c.speed * 0.5);
            EXPECT_NEAR(edges.x1, 160 * share, 1e-9) << step;
            EXPECT_NEAR(edges.x2, 1920 - 160 * share, 1e-9) << step;
            EXPECT_NEAR(edges.y1, 160 * share, 1e-9) << step;
            EXPECT_NEAR(edges.y2, 1080 - 160 * share, 1e-9) << step;
            ExpectEdges(Published(), edges, "the globals follow");
            // Still 0 in the last moving step, even at speed 120 where the edges have already
            // arrived; the step that sets the goals also sets the flag.
            EXPECT_EQ(Var(boundary, slot::setup_complete), 0) << step;
        }
        EXPECT_NEAR(Var(boundary, slot::x1), c.leftAtLastMove, 1e-9);
        ksl_Object_obj_draw_boundary_fade_Step_0(boundary, boundary);
        // Exact again, since the goals are assigned and not summed: 160 in from each edge gives
        // 1920 - 160 = 1760 and 1080 - 160 = 920. Rounding from the moves or an overshoot must not
        // remain.
        ExpectEdges(Edges(boundary), {160, 160, 1760, 920}, "the goals");
        ExpectEdges(Published(), {160, 160, 1760, 920}, "the goals published");
        EXPECT_EQ(Var(boundary, slot::setup_complete), 1);
        ksl_Object_obj_draw_boundary_fade_Step_0(boundary, boundary);
        ExpectEdges(Edges(boundary), {160, 160, 1760, 920}, "the frame stays");
    }
}

TEST(Boundaries, TheFrameFadesInAndOutOnceTheLevelIsComplete)
{
    struct Case {
        room_world::Entry step;
        int32_t object;
    };
    // Both objects share one set of expectations, so a change to the fading of one has to be made
    // in the other too.
    for (const Case& c : {Case{ksl_Object_obj_draw_boundary_Step_0, obj::obj_draw_boundary},
                          Case{ksl_Object_obj_draw_boundary_fade_Step_0, obj::obj_draw_boundary_fade}}) {
        SCOPED_TRACE(c.object);
        RoomCodeWorld world({.room = "room_art", .width = 1920, .height = 1080, .speed = 60}, kCreates);
        Cell_Set(Global_Cell(global::gameState), "active");
        CInstance* boundary = Command_CreateInstance(c.object, 0, 0);
        // More steps than the fade needs, to show that alpha stops at 1.
        for (int step = 0; step < 150; ++step) c.step(boundary, boundary);
        EXPECT_NEAR(Var(boundary, slot::alpha), 1, 1e-9) << "full after 100 steps, no further";
        Cell_Set(Global_Cell(global::gameState), "complete");
        // Growth of 0.01 applies only below 1 and comes before the loss of 0.02. From 1 there is
        // no growth, so 1 - 0.02 = 0.98; from 0.98 the next step gives 0.98 + 0.01 - 0.02 = 0.97.
        c.step(boundary, boundary);
        EXPECT_NEAR(Var(boundary, slot::alpha), 0.98, 1e-9);
        c.step(boundary, boundary);
        EXPECT_NEAR(Var(boundary, slot::alpha), 0.97, 1e-9) << "a net 0.01 a step below 1";
        Cell_Set(Global_Cell(global::gameState), 3.0);
        c.step(boundary, boundary);
        EXPECT_NEAR(Var(boundary, slot::alpha), 0.98, 1e-9) << "a state that is no text is not complete";
    }
}

TEST(Boundaries, DestroyAndRoomEndClearOnlyTheFlag)
{
    const room_world::Entry ends[] = {ksl_Object_obj_draw_boundary_Destroy_0, ksl_Object_obj_draw_boundary_Other_5,
                                      ksl_Object_obj_draw_boundary_fade_Destroy_0, ksl_Object_obj_draw_boundary_fade_Other_5};
    for (room_world::Entry end : ends) {
        // A new world and boundary for each entry, because the previous one left drawn_bound at 0
        // and creating a boundary raises it to 1 again.
        RoomCodeWorld world({.room = "room_art", .width = 1920, .height = 1080}, kCreates);
        // The fade object's entries run on a plain boundary as well, which is why one expected
        // rectangle serves all four.
        CInstance* boundary = Command_CreateInstance(obj::obj_draw_boundary, 0, 0);
        end(boundary, boundary);
        EXPECT_EQ(Global_Real(global::drawn_bound), 0);
        ExpectEdges(Published(), {288, 160, 1632, 928}, "the last rectangle stays");
    }
}

}  // namespace
