// The radial blurs (the shader's brightness and inversion read back from pixels, the pulse's
// schedule, the completion blur's inversion cases, the moving blur's centre, alarms and skip, their
// surfaces lost, borrowed and freed) and the post-process (its take-over of the runner's copy, the
// doubled surface, the picture it leaves in the window frame by frame, and its keys).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/game_state.h"
#include "game/effects/effects_test_kit.h"
#include "graphics/capture.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "runner/rooms/room_render.h"

namespace {

using namespace effects_test::names;

constexpr int kSide = 32;
constexpr int kPadStart = 6;   // the virtual controller's Start

void Paint(CInstance* any, const ScriptValue& surface, int grey)
{
    CallNamed(any, "surface_set_target", surface);
    CallNamed(any, "draw_set_blend_mode", 0);
    CallNamed(any, "draw_set_alpha", 1);
    CallNamed(any, "draw_set_colour", grey * 65793.0);
    CallNamed(any, "draw_rectangle", -2, -2, 4000, 4000, false);
    CallNamed(any, "surface_reset_target");
}

int Red(double colour) { return int(colour) & 255; }

TEST(RadialBlurs, ShaderPulseCompletionAndMovingBlur)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        Builtin_SetReal(globals, var::room_speed, 60);
        Cell_Set(Global_Cell(global::game_window_width), kSide);
        Cell_Set(Global_Cell(global::game_window_height), kSide);
        Cell_Set(Global_Cell(global::fullscreen_mode), 0.0);

        // The shader over a flat grey: offset 0 gives 30/29 of it, strength 1 its inverse.
        CInstance* pulse = Instance(Create(globals, kSide / 2, kSide / 2, obj::obj_radial_blur));
        const HeldValue own(Self_Cell(pulse, slot::surf));
        game.CheckEqual(CallNamed(globals, "surface_get_width", own).Real(), double(kSide), "a window-size surface");
        game.CheckEqual(Builtin_Real(globals, var::view_surface_id, Element(0)), Cell_Real(own.value), "view 0 draws into it");
        effects_test::Canvas canvas(globals, kSide, kSide);
        const struct {
            int grey;
            double strength;
            double expected;
        } shades[] = {
            {116, 0, 116 * 30.0 / 29}, {29, 0, 30}, {255, 0, 255},
            {116, 1, 255 * 30.0 * (1 - 116 / 255.0) / 29}, {0, 1, 255 * 28.0 / 29}, {255, 1, 0},
        };
        for (const auto& row : shades) {
            Paint(globals, own.value, row.grey);
            SetVar(pulse, slot::var_invert_strength, row.strength);
            SetVar(pulse, slot::var_radial_blur_offset, 0);
            canvas.Draw([&] { ksl_Object_obj_radial_blur_Draw_64(pulse, pulse); });
            const std::string at = "grey " + std::to_string(row.grey) + ", strength " + std::to_string(row.strength);
            game.Check(std::abs(Red(canvas.Pixel(5, 7)) - row.expected) <= 1.5,
                       at + ": got " + std::to_string(Red(canvas.Pixel(5, 7))) + ", expected " + std::to_string(row.expected));
        }
        // A lost surface is made again by the next Draw GUI and view 0 pointed at it.
        CallNamed(globals, "surface_free", own);
        canvas.Draw([&] { ksl_Object_obj_radial_blur_Draw_64(pulse, pulse); });
        const HeldValue again(Self_Cell(pulse, slot::surf));
        game.Check(CallNamed(globals, "surface_exists", again).True(), "a new surface");
        game.CheckEqual(Builtin_Real(globals, var::view_surface_id, Element(0)), Cell_Real(again.value), "view 0 follows it");
        CallNamed(pulse, "instance_destroy");
        game.CheckEqual(CallNamed(globals, "surface_exists", again).Real(), 0.0, "its Destroy frees it");

