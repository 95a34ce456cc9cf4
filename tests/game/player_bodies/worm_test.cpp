// The worm of the brain rooms: its body's set-up and first unfolding, steering by keys or stick,
// the bounds of the room and of view 0, eating music pieces, the shadow walls' push-back and the
// head's square.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "body_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "graphics/draw_state.h"
#include "runner/input/input_state.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
namespace room = game_room;
using namespace body_kit;

constexpr int32_t vk_right = 39;
constexpr int32_t vk_down = 40;
constexpr int32_t key_d = 68;

struct Worm {
    CInstance* head;
    CInstance* body;
};

// The body is not made here: creating the head makes it and leaves its id in worm_body. Both
// therefore start from the same point, and a test that moves the head afterwards can tell the two
// places apart.
Worm MakeWorm(BodyWorld& world, double x, double y)
{
    CInstance* head = world.Make(asset::obj_player_worm, x, y);
    return {head, BodyWorld::ById(Var(head, slot::worm_body))};
}

// The caster of point k, looked up afresh on each call, so it also finds one added after the worm
// was made. Deactivated casters are found too, which the checks on the first six rely on.
CInstance* Caster(CInstance* body, int k) { return BodyWorld::ById(At(body, slot::shadow_body, k)); }

// Point 5 is the head's and the visible tail begins at 6, so casters 0 to 5 are switched off and
// only 6 and 7 are active at first. The head has a separate caster in shadow_head.
TEST(Worm, AFreshBodyHasEightPointsOnOneSpotAndItsCastersSetUp)
{
    // Two rooms are tried because the head's caster depends on the room: the smaller object in the
    // third, the larger in the first.
    for (const int32_t roomIndex : {room::room_brain_exploration_1, room::room_brain_exploration_3}) {
        BodyWorld world;
        world.SetRoomIndex(roomIndex);
        const Worm w = MakeWorm(world, 200, 150);
        ASSERT_NE(w.body, nullptr);
        EXPECT_EQ(Var(w.head, slot::moveSpeed), 4.0);
        EXPECT_EQ(Var(w.head, slot::size), 8.0);
        EXPECT_EQ(Var(w.body, slot::maxCoords), 8.0);
        EXPECT_EQ(Var(w.body, slot::lerpAmt), 0.2);
        for (int k = 0; k < 8; ++k) {
            // XX holds the x of each point and QM the y; unequal starting coordinates would show
            // the two being swapped.
            EXPECT_EQ(At(w.body, slot::XX, k), 200.0);
            EXPECT_EQ(At(w.body, slot::QM, k), 150.0);
            CInstance* caster = Caster(w.body, k);
            ASSERT_NE(caster, nullptr) << k;
            EXPECT_EQ(caster->objectIndex, asset::obj_shadowcaster_8);
            EXPECT_EQ(caster->deactivated, k < 6) << k;
            if (k < 6) {
                EXPECT_EQ(Var(caster, slot::player), 1.0);
            }
        }
        CInstance* headCaster = BodyWorld::ById(Var(w.body, slot::shadow_head));
        ASSERT_NE(headCaster, nullptr);
        EXPECT_EQ(headCaster->objectIndex,
                  roomIndex == room::room_brain_exploration_3 ? asset::obj_shadowcaster_8 : asset::obj_shadowcaster_16);
        EXPECT_EQ(Var(headCaster, slot::player), 1.0);
        // The colour packs one byte per channel, here 15 for each of red, green and blue, a very
        // dark grey.
        EXPECT_EQ(Var(headCaster, slot::color), 15.0 + 15.0 * 256 + 15.0 * 65536);
    }
}

