// The background circles over the game's own start-up: the set-up object's hundred, alive and
// within their ranges through 400 frames of room_intro and on into the next room; their Step twice
// a frame at 60 against their drift and alarm once; their alpha by room type; a gameState that is
// not a string; the parallax of their drawing against view 0; one circle on os_type 12.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/error_report.h"
#include "game/effects/effects_test_kit.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/level_road_kit.h"

namespace {

using namespace effects_test::names;

constexpr int kCircles = 100;

std::set<int32_t> CircleIds()
{
    std::set<int32_t> ids;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->objectIndex == obj::obj_bgCircles) ids.insert(instance->id);
    return ids;
}

// Every circle within the ranges its Create draws (the palette code redraws alpha within the same
// range in these rooms) and within the band its edge wraps keep it in.
void CheckPopulation(GameChild& game, const std::string& when)
{
    CInstance* globals = game.Find(obj::obj_globalvars);
    if (!globals) return game.Check(false, when + ": the set-up object");
    const double width = Builtin_Real(globals, var::room_width);
    int outOfRange = 0, outOfBand = 0, notPersistent = 0;
    std::string first;
    for (CInstance* c = RoomInstances_CurrentList()->first; c; c = c->next) {
        if (c->objectIndex != obj::obj_bgCircles) continue;
        notPersistent += c->persistent ? 0 : 1;
        const double alpha = Var(c, slot::alpha), len = Var(c, slot::len), div = Var(c, slot::view_div);
        const bool inRange = alpha >= 0.05 && alpha < 0.3 && len >= 10 && len < 100 && div >= 2 && div < 2.25;
        // The engine moves a circle after its Step, by at most 0.1 upward and 0.02 sideways when calm.
        const double x = Builtin_Real(c, var::x), y = Builtin_Real(c, var::y);
        const bool inBand = y >= -50.5 && x >= -50.5 && x <= width + 51.5;
        if (!inRange && outOfRange++ == 0)
            first += " alpha " + std::to_string(alpha) + " len " + std::to_string(len) + " view_div " + std::to_string(div);
        if (!inBand && outOfBand++ == 0) first += " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    game.CheckEqual(outOfRange, 0, when + ": circles outside the ranges of their Create" + first);
    game.CheckEqual(outOfBand, 0, when + ": circles past their wrapping edges" + first);
    game.CheckEqual(notPersistent, 0, when + ": circles that are not persistent");
}

TEST(BackgroundCirclePopulation, AHundredFromStartUpLiveThroughTheIntroAndBeyond)
{
    ExpectInGameChild([](GameChild& game) {
        FrameTick_SetWaiting(false);
        int frame = 0;
        while (game.CurrentRoom() != game_room::room_intro && frame < 450) {
            game.RunFrames(1);
            ++frame;
        }
        if (game.CurrentRoom() != game_room::room_intro) return game.Check(false, "room_intro reached from start-up");
        game.RunFrames(1);
        const std::set<int32_t> born = CircleIds();
        game.CheckEqual(int(born.size()), kCircles, "circles at room_intro's start");
        game.RunFrames(400);
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "still in room_intro");
        game.Check(CircleIds() == born, "the same hundred circles after 400 frames");
        CheckPopulation(game, "after 400 frames of room_intro");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());

        CInstance* globals = game.Find(obj::obj_globalvars);
        CInstance* circle = game.Find(obj::obj_bgCircles);
        if (!globals || !circle) return game.Check(false, "the set-up object and a circle");

        // At 60 the Step runs twice a frame (once more in the begin step), the burst alarm and the
        // drift once; at 120 each once. The burst's first Step arms alarm 0 at room_speed x 0.7,
        // and at 60 the alarm ticks once after the begin step's run.
        const struct {
            double speed;
            double spunUp;      // rot from 1 after one frame of "complete"
            double burstRot;    // rot from 10 after one frame of the burst
            double burstAlarm;  // alarm 0 at that frame's end
        } speeds[] = {{60, 1.10, 9.8, 41}, {120, 1.05, 9.9, 84}};
        for (const auto& row : speeds) {
            const std::string at = "at " + std::to_string(int(row.speed)) + ": ";
            Builtin_SetReal(globals, var::room_speed, row.speed);
            Builtin_SetReal(circle, var::x, 600);
            Builtin_SetReal(circle, var::y, 500);
            Cell_Set(Global_Cell(global::gameState), "complete");
            SetVar(circle, slot::rot, 1);
            game.RunFrames(1);
            game.CheckNear(Var(circle, slot::rot), row.spunUp, 1e-9, at + "rot after a frame of \"complete\"");
            Cell_Set(Global_Cell(global::gameState), "active");
            SetVar(circle, slot::rot, 10);
            const double y = Builtin_Real(circle, var::y);
            game.RunFrames(1);
            game.CheckNear(Var(circle, slot::rot), row.burstRot, 1e-9, at + "rot after a frame of the burst");
            game.CheckEqual(Builtin_Real(circle, var::alarm, Element(0)), row.burstAlarm, at + "the burst alarm");
            game.CheckNear(Builtin_Real(circle, var::y) - y, Builtin_Real(circle, var::vspeed), 1e-3, at + "one drift a frame");
            SetVar(circle, slot::complete, 0);
            SetVar(circle, slot::rot, 0.1);
        }
        Builtin_SetReal(globals, var::room_speed, 60);

        // A gameState that is not a string is not "complete": the spin falls instead of growing.
        const struct {
            double state;
        } states[] = {{1}, {0}};
        for (const auto& row : states) {
            Cell_Set(Global_Cell(global::gameState), row.state);
            SetVar(circle, slot::complete, 0);
            SetVar(circle, slot::rot, 1);
            ksl_Object_obj_bgCircles_Step_0(circle, circle);
            game.CheckNear(Var(circle, slot::rot), 0.9, 1e-12, "gameState " + std::to_string(row.state) + ": rot falls");
            game.CheckEqual(Var(circle, slot::complete), 0.0, "gameState " + std::to_string(row.state) + ": not complete");
        }
        Cell_Set(Global_Cell(global::gameState), "active");

        // Alpha by the room type at creation: [0.05, 0.1) in type 2, [0.05, 0.3) in any other.
        const double roomType = Global_Real(global::room_type);
        const struct {
            double type;
            double high;
        } types[] = {{2, 0.1}, {0, 0.3}, {4, 0.3}};
        for (const auto& row : types) {
            Cell_Set(Global_Cell(global::room_type), row.type);
            double lowest = 1, highest = 0;
            for (int n = 0; n < 60; ++n) {
                CInstance* made = Instance(Create(globals, 10, 10, obj::obj_bgCircles));
                if (!made) return game.Check(false, "a new circle");
                lowest = std::min(lowest, Var(made, slot::alpha));
                highest = std::max(highest, Var(made, slot::alpha));
                CallNamed(made, "path_delete", Self_Cell(made, slot::path));
                CallNamed(made, "instance_destroy");
            }
            const std::string at = "room_type " + std::to_string(int(row.type)) + ": alpha in [" + std::to_string(lowest) + ", " +
                                   std::to_string(highest) + "]";
            game.Check(lowest >= 0.05 && highest < row.high, at + " within [0.05, " + std::to_string(row.high) + ")");
            game.Check(highest > row.high - (row.high - 0.05) * 0.2, at + " reaching near its top");
        }
        Cell_Set(Global_Cell(global::room_type), roomType);

        // Parallax: drawn at x + view_xview / view_div, so on the screen at x - view_xview x (1 - 1/view_div).
        Cell_Set(Global_Cell(global::first_colour + palette::bgObjectColor), 255.0);
        Cell_Set(Global_Cell(global::global_blend_mode), 0.0);
        SetVar(circle, slot::alpha, 1);
        SetVar(circle, slot::triangle, 0);
        SetVar(circle, slot::view_div, 2.5);
        const HeldValue path(Self_Cell(circle, slot::path));
        CallNamed(circle, "path_clear_points", path);
        CallNamed(circle, "path_add_point", path, 0, 0, 100);
        CallNamed(circle, "path_add_point", path, 20, 0, 100);
        Builtin_SetReal(circle, var::x, 20.5);
        Builtin_SetReal(circle, var::y, 12.5);
        const double viewX = Builtin_Real(globals, var::view_xview, Element(0));
        const double viewY = Builtin_Real(globals, var::view_yview, Element(0));
        Builtin_SetReal(globals, var::view_xview, 100, Element(0));
        Builtin_SetReal(globals, var::view_yview, 50, Element(0));
        effects_test::Canvas canvas(globals, 128, 64);
        canvas.Draw([&] { ksl_Object_obj_bgCircles_Draw_0(circle, circle); });
        // The segment runs from (60.5, 32.5) to (80.5, 32.5): on the screen its start lies 39.5 left of
        // the view's corner, that is 100 x (1 - 1/2.5) = 60 left of x.
        game.CheckEqual(canvas.Pixel(70, 32), 255.0, "the segment shifted by the view over view_div");
        game.CheckEqual(canvas.Lit(0, 0, 58, 64), 0, "nothing left of it");
        game.CheckEqual(canvas.Lit(0, 0, 128, 28), 0, "nothing above it");
        Builtin_SetReal(globals, var::view_xview, viewX, Element(0));
        Builtin_SetReal(globals, var::view_yview, viewY, Element(0));

        // The hundred go on into the next room.
        if (!game.EnterRoom(game_room::room_triangleprince)) return game.Check(false, "room_triangleprince is entered");
        game.RunFrames(5);
        game.Check(CircleIds() == born, "the same hundred circles in the next room");

        // The set-up object's create makes one circle when os_type is 12 and a hundred otherwise.
        CInstance* setUp = game.Find(obj::obj_globalvars);
        if (!setUp) return game.Check(false, "the set-up object in the next room");
        const struct {
            double os;
            int made;
        } platforms[] = {{12, 1}, {14, 100}, {0, 100}};
        for (const auto& row : platforms) {
            const int before = game.CountOf(obj::obj_bgCircles);
            {
                level_road::PlatformAs platform(row.os);
                ksl_Object_obj_globalvars_Create_0(setUp, setUp);
            }
            game.CheckEqual(game.CountOf(obj::obj_bgCircles) - before, row.made,
                            "circles made by the set-up's create on os_type " + std::to_string(int(row.os)));
        }
        game.Check(!Error_Occurred(), "no runtime error at the end: " + Error_LastText());
    });
}

}  // namespace