        // The pulse's schedule at 60: five rising steps of 0.009, falls of 0.003 from the sixth,
        // destroyed by alarm 1 at step 24.
        const double timed = Create(globals, 0, 0, obj::obj_radial_blur);
        game.CheckEqual(Builtin_Real(Instance(timed), var::alarm, Element(0)), 6.0, "alarm 0 after 6 steps");
        game.CheckEqual(Builtin_Real(Instance(timed), var::alarm, Element(1)), 24.0, "alarm 1 after 24 steps");
        game.RunFrames(5);
        game.CheckNear(Var(Instance(timed), slot::var_radial_blur_offset), 0.045, 1e-12, "rising by 0.009");
        game.RunFrames(1);
        game.CheckNear(Var(Instance(timed), slot::var_radial_blur_offset), 0.042, 1e-12, "falling by 0.003 from alarm 0");
        game.RunFrames(17);
        game.Check(Alive(timed), "alive at step 23");
        game.RunFrames(1);
        game.Check(!Alive(timed), "gone at step 24");
        Builtin_SetReal(globals, var::room_speed, 120);
        CInstance* fast = Instance(Create(globals, 0, 0, obj::obj_radial_blur));
        game.CheckEqual(Builtin_Real(fast, var::alarm, Element(0)), 12.0, "alarm 0 after 12 at 120");
        game.CheckEqual(Builtin_Real(fast, var::alarm, Element(1)), 48.0, "alarm 1 after 48 at 120");
        CallNamed(fast, "instance_destroy");
        Builtin_SetReal(globals, var::room_speed, 60);

        // The completion blur inverts in room_intro only with a new-game-plus chapter hub while the
        // title shows "nothing"; it borrows the hub's surface and frees none.
        CInstance* title = game.Find(obj::obj_title);
        CInstance* hub = Instance(Create(globals, 0, 0, obj::obj_softmode_chapter_controller));
        if (!title || !hub) return game.Check(false, "a title and a chapter hub");
        const HeldValue hubSurface = CallNamed(globals, "surface_create", kSide, kSide);
        Cell_Set(Self_Cell(hub, slot::surf), hubSurface.value);
        const struct {
            double ngp;
            const char* screen;
            double invert;
        } cases[] = {{1, "nothing", 1}, {0, "nothing", 0}, {1, "menu", 0}, {1, nullptr, 0}};
        for (const auto& row : cases) {
            SetVar(hub, slot::ngp, row.ngp);
            if (row.screen) Cell_Set(Self_Cell(title, slot::currentScreen), row.screen);
            else Cell_Set(Self_Cell(title, slot::currentScreen), 0.0);
            CInstance* completion = Instance(Create(globals, 0, 0, obj::obj_radial_blur_completion));
            const std::string at = std::string("ngp ") + std::to_string(row.ngp) + ", " + (row.screen ? row.screen : "a number");
            game.CheckEqual(Var(completion, slot::var_invert_strength), row.invert, at);
            game.CheckEqual(Builtin_Real(globals, var::view_surface_id, Element(0)), Cell_Real(hubSurface.value), at + ": borrows");
            const double rate = Var(completion, slot::offset_per_frame);
            game.Check(rate >= -0.004 && rate < -0.002, at + ": a rate in [-0.004, -0.002)");
            ksl_Object_obj_radial_blur_completion_Step_0(completion, completion);
            game.CheckNear(Var(completion, slot::var_radial_blur_offset), 0.2 * rate, 1e-12, at + ": 0.2 of the rate a step");
            ksl_Object_obj_radial_blur_completion_Other_5(completion, completion);
            CallNamed(completion, "instance_destroy");
            game.Check(CallNamed(globals, "surface_exists", hubSurface).True(), at + ": the hub's surface survives");
        }