// The order inside one step matters. Segment 6 is first pulled to 201.6 and its caster placed
// there; segment 7 then aims from that place, 8 pixels back at 193.6, and moves a fifth of the way
// from 200 to 198.72. The second pull, which takes segment 6 on to 203.68, does not count for
// segment 7 until a later step.
TEST(Worm, OnOneSpotTheSegmentsHeadRightwardsEightThenTwelvePixelsOut)
{
    BodyWorld world;
    world.SetRoomIndex(room::room_brain_exploration_1);
    const Worm w = MakeWorm(world, 200, 150);
    world.Step(w.body);
    // Segment 6 aims 8 right of the head (direction 0 between equal points) and moves a fifth of
    // the way, then aims 12 right and moves a fifth of what is left: 1.6, then 1.6 + 2.08.
    EXPECT_NEAR(At(w.body, slot::XX, 6), 203.68, 1e-9);
    EXPECT_NEAR(At(w.body, slot::QM, 6), 150.0, 1e-9);
    // Segment 7 aims 8 pixels from segment 6 on the line back to itself.
    EXPECT_NEAR(At(w.body, slot::XX, 7), 200.0 + 0.2 * (1.6 - 8.0), 1e-9);
    // The casters follow their points; the head's sits on the head.
    EXPECT_NEAR(Caster(w.body, 7)->x, At(w.body, slot::XX, 7), 1e-4);
    EXPECT_NEAR(Caster(w.body, 6)->x, 201.6, 1e-4) << "placed before the second pull";
    // The head moves: its point jumps there.
    w.head->x = 260;
    // Only the body is stepped, so the head stays at the x set by hand. Point 5 takes that
    // position at once, without the closing by a fifth that the tail gets.
    world.Step(w.body);
    EXPECT_EQ(At(w.body, slot::XX, 5), 260.0);
    EXPECT_EQ(BodyWorld::ById(Var(w.body, slot::shadow_head))->x, 260.0f);
    EXPECT_EQ(w.body->x, 200.0f) << "the body object stays";
}

// Right and down are held in every case. Without a pad they move 4 * 0.7096 = 2.8384 on each axis.
// With one, only the stick counts: 0.5 * 4 = 2 and -0.25 * 4 = -1, and a centred stick means no
// movement at all despite the held keys.
TEST(Worm, KeysMoveItDiagonallyScaledTheStickByItsAxesAndAPadTurnsTheKeysOff)
{
    struct Case {
        bool pad;
        double lh, lv;
        double dx, dy;
    };
    const double diagonal = 4 * 0.7096;
    for (const Case& c : {Case{false, 0, 0, diagonal, diagonal}, Case{true, 0.5, -0.25, 2, -1}, Case{true, 0, 0, 0, 0}}) {
        BodyWorld world;
        world.SetRoomIndex(room::room_brain_exploration_1);
        const Worm w = MakeWorm(world, 200, 150);
        world.Hold(vk_right);
        world.Hold(vk_down);
        // The pad is set only in the pad cases, since even one with centred axes counts as present
        // and silences the keys.
        if (c.pad) {
            Pad pad;
            pad.lh = c.lh;
            pad.lv = c.lv;
            world.SetPad(0, pad);
        }
        world.Step(w.head);
        EXPECT_NEAR(w.head->x - 200.0, c.dx, 1e-5) << c.pad << " " << c.lh;
        EXPECT_NEAR(w.head->y - 150.0, c.dy, 1e-5) << c.pad << " " << c.lh;
    }
}

