// What the level road draws, read back from surfaces: the level controller's time box in the
// time-trial mode (its place from the window size, the text unscaled in full screen and scaled by
// the window over 1920 x 1080 otherwise), room_big's view centred on the player camera by the
// half-room borders and held inside the room, and the hard game's colour-change scene, whose view is
// drawn into a surface of its own and then through the invert shader, a lost surface being made
// again before it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "level_road_kit.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace room = game_room;
namespace var = game_variable;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

constexpr double kWhite = 0xFFFFFF;

// A surface of the test's own, cleared to a colour before each drawing.
class Canvas {
public:
    Canvas(CInstance* any, int width, int height) : m_any(any), m_surface(CallNamed(any, "surface_create", width, height).Real()) {}
    ~Canvas() { CallNamed(m_any, "surface_free", m_surface); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Fills the canvas with a colour in normal blending (the frames leave the room's blend mode
    // set), then draws.
    void Draw(double fillColour, double fillAlpha, const std::function<void()>& draw)
    {
        CallNamed(m_any, "surface_set_target", m_surface);
        CallNamed(m_any, "draw_clear_alpha", 0, 0);
        CallNamed(m_any, "draw_set_blend_mode", 0);
        if (fillAlpha > 0) {
            CallNamed(m_any, "draw_set_alpha", fillAlpha);
            CallNamed(m_any, "draw_set_colour", fillColour);
            CallNamed(m_any, "draw_rectangle", -1, -1, 4000, 4000, false);
            CallNamed(m_any, "draw_set_alpha", 1);
        }
        draw();
        CallNamed(m_any, "surface_reset_target");
    }
    double Id() const { return m_surface; }
    // 0xBBGGRR
    uint32_t Pixel(int x, int y) const { return uint32_t(CallNamed(m_any, "surface_getpixel", m_surface, x, y).Real()); }
    // 0xAABBGGRR
    uint32_t PixelWithAlpha(int x, int y) const
    {
        return uint32_t(CallNamed(m_any, "surface_getpixel_ext", m_surface, x, y).Real());
    }

private:
    CInstance* m_any;
    double m_surface;
};

int Channel(uint32_t colour, int k) { return int((colour >> (8 * k)) & 0xFF); }

bool Grey(uint32_t colour, int level)
{
    for (int k = 0; k < 3; ++k)
        if (std::abs(Channel(colour, k) - level) > 2) return false;
    return true;
}

bool Bright(uint32_t colour) { return Channel(colour, 0) > 230 && Channel(colour, 1) > 230 && Channel(colour, 2) > 230; }

std::string Hex(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", colour);
    return text;
}

// The rows and columns holding the bright text inside the box, found by scanning the box; and the
// rows the text touches at all (a pixel off the box's grey). Text placed a fraction of a pixel off
// the pixel grid (scaled text is placed in floating point) is filtered over one more row than it
// fills: its edge rows are partly inked, so it shows fewer bright rows and more touched ones. Its
// height as a person sees it lies between the two, where its edges are half inked: the mean of the
// two heights, the same for text on the grid and off it, and a row more or less for text a row
// taller or shorter.
struct TextSpan {
    int top = 1 << 30, bottom = -1, left = 1 << 30;
    int touchedTop = 1 << 30, touchedBottom = -1;
    int Height() const { return bottom < 0 ? 0 : bottom - top + 1; }
    double HeightToHalfInkedEdges() const
    {
        return touchedBottom < 0 ? 0.0 : (Height() + touchedBottom - touchedTop + 1) / 2.0;
    }
};
// Heights to the half-inked edges this near are the same: text a row taller or shorter lies a row off.
constexpr double kSameHeight = 0.5;
// The box's grey over the white canvas (255 x 0.6), and the columns at the box's ends left out of
// the rows the text touches (the box's own edge columns may be partly covered).
constexpr int kBoxGrey = 153;
constexpr int kBoxEdgeColumns = 2;

struct Window {
    double fullscreen, width, height;
};

// The level controller's Draw GUI: a box of black at 0.4 from the left edge to X + Tw + 50, Y - 20 to
// Y + 20, and the time written left-aligned at (X, Y), vertically centred.
void TheTimeTrialBoxFollowsTheWindow(GameChild& game)
{
    const std::string level = FixtureLevel({3});
    WriteSaveFile("room_art.ini", &level);
    if (!game.EnterRoom(room::room_art)) return game.Check(false, "room_art is entered");
    game.RunFrames(20);
    CInstance* controller = game.Find(obj::obj_level_controller);
    if (!controller) return game.Check(false, "the level controller");
    Canvas canvas(controller, 1920, 1080);
    auto drawGui = [&] { ksl_Object_obj_level_controller_Draw_64(controller, controller); };

    SetGlobal(global::time_mode, 0.0);
    canvas.Draw(kWhite, 1, drawGui);
    game.Check(CallNamed(controller, "surface_exists", canvas.Id()).True(), "the canvas exists");
    game.CheckEqual(double(canvas.PixelWithAlpha(0, 0)), double(0xFFFFFFFFu), "the canvas is cleared to white");
    bool untouched = true;
    for (int y = 60; y <= 140; y += 4)
        for (int x = 0; x <= 400; x += 4) untouched = untouched && canvas.Pixel(x, y) == kWhite;
    game.Check(untouched, "nothing is drawn outside the time-trial mode");

    SetGlobal(global::time_mode, 1.0);
    SetVar(controller, slot::current_level_timer, 60 * 1234.5);
    const Window windows[] = {{1, 1920, 1080}, {0, 1920, 1080}, {0, 960, 540}, {1, 960, 540}};
    TextSpan spans[4];
    for (int w = 0; w < 4; ++w) {
        const Window& window = windows[w];
        const std::string shown = std::string(window.fullscreen > 0 ? "full screen " : "window ") +
                                  std::to_string(int(window.width)) + ": ";
        SetGlobal(global::fullscreen_mode, window.fullscreen);
        SetGlobal(global::game_window_width, window.width);
        SetGlobal(global::game_window_height, window.height);
        SetGlobal(global::global_blend_mode, 0);
        canvas.Draw(kWhite, 1, drawGui);
        const double textWidth = CallNamed(controller, "string_width", "2000").Real();
        game.Check(textWidth > 20 && textWidth < 200, shown + "the font's width of \"2000\": " + std::to_string(textWidth));
        const int x = int(window.width * 0.1);
        const int y = int(window.height * 0.1);
        const int right = int(x + textWidth + 50);
        // 255 x 0.6 where the box lies over the white.
        const struct {
            int px, py;
            bool inBox;
        } probes[] = {{1, y, true},      {1, y - 19, true},  {1, y + 19, true},         {right - 2, y - 17, true},
                      {1, y - 22, false}, {1, y + 22, false}, {right + 2, y - 17, false}};
        for (const auto& p : probes) {
            const uint32_t got = canvas.Pixel(p.px, p.py);
            game.Check(p.inBox ? Grey(got, 153) : got == kWhite, shown + "(" + std::to_string(p.px) + ", " +
                                                                    std::to_string(p.py) + ") " +
                                                                    (p.inBox ? "in" : "outside") + " the box: " + Hex(got));
        }
        TextSpan& span = spans[w];
        for (int py = y - 20; py <= y + 20; ++py)
            for (int px = 0; px < right; ++px) {
                const uint32_t pixel = canvas.Pixel(px, py);
                if (Bright(pixel)) {
                    span.top = std::min(span.top, py);
                    span.bottom = std::max(span.bottom, py);
                    span.left = std::min(span.left, px);
                }
                // Inside the box, clear of its edge rows and columns.
                if (py > y - 20 && py < y + 20 && px >= kBoxEdgeColumns && px < right - kBoxEdgeColumns && !Grey(pixel, kBoxGrey)) {
                    span.touchedTop = std::min(span.touchedTop, py);
                    span.touchedBottom = std::max(span.touchedBottom, py);
                }
            }
        game.Check(span.Height() > 0, shown + "the time is written in the box");
        game.Check(span.left >= x && span.left <= x + 8, shown + "the text begins at X: " + std::to_string(span.left));
        game.Check(std::abs((span.top + span.bottom) / 2.0 - y) <= 3,
                   shown + "the text is centred on Y: rows " + std::to_string(span.top) + "-" + std::to_string(span.bottom));
    }
    game.CheckNear(spans[1].HeightToHalfInkedEdges(), spans[0].HeightToHalfInkedEdges(), kSameHeight,
                   "a 1920 window writes the text as full screen does (its height to its half-inked edges)");
    game.CheckEqual(spans[3].Height(), spans[0].Height(), "full screen writes it unscaled in any window size");
    game.Check(std::abs(spans[2].Height() * 2 - spans[0].Height()) <= 3,
               "a 960 x 540 window writes it at half size: " + std::to_string(spans[2].Height()) + " rows against " +
                   std::to_string(spans[0].Height()));
    SetGlobal(global::time_mode, 0.0);
    SetGlobal(global::fullscreen_mode, 0.0);
    SetGlobal(global::game_window_width, 1920);
    SetGlobal(global::game_window_height, 1080);
}

// In room_big (2000 x 2000, view 1920 x 1080 on obj_player_camera, borders 450 and
// 400) player_camera sets the borders to half the room, so the view centres on the camera and is
// then held inside the room. The runner moves the views as it draws a frame.
void TheBigRoomsViewCentresOnTheCameraInsideTheRoom(GameChild& game)
{
    const std::string level = FixtureLevel({3});
    WriteSaveFile("room_big.ini", &level);
    if (!game.EnterRoom(room::room_big) || !game.Find(obj::obj_level_controller))
        return game.Check(false, "room_big is entered with its level");
    CInstance* camera = Made(game, game.Find(obj::obj_level_controller), 1500, 300, obj::obj_player_camera);
    CInstance* body = Made(game, game.Find(obj::obj_level_controller), 1500, 300, obj::obj_wall_fadein_timer);
    if (!camera || !body) return game.Check(false, "the camera and the body's stand-in");
    game.CheckEqual(Builtin_Real(body, var::view_hborder, Element(0)), 450.0, "room_big's own border");
    SetGlobal(global::coop_mode, 0.0);
    SetVar(body, slot::camera, double(camera->id));
    SetVar(body, slot::x_controller_input, 0.0);
    SetVar(body, slot::y_controller_input, 0.0);
    RunScript(ksl_Script_player_camera, body);
    game.CheckEqual(Builtin_Real(body, var::view_hborder, Element(0)), 1000.0, "view_hborder");
    game.CheckEqual(Builtin_Real(body, var::view_vborder, Element(0)), 1000.0, "view_vborder");
    game.RunFrames(1);
    game.CheckEqual(double(camera->x), 1500.0, "the parked camera without obj_player stays");
    game.CheckEqual(Builtin_Real(body, var::view_xview, Element(0)), 80.0, "view left");
    game.CheckEqual(Builtin_Real(body, var::view_yview, Element(0)), 0.0, "view top");
}


double SceneSurface(CInstance* scene) { return Var(scene, slot::surf); }

// Each colour channel of the drawn picture is 255 minus the view's, with the alpha kept, at points
// on the red squares and on the black room.
void ExpectInverted(GameChild& game, CInstance* scene, const std::string& when)
{
    Canvas canvas(scene, 1920, 1080);
    canvas.Draw(0, 0, [&] { ksl_Object_obj_color_changer_control_Draw_64(scene, scene); });
    const double surf = SceneSurface(scene);
    int red = 0, black = 0;
    for (int y = 30; y < 1080; y += 75)
        for (int x = 30; x < 1920; x += 75) {
            const uint32_t view = uint32_t(CallNamed(scene, "surface_getpixel_ext", surf, x, y).Real());
            const uint32_t drawn = canvas.PixelWithAlpha(x, y);
            red += (view & 0xFFFFFF) == 0x0000FF ? 1 : 0;
            black += (view & 0xFFFFFF) == 0 ? 1 : 0;
            // Drawn with normal blending over a clear canvas: the shader's colour times its alpha, and
            // the alpha times itself.
            const int alpha = Channel(view, 3);
            bool inverted = std::abs(Channel(drawn, 3) - alpha * alpha / 255) <= 2;
            for (int k = 0; k < 3; ++k)
                inverted = inverted && std::abs(Channel(drawn, k) - (255 - Channel(view, k)) * alpha / 255) <= 2;
            if (!inverted)
                return game.Check(false, when + ": at (" + std::to_string(x) + ", " + std::to_string(y) + ") the view is " +
                                             Hex(view) + " and the drawing " + Hex(drawn));
        }
    game.Check(red > 0 && black > 0, when + ": the points cover the red squares (" + std::to_string(red) +
                                         ") and the black room (" + std::to_string(black) + ")");
}

// The colour-change scene in the hard game.
void TheHardGameSeesTheSceneInverted(GameChild& game)
{
    SetGlobal(global::hard_mode, 1.0);
    if (!game.EnterRoom(room::room_color_change)) return game.Check(false, "room_color_change is entered");
    CInstance* scene = game.Find(obj::obj_color_changer_control);
    if (!scene) return game.Check(false, "the scene's controller");
    const double surf = SceneSurface(scene);
    game.Check(CallNamed(scene, "surface_exists", surf).True(), "the view's surface is made");
    game.CheckEqual(CallNamed(scene, "surface_get_width", surf).Real(), 1920.0, "as wide as the window");
    game.CheckEqual(CallNamed(scene, "surface_get_height", surf).Real(), 1080.0, "as high as the window");
    game.CheckEqual(Builtin_Real(scene, var::view_surface_id, Element(0)), surf, "view 0 draws into it");
    // The first even square rises 1.5 a step from 405 and is on the middle line after 150 steps.
    game.RunFrames(160);
    ExpectInverted(game, scene, "with its surface");

    CallNamed(scene, "surface_free", surf);
    game.Check(!CallNamed(scene, "surface_exists", surf).True(), "the surface is lost");
    game.RunFrames(1);
    const double again = SceneSurface(scene);
    game.Check(CallNamed(scene, "surface_exists", again).True(), "the lost surface is made again in the frame's Draw GUI");
    game.CheckEqual(Builtin_Real(scene, var::view_surface_id, Element(0)), again, "view 0 draws into the new one");
    game.RunFrames(1);
    ExpectInverted(game, scene, "with its surface made again");
    SetGlobal(global::hard_mode, 0.0);
}

TEST(LevelRoadDrawing, TheTimeTrialBoxTheBigRoomsViewAndTheHardGamesInvertedScene)
{
    ExpectInGameChild(
        [](GameChild& game) {
            if (!game_test::EnterIntro(game)) return;
            TheTimeTrialBoxFollowsTheWindow(game);
            TheBigRoomsViewCentresOnTheCameraInsideTheRoom(game);
            TheHardGameSeesTheSceneInverted(game);
            game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        },
        {.drawsFrames = true});   // the scene's view is drawn into its surface by the frames
}

}  // namespace
