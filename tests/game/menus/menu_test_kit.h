#pragma once
// What the menu tests share: entering the title room with the save file loaded, the title's menus,
// key taps in the game child, a virtual gamepad 0, the steps in which a cursor moved, reading
// variables, a frame drawn and the window read back, the palette's colours as the front screens
// draw them, and a surface into which one draw event is run so that its pixels can be counted.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "graphics/capture.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"
#include "runner/input/input_messages.h"
#include "runner/rooms/room_render.h"

namespace menu_test {

inline double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }
inline std::string Text(CInstance* self, int32_t variable) { return game_test::ValueText(Self_Cell(self, variable)); }
inline std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// One step with the key down, then one with it up.
inline void Tap(game_test::GameChild& game, CInstance* any, int32_t key)
{
    game_test::CallNamed(any, "keyboard_key_press", key);
    game.RunFrames(1);
    game_test::CallNamed(any, "keyboard_key_release", key);
    game.RunFrames(1);
}

// A player's tap through the window's key messages (not the script's key writes): the key down for
// some 100 ms, six frames at 60 steps a second, then up, then one frame more.
inline void TapThroughWindow(game_test::GameChild& game, int32_t key)
{
    constexpr int kTapFrames = 6;
    IO_OnKeyDown(key, false);
    game.RunFrames(kTapFrames);
    IO_OnKeyUp(key);
    game.RunFrames(1);
}

// Enters room_intro as EnterIntro does, then runs frames until the save object's start-up load
// has applied the save file (or, with none, its defaults: chapter and level -1), so that globals a
// test sets afterwards are not overwritten by it; null, with a failure, when it does not finish.
inline CInstance* EnterIntroLoaded(game_test::GameChild& game)
{
    CInstance* globals = game_test::EnterIntro(game);
    if (!globals) return nullptr;
    CInstance* saves = game.Find(game_object::obj_load_save);
    if (!saves) {
        game.Check(false, "the save object is there");
        return nullptr;
    }
    for (int frame = 0; frame < 30 && Var(saves, instance_slot::loading) > 0; ++frame) game.RunFrames(1);
    game.Check(Var(saves, instance_slot::loading) == 0, "the save object's start-up load finished");
    return Var(saves, instance_slot::loading) == 0 ? globals : nullptr;
}

// The title controller and the options menu it holds; both null (with a failure) when either is
// missing.
struct TitleMenus {
    CInstance* title = nullptr;
    CInstance* options = nullptr;
};
inline TitleMenus FindTitleMenus(game_test::GameChild& game)
{
    CInstance* title = game.Find(game_object::obj_title);
    if (!title) return game.Check(false, "the title controller exists"), TitleMenus{};
    CInstance* options = Instance_FindById(int32_t(Var(title, instance_slot::options_select)));
    if (!options) return game.Check(false, "the options menu exists"), TitleMenus{};
    return {title, options};
}

// Runs frames, 40 at the most, until the menu is active; whether it is, with the failure `what`
// when it is not.
inline bool OpensWithin40(game_test::GameChild& game, CInstance* menu, const std::string& what)
{
    for (int frame = 0; frame < 40 && Var(menu, instance_slot::active) != 1.0; ++frame) game.RunFrames(1);
    if (Var(menu, instance_slot::active) == 1.0) return true;
    game.Check(false, what);
    return false;
}

// Runs frames one by one and gives the steps, numbered from `firstStep`, after which the variable
// changed: "11 22 33 ".
inline std::string StepsChanged(game_test::GameChild& game, CInstance* self, int32_t slot, int firstStep, int lastStep)
{
    std::string steps;
    double before = Var(self, slot);
    for (int step = firstStep; step <= lastStep; ++step) {
        game.RunFrames(1);
        const double now = Var(self, slot);
        if (now != before) steps += std::to_string(step) + " ";
        before = now;
    }
    return steps;
}

