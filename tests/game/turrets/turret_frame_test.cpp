// The turret frame, its colliders and the spin turret's block, in a playing room: the `draw` flag
// against view 0 and its margin, the collider following its owner and going with it, the family
// solid for both bodies whether drawn or not, and the block's push-out.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "core/event_numbers.h"
#include "core/instance.h"
#include "runner/instances/instance_commands.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/turrets/turret_assets.h"
#include "turret_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace asset = turret_asset;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turret_test::TurretWorld;

// View 0 is (0, 0, 1920, 1080); the flag changes only past the 32-pixel margin, strictly.
TEST(TurretFrame, DrawFlagFollowsTheEnlargedViewOnlyInSteps)
{
    struct Case {
        double x, y;
        double before;   // the flag before the step
        double after;
    };
    const Case cases[] = {
        {-33, 500, 1, 0},   {-32, 500, 1, 1},   {-32, 500, 0, 0},  {-31, 500, 0, 1},  {1953, 500, 1, 0},
        {1952, 500, 0, 0},  {960, -33, 1, 0},   {960, 1113, 1, 0}, {960, 1112, 0, 0}, {960, 540, 0, 1},
        {1951, 1111, 0, 1}, {-100, -100, 1, 0},
    };
    TurretWorld world;
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.x << ", " << test.y << " from " << test.before);
        CInstance* collider = world.Make(asset::obj_collider_circ32, test.x, test.y);
        EXPECT_EQ(VarOf(collider, slot::draw), 1) << "created with the flag set, wherever it stands";
        SetVar(collider, slot::draw, test.before);
        world.Frame();
        EXPECT_EQ(VarOf(collider, slot::draw), test.after);
        EXPECT_EQ(VarOf(collider, slot::active), 0) << "the small collider never wakes";
        EXPECT_EQ(collider->x, float(test.x)) << "nor moves";
    }
    EXPECT_FALSE(Error_Occurred());
}

TEST(TurretFrame, MaskObjectStartsWithNoLayer)
{
    TurretWorld world;
    CInstance* mask = world.Make(asset::obj_turret_collisionmask_multi, 300, 300);
    SetVar(mask, slot::layerID, 7);
    ksl_Object_obj_turret_collisionmask_multi_Create_0(mask, mask);
    EXPECT_EQ(VarOf(mask, slot::layerID), 0);
}

TEST(TurretCollider, StandsOnItsOwnerAfterEachStepAndGoesWithIt)
{
    TurretWorld world;
    CInstance* owner = world.Make(obj::obj_player2, 400, 300);
    CInstance* collider = world.Make(obj::obj_collider_circ128, 400, 300, game_sprite::spr_circle128);
    EXPECT_EQ(VarOf(collider, slot::ID), 0);
    EXPECT_EQ(VarOf(collider, slot::active), 0);
    EXPECT_EQ(collider->imageSpeed, 0.0f);
    SetVar(collider, slot::ID, owner->id);
    // The owner moves by its speed after the step stage: the collider stands where it was at the
    // collider's step, one frame's motion behind.
    owner->hspeed = 3;
    owner->vspeed = -2;
    for (int frame = 1; frame <= 4; ++frame) {
        const float ownerX = owner->x, ownerY = owner->y;
        world.Frame();
        EXPECT_EQ(VarOf(collider, slot::active), 1) << "woken by its alarm before its first step";
        EXPECT_EQ(collider->x, ownerX) << frame;
        EXPECT_EQ(collider->y, ownerY) << frame;
        EXPECT_EQ(owner->x, ownerX + 3);
    }
    const float lastX = collider->x, lastY = collider->y;
    owner->x = 900;
    Command_DestroyInstance(owner);
    ksl_Object_obj_collider_circ128_Step_0(collider, collider);
    EXPECT_FALSE(collider->IsLive());
    EXPECT_EQ(collider->x, lastX) << "no jump on its last step";
    EXPECT_EQ(collider->y, lastY);
    world.Frame();
    EXPECT_EQ(world.CountOf(obj::obj_collider_circ128), 0);
    EXPECT_FALSE(Error_Occurred());
}

// Any child of the frame, invisible and outside the view, stops both bodies.
TEST(TurretFamily, SolidForBothBodiesWhetherDrawnOrNot)
{
    TurretWorld world(60, "room_art", 4000, 1080);
    CInstance* collider = world.Make(obj::obj_collider_circ128, 3000, 500, game_sprite::spr_circle128);
    collider->visible = false;
    SetVar(collider, slot::ID, world.Make(obj::obj_wall, 3000, 500)->id);
    world.Frame();
    struct Case {
        int32_t body;
        GameScriptEntry script;
    };
    for (const Case& test : {Case{obj::obj_player, ksl_Script_player_turrets_collision},
                             Case{obj::obj_gelShape_2, ksl_Script_player2_turrets_collision}}) {
        CInstance* body = world.Body(test.body, 3000 - 64 - 16 - 1, 492);   // right edge 1 pixel left of it
        SetVar(body, slot::moveSpeed, 5);
        enemy_test::RunScript(test.script, body);
        EXPECT_EQ(body->x, float(3000 - 64 - 16 - 1 - 5)) << test.body;
        EXPECT_EQ(body->y, 492.0f);
    }
}

// The spin turret's block: a body whose box would meet it m pixels over is moved m the other way.
TEST(TurretBlock, PushesEveryBodyOfTheObjectOutByItsMoveSpeed)
{
    struct Case {
        const char* name;
        double x, y;   // the body's corner; the block covers 200..262 on both axes
        double moveSpeed;
        double x2, y2;   // where it ends
    };
    const Case cases[] = {
        {"left, not yet touching", 181, 220, 4, 177, 220},
        {"right", 265, 220, 4, 269, 220},
        {"above", 220, 182, 3, 220, 179},
        {"below", 220, 264, 3, 220, 267},
        {"out of reach", 150, 220, 4, 150, 220},
        {"speed 0 overlapping", 220, 220, 0, 220, 220},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TurretWorld world;
        CInstance* block = world.Make(asset::obj_turretParent, 200, 200, asset::spr_turret);
        EXPECT_FLOAT_EQ(block->imageAlpha, 0.35f);
        CInstance* head = world.enemies.Make(obj::obj_player, test.x, test.y);
        head->spriteIndex = 0;
        head->bboxDirty = true;
        SetVar(head, slot::moveSpeed, test.moveSpeed);
        CInstance* gel = world.enemies.Make(obj::obj_gelShape_2, test.x, test.y);
        gel->spriteIndex = 0;
        gel->bboxDirty = true;
        SetVar(gel, slot::moveSpeed, test.moveSpeed);
        ksl_Object_obj_turretParent_Collision_161(block, head);
        EXPECT_EQ(head->x, float(test.x2));
        EXPECT_EQ(head->y, float(test.y2));
        EXPECT_EQ(gel->x, float(test.x)) << "the head's event leaves the gel body";
        ksl_Object_obj_turretParent_Collision_162(block, gel);
        EXPECT_EQ(gel->x, float(test.x2)) << "obj_player2's event reaches its child";
        EXPECT_EQ(gel->y, float(test.y2));
    }
}

}  // namespace
