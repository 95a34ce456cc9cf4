// The lighting read back from surfaces: a light's glow and the casters' shadows in its own surface,
// a lost surface coming back, where a light's surface is drawn; the light map's ambient level,
// lights adding up to white, its composite over the view, and what happens when no surface can be
// made; the shadow walls that the worm paints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/effects/effects_test_kit.h"
#include "game/path_enemies/enemy_world.h"
#include "graphics/device_layer.h"

namespace {

using namespace effects_test::names;

constexpr double kWhite = 16777215;

double Grey(int level) { return level * 65793.0; }
int Red(double colour) { return int(colour) & 255; }

// Every channel of the colour within 1 of the level.
void CheckGrey(GameChild& game, double colour, int level, const std::string& what)
{
    const int c = int(colour);
    const bool near = std::abs((c & 255) - level) <= 1 && std::abs(((c >> 8) & 255) - level) <= 1 &&
                      std::abs(((c >> 16) & 255) - level) <= 1;
    game.Check(near, what + ": got " + std::to_string(c & 255) + ", " + std::to_string((c >> 8) & 255) + ", " +
                         std::to_string((c >> 16) & 255));
}

void SetView(CInstance* any, double x, double y)
{
    Builtin_SetReal(any, var::view_xview, x, Element(0));
    Builtin_SetReal(any, var::view_yview, y, Element(0));
}

// Paints a whole surface in one colour.
void Paint(CInstance* any, const ScriptValue& surface, double colour)
{
    CallNamed(any, "surface_set_target", surface);
    CallNamed(any, "draw_set_blend_mode", 0);
    CallNamed(any, "draw_set_alpha", 1);
    CallNamed(any, "draw_set_colour", colour);
    CallNamed(any, "draw_rectangle", -2, -2, 4000, 4000, false);
    CallNamed(any, "surface_reset_target");
}

double SurfacePixel(CInstance* any, const ScriptValue& surface, int x, int y)
{
    return CallNamed(any, "surface_getpixel", surface, x, y).Real();
}

bool Exists(CInstance* any, const ScriptValue& surface) { return CallNamed(any, "surface_exists", surface).True(); }

// The light map's scripts clear their surface, which needs a frame in progress.
template <typename Body>
void InFrame(Body body)
{
    Start_Frame();
    body();
    End_Frame(false);
}

TEST(Lighting, LightsShadowsTheLightMapAndTheShadowWalls)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        game.CheckEqual(game.CountOf(obj::obj_light), 0, "no light in the room before the test's");
        effects_test::Canvas canvas(globals, 400, 400);
        SetView(globals, 0, 0);
        const double roomWidth = Builtin_Real(globals, var::room_width);

        // The light map with no lights: 0.2 of white over black; black past the room's right edge.
        CInstance* map = Instance(Create(globals, 0, 0, obj::obj_lightmap));
        SetVar(map, slot::alpha, 1);
        Game_RunScript(ksl_Script_lightmap_init, map, map, roomWidth + 50, 100, 0.2);
        const ScriptValue& mapSurface = Self_Cell(map, slot::lightmap);
        game.CheckEqual(CallNamed(globals, "surface_get_width", mapSurface).Real(), roomWidth + 50, "the map's width");
        game.CheckEqual(Var(map, slot::brightness), 0.2, "the ambient level");
        Paint(globals, mapSurface, kWhite);
        InFrame([&] {
            CallNamed(globals, "draw_set_blend_mode", 1);
            CallNamed(globals, "draw_set_colour", 255);
            CallNamed(globals, "draw_set_alpha", 0.3);
            Game_RunScript(ksl_Script_lightmap_update, map, map);
            game.CheckEqual(CallNamed(globals, "draw_get_colour").Real(), kWhite, "colour white after the update");
            game.CheckEqual(CallNamed(globals, "draw_get_alpha").Real(), 1.0, "alpha 1 after the update");
            game.CheckEqual(effects_test::BlendMode(), 0, "normal blending after the update");
        });
        for (const auto& [x, y] : {std::pair{5, 5}, {200, 50}, {int(roomWidth) - 3, 97}})
            CheckGrey(game, SurfacePixel(globals, mapSurface, x, y), 51,
                      "ambient 51 of 255 at " + std::to_string(x) + ", " + std::to_string(y));
        game.CheckEqual(SurfacePixel(globals, mapSurface, int(roomWidth) + 20, 50), 0.0, "black past the room");
        // Made again each frame, inside the frame's own target, the map stays at the ambient level.
        for (int frame = 1; frame <= 4; ++frame) {
            InFrame([&] { Game_RunScript(ksl_Script_lightmap_update, map, map); });
            CheckGrey(game, SurfacePixel(globals, mapSurface, 200, 50), 51, "ambient 51 of 255 when made again, " + std::to_string(frame));
        }

