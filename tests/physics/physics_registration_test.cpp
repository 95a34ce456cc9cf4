// The physics families' rows: every name in its place, with its argument count and flag.
#include <gtest/gtest.h>

#include <cstring>

#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "runner/app/builtin_registrars.h"

namespace {

// The table is matched by position, not by name: the first name is looked up once, and each
// following row must sit at the next index. With the first row at index n, physics_world_gravity
// must be at n + 1 and physics_particle_set_gravity_scale, the last, at n + 97. A row added,
// dropped or moved in the middle therefore shifts the ones after it, and their names fail too.
// Nothing before the first row or after the last is looked at.
TEST(PhysicsRegistrationTest, TheNinetyEightRowsFollowEachOtherInOrder)
{
    // The rows have to be registered before the lookup by name and the reads by index below can
    // find them.
    InitKSLFunctions();
    // One expected registration. The order of the entries is part of the expectation, so a new
    // function belongs here at the same place as in the registration order, not at the end.
    struct Row {
        const char* name;
        int32_t arguments;
        uint8_t flags;
    } rows[] = {
        {"physics_world_create", 1, 1},
        {"physics_world_gravity", 2, 1},
        {"physics_world_update_speed", 1, 1},
        {"physics_world_update_iterations", 1, 1},
        {"physics_world_draw_debug", 1, 1},
        {"physics_pause_enable", 1, 1},
        {"physics_fixture_create", 0, 1},
        {"physics_fixture_set_kinematic", 1, 1},
        {"physics_fixture_set_awake", 2, 1},
        {"physics_fixture_set_density", 2, 1},
        {"physics_fixture_set_restitution", 2, 1},
        {"physics_fixture_set_friction", 2, 1},
        {"physics_fixture_set_collision_group", 2, 1},
        {"physics_fixture_set_sensor", 2, 1},
        {"physics_fixture_set_linear_damping", 2, 1},
        {"physics_fixture_set_angular_damping", 2, 1},
        {"physics_fixture_set_circle_shape", 2, 1},
        {"physics_fixture_set_box_shape", 3, 1},
        {"physics_fixture_set_edge_shape", 5, 1},
        {"physics_fixture_set_polygon_shape", 1, 1},
        {"physics_fixture_set_chain_shape", 2, 1},
        {"physics_fixture_add_point", 3, 1},
        {"physics_fixture_bind", 2, 1},
        {"physics_fixture_bind_ext", 4, 1},
        {"physics_fixture_delete", 1, 1},
        {"physics_apply_force", 4, 1},
        {"physics_apply_impulse", 4, 1},
        {"physics_apply_angular_impulse", 1, 1},
        {"physics_apply_local_force", 4, 1},
        {"physics_apply_local_impulse", 4, 1},
        {"physics_apply_torque", 1, 1},
        {"physics_mass_properties", 4, 1},
        {"physics_draw_debug", 0, 1},
        {"physics_test_overlap", 4, 1},
        {"physics_remove_fixture", 2, 1},
        {"physics_get_friction", 1, 1},
        {"physics_get_density", 1, 1},
        {"physics_get_restitution", 1, 1},
        {"physics_set_friction", 2, 1},
        {"physics_set_density", 2, 1},
        {"physics_set_restitution", 2, 1},
        {"physics_joint_distance_create", 7, 1},
        {"physics_joint_rope_create", 8, 1},
        {"physics_joint_revolute_create", 11, 1},
        {"physics_joint_prismatic_create", 13, 1},
        {"physics_joint_pulley_create", 12, 1},
        {"physics_joint_wheel_create", 12, 1},
        {"physics_joint_gear_create", 5, 1},
        {"physics_joint_weld_create", 8, 1},
        {"physics_joint_friction_create", 7, 0},
        {"physics_joint_enable_motor", 2, 1},
        {"physics_joint_get_value", 2, 1},
        {"physics_joint_set_value", 3, 1},
        {"physics_joint_delete", 1, 1},
        {"physics_particle_create", 8, 1},
        {"physics_particle_delete", 1, 1},
        {"physics_particle_delete_region_circle", 3, 0},
        {"physics_particle_delete_region_box", 4, 0},
        {"physics_particle_delete_region_poly", 1, 0},
        {"physics_particle_set_flags", 2, 0},
        {"physics_particle_set_category_flags", 2, 0},
        {"physics_particle_draw", 4, 1},
        {"physics_particle_draw_ext", 9, 1},
        {"physics_particle_count", 0, 1},
        {"physics_particle_get_data", 2, 1},
        {"physics_particle_get_data_particle", 3, 1},
        {"physics_particle_group_begin", 12, 1},
        {"physics_particle_group_circle", 2, 1},
        {"physics_particle_group_box", 3, 1},
        {"physics_particle_group_polygon", 1, 1},
        {"physics_particle_group_add_point", 3, 1},
        {"physics_particle_group_end", 0, 1},
        {"physics_particle_group_join", 2, 1},
        {"physics_particle_group_delete", 1, 1},
        {"physics_particle_group_count", 1, 1},
        {"physics_particle_group_get_data", 3, 1},
        {"physics_particle_group_get_mass", 1, 0},
        {"physics_particle_group_get_inertia", 1, 0},
        {"physics_particle_group_get_centre_x", 1, 0},
        {"physics_particle_group_get_centre_y", 1, 0},
        {"physics_particle_group_get_vel_x", 1, 0},
        {"physics_particle_group_get_vel_y", 1, 0},
        {"physics_particle_group_get_ang_vel", 1, 0},
        {"physics_particle_group_get_x", 1, 0},
        {"physics_particle_group_get_y", 1, 0},
        {"physics_particle_group_get_angle", 1, 0},
        {"physics_particle_set_group_flags", 2, 0},
        {"physics_particle_get_group_flags", 1, 0},
        {"physics_particle_get_max_count", 0, 0},
        {"physics_particle_get_radius", 0, 0},
        {"physics_particle_get_density", 0, 0},
        {"physics_particle_get_damping", 0, 0},
        {"physics_particle_get_gravity_scale", 0, 0},
        {"physics_particle_set_max_count", 1, 0},
        {"physics_particle_set_radius", 1, 0},
        {"physics_particle_set_density", 1, 0},
        {"physics_particle_set_damping", 1, 0},
        {"physics_particle_set_gravity_scale", 1, 0},
    };
    // This value is not used as an index: if the name is not found, the assertion below ends the
    // test before the loop starts.
    int32_t first = -1;
    ASSERT_TRUE(Code_Function_IdFromName(rows[0].name, first));
    // From here on only the index advances. Looking up each name instead would accept the rows in
    // any order.
    int32_t index = first;
    for (const Row& row : rows) {
        // The three results are set anew for every row, to values that no row expects: null
        // pointers and -2, while the smallest count in the table is 0. A call that leaves one of
        // them unwritten thus fails here and cannot pass on what the row before it returned.
        const BuiltinFunction* registered = nullptr;
        BuiltinHandler handler = nullptr;
        int32_t arguments = -2;
        // The index is passed first and advanced afterwards, so the first turn reads the row that
        // was found by name.
        Code_Function_GetInfo(index++, registered, handler, arguments);
        // This one has to stop the test, since the name and the flags are read through the pointer
        // next. The other checks let the loop go on, so one run reports every row that differs.
        ASSERT_NE(registered, nullptr) << row.name;
        // Compares the characters, not the pointers; on a mismatch both names are printed, which
        // shows how far the rows have shifted.
        EXPECT_STREQ(registered->name, row.name);
        EXPECT_NE(handler, nullptr) << row.name;
        EXPECT_EQ(arguments, row.arguments) << row.name;
        EXPECT_EQ(registered->flags, row.flags) << row.name;
    }
}

}  // namespace