// The pause menu's lines, each as ValueText shows it and followed by a space.
inline std::string PauseLines(CInstance* pause)
{
    std::string lines;
    for (int line = 0; line < int(Var(pause, instance_slot::max_pos)); ++line)
        lines += game_test::ValueText(Cell_Element(Self_Cell(pause, instance_slot::pos), Element(line))) + " ";
    return lines;
}

// Gamepad 0 as a virtual controller; null (with a failure) when it does not connect.
inline SDL_Joystick* AttachPad(game_test::GameChild& game, CInstance* any)
{
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return game.Check(false, "the joystick subsystem"), nullptr;
    SDL_Joystick* pad = SDL_JoystickOpen(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0));
    for (int frame = 0; frame < 120 && !game_test::CallNamed(any, "gamepad_is_connected", 0).True(); ++frame) game.RunFrames(1);
    if (!pad || !game_test::CallNamed(any, "gamepad_is_connected", 0).True()) return game.Check(false, "pad 0 connected"), nullptr;
    return pad;
}

struct Band {
    int left, top, right, bottom;
};

inline int Red(uint32_t colour) { return int(colour & 0xFFu); }
inline int Green(uint32_t colour) { return int((colour >> 8) & 0xFFu); }
inline int Blue(uint32_t colour) { return int((colour >> 16) & 0xFFu); }

// A band's pixels read back at once, as colours 0xBBGGRR (the game's colour values).
class Block {
public:
    // Pixels of the band off the surface read 0, as surface_getpixel answers there.
    Block(int32_t surface, const Band& band) : m_band(band)
    {
        const int width = std::max(band.right - band.left, 0), height = std::max(band.bottom - band.top, 0);
        m_colours.assign(size_t(width) * size_t(height), 0);
        const int left = std::max(band.left, 0), top = std::max(band.top, 0);
        const int right = std::min(band.right, int(Surface_GetWidth(surface)));
        const int bottom = std::min(band.bottom, int(Surface_GetHeight(surface)));
        if (right <= left || bottom <= top) return;
        const GRTextureHandle texture = Texture_GetDeviceTexture(Surface_GetTexture(surface));
        const std::vector<uint32_t> read = GRTexture_ReadPixels(texture, left, top, right - left, bottom - top);
        if (read.size() != size_t(right - left) * size_t(bottom - top)) return;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = read[size_t(y - top) * size_t(right - left) + size_t(x - left)];
                m_colours[size_t(y - band.top) * size_t(width) + size_t(x - band.left)] =
                    ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
            }
    }
    uint32_t At(int x, int y) const
    {
        const size_t i = size_t(y - m_band.top) * size_t(m_band.right - m_band.left) + size_t(x - m_band.left);
        return i < m_colours.size() ? m_colours[i] : 0;
    }
    // The first and last rows and columns with a pixel that is not black; top -1 when none is.
    Band LitBounds() const
    {
        Band lit{m_band.right, -1, m_band.left - 1, -1};
        for (int y = m_band.top; y < m_band.bottom; ++y)
            for (int x = m_band.left; x < m_band.right; ++x)
                if (At(x, y) != 0) {
                    if (lit.top < 0) lit.top = y;
                    lit.bottom = y;
                    lit.left = std::min(lit.left, x);
                    lit.right = std::max(lit.right, x);
                }
        return lit;
    }
    // The pixel with the greatest sum of channels.
    uint32_t Brightest() const
    {
        uint32_t best = 0;
        for (const uint32_t c : m_colours)
            if (Red(c) + Green(c) + Blue(c) > Red(best) + Green(best) + Blue(best)) best = c;
        return best;
    }

private:
    Band m_band;
    std::vector<uint32_t> m_colours;
};