        // A light of radius 64 at (200, 200): its surface holds the glow, grey 200 at the centre
        // running to black at the rim; the update leaves colour black and alpha 0.1 and the target
        // as it found it.
        CInstance* light = Instance(Create(globals, 200, 200, obj::obj_light));
        Game_RunScript(ksl_Script_light_init, light, light, 64, Grey(200), 1);
        const ScriptValue& lightSurface = Self_Cell(light, slot::lightsurface);
        game.CheckEqual(CallNamed(globals, "surface_get_width", lightSurface).Real(), 128.0, "a surface of twice the radius");
        game.Check(Var(light, slot::radius) == 64 && Var(light, slot::color) == Grey(200) && Var(light, slot::alpha) == 1,
                   "the light keeps its radius, colour and alpha");
        const auto update = [&] {
            Paint(globals, lightSurface, 0);
            canvas.Draw([&] {
                Game_RunScript(ksl_Script_light_update, light, light);
                game.CheckEqual(CallNamed(globals, "draw_get_colour").Real(), 0.0, "colour black after a light's update");
                game.CheckNear(CallNamed(globals, "draw_get_alpha").Real(), 0.1, 0.002, "alpha 0.1 after a light's update");
                CallNamed(globals, "draw_set_alpha", 1);
                CallNamed(globals, "draw_set_colour", kWhite);
                CallNamed(globals, "draw_rectangle", 0, 0, 9, 9, false);
            });
            game.CheckEqual(canvas.Pixel(4, 4), kWhite, "the update gives the target back");
        };
        const auto at = [&](int x, int y) { return Red(SurfacePixel(globals, lightSurface, x, y)); };
        update();
        game.CheckNear(at(64, 64), 200, 3, "the glow's centre");
        game.Check(at(64, 64) > at(96, 64) && at(96, 64) > at(120, 64) && at(96, 64) > 60, "the glow fades outward");
        game.CheckEqual(at(2, 2), 0, "nothing outside the circle");

        // A 16-pixel caster right of the light, corners (74, 60) to (90, 76) in surface pixels:
        // behind it two bands darken by 0.9 each, on it one band.
        const int behind = at(96, 64), over = at(82, 64), above = at(64, 40), below = at(64, 88), left = at(31, 64);
        CInstance* caster = Instance(Create(globals, 210, 196, obj::obj_shadowcaster_16));
        SetVar(caster, slot::alpha, -0.5);   // a caster faded below 0 still throws its shadow
        update();
        game.CheckNear(double(at(96, 64)) / behind, 0.81, 0.03, "twice darkened behind the caster");
        game.CheckNear(double(at(82, 64)) / over, 0.9, 0.03, "once darkened over the caster");
        game.Check(at(64, 40) == above && at(64, 88) == below, "nothing darkened above or below it");
        game.CheckEqual(Var(caster, slot::i), 4.0, "the caster's counter ends at its corner count");
        game.Check(Var(caster, slot::tempx) == 74 && Var(caster, slot::tempy) == 60, "tempx, tempy: corner 0 in surface pixels");
        const double away = std::atan2(-4.0, -10.0) * 180 / M_PI + 360 + 180;
        game.CheckNear(Var(caster, slot::dir), away, 1e-5, "dir: away from the light, not wrapped");
        // Moved wholly off the light's square, it changes nothing.
        Builtin_SetReal(caster, var::x, -5000);
        update();
        game.CheckEqual(at(96, 64), behind, "a caster off the square throws nothing onto it");
        // A corner at the light's centre projects to the left.
        CInstance* centred = Instance(Create(globals, 200, 200, obj::obj_shadowcaster_8));
        update();
        game.CheckEqual(Var(centred, slot::dir), 180.0, "a corner at the centre gets dir 180");
        Builtin_SetReal(centred, var::x, -5000);

