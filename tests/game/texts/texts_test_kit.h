#pragma once
// What the text tests share: instances made through the game's own instance_create, their
// variables and events, runs of frames without the frame clock's wait, and the pieces of a split.
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/value_string.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "runner/app/frame_tick.h"

namespace texts_test {

inline double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }
inline void SetVar(CInstance* self, int32_t variable, double value) { Cell_Set(Self_Cell(self, variable), value); }
inline double Builtin(CInstance* self, const GameLinkName& variable, int32_t index = NoArrayIndex)
{
    return Builtin_Real(self, variable, index);
}

// room_intro with the game's window size, frames run without waiting for the frame clock.
inline CInstance* StartInIntro(game_test::GameChild& game)
{
    FrameTick_SetWaiting(false);
    return game_test::EnterIntro(game);
}

// A new instance of the object, made by the game's instance_create (its create event runs).
inline CInstance* Create(CInstance* any, int32_t object, double x = 0, double y = 0)
{
    const HeldValue id = Game_Call(any, any, game_function::instance_create, x, y, object);
    return Instance_FindById(int32_t(id.Real()));
}

inline bool Exists(CInstance* any, double idOrObject)
{
    return game_test::CallNamed(any, "instance_exists", idOrObject).True();
}

// Runs one event of the instance as the runner dispatches it (event_inherited sees the event).
inline void Perform(CInstance* self, int32_t type, int32_t number)
{
    game_test::CallNamed(self, "event_perform", type, number);
}
constexpr int32_t kDraw = 8;
constexpr int32_t kDrawGui = 64;
constexpr int32_t kDrawEnd = 73;

// Fills the current target with opaque black (draw_clear does nothing outside the frame's drawing).
inline void Blank(CInstance* self, int width, int height)
{
    game_test::CallNamed(self, "draw_set_blend_mode", 0);
    game_test::CallNamed(self, "draw_set_alpha", 1);
    game_test::CallNamed(self, "draw_set_colour", 0);
    game_test::CallNamed(self, "draw_rectangle", -1, -1, width + 1, height + 1, false);
}

inline std::vector<std::string> Texts(const ScriptValue& array)
{
    std::vector<std::string> texts;
    if (!array.Is(ValueKind::Array)) return texts;
    ScriptValue& cell = const_cast<ScriptValue&>(array);
    const double count = Game_Call(nullptr, nullptr, game_function::array_length_1d, array).Real();
    for (int32_t i = 0; i < int32_t(count); ++i) {
        const ScriptValue& element = Cell_Element(cell, Element(i));
        const char* text = element.Is(ValueKind::String) ? ScriptValue_GetText(element) : nullptr;
        texts.push_back(text ? text : "<not a string>");
    }
    return texts;
}

inline std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts) joined += "<" + text + ">";
    return joined;
}

}  // namespace texts_test