// A frame drawn as the runner draws it, the window read back before it would be shown.
struct DrawnWindow {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;   // 0xAARRGGBB, rows top-down
    // The pixel's colour as the game writes colours, 0xBBGGRR.
    uint32_t Colour(int x, int y) const
    {
        const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
        return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
    }
};
// Empty (no pixels) when the window cannot be read.
inline DrawnWindow DrawWindow()
{
    Start_Frame();
    Room_Draw();
    const DeviceSetupState& setup = DeviceSetup_State();
    DrawnWindow window{setup.backBufferWidth, setup.backBufferHeight, {}};
    window.pixels = Screen_ReadPixels(window.width, window.height, 0, 0, window.width, window.height);
    End_Frame(false);
    if (window.pixels.size() != size_t(window.width) * size_t(window.height)) window = {};
    return window;
}

// The current target filled with one opaque colour, as a room's background colour fills the
// window before the room is drawn (a clear outside a draw event would reach nothing).
inline void Fill(CInstance* any, double colour)
{
    game_test::CallNamed(any, "draw_set_alpha", 1);
    game_test::CallNamed(any, "draw_set_colour", colour);
    game_test::CallNamed(any, "draw_rectangle", -10, -10, 4000, 4000, false);
}

// The palette's colour at `position` as it is now, 0xBBGGRR.
inline uint32_t PaletteColour(int32_t position) { return uint32_t(Global_Real(global_slot::first_colour + position)); }

// The palette's colour at `position` as the front screens draw it on the palette's ground: added
// to it channel by channel (up to 255) where the palette's blend mode adds, else laid over it.
inline uint32_t PaletteInk(int32_t position)
{
    constexpr double kAdditive = 1;
    const uint32_t ink = PaletteColour(position);
    if (Global_Real(global_slot::global_blend_mode) != kAdditive) return ink;
    const uint32_t ground = PaletteColour(palette::bgColor);
    uint32_t sum = 0;
    for (const int shift : {0, 8, 16}) sum |= std::min(((ink >> shift) & 255u) + ((ground >> shift) & 255u), 255u) << shift;
    return sum;
}

// A surface the size of the room into which draw events run.
class Picture {
public:
    explicit Picture(CInstance* any, int width = 1920, int height = 1080)
        : m_any(any), m_width(width), m_height(height), m_surface(game_test::CallNamed(any, "surface_create", width, height))
    {
    }
    // The instance the picture was made through may be gone by now (a room change): surface_free
    // needs none.
    ~Picture() { game_test::CallNamed(nullptr, "surface_free", m_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // Starts from a black surface and runs the draw events of the instances, in order. The
    // surface is made anew for each picture: a clear outside the draw events is not relied on.
    template <typename... Draws>
    void Draw(Draws... draws)
    {
        game_test::CallNamed(m_any, "surface_free", m_surface);
        m_surface = game_test::CallNamed(m_any, "surface_create", m_width, m_height);
        game_test::CallNamed(m_any, "surface_set_target", m_surface);
        game_test::CallNamed(m_any, "draw_clear_alpha", 0, 1);
        (draws(), ...);
        game_test::CallNamed(m_any, "surface_reset_target");
        game_test::CallNamed(m_any, "draw_set_alpha", 1);
        game_test::CallNamed(m_any, "draw_set_blend_mode", 0);
    }
    Block Read(const Band& band) const { return Block(int32_t(m_surface.Real()), band); }
    double Pixel(int x, int y) const { return game_test::CallNamed(m_any, "surface_getpixel", m_surface, x, y).Real(); }
    // Pixels of exactly this colour in the band, every second one in each direction (the band
    // read back at once).
    int Count(const Band& band, double colour) const
    {
        const Block block = Read(band);
        int count = 0;
        for (int y = band.top; y < band.bottom; y += 2)
            for (int x = band.left; x < band.right; x += 2) count += double(block.At(x, y)) == colour ? 1 : 0;
        return count;
    }
    // Pixels that are not black in the band.
    int Lit(const Band& band) const
    {
        const Block block = Read(band);
        int count = 0;
        for (int y = band.top; y < band.bottom; y += 2)
            for (int x = band.left; x < band.right; x += 2) count += block.At(x, y) != 0 ? 1 : 0;
        return count;
    }

private:
    CInstance* m_any;
    int m_width;
    int m_height;
    HeldValue m_surface;
};

}  // namespace menu_test