        // The moving blur while it borrows: surf 0, and neither its Destroy nor its room end frees
        // the hub's surface or any other.
        CInstance* moving = Instance(Create(globals, 100, 0, obj::obj_radial_blur_moving));
        game.CheckEqual(Var(moving, slot::surf), 0.0, "surf 0 while borrowing");
        game.CheckEqual(Builtin_Real(moving, var::alarm, Element(0)), 330.0, "alarm 0 after 330 steps");
        game.CheckEqual(Builtin_Real(moving, var::alarm, Element(1)), 990.0, "alarm 1 after 990 steps");
        ksl_Object_obj_radial_blur_moving_Other_5(moving, moving);
        game.Check(CallNamed(globals, "surface_exists", hubSurface).True(), "room end frees no borrowed surface");
        CallNamed(moving, "instance_destroy");
        game.Check(CallNamed(globals, "surface_exists", hubSurface).True(), "nor does its Destroy");
        CallNamed(hub, "instance_destroy");

        // Nothing sets the completion blur's alarms; alarm 1 set by hand ends it, and its Destroy
        // frees the surface it made without a hub.
        const double ending = Create(globals, 0, 0, obj::obj_radial_blur_completion);
        const HeldValue endingSurface(Self_Cell(Instance(ending), slot::surf));
        game.Check(CallNamed(globals, "surface_exists", endingSurface).True(), "a completion blur's own surface");
        game.RunFrames(3);
        game.Check(Alive(ending), "no alarm of its own ends it");
        Builtin_SetReal(Instance(ending), var::alarm, 2, Element(1));
        game.RunFrames(1);
        game.Check(Alive(ending), "alive before its alarm 1");
        game.RunFrames(1);
        game.Check(!Alive(ending), "alarm 1 ends the completion blur");
        game.CheckEqual(CallNamed(globals, "surface_exists", endingSurface).Real(), 0.0, "its own surface freed");

        // Its own: the centre follows the drift only while blurring; the offset falls 0.0006 a step
        // until alarm 0, climbs 0.0003 after; alarm 1 sets it to 0 and completed.
        moving = Instance(Create(globals, 100, 0, obj::obj_radial_blur_moving));
        game.Check(CallNamed(globals, "surface_exists", Self_Cell(moving, slot::surf)).True(), "its own surface");
        ksl_Object_obj_radial_blur_moving_Step_0(moving, moving);
        game.CheckNear(Var(moving, slot::var_radial_blur_offset), -0.0006, 1e-12, "falling while blurring");
        game.CheckEqual(Builtin_Real(moving, var::x), 101.0, "drifting right");
        canvas.Draw([&] { ksl_Object_obj_radial_blur_moving_Draw_64(moving, moving); });
        game.CheckEqual(Var(moving, slot::var_mouse_pos_x), 101.0, "the centre follows");
        ksl_Object_obj_radial_blur_moving_Alarm_0(moving, moving);
        ksl_Object_obj_radial_blur_moving_Step_0(moving, moving);
        game.CheckNear(Var(moving, slot::var_radial_blur_offset), -0.0003, 1e-12, "climbing after alarm 0");
        canvas.Draw([&] { ksl_Object_obj_radial_blur_moving_Draw_64(moving, moving); });
        game.CheckEqual(Var(moving, slot::var_mouse_pos_x), 101.0, "the centre stays");
        game.CheckEqual(Builtin_Real(moving, var::x), 102.0, "x drifts on");
        ksl_Object_obj_radial_blur_moving_Alarm_1(moving, moving);
        game.CheckEqual(Var(moving, slot::var_radial_blur_offset), 0.0, "alarm 1: offset 0");
        game.CheckEqual(Var(moving, slot::completed), 1.0, "alarm 1: completed");
        // Start on gamepad 0 ends it and stops the hum.
        const double skipped = moving->id;
        const HeldValue movingSurface(Self_Cell(moving, slot::surf));
        CallNamed(globals, "audio_play_sound", game_sound::snd_hardgame_hum, 1, true);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        for (int frame = 0; frame < 120 && !CallNamed(globals, "gamepad_is_connected", 0).True(); ++frame) game.RunFrames(1);
        SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
        if (!pad) return game.Check(false, "the pad is open");
        game.Check(Alive(skipped), "alive before Start");
        SDL_JoystickSetVirtualButton(pad, kPadStart, 1);
        game.RunFrames(1);
        game.Check(!Alive(skipped), "Start ends the moving blur");
        game.RunFrames(1);
        game.CheckEqual(CallNamed(globals, "audio_is_playing", game_sound::snd_hardgame_hum).Real(), 0.0, "the hum stops");
        game.CheckEqual(CallNamed(globals, "surface_exists", movingSurface).Real(), 0.0, "its own surface freed");
    });
}

