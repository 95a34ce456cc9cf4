#pragma once
// What the effect tests share: reading variables, creating instances through the game's own call,
// counting instances of an object, and telling whether an instance id still exists.
#include <string>

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "graphics/gpu_state_cache.h"
#include "runner/app/frame_tick.h"

namespace effects_test {

inline double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }
inline void SetVar(CInstance* self, int32_t variable, double value) { Cell_Set(Self_Cell(self, variable), value); }

inline double Create(CInstance* caller, double x, double y, int32_t object)
{
    return Game_Call(caller, caller, game_function::instance_create, x, y, object).Real();
}

// The instance with that id, or null once it is gone (or marked for destruction).
inline CInstance* Instance(double id)
{
    CInstance* found = nullptr;
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->id == int32_t(id) && !instance->markedForDestruction) found = instance;
    return found;
}

inline bool Alive(double id) { return Instance(id) != nullptr; }

inline double Random(CInstance* caller, double low, double high)
{
    return game_test::CallNamed(caller, "random_range", low, high).Real();
}

// For children whose frames must run the draw events (effects that grow or end in their Draw).
inline constexpr game_test::ChildOptions kDrawnFrames{.drawsFrames = true};

// Frames run without waiting for the frame clock; enters room_intro and answers the set-up object.
inline CInstance* Start(game_test::GameChild& game)
{
    FrameTick_SetWaiting(false);
    return game_test::EnterIntro(game);
}

// The blend mode the source and destination factors stand for (bm_normal 0, bm_add 1, bm_max 2,
// bm_subtract 3); -1 for any other pair.
inline int BlendMode()
{
    const uint32_t source = GpuStates().GetRenderState(kRsSourceBlend);
    const uint32_t destination = GpuStates().GetRenderState(kRsDestBlend);
    if (source == 5 && destination == 6) return 0;
    if (source == 5 && destination == 2) return 1;
    if (source == 5 && destination == 4) return 2;
    if (source == 1 && destination == 4) return 3;
    return -1;
}

// A built-in motion variable as the instance keeps it: in single precision.
inline double Single(double value) { return double(float(value)); }

inline void Seed(CInstance* caller, double seed) { game_test::CallNamed(caller, "random_set_seed", seed); }

// A surface into which draw events run. Each Draw first paints it black with a filled rectangle
// (a clear between frames does not reach the surface) and leaves the draw state as it found a
// plain one: normal blending, alpha 1.
class Canvas {
public:
    Canvas(CInstance* any, int width, int height)
        : m_any(any), m_width(width), m_height(height), m_surface(game_test::CallNamed(any, "surface_create", width, height))
    {
    }
    ~Canvas() { game_test::CallNamed(m_any, "surface_free", m_surface); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    template <typename... Draws>
    void Draw(Draws... draws)
    {
        game_test::CallNamed(m_any, "surface_set_target", m_surface);
        game_test::CallNamed(m_any, "draw_set_blend_mode", 0);
        game_test::CallNamed(m_any, "draw_set_alpha", 1);
        game_test::CallNamed(m_any, "draw_set_colour", 0);
        game_test::CallNamed(m_any, "draw_rectangle", -2, -2, m_width + 2, m_height + 2, false);
        (draws(), ...);
        game_test::CallNamed(m_any, "surface_reset_target");
        game_test::CallNamed(m_any, "draw_set_alpha", 1);
        game_test::CallNamed(m_any, "draw_set_blend_mode", 0);
    }
    double Pixel(int x, int y) const { return game_test::CallNamed(m_any, "surface_getpixel", m_surface, x, y).Real(); }
    // Pixels that are not black in the box [left, right) x [top, bottom), every one.
    int Lit(int left, int top, int right, int bottom) const
    {
        int lit = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) lit += Pixel(x, y) != 0 ? 1 : 0;
        return lit;
    }
    const HeldValue& Surface() const { return m_surface; }

private:
    CInstance* m_any;
    int m_width;
    int m_height;
    HeldValue m_surface;
};

}  // namespace effects_test

// The names the effect tests share; a test file takes them with
// `using namespace effects_test::names;`.
namespace effects_test::names {
using effects_test::Alive;
using effects_test::Create;
using effects_test::Instance;
using effects_test::SetVar;
using effects_test::Var;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace var = game_variable;
namespace obj = game_object;
}  // namespace effects_test::names