        // The player's variant: opaque shadows, corners shifted by view 0's corner, the player's
        // casters left out.
        SetView(globals, 30, 40);
        Builtin_SetReal(caster, var::x, 240);
        Builtin_SetReal(caster, var::y, 236);
        CInstance* playerCaster = Instance(Create(globals, 204, 236, obj::obj_shadowcaster_16));
        SetVar(playerCaster, slot::player, 1);
        Paint(globals, lightSurface, 0);
        canvas.Draw([&] { Game_RunScript(ksl_Script_light_update_player, light, light); });
        game.CheckEqual(at(96, 64), 0, "an opaque shadow behind the shifted caster");
        game.CheckEqual(at(31, 64), left, "no shadow from the player's caster");
        for (CInstance* moved : {caster, playerCaster}) Builtin_SetReal(moved, var::x, -5000);

        // Where the surface is drawn: from (x - radius - vx, y - radius - vy), or in the room.
        Paint(globals, lightSurface, kWhite);
        canvas.Draw([&] { Game_RunScript(ksl_Script_light_draw, light, light, false); });
        game.Check(canvas.Pixel(106, 96) == kWhite && canvas.Pixel(233, 223) == kWhite, "drawn from (106, 96) to (233, 223)");
        game.Check(canvas.Pixel(105, 96) == 0 && canvas.Pixel(106, 95) == 0 && canvas.Pixel(234, 223) == 0,
                   "and nowhere else");
        canvas.Draw([&] { Game_RunScript(ksl_Script_light_draw, light, light, true); });
        game.Check(canvas.Pixel(136, 136) == kWhite && canvas.Pixel(135, 136) == 0, "in the room from (136, 136)");

        // A lost surface comes back with a radius from 256 to 512, alpha 0.5 and the colour of r,
        // g, b truncated; the player's variant makes none and leaves the target alone.
        for (const int32_t channel : {slot::r, slot::g, slot::b}) SetVar(light, channel, 100.7);
        CallNamed(globals, "surface_free", lightSurface);
        canvas.Draw([&] {
            Game_RunScript(ksl_Script_light_update_player, light, light);
            CallNamed(globals, "draw_set_alpha", 1);
            CallNamed(globals, "draw_set_colour", kWhite);
            CallNamed(globals, "draw_rectangle", 0, 0, 9, 9, false);
        });
        game.Check(canvas.Pixel(4, 4) == kWhite && !Exists(globals, lightSurface),
                   "without a surface the player's variant skips and leaves the target");
        Game_RunScript(ksl_Script_light_update, light, light);
        const double radius = Var(light, slot::radius);
        game.Check(radius >= 256 && radius < 512, "a new radius from 256 to 512: " + std::to_string(radius));
        game.Check(Var(light, slot::alpha) == 0.5 && Var(light, slot::color) == Grey(100), "alpha 0.5, colour of 100, 100, 100");
        game.CheckEqual(CallNamed(globals, "surface_get_width", lightSurface).Real(), std::floor(radius * 2), "its new surface");
        CallNamed(globals, "surface_free", lightSurface);
        canvas.Draw([&] { Game_RunScript(ksl_Script_light_draw, light, light, true); });
        game.Check(Exists(globals, lightSurface) && Var(light, slot::alpha) == 0.5, "the draw makes one too");

        // Lights add onto the light map: grey 100 each at full strength, 51 + 100, + 200, then white.
        Game_RunScript(ksl_Script_light_init, light, light, 40, Grey(100), 1);
        Builtin_SetReal(light, var::x, 150);
        Builtin_SetReal(light, var::y, 60);
        const auto mapCentre = [&] {
            InFrame([&] { Game_RunScript(ksl_Script_lightmap_update, map, map); });
            return SurfacePixel(globals, mapSurface, 120, 20);
        };
        const int one = Red(mapCentre());
        game.CheckNear(one, 151, 3, "one light over the ambient level, at its place less view 0's corner");
        CheckGrey(game, SurfacePixel(globals, mapSurface, 150, 60), 51, "ambient away from the light");
        CInstance* second = Instance(Create(globals, 150, 60, obj::obj_light));
        Game_RunScript(ksl_Script_light_init, second, second, 40, Grey(100), 1);
        game.CheckNear(Red(mapCentre()), 51 + 2 * (one - 51), 2, "two lights add");
        CInstance* third = Instance(Create(globals, 150, 60, obj::obj_light));
        Game_RunScript(ksl_Script_light_init, third, third, 40, Grey(100), 1);
        game.CheckEqual(mapCentre(), kWhite, "three saturate at white");