// The window as one frame of the room leaves it, read back before it is shown. A red disc covers
// the whole room, so the room's picture is where the red is.
struct WindowPicture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // The share of red pixels (red above 200, green and blue below 60) in a grid of every fourth
    // pixel of the box [left, right) x [top, bottom).
    double RedShare(int32_t left, int32_t top, int32_t right, int32_t bottom) const
    {
        int red = 0, all = 0;
        for (int32_t y = top; y < bottom; y += 4)
            for (int32_t x = left; x < right; x += 4) {
                const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
                red += ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 60 && (p & 255) < 60 ? 1 : 0;
                ++all;
            }
        return all ? double(red) / all : 0.0;
    }
};

// A filled red disc far larger than the room, drawn above everything for its next few frames (one
// frame run makes it one the room's drawing takes); answers its id.
double RedFlash(GameChild& game, CInstance* any)
{
    const double cx = Builtin_Real(any, var::view_xview, Element(0)) + Builtin_Real(any, var::view_wview, Element(0)) / 2;
    const double cy = Builtin_Real(any, var::view_yview, Element(0)) + Builtin_Real(any, var::view_hview, Element(0)) / 2;
    const double flash = Create(any, cx, cy, obj::obj_flashCircle);
    Target_SetReal(flash, slot::size, 5000);
    Target_SetReal(flash, slot::color, 255);
    Builtin_SetReal(Instance(flash), var::depth, -100000);
    game.RunFrames(1);
    return flash;
}

// The room drawn as the runner draws a frame, read from the window before it would be shown. What
// room_intro draws over the whole window in its GUI pass is left out for that frame: the set-up
// object's black-out overlay and the title screen.
WindowPicture DrawnWindow(CInstance* globals)
{
    SetVar(globals, slot::bo_alpha, 0);
    std::vector<CInstance*> titles;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->objectIndex == obj::obj_gelshape_title && instance->visible) titles.push_back(instance);
    for (CInstance* title : titles) title->visible = false;
    Start_Frame();
    Room_Draw();
    for (CInstance* title : titles) title->visible = true;
    const DeviceSetupState& setup = DeviceSetup_State();
    WindowPicture picture;
    picture.width = setup.backBufferWidth;
    picture.height = setup.backBufferHeight;
    picture.pixels = Screen_ReadPixels(picture.width, picture.height, 0, 0, picture.width, picture.height);
    End_Frame(false);
    if (picture.pixels.size() != size_t(picture.width) * size_t(picture.height)) picture = {};
    return picture;
}