// The worm is not snapped to the limit but moved 4 back, so 633 ends at 629. In the first two
// rooms the limits are 0 at the left and top and the room's size less 8 at the right and bottom:
// 632 and 472 stay, 473 goes to 469. The third room uses view 0, with a margin of 4: 416 across
// stays, 417 goes to 413. The last case is beyond both the view and the room's limit, yet moves
// back only once.
TEST(Worm, TheBoundsMoveItBackByOneStep)
{
    struct Case {
        int32_t room;
        double x, y;
        double endX, endY;
    };
    // The world's room is 640 x 480; view 0 shows (100, 50) to (420, 290) here.
    for (const Case& c : {Case{room::room_brain_exploration_1, 633, 100, 629, 100}, Case{room::room_brain_exploration_1, 632, 472, 632, 472},
                          Case{room::room_brain_exploration_2, -1, 473, 3, 469}, Case{room::room_brain_exploration_1, 10, -0.5, 10, 3.5},
                          Case{room::room_brain_exploration_3, 417, 200, 413, 200}, Case{room::room_brain_exploration_3, 416, 287, 416, 283},
                          Case{room::room_brain_exploration_3, 99, 49, 103, 53}, Case{room::room_brain_exploration_3, 633, 100, 629, 100}}) {
        BodyWorld world;
        world.SetRoomIndex(c.room);
        // The view is the same in every case. The first two rooms ignore it: a worm at x 10, left
        // of the view's edge at 100, keeps its x.
        world.room().room.views[0].viewX = 100;
        world.room().room.views[0].viewY = 50;
        world.room().room.views[0].viewWidth = 320;
        world.room().room.views[0].viewHeight = 240;
        const Worm w = MakeWorm(world, c.x, c.y);
        // No key is held and no pad is set, so any movement comes from the bounds alone.
        world.Step(w.head);
        const std::string shown = std::to_string(c.room) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y);
        EXPECT_NEAR(w.head->x, c.endX, 1e-5) << shown;
        EXPECT_NEAR(w.head->y, c.endY, 1e-5) << shown;
    }
}

// The pitch is only checked against a range, low end included and high end not, because it varies
// from note to note. The second room plays lower, from 0.2 to 0.4, where the others use 0.6 to
// 1.4.
TEST(Worm, EatingAPieceMakesAWhiteNoteAndOneMoreSegmentWithAPlayersCaster)
{
    struct Case {
        int32_t room;
        double low, high;
    };
    for (const Case& c : {Case{room::room_brain_exploration_2, 0.2, 0.4}, Case{room::room_brain_exploration_1, 0.6, 1.4},
                          Case{room::room_brain_exploration_3, 0.6, 1.4}}) {
        BodyWorld world;
        world.SetRoomIndex(c.room);
        const Worm w = MakeWorm(world, 200, 150);
        // The head leaves the starting point so that a new segment at 200 can be told from one
        // placed at the head.
        w.head->x = 300;
        CInstance* piece = world.Make(asset::obj_music_piece, 305, 155);
        // The collision event is called by hand with the piece as the other instance, so no
        // overlap has to be arranged.
        ksl_Object_obj_player_worm_Collision_81(w.head, piece);
        EXPECT_TRUE(piece->markedForDestruction);
        // The piece is only marked for destruction at this point, so its slots can still be read;
        // a holds the id of the note it left.
        CInstance* note = BodyWorld::ById(Var(piece, slot::a));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->objectIndex, asset::obj_growing_note);
        EXPECT_EQ(note->x, 305.0f);
        EXPECT_EQ(Var(note, slot::color), 16777215.0);
        EXPECT_GE(Var(note, slot::pitch), c.low) << c.room;
        EXPECT_LT(Var(note, slot::pitch), c.high) << c.room;
        // The count goes from 8 to 9, which makes 8 the index of the new point and of its caster.
        EXPECT_EQ(Var(w.body, slot::maxCoords), 9.0);
        EXPECT_EQ(At(w.body, slot::XX, 8), 200.0) << "a new segment starts at the worm's starting point";
        CInstance* caster = Caster(w.body, 8);
        ASSERT_NE(caster, nullptr);
        EXPECT_FALSE(caster->deactivated);
        EXPECT_EQ(Var(caster, slot::player), 1.0);
        // Casters 6 and 7 kept their own defaults.
        EXPECT_TRUE(Self_Cell(Caster(w.body, 6), slot::player).Is(ValueKind::Unset));
        // The new segment follows from the next step on.
        world.Step(w.body);
        // Being eaten only adds the point; it is the body's own step that pulls it away from 200.
        EXPECT_NE(At(w.body, slot::XX, 8), 200.0);
    }
}