        // The composite multiplies what is drawn: white under the lights, a fifth elsewhere, at
        // view 0's corner; the blend mode is normal afterwards.
        canvas.Draw([&] {
            CallNamed(globals, "draw_set_colour", kWhite);
            CallNamed(globals, "draw_rectangle", 0, 0, 400, 400, false);
            Game_RunScript(ksl_Script_lightmap_draw, map, map);
            game.CheckEqual(effects_test::BlendMode(), 0, "normal blending after the composite");
        });
        game.CheckEqual(canvas.Pixel(150, 60), kWhite, "lit under the lights");
        CheckGrey(game, canvas.Pixel(200, 100), 51, "a fifth elsewhere");
        game.CheckEqual(canvas.Pixel(20, 30), kWhite, "left of and above view 0's corner, untouched");

        // A lost light map comes back at view 0's size with the ambient level 0.2.
        const double viewWidth = Builtin_Real(globals, var::view_wview, Element(0));
        const double viewHeight = Builtin_Real(globals, var::view_hview, Element(0));
        SetVar(map, slot::brightness, 0.7);
        CallNamed(globals, "surface_free", mapSurface);
        canvas.Draw([&] { Game_RunScript(ksl_Script_lightmap_draw, map, map); });
        game.Check(Exists(globals, mapSurface) && CallNamed(globals, "surface_get_width", mapSurface).Real() == viewWidth &&
                       CallNamed(globals, "surface_get_height", mapSurface).Real() == viewHeight,
                   "re-created at view 0's size");
        game.CheckEqual(Var(map, slot::brightness), 0.2, "with the ambient level 0.2");

        SetView(globals, 0, 0);

        // Shadow walls: made without a light controller they count nothing; with one each adds 1.
        CInstance* lone = Instance(Create(globals, 300, 300, obj::obj_shadow_wall));
        game.Check(Var(lone, slot::painted) == 0 && Var(lone, slot::cast_points) == 4 &&
                       Cell_ElementReal(Self_Cell(lone, slot::cast_x), Element(2)) == 32 &&
                       Var(lone, slot::color) == Grey(15) && Var(lone, slot::alpha) == 1,
                   "a wall is a 32-pixel caster, unpainted");
        CInstance* control = Instance(Create(globals, 0, 0, obj::obj_light_control));
        SetVar(control, slot::painted, 0);   // as the controller's Create does
        CInstance* wall = Instance(Create(globals, 200, 200, obj::obj_shadow_wall));
        CInstance* far = Instance(Create(globals, 20, 20, obj::obj_shadow_wall));
        game.CheckEqual(Var(control, slot::painted), 2.0, "two walls counted");
        // The worm exactly 80 from the wall's centre (216, 216) leaves it; at 79.9 it paints it.
        CInstance* worm = Instance(Create(globals, 296, 216, obj::obj_player_worm));
        const int fadesBefore = game.CountOf(obj::obj_wallFade);
        const int dotsBefore = game.CountOf(obj::obj_wallParticles);
        const auto stepWalls = [&] {
            for (CInstance* w : {lone, wall, far}) ksl_Object_obj_shadow_wall_Step_0(w, w);
        };
        stepWalls();
        game.CheckEqual(Var(wall, slot::painted), 0.0, "80 pixels away: unpainted");
        Builtin_SetReal(worm, var::x, 295.9);
        stepWalls();
        game.CheckEqual(Var(wall, slot::painted), 1.0, "79.9 pixels away: painted");
        game.CheckEqual(Var(control, slot::painted), 1.0, "the count drops by one");
        game.CheckEqual(game.CountOf(obj::obj_wallFade), fadesBefore + 1, "one wall fade");
        game.CheckEqual(game.CountOf(obj::obj_wallParticles), dotsBefore + 8, "eight dots");
        CInstance* fade = nullptr;
        for (CInstance* i = RoomInstances_CurrentList()->first; i; i = i->next)
            if (i->objectIndex == obj::obj_wallFade) fade = i;
        game.Check(fade && Builtin_Real(fade, var::x) == 200 && Builtin_Real(fade, var::y) == 200, "the fade at the wall");
        stepWalls();
        game.Check(Var(control, slot::painted) == 1 && game.CountOf(obj::obj_wallFade) == fadesBefore + 1 &&
                       game.CountOf(obj::obj_wallParticles) == dotsBefore + 8,
                   "a painted wall's step does nothing more");
        // Painted: a filled block; unpainted: its outline, both in the wall's colour.
        canvas.Draw([&] {
            ksl_Object_obj_shadow_wall_Draw_0(wall, wall);
            ksl_Object_obj_shadow_wall_Draw_0(far, far);
        });
        game.CheckEqual(canvas.Pixel(216, 216), Grey(15), "a painted wall is filled");
        game.CheckEqual(canvas.Pixel(36, 36), 0.0, "an unpainted wall is hollow");
        game.Check(canvas.Lit(18, 30, 23, 40) > 0 && canvas.Lit(50, 30, 55, 40) > 0, "its left and right sides");

