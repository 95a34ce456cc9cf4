// The lit rooms entered from the title: the third room's lights, switches and light map (its size,
// its ambient level with every light culled, its return after a loss), the count of unpainted
// walls and what the last wall starts, the lights' bounce; the first room's timed fade-out; the
// light switch's square test; Select leaving for the title.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/effects/effects_test_kit.h"

namespace {

using namespace effects_test::names;

constexpr int kPadBack = 4;   // the virtual controller's Select

int CountLights(GameChild& game) { return game.CountOf(obj::obj_light); }

double SurfaceWidth(CInstance* any, const ScriptValue& surface) { return CallNamed(any, "surface_get_width", surface).Real(); }
double SurfaceHeight(CInstance* any, const ScriptValue& surface) { return CallNamed(any, "surface_get_height", surface).Real(); }

// The light map, which covers view 0, reads at least the ambient level (51 of 255) in every channel
// on a grid of points, exactly it at points outside every active light's square, and more at some
// points inside one. The lights' squares (512 to 1024 pixels a side) often cover the whole view, so
// there may be no point outside; the test below with every light culled reads the ambient alone.
void CheckAmbientOutsideTheLights(GameChild& game, CInstance* globals, CInstance* map)
{
    constexpr double kAmbient = 51 * 65793.0;
    constexpr double kMargin = 2;
    const HeldValue surface(Self_Cell(map, slot::lightmap));
    const double viewX = Builtin_Real(globals, var::view_xview, Element(0));
    const double viewY = Builtin_Real(globals, var::view_yview, Element(0));
    struct Square {
        double left, top, right, bottom;
    };
    std::vector<Square> squares;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) {
        if (instance->objectIndex != obj::obj_light || !instance->IsLive()) continue;
        const double radius = Var(instance, slot::radius);
        const double left = Builtin_Real(instance, var::x) - radius - viewX;
        const double top = Builtin_Real(instance, var::y) - radius - viewY;
        squares.push_back({left - kMargin, top - kMargin, left + 2 * radius + kMargin, top + 2 * radius + kMargin});
    }
    const int width = int(SurfaceWidth(globals, surface.value));
    const int height = int(SurfaceHeight(globals, surface.value));
    int outside = 0, wrong = 0, brighter = 0, darker = 0;
    for (int y = 5; y < height; y += 40)
        for (int x = 5; x < width; x += 40) {
            bool inside = false;
            for (const Square& s : squares) inside = inside || (x >= s.left && x < s.right && y >= s.top && y < s.bottom);
            const double pixel = CallNamed(globals, "surface_getpixel", surface, x, y).Real();
            const int channels = int(pixel);
            for (int shift : {0, 8, 16}) darker += ((channels >> shift) & 255) < 51 ? 1 : 0;
            if (inside) {
                brighter += pixel != kAmbient ? 1 : 0;
            } else {
                ++outside;
                if (pixel != kAmbient && wrong++ == 0)
                    game.Check(false, "the map at (" + std::to_string(x) + ", " + std::to_string(y) + ") outside every light reads " +
                                          std::to_string(pixel));
            }
        }
    game.Check(!squares.empty(), "active lights");
    game.CheckEqual(darker, 0, "channels below the ambient level");
    game.CheckEqual(wrong, 0, "of " + std::to_string(outside) + " points outside the lights, those not at the ambient level");
    game.Check(brighter > 0, "the lights brighten their squares");
}