// A body marked for destruction counts as gone. With nothing to grow, the event must leave
// everything as it was: the piece is not used up and no note is made.
TEST(Worm, WithoutItsBodyAPieceStays)
{
    BodyWorld world;
    const Worm w = MakeWorm(world, 200, 150);
    w.body->markedForDestruction = true;
    CInstance* piece = world.Make(asset::obj_music_piece, 205, 155);
    ksl_Object_obj_player_worm_Collision_81(w.head, piece);
    EXPECT_FALSE(piece->markedForDestruction);
    EXPECT_EQ(world.Count(asset::obj_growing_note), 0);
}

// The first step brings point 5 to the head at 240, so the check after the head is gone compares
// against a place other than the start.
TEST(Worm, WithNoHeadItsPointsStayWhereTheyAre)
{
    BodyWorld world;
    world.SetRoomIndex(room::room_brain_exploration_1);
    const Worm w = MakeWorm(world, 200, 150);
    w.head->x = 240;
    world.Step(w.body);
    const double head = At(w.body, slot::XX, 5);
    w.head->markedForDestruction = true;
    world.Step(w.body);
    EXPECT_EQ(At(w.body, slot::XX, 5), head);
    EXPECT_EQ(At(w.body, slot::QM, 5), 150.0);
    // The points must still be an array: a failed lookup of the head must not replace the whole
    // slot with a single value.
    EXPECT_TRUE(Self_Cell(w.body, slot::XX).Is(ValueKind::Array));
}

// The wall is to the right, so the push goes left by one step of 4, from 100 to 96, and leaves y
// alone. In the first room the same call changes nothing.
TEST(Worm, ShadowWallsPushItOnlyInTheThirdRoom)
{
    for (const int32_t roomIndex : {room::room_brain_exploration_3, room::room_brain_exploration_1}) {
        BodyWorld world;
        world.SetRoomIndex(roomIndex);
        const Worm w = MakeWorm(world, 100, 100);
        // The wall's box starts 6 pixels right of the head and covers its rows.
        CInstance* wall = world.Make(asset::obj_shadow_wall, 106, 84);
        ksl_Object_obj_player_worm_Collision_76(w.head, wall);
        const bool third = roomIndex == room::room_brain_exploration_3;
        EXPECT_EQ(w.head->x, third ? 96.0f : 100.0f) << roomIndex;
        EXPECT_EQ(w.head->y, 100.0f);
        if (third) {
            // The slot records the wall's object index, not the id of the instance that was hit.
            EXPECT_EQ(Var(w.head, slot::obj), double(asset::obj_shadow_wall));
        }
    }
}

// The test reads the draw state left behind, not pixels. Colour 777 and alpha 1 are planted first:
// if they survive, the head drew nothing that sets them, while the third room leaves black and the
// head's own alpha of 0.4.
TEST(Worm, TheHeadDrawsABlackSquareOnlyInTheThirdRoom)
{
    for (const int32_t roomIndex : {room::room_brain_exploration_3, room::room_brain_exploration_2}) {
        BodyWorld world;
        world.SetRoomIndex(roomIndex);
        const Worm w = MakeWorm(world, 100, 100);
        SetVar(w.head, slot::alpha, 0.4);
        Draw_SetColour(777);
        Draw_SetAlpha(1.0f);
        world.Draw(w.head);
        const bool third = roomIndex == room::room_brain_exploration_3;
        // The mask keeps the three colour bytes and drops whatever the top byte holds.
        EXPECT_EQ(Draw_GetColour() & 0xFFFFFFu, third ? 0u : 777u) << roomIndex;
        EXPECT_NEAR(Draw_GetAlpha(), third ? 0.4f : 1.0f, 1.0f / 255.0f) << roomIndex;
    }
}

}  // namespace