TEST(PostProcess, TakesOverTheCopyDoublesTheSurfaceAndKeepsItsKeys)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        const double width = Global_Real(global::game_window_width);
        const double height = Global_Real(global::game_window_height);
        const double flash = RedFlash(game, globals);
        CInstance* post = Instance(Create(globals, 0, 0, obj::postprocess));
        game.CheckEqual(int(GameState_Get().applicationSurfaceAutoDraw), 0, "the runner's copy is off");
        game.CheckEqual(Var(post, slot::fxaa_on), 1.0, "fxaa_on");
        game.CheckEqual(Var(post, slot::fxaa_strength), 4.0, "fxaa_strength");
        game.Check(Var(post, slot::sha_rubyTextureSize) >= 0, "the sharpening shader's uniform handle");
        // The first frame still draws the surface at its old size: halved, into the window's top-left
        // quarter only. The resize it asks for applies from the next frame, which fills the window.
        const WindowPicture first = DrawnWindow(globals);
        game.Check(first.width > 0 && first.height > 0, "the window is read back");
        const double quarter = first.RedShare(0, 0, first.width / 2, first.height / 2);
        game.Check(quarter > 0.9, "first frame: the picture in the top-left quarter (" + std::to_string(quarter) + ")");
        game.CheckEqual(first.RedShare(first.width / 2 + 2, 0, first.width, first.height), 0.0,
                        "first frame: nothing right of it");
        game.CheckEqual(first.RedShare(0, first.height / 2 + 2, first.width, first.height), 0.0,
                        "first frame: nothing below it");
        const WindowPicture second = DrawnWindow(globals);
        if (Alive(flash)) CallNamed(Instance(flash), "instance_destroy");
        const double whole = second.RedShare(0, 0, second.width, second.height);
        game.Check(whole > 0.9, "second frame: the picture fills the window (" + std::to_string(whole) + ")");
        game.Check(second.RedShare(second.width / 2 + 2, second.height / 2 + 2, second.width, second.height) > 0.9,
                   "second frame: the bottom-right quarter too");
        game.RunFrames(2);
        const HeldValue application = Builtin_Get(globals, var::application_surface);
        game.CheckEqual(CallNamed(globals, "surface_get_width", application).Real(), 2 * width, "twice the window's width");
        game.CheckEqual(CallNamed(globals, "surface_get_height", application).Real(), 2 * height, "twice its height");

        const struct {
            void (*key)(CInstance*, CInstance*);
            int presses;
            double strength;
        } keys[] = {{ksl_Object_postprocess_KeyPress_39, 6, 10}, {ksl_Object_postprocess_KeyPress_39, 1, 10},
                    {ksl_Object_postprocess_KeyPress_37, 9, 1}, {ksl_Object_postprocess_KeyPress_37, 2, 0}};
        for (const auto& row : keys) {
            for (int k = 0; k < row.presses; ++k) row.key(post, post);
            game.CheckEqual(Var(post, slot::fxaa_strength), row.strength, std::to_string(row.presses) + " presses");
        }
        SetVar(post, slot::fxaa_strength, 4);
        for (int k = 0; k < 4; ++k) ksl_Object_postprocess_KeyPress_37(post, post);
        game.CheckEqual(Var(post, slot::fxaa_strength), 0.0, "left arrow reaches 0 after four presses");
        ksl_Object_postprocess_KeyPress_32(post, post);
        game.CheckEqual(Var(post, slot::fxaa_on), 0.0, "space turns it off");
        ksl_Object_postprocess_KeyPress_32(post, post);
        game.CheckEqual(Var(post, slot::fxaa_on), 1.0, "twice gives 1 again");

        // A window wider than 4096 gets no doubled surface.
        Cell_Set(Global_Cell(global::game_window_width), 5000.0);
        Start_Frame();
        ksl_Object_postprocess_Draw_77(post, post);
        End_Frame(false);
        game.RunFrames(1);
        game.CheckEqual(CallNamed(globals, "surface_get_width", application).Real(), 2 * width, "the surface keeps its size");
        game.Check(Error_LastText().find("Invalid surface dimensions") != std::string::npos,
                   "the refused resize is reported: " + Error_LastText());
        Cell_Set(Global_Cell(global::game_window_width), width);

        CallNamed(post, "instance_destroy");
        game.CheckEqual(int(GameState_Get().applicationSurfaceAutoDraw), 1, "the copy is the runner's again");
        game.RunFrames(1);
        game.CheckEqual(CallNamed(globals, "surface_get_width", application).Real(), 2 * width, "the surface stays doubled");
        const double again = RedFlash(game, globals);
        const WindowPicture after = DrawnWindow(globals);
        if (Alive(again)) CallNamed(Instance(again), "instance_destroy");
        game.Check(after.RedShare(0, 0, after.width, after.height) > 0.9,
                   "the runner's copy scales the doubled surface over the whole window (" +
                       std::to_string(after.RedShare(0, 0, after.width, after.height)) + ")");
    }, effects_test::kDrawnFrames);
}

}  // namespace
