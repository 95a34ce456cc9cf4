#pragma once
// What the menu tests share: entering the title room with the save file loaded, key taps in the
// game child, reading variables, and a surface into which one draw event is run so that its pixels
// can be counted.
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"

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

struct Band {
    int left, top, right, bottom;
};

// A surface the size of the room into which draw events run.
class Picture {
public:
    explicit Picture(CInstance* any, int width = 1920, int height = 1080)
        : m_any(any), m_width(width), m_height(height), m_surface(game_test::CallNamed(any, "surface_create", width, height))
    {
    }
    ~Picture() { game_test::CallNamed(m_any, "surface_free", m_surface); }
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
    double Pixel(int x, int y) const { return game_test::CallNamed(m_any, "surface_getpixel", m_surface, x, y).Real(); }
    // Pixels of exactly this colour in the band, every second one in each direction.
    int Count(const Band& band, double colour) const
    {
        int count = 0;
        for (int y = band.top; y < band.bottom; y += 2)
            for (int x = band.left; x < band.right; x += 2) count += Pixel(x, y) == colour ? 1 : 0;
        return count;
    }
    // Pixels that are not black in the band.
    int Lit(const Band& band) const
    {
        int count = 0;
        for (int y = band.top; y < band.bottom; y += 2)
            for (int x = band.left; x < band.right; x += 2) count += Pixel(x, y) != 0 ? 1 : 0;
        return count;
    }

private:
    CInstance* m_any;
    int m_width;
    int m_height;
    HeldValue m_surface;
};

}  // namespace menu_test