TEST(LitRooms, TheThirdRoomCountsItsWallsCullsItsLightsAndLeaves)
{
    ExpectInGameChild(
        [](GameChild& game) {
            CInstance* globals = effects_test::Start(game);
            if (!globals) return;
            if (!game.EnterRoom(game_room::room_brain_exploration_3)) return game.Check(false, "into the third lit room");
            CInstance* control = game.Find(obj::obj_light_control);
            CInstance* map = game.Find(obj::obj_lightmap);
            if (!control || !map) return game.Check(false, "a light controller and a light map");
            // The first map covers the room; the window's change of size at this room's start
            // loses every surface in its first frame, and the map comes back at the view's size.
            const HeldValue first(Self_Cell(map, slot::lightmap));
            game.CheckEqual(SurfaceWidth(globals, first.value), 1680.0, "a room-wide light map");
            game.CheckEqual(SurfaceHeight(globals, first.value), 945.0, "a room-high light map");
            game.RunFrames(9);
            game.CheckEqual(game.CountOf(obj::obj_lightmap), 1, "one light map");
            game.CheckEqual(CountLights(game), 10, "4 placed and 6 made lights");
            game.CheckEqual(game.CountOf(obj::obj_light_switch), 10, "a switch for each light");
            game.CheckEqual(Var(control, slot::painted), 60.0, "60 walls unpainted");
            game.CheckEqual(Var(control, slot::complete), 0.0, "not complete");
            game.CheckNear(Var(control, slot::fade_in_alpha_shrink), 1.0 / 600, 1e-12, "a ten-second fade-in");
            CheckAmbientOutsideTheLights(game, globals, map);

            // Every light sent out of view: the switches cull them all and the map holds only the
            // ambient level, 51 of 255.
            for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
                if (instance->objectIndex == obj::obj_light) Builtin_SetReal(instance, var::x, -5000);
            game.RunFrames(2);
            int off = 0;
            for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
                if (instance->objectIndex == obj::obj_light_switch) off += Var(instance, slot::on) == 0 ? 1 : 0;
            game.CheckEqual(CountLights(game), 0, "every light deactivated");
            game.CheckEqual(off, 10, "every switch off");
            const double ambient = CallNamed(globals, "surface_getpixel", Self_Cell(map, slot::lightmap), 700, 400).Real();
            game.CheckEqual(ambient, 51 * 65793.0, "the ambient level alone");

            // A lost map comes back at view 0's size.
            CallNamed(globals, "surface_free", Self_Cell(map, slot::lightmap));
            game.RunFrames(1);
            const HeldValue again(Self_Cell(map, slot::lightmap));
            game.Check(CallNamed(globals, "surface_exists", again).True(), "the map is back");
            game.CheckEqual(SurfaceWidth(globals, again.value), 1280.0, "at the view's width");
            game.CheckEqual(SurfaceHeight(globals, again.value), 720.0, "at the view's height");

            // A light bounces inside view 0: back inwards at the left and top whatever its sign,
            // negated at the right and bottom.
            CInstance* light = Instance(Create(globals, 0, 0, obj::obj_light));
            const double left = Builtin_Real(globals, var::view_xview, Element(0));
            const double top = Builtin_Real(globals, var::view_yview, Element(0));
            const double right = left + Builtin_Real(globals, var::view_wview, Element(0));
            const double bottom = top + Builtin_Real(globals, var::view_hview, Element(0));
            const struct {
                double x, y, hspeed, vspeed, expectH, expectV;
            } bounces[] = {
                {left - 1, 500, -0.05, 0.05, 0.05, 0.05},  {left - 1, 500, 0.05, 0.05, 0.05, 0.05},
                {right + 1, 500, 0.05, 0.05, -0.05, 0.05}, {right + 1, 500, -0.05, 0.05, 0.05, 0.05},
                {700, top - 1, 0.05, -0.05, 0.05, 0.05},   {700, bottom + 1, 0.05, 0.05, 0.05, -0.05},
                {right, bottom, 0.05, 0.05, 0.05, 0.05},
            };
            for (const auto& row : bounces) {
                Builtin_SetReal(light, var::x, row.x);
                Builtin_SetReal(light, var::y, row.y);
                Builtin_SetReal(light, var::hspeed, row.hspeed);
                Builtin_SetReal(light, var::vspeed, row.vspeed);
                ksl_Object_obj_light_Step_0(light, light);
                const std::string at = "at (" + std::to_string(row.x) + ", " + std::to_string(row.y) + ")";
                game.CheckNear(Builtin_Real(light, var::hspeed), row.expectH, 1e-6, at + ": hspeed");
                game.CheckNear(Builtin_Real(light, var::vspeed), row.expectV, 1e-6, at + ": vspeed");
            }
            CallNamed(light, "instance_destroy");

            // The wall count: 59 painted change nothing, the 60th completes the room once.
            CInstance* wall = game.Find(obj::obj_shadow_wall);
            SetVar(control, slot::painted, 1);
            ksl_Object_obj_light_control_Step_0(control, control);
            game.CheckEqual(Var(control, slot::complete), 0.0, "one wall left: not complete");
            const double wallAlpha = Var(wall, slot::alpha);
            SetVar(control, slot::painted, 0);
            ksl_Object_obj_light_control_Step_0(control, control);
            game.CheckEqual(Var(control, slot::complete), 1.0, "complete");
            game.CheckEqual(Builtin_Real(control, var::alarm, Element(1)), 360.0, "alarm 1 in six seconds");
            Builtin_SetReal(control, var::alarm, 100, Element(1));
            ksl_Object_obj_light_control_Step_0(control, control);
            game.CheckEqual(Builtin_Real(control, var::alarm, Element(1)), 100.0, "alarm 1 set once");
            game.CheckNear(Var(wall, slot::alpha), wallAlpha - 2.0 / 240, 1e-12, "casters lose 1/240 a step");
            // The controller leaves only once its alpha passes 1.2.
            Builtin_SetReal(control, var::alarm, -1, Element(1));
            SetVar(control, slot::fade, 0);
            SetVar(control, slot::alpha, 1.2);
            game.RunFrames(2);
            game.CheckEqual(game.CurrentRoom(), game_room::room_brain_exploration_3, "1.2 is not past 1.2");
            SetVar(control, slot::alpha, 1.2001);
            game.RunFrames(2);
            game.CheckEqual(game.CurrentRoom(), game_room::room_hardgame_touch, "past 1.2: room_hardgame_touch");
        },
        effects_test::kDrawnFrames);
}

