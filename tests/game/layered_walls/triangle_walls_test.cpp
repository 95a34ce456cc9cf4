// The layered triangle walls: painting by the first body (layer state, painted exactly 0, one hum
// and one burst at the same point for every orientation), the swell after painting, the fill and
// outline looks, and the first-draw blip of the down and up walls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/layered_walls/layered_test_kit.h"
#include "game/level_reader/level_world.h"

namespace {

using namespace layered_test::names;

// The loops below run over this list. A wall added here also needs its own case in Name(), or it
// would be reported as "right".
constexpr int32_t kTriangles[] = {obj::obj_tri_down_multi, obj::obj_tri_up_multi, obj::obj_tri_left_multi, obj::obj_tri_right_multi};

std::string Name(int32_t object)
{
    switch (object) {
    case obj::obj_tri_down_multi: return "down";
    case obj::obj_tri_up_multi: return "up";
    case obj::obj_tri_left_multi: return "left";
    default: return "right";
    }
}

// Adds up the voices of all eight blip sounds, so a check does not depend on which of them was
// picked. It relies on their ids following one another.
int Blips()
{
    int voices = 0;
    for (int32_t sound = snd::snd_blipBlop1; sound <= snd::snd_blipBlop8; ++sound) voices += VoicesOf(sound);
    return voices;
}

// Each orientation goes through the same steps at the same place, with the previous wall destroyed
// first. The layer and group are shared by all four, so their counts are read anew for each wall
// and checked as differences.
void LayeredTriangleWallsPaintOnceWithAHumAndABurstAtTheSamePointForEveryOrientation(GameChild& game, CInstance* globals)
{
    QuietErrors();
    Cell_Set(Global_Cell(global::numParticlePaint), 10.0);
    CInstance* layer = Record(globals, obj::obj_layer, "active", 0);
    CInstance* group = Record(globals, obj::obj_group, "active", 0);
    // Parked far from the walls at (300, 300), so that running a frame brings no real contact. It
    // serves as the other side of the collision events that are run by hand.
    CInstance* segment = Make(globals, obj::obj_body, -500, -500);
    for (const int32_t object : kTriangles) {
        const std::string what = Name(object) + ": ";
        CInstance* wall = Wall(globals, object, layer, group, 300, 300);
        // Read before any frame runs, so these are the values the creation leaves. The swell
        // section below builds on the rate of 5 and the limit of 40.
        game.Check(Var(wall, slot::side_length) == 45 && Var(wall, slot::grow_rate) == 5 && Var(wall, slot::grow_max) == 40 &&
                       Var(wall, slot::grow_done) == 0 && Var(wall, slot::grow) == 0 && !Visible(wall),
                   what + "start values");
        // The wall joins the counts of its records during this frame; read earlier, layerCount
        // would be one too low.
        game.RunFrames(1);
        const double layerCount = Var(layer, slot::totalObjects), groupCount = Var(group, slot::totalObjects);
        // Not painted: a layer that is not "active", or painted not exactly 0.
        Cell_Set(Self_Cell(layer, slot::state), "queue");
        Collide(wall, obj::obj_body, segment);
        Cell_Set(Self_Cell(layer, slot::state), "active");
        // In a truth test 0.25 counts as false, since the runtime takes only values above 0.5 as
        // true. A handler that asked for "not painted" would paint here; one that compares with
        // exactly 0 does not.
        SetVar(wall, slot::painted, 0.25);
        Collide(wall, obj::obj_body, segment);
        // Setting 0.25 overwrote whatever the first event may have left in painted. That the wall
        // is still hidden and the layer's count unchanged is what shows that the first event did
        // nothing.
        game.Check(Var(wall, slot::painted) == 0.25 && !Visible(wall) && Var(layer, slot::totalObjects) == layerCount,
                   what + "nothing when the layer is not active or painted is not exactly 0");
        game.CheckEqual(Reported(), std::string(), what + "and no error");
        SetVar(wall, slot::painted, 0);
        StopAllSounds();
        const Effects before = Effects::Now();
        Collide(wall, obj::obj_body, segment);
        // Stands for a second segment touching in the same frame. The wall is painted by now, so
        // neither a second burst nor a second hum may come.
        Collide(wall, obj::obj_body, segment);
        const Effects made = Effects::Now() - before;
        game.CheckEqual(made.particles, 10, what + "one burst");
        game.CheckEqual(AllVoices(), 1, what + "one hum");
        CInstance* particle = Newest(obj::obj_wallParticles);
        // The wall is at (300, 300), so the burst belongs at (322.5, 322). The 22.5 is half the
        // side length of 45, and the point is the same whichever way the triangle points.
        game.Check(particle && Builtin_Real(particle, var::x) == 322.5 && Builtin_Real(particle, var::y) == 322,
                   what + "the burst at (x + 22.5, y + 22)");
        game.Check(Var(wall, slot::painted) == 1 && Visible(wall), what + "painted and shown");
        game.Check(Var(layer, slot::totalObjects) == layerCount - 1 && Var(group, slot::totalObjects) == groupCount - 1,
                   what + "both counts lowered once");
        // Unpainted and painted again: a second hum, the counts fall again.
        SetVar(wall, slot::painted, 0);
        // Undoes the first painting's drop by hand, so the second painting ends at layerCount - 1
        // again and not at layerCount - 2.
        Target_AddReal(IdOf(layer), slot::totalObjects, 1);
        Target_AddReal(IdOf(group), slot::totalObjects, 1);
        // Silences the first hum, which would otherwise be counted together with the second.
        StopAllSounds();
        Collide(wall, obj::obj_body, segment);
        game.Check(AllVoices() == 1 && Var(layer, slot::totalObjects) == layerCount - 1, what + "painted again with a hum");
        // Destroyed: its burst, also before it was ever shown.
        CInstance* hidden = Wall(globals, object, layer, group, 300, 300);
        // Taken after the wall is created and right before it is destroyed, so the 10 particles
        // can only come from the destruction.
        const Effects start = Effects::Now();
        CallNamed(hidden, "instance_destroy");
        game.CheckEqual((Effects::Now() - start).particles, 10, what + "a destroyed wall's burst");
        CallNamed(wall, "instance_destroy");
    }
    // A layer id that names nothing reports the comparison and paints nothing.
    CInstance* lost = Wall(globals, obj::obj_tri_up_multi, nullptr, group, 300, 300);
    // Replaces the 0 that Wall() stores for a null layer with an id that no instance has, so the
    // layer's state cannot be read and compared.
    SetVar(lost, slot::layerID, 123456);
    Collide(lost, obj::obj_body, segment);
    game.Check(Var(lost, slot::painted) == 0, "a missing layer: not painted");
    game.Check(Reported().find("Cannot compare arguments.") != std::string::npos, "a missing layer: the comparison is reported");
}

// The draw event is run by hand on a canvas, and the walls' variables are set directly instead of
// through a collision. No count of a record is lowered here, which is why the walls can do without
// a group.
void LayeredTriangleWallsSwellOnceDrawTheirLooksAndBlipOnTheirFirstDraw(GameChild& game, CInstance* globals)
{
    Cell_Set(Global_Cell(global::numParticlePaint), 0.0);
    Cell_Set(Global_Cell(global::outline_walls), 0.0);
    CInstance* layer = Record(globals, obj::obj_layer, "active", 0);
    effects_test::Canvas canvas(globals, 200, 200);
    const double wallColour = Colour(palette::wallColor), paintedColour = Colour(palette::wallPaintedColor);

    // The swell: grow in successive draws after painting, and its end.
    const std::vector<double> lerped = {0, 0.8, 2.384, 5.5203, 11.7302, 24.0259};
    // In the first list each value is 1.98 times the one before plus 0.8: 0.8 gives 2.384, and
    // 24.0259 would give 48.37, past the limit of 40, so that swell lasts six draws. This one adds
    // 5 each time, and 40 itself is still drawn, which makes nine.
    const std::vector<double> stepped = {0, 5, 10, 15, 20, 25, 30, 35, 40};
    for (const int32_t object : kTriangles) {
        const bool sides = object == obj::obj_tri_left_multi || object == obj::obj_tri_right_multi;
        const std::vector<double>& expected = sides ? stepped : lerped;
        CInstance* wall = Wall(globals, object, layer, nullptr, 100, 100);
        // The draw of a hidden triangle does nothing yet, so each wall is shown by hand before it
        // is drawn.
        Builtin_SetReal(wall, var::visible, 1);
        SetVar(wall, slot::painted, 1);
        std::string seen;
        bool matches = true;
        for (const double grow : expected) {
            // Reads grow before the draw, since that is the size the draw starts from. The
            // expected values are rounded to four decimals, hence the tolerance. One mismatch
            // keeps matches false, while the loop goes on and collects all values for the message.
            matches = matches && std::abs(Var(wall, slot::grow) - grow) < 1e-4 && Var(wall, slot::grow_done) == 0;
            seen += std::to_string(Var(wall, slot::grow)) + " ";
            canvas.Draw([&] { Draw(wall); });
        }
        game.Check(matches, Name(object) + ": the draws see grow " + seen);
        // The draw that would pass the limit sets grow back to 0 and grow_done to 1. Both are
        // checked, because grow alone is also 0 before the swell starts.
        game.Check(Var(wall, slot::grow_done) == 1 && Var(wall, slot::grow) == 0,
                   Name(object) + ": the swell ends after draw " + std::to_string(expected.size()));
        // Unpainted and painted again: no second swell.
        SetVar(wall, slot::painted, 0);
        // Draws once in the unpainted state, so that the wall really sees the change back to
        // painted. grow_done stays 1 through it and holds a new swell back.
        canvas.Draw([&] { Draw(wall); });
        SetVar(wall, slot::painted, 1);
        canvas.Draw([&] { Draw(wall); });
        game.Check(Var(wall, slot::grow_done) == 1 && Var(wall, slot::grow) == 0, Name(object) + ": no second swell");
        CallNamed(wall, "instance_destroy");
    }

    // The left swell triangle uses 30 and 330: wider than the fill (26.56 and 333.44) in its first draw.
    for (const int32_t object : {obj::obj_tri_left_multi, obj::obj_tri_down_multi}) {
        CInstance* wall = Wall(globals, object, layer, nullptr, 20, 100);
        Builtin_SetReal(wall, var::visible, 1);
        SetVar(wall, slot::painted, 1);
        // A single draw, in which grow is still 0: the difference seen comes from the angles and
        // not from the size.
        canvas.Draw([&] { Draw(wall); });
        // From (20, 100) the pixel is 35 to the right and 19 up, an angle of about 28.5 degrees.
        // That lies between 26.56 and 30, so the fill misses it and the wider swell triangle
        // covers it. The down wall at the same place is the counter-check.
        game.CheckEqual(canvas.Pixel(55, 81) == paintedColour, object == obj::obj_tri_left_multi,
                        Name(object) + ": (55, 81) lies in the left swell triangle only");
        CallNamed(wall, "instance_destroy");
    }

    // Fill and outline: unpainted with outline_walls, only the outline; painted, filled whatever outline_walls says.
    for (const double outline : {0.0, 1.0}) {
        Cell_Set(Global_Cell(global::outline_walls), outline);
        CInstance* wall = Wall(globals, obj::obj_tri_down_multi, layer, nullptr, 100, 160);
        Builtin_SetReal(wall, var::visible, 1);
        // Marked as drawn already, so this is not treated as the wall's first draw.
        SetVar(wall, slot::drawn, 1);
        canvas.Draw([&] { Draw(wall); });
        const std::string what = outline ? "outline_walls on: " : "outline_walls off: ";
        // The pixel is 20 above the wall's point at (100, 160), well inside the triangle. It stays
        // empty when only the outline is drawn.
        game.CheckEqual(canvas.Pixel(100, 140), outline ? 0.0 : wallColour, what + "the inside of an unpainted wall");
        // Holds for both settings and asks only that something in the area is lit, so it does not
        // fix the outline's exact pixels.
        game.Check(canvas.Lit(60, 110, 140, 170) > 0, what + "its outline is drawn");
        SetVar(wall, slot::painted, 1);
        // Skips the swell, which would otherwise draw its own painted triangle over the pixel and
        // hide whether the fill is there.
        SetVar(wall, slot::grow_done, 1);
        canvas.Draw([&] { Draw(wall); });
        game.CheckEqual(canvas.Pixel(100, 140), paintedColour, what + "a painted wall is filled");
        CallNamed(wall, "instance_destroy");
    }
    // The outline setting is global; left on, it would empty the fills that the next part looks
    // at.
    Cell_Set(Global_Cell(global::outline_walls), 0.0);

    // The right wall's fill ignores grow: unpainted during its swell, its fill keeps the resting size.
    for (const int32_t object : {obj::obj_tri_right_multi, obj::obj_tri_left_multi}) {
        const bool right = object == obj::obj_tri_right_multi;
        // The two walls mirror each other around x = 100, so the one pixel at (100, 100) is 50
        // away from both.
        CInstance* wall = Wall(globals, object, layer, nullptr, right ? 150 : 50, 100);
        Builtin_SetReal(wall, var::visible, 1);
        // Sets a swell in progress on a wall that is not painted, so the fill is drawn in the
        // wall's ordinary colour while grow is 30.
        SetVar(wall, slot::grow, 30);
        canvas.Draw([&] { Draw(wall); });
        // (100, 100) lies inside the triangle enlarged by 30 and outside the resting one.
        game.CheckEqual(canvas.Pixel(100, 100), right ? 0.0 : wallColour, Name(object) + ": the fill at grow 30");
        // Only 10 from the wall's point, at 150 - 10 = 140 or 50 + 10 = 60, so it is covered at
        // any size. It proves that the right wall was drawn at all.
        game.CheckEqual(canvas.Pixel(right ? 140 : 60, 100), wallColour, Name(object) + ": the resting fill");
        CallNamed(wall, "instance_destroy");
    }

    // The first-draw blip: down at 400 or less, up at 500 or less; never left or right.
    const struct {
        int32_t object;
        // The number the draw's irandom(1000) shall give. The down and up rows sit on both sides
        // of their limit; the left and right rows use 0, the lowest roll, which would pass any "at
        // or below" limit.
        double value;
        int blips;
        // The pitch is accepted from low up to but not including high. Rows without a blip leave
        // both at 0, and they are not looked at.
        double low, high;
    } blips[] = {{obj::obj_tri_down_multi, 400, 1, 1.5, 5}, {obj::obj_tri_down_multi, 401, 0, 0, 0},
                 {obj::obj_tri_up_multi, 500, 1, 2, 3},     {obj::obj_tri_up_multi, 501, 0, 0, 0},
                 {obj::obj_tri_left_multi, 0, 0, 0, 0},     {obj::obj_tri_right_multi, 0, 0, 0, 0}};
    for (const auto& row : blips) {
        const std::string what = Name(row.object) + " with irandom " + std::to_string(int(row.value)) + ": ";
        CInstance* wall = Wall(globals, row.object, layer, nullptr, 100, 100);
        Builtin_SetReal(wall, var::visible, 1);
        StopAllSounds();
        // Set after the wall is made and directly before the draw, so that nothing else takes the
        // first random number. The search moves the generator on, so the seed it found has to be
        // set again.
        effects_test::Seed(globals, SeedFor(globals, 1000, row.value));
        canvas.Draw([&] { Draw(wall); });
        game.CheckEqual(Blips(), row.blips, what + "blips");
        // Compares all playing voices with the blips expected, so a sound of any other kind in the
        // first draw fails as well.
        game.CheckEqual(AllVoices(), row.blips, what + "no other sound");
        if (row.blips) {
            // Confirms that the draw got the intended roll, and so that the limit was tested at
            // the right number.
            game.CheckEqual(Var(wall, slot::f), row.value, what + "f");
            const double pitch = CallNamed(globals, "audio_sound_get_pitch", Var(wall, slot::j)).Real();
            game.Check(pitch >= row.low && pitch < row.high, what + "the pitch set on the sound " + std::to_string(pitch));
            game.CheckEqual(PriorityOf(int32_t(Var(wall, slot::j))), 5.0, what + "at priority 5");
        }
        // The first blip may still be playing, so it is stopped before the second draw, which has
        // to stay silent.
        StopAllSounds();
        canvas.Draw([&] { Draw(wall); });
        game.CheckEqual(AllVoices(), 0, what + "once only");
        CallNamed(wall, "instance_destroy");
    }
    // An invisible wall's draw decides nothing yet.
    CInstance* hidden = Wall(globals, obj::obj_tri_up_multi, layer, nullptr, 100, 100);
    // Because drawn stays 0, the roll for the blip is still to come when the wall is shown.
    canvas.Draw([&] { Draw(hidden); });
    game.CheckEqual(Var(hidden, slot::drawn), 0.0, "an invisible wall is not yet drawn");
}

// One game child runs every section in turn.
TEST(LayeredTriangleWalls, PaintSwellDrawAndBlip)
{
    // The sections share one game, so what the first leaves in the globals is still set when the
    // second starts; the second sets the particle and outline globals itself.
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        LayeredTriangleWallsPaintOnceWithAHumAndABurstAtTheSamePointForEveryOrientation(game, globals);
        LayeredTriangleWallsSwellOnceDrawTheirLooksAndBlipOnTheirFirstDraw(game, globals);
    });
}