        // The wall script (no entry calls it): colour and alpha, then the 32-pixel square at the
        // position, filled when painted, its outline when not.
        for (CInstance* square : {wall, far}) {
            SetVar(square, slot::alpha, 0.6);
            enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_rectangle"});
            enemy_test::RunScript(ksl_Script_caster_draw_wall, square);
            const double x = Builtin_Real(square, var::x), y = Builtin_Real(square, var::y);
            const std::vector<std::vector<double>> expected = {
                {Var(square, slot::color)}, {0.6}, {x, y, x + 32, y + 32, Var(square, slot::painted) ? 0.0 : 1.0}};
            std::vector<std::vector<double>> drawn;
            for (const auto& call : spy.calls) drawn.push_back(call.arguments);
            game.Check(drawn == expected && spy.calls.size() == 3 && spy.calls[2].function == "draw_rectangle",
                       "the wall script's square, painted " + std::to_string(Var(square, slot::painted)));
        }
        // The trail caster: its colour at alpha 1 (not its own), then a line from each point to the
        // next, max_points - 1 of them.
        CInstance* trail = Instance(Create(globals, 100, 100, obj::obj_shadowcaster_snakeBody));
        SetVar(trail, slot::alpha, 0.3);
        for (int point = 0; point < 100; ++point) {
            Cell_SetElement(Self_Cell(trail, slot::xx), Element(point), 100.0 + 3 * point);
            Cell_SetElement(Self_Cell(trail, slot::yy), Element(point), 400.0 - point * point * 0.01);
        }
        {
            enemy_test::BuiltinSpy spy({"draw_set_colour", "draw_set_alpha", "draw_line"});
            ksl_Object_obj_shadowcaster_snakeBody_Draw_0(trail, trail);
            game.CheckEqual(double(spy.calls.size()), 2.0 + 99, "the trail: colour, alpha and 99 lines");
            if (spy.calls.size() == 101) {
                game.Check(spy.calls[0].function == "draw_set_colour" && spy.calls[0].arguments[0] == Var(trail, slot::color),
                           "the trail in the caster's colour");
                game.Check(spy.calls[1].function == "draw_set_alpha" && spy.calls[1].arguments[0] == 1, "at alpha 1");
                int wrong = 0;
                for (int n = 1; n < 100; ++n) {
                    const std::vector<double> expected = {100.0 + 3 * (n - 1), 400.0 - (n - 1) * (n - 1) * 0.01,
                                                          100.0 + 3 * n, 400.0 - n * n * 0.01};
                    wrong += spy.calls[1 + size_t(n)].function == "draw_line" && spy.calls[1 + size_t(n)].arguments == expected ? 0 : 1;
                }
                game.CheckEqual(double(wrong), 0.0, "trail lines not from one point to the next");
            }
        }
    });
}

}  // namespace