TEST(LitRooms, TheFirstRoomFadesOutOnItsTimerAndSelectLeaves)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        if (!game.EnterRoom(game_room::room_brain_exploration_1)) return game.Check(false, "into the first lit room");
        CInstance* control = game.Find(obj::obj_light_control);
        if (!control) return game.Check(false, "a light controller");
        const double speed = Builtin_Real(globals, var::room_speed);
        game.Check(Builtin_Real(control, var::alarm, Element(0)) > speed * 40 - 12, "alarm 0 at about 40 s");
        Builtin_SetReal(control, var::alarm, 1, Element(0));
        game.RunFrames(1);
        game.CheckEqual(Var(control, slot::fade), 1.0, "alarm 0 starts the fade");
        game.CheckEqual(Builtin_Real(control, var::alarm, Element(1)), speed * 8 - 1, "alarm 1 eight seconds on (counted down once in its frame)");
        // From alarm 1 (alpha 1 by then) the room changes about 2.4 s later.
        SetVar(control, slot::alpha, 1);
        Builtin_SetReal(control, var::alarm, 1, Element(1));
        const double width = Builtin_Real(globals, var::view_wview, Element(0));
        int frames = 0;
        while (game.CurrentRoom() == game_room::room_brain_exploration_1 && frames < 400) {
            game.RunFrames(1);
            ++frames;
            if (frames == 2) game.CheckNear(Builtin_Real(globals, var::view_wview, Element(0)), width - 0.64, 1e-3, "zooming in from the frame of alarm 1");
        }
        game.Check(frames >= speed * 2.4 - 2 && frames <= speed * 2.4 + 3, "left after " + std::to_string(frames) + " frames");
        game.CheckEqual(game.CurrentRoom(), game_room::room_8layer_easier, "into room_8layer_easier");

        // The switch of a light: the reach square, edges included, against view 0; one change at a
        // time; nothing while its ID is 0.
        if (!game.EnterRoom(game_room::room_brain_exploration_1)) return game.Check(false, "back into the first lit room");
        CInstance* any = game.Find(obj::obj_light_control);
        const double left = Builtin_Real(any, var::view_xview, Element(0));
        const double top = Builtin_Real(any, var::view_yview, Element(0));
        CInstance* light = Instance(Create(any, left + 100, top + 100, obj::obj_light));
        CInstance* lightSwitch = Instance(Var(light, slot::light_switch));
        game.CheckEqual(Var(lightSwitch, slot::ID), double(light->id), "the switch knows its light");
        game.CheckEqual(Var(lightSwitch, slot::radius), Var(light, slot::radius), "and its reach");
        SetVar(lightSwitch, slot::radius, 50);
        const struct {
            double x, y;
            bool active;
        } reaches[] = {
            {left - 50, top + 100, true},          // the square touches the left edge
            {left - 50.001, top + 100, false},
            {left - 45, top - 45, true},           // the circle is out, the square in
            {left - 60, top + 100, false},
            {left + 100, top + 100, true},
        };
        for (const auto& row : reaches) {
            Builtin_SetReal(light, var::x, row.x);
            Builtin_SetReal(light, var::y, row.y);
            ksl_Object_obj_light_switch_Step_0(lightSwitch, lightSwitch);
            const std::string at = "light at (" + std::to_string(row.x - left) + ", " + std::to_string(row.y - top) + ")";
            game.CheckEqual(!light->deactivated, row.active, at);
            game.CheckEqual(Var(lightSwitch, slot::on), row.active ? 1.0 : 0.0, at + ": on");
        }
        // Off twice, then the room's end activates it whatever on says.
        Builtin_SetReal(light, var::x, left - 500);
        ksl_Object_obj_light_switch_Step_0(lightSwitch, lightSwitch);
        light->deactivated = false;
        ksl_Object_obj_light_switch_Step_0(lightSwitch, lightSwitch);
        game.Check(!light->deactivated, "a step without a change calls nothing");
        ksl_Object_obj_light_switch_Step_0(lightSwitch, lightSwitch);
        CallNamed(any, "instance_deactivate_object", light->id);
        ksl_Object_obj_light_switch_Other_5(lightSwitch, lightSwitch);
        game.Check(!light->deactivated, "room end activates the light");
        CInstance* idle = Instance(Create(any, -5000, -5000, obj::obj_light_switch));
        CallNamed(any, "instance_deactivate_object", light->id);
        ksl_Object_obj_light_switch_Step_0(idle, idle);
        game.Check(light->deactivated && Var(idle, slot::on) == 1, "a switch with ID 0 does nothing");

        // The creature: dark at first, a note a step after creation never repeating, and a wrap
        // through the bottom or right edge that lets it come back in.
        CInstance* creature = Instance(Create(any, 300, 300, obj::obj_light_creature));
        game.CheckEqual(Var(creature, slot::alpha), 0.0, "the creature starts dark");
        const double radius = Var(creature, slot::radius);
        game.Check(radius >= 64 && radius < 192, "a radius in [64, 192)");
        game.CheckEqual(Builtin_Real(creature, var::alarm, Element(0)), 1.0, "its first note a step on");
        bool repeated = false;
        for (int note = 0; note < 30; ++note) {
            const double before = Var(creature, slot::prev_choice);
            ksl_Object_obj_light_creature_Alarm_0(creature, creature);
            const double now = Var(creature, slot::choice);
            repeated = repeated || now == before || now < game_sound::snd_string1_1 || now > game_sound::snd_string1_7;
        }
        game.Check(!repeated, "every note differs from the one before");
        const double roomHeight = Builtin_Real(any, var::room_height), roomWidth = Builtin_Real(any, var::room_width);
        SetVar(creature, slot::alpha, 1);
        Builtin_SetReal(creature, var::y, roomHeight + radius + 1.5);
        Builtin_SetReal(creature, var::x, roomWidth + radius + 1.5);
        ksl_Object_obj_light_creature_Step_0(creature, creature);
        game.CheckNear(Builtin_Real(creature, var::y), -radius, 1e-3, "over the top edge");
        game.CheckNear(Builtin_Real(creature, var::x), -radius, 1e-3, "beyond the left edge");
        Builtin_SetReal(creature, var::y, -radius + 0.8);
        ksl_Object_obj_light_creature_Step_0(creature, creature);
        game.CheckNear(Builtin_Real(creature, var::y), -radius + 0.8, 1e-3, "coming back in");
        CallNamed(creature, "instance_destroy");

        // Select on gamepad 0 leaves for the title.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        for (int frame = 0; frame < 120 && !CallNamed(any, "gamepad_is_connected", 0).True(); ++frame) game.RunFrames(1);
        SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        if (!pad) return game.Check(false, "the pad is open");
        SDL_JoystickSetVirtualButton(pad, kPadBack, 1);
        game.RunFrames(3);
        game.CheckEqual(game.CurrentRoom(), game_room::room_intro, "Select leaves for room_intro");
    });
}

}  // namespace