// Painting lowers the counts of the wall's records as `totalObjects--`: a record that is not there
// reads undefined, and a count that holds no number cannot be lowered. Either is the runtime's
// operator error for "--" at the painting's line, which ends the game.
TEST(LayeredTriangleWalls, ACountThatIsNoNumberOrNoRecordStopsThePainting)
{
    // An id that no instance has, put in place of the group's id in the case without a group
    // record.
    constexpr double kNoInstance = 123456;
    const struct {
        const char* what;
        bool groupLives;
        const char* layerCount;   // a text in the layer's count, or null for a number
        const char* groupCount;
        // A pattern searched for in the child's error output, with the brackets of the message
        // escaped. It names the script and its line, which tells the two counts apart: the layer's
        // is lowered first, then the group's. The "9" case shows that a text made of digits is not
        // taken as a number.
        const char* report;
    } cases[] = {
        {"no group record", false, nullptr, nullptr,
         "invalid type for -- lhs=undefined \\(type=5\\).*ksl_Object_obj_tri_down_multi_Collision_152 \\(line 8\\)"},
        {"a text in the group's count", true, nullptr, "many",
         "invalid type for -- lhs=many \\(type=1\\).*ksl_Object_obj_tri_down_multi_Collision_152 \\(line 8\\)"},
        {"a text in the layer's count", true, "9", nullptr,
         "invalid type for -- lhs=9 \\(type=1\\).*ksl_Object_obj_tri_down_multi_Collision_152 \\(line 7\\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs in a child process with a world of its own, because the error ends the
        // process with code 1. If the painting went through, the child would leave with code 4 and
        // the check would fail. The collision script is called directly, without the event
        // dispatcher.
        EXPECT_EXIT(
            {
                level_kit::LevelWorld world;
                g_RunnerOptions.headless = true;   // the report goes to standard error
                CInstance* self = world.levelController;
                world.SetGlobal(global::numParticlePaint, 0);
                CInstance* layer = Record(self, obj::obj_layer, "active", 5);
                CInstance* group = Record(self, obj::obj_group, "active", 5);
                if (c.layerCount) Cell_Set(Self_Cell(layer, slot::totalObjects), c.layerCount);
                if (c.groupCount) Cell_Set(Self_Cell(group, slot::totalObjects), c.groupCount);
                CInstance* wall = Wall(self, obj::obj_tri_down_multi, layer, group, 300, 300);
                SetVar(wall, slot::painted, 0);   // the world runs no create event of the wall
                if (!c.groupLives) SetVar(wall, slot::groupID, kNoInstance);
                CInstance* segment = Make(self, obj::obj_body, 300, 300);
                ksl_Object_obj_tri_down_multi_Collision_152(wall, segment);
                std::_Exit(4);
            },
            ::testing::ExitedWithCode(1), c.report);
    }
}

// The square, body and circle walls lower their records' counts the same way when painted, and the
// new circle when the room ends unpainted.
TEST(LayeredWalls, EveryPaintingLowersItsCountsAsADecrement)
{
    constexpr double kNoInstance = 123456;
    using Paint = void (*)(CInstance* wall, CInstance* segment);
    const struct {
        const char* what;
        int32_t object;
        // Hides the different ways of being called, so one loop can run them all. The lambdas must
        // not capture anything, or they would not convert to this plain function pointer.
        Paint paint;
        bool groupLives;
        // A text for the layer's count, or null to keep the number 5. The group's side is tried
        // through a missing record instead.
        const char* layerCount;
        const char* report;
    } cases[] = {
        {"a square wall, no group record", obj::obj_wall32_both_multi,
         [](CInstance* wall, CInstance* segment) { ksl_Object_obj_wall32_both_multi_Collision_152(wall, segment); }, false,
         nullptr, "invalid type for -- lhs=undefined \\(type=5\\).*ksl_Object_obj_wall32_both_multi_Collision_152 \\(line 10\\)"},
        {"a diamond, a text in the layer's count", obj::obj_wall_diamond_multi,
         [](CInstance* wall, CInstance* segment) { ksl_Object_obj_wall_diamond_multi_Collision_152(wall, segment); }, true,
         "9", "invalid type for -- lhs=9 \\(type=1\\).*ksl_Object_obj_wall_diamond_multi_Collision_152 \\(line 9\\)"},
        {"the big circle, no group record", obj::obj_circWall128_multi,
         [](CInstance* wall, CInstance* segment) {
             ScriptValue result;
             // The big circle's painting is a script and not an event, so it also takes a place
             // for its result and an argument list, which is empty here.
             ksl_Script_circWall128_collision_body(wall, segment, result, 0, nullptr);
         },
         false, nullptr, "invalid type for -- lhs=undefined \\(type=5\\).*ksl_Script_circWall128_collision_body \\(line 8\\)"},
        {"the new circle at the room's end, a text in the layer's count", obj::obj_circWall64_multi_new,
         [](CInstance* wall, CInstance*) { ksl_Object_obj_circWall64_multi_new_Other_5(wall, nullptr); }, true, "9",
         "invalid type for -- lhs=9 \\(type=1\\).*ksl_Object_obj_circWall64_multi_new_Other_5 \\(line 1\\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One block serves all four kinds of wall, so it sets painted, draw, rad and visible on
        // each of them. Code 4 again means that no error stopped the call, and since the loop
        // starts a fresh child for every case, one ended game does not keep the others from
        // running.
        EXPECT_EXIT(
            {
                level_kit::LevelWorld world;
                g_RunnerOptions.headless = true;
                CInstance* self = world.levelController;
                world.SetGlobal(global::numParticlePaint, 0);
                CInstance* layer = Record(self, obj::obj_layer, "active", 5);
                CInstance* group = Record(self, obj::obj_group, "active", 5);
                if (c.layerCount) Cell_Set(Self_Cell(layer, slot::totalObjects), c.layerCount);
                CInstance* wall = Wall(self, c.object, layer, group, 300, 300);
                SetVar(wall, slot::painted, 0);
                SetVar(wall, slot::draw, 1);
                SetVar(wall, slot::rad, 64);
                Builtin_SetReal(wall, game_variable::visible, 1);
                if (!c.groupLives) SetVar(wall, slot::groupID, kNoInstance);
                CInstance* segment = Make(self, obj::obj_body, 300, 300);
                c.paint(wall, segment);
                std::_Exit(4);
            },
            ::testing::ExitedWithCode(1), c.report);
    }
}

}  // namespace
