#pragma once
// What the text tests share: instances made through the game's own instance_create, their
// variables and events, runs of frames without the frame clock's wait, the pieces of a split, the
// lit columns of a drawn row and the pixels of a drawn icon.
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/value_string.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/menus/menu_test_kit.h"
#include "runner/app/frame_tick.h"

namespace texts_test {

constexpr double kWhite = 16777215;

// The first and last columns of row y, from `from` up to `to`, whose pixel is lit (not black) or,
// `white`, pure white; both -1 when there is none.
inline std::pair<int, int> LitSpan(const menu_test::Picture& picture, int y, int from, int to, bool white = false)
{
    int first = -1, last = -1;
    for (int x = from; x < to; ++x) {
        const double pixel = picture.Pixel(x, y);
        if (white ? pixel == kWhite : pixel != 0) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return {first, last};
}

// The pixels of an icon drawn size x size with its top left corner at (left, top), less its edge
// pixels, which a scaled draw may leave half covered.
inline std::vector<uint32_t> IconPixels(const menu_test::Picture& picture, int left, int top, int size)
{
    const menu_test::Band band{left + 1, top + 1, left + size - 1, top + size - 1};
    const menu_test::Block block = picture.Read(band);
    std::vector<uint32_t> pixels;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) pixels.push_back(block.At(x, y));
    return pixels;
}

// Pixels where two icons' pictures differ by more than the rounding of their words
// (`inverted`: where the first is not the inverse of the second).
inline int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, bool inverted = false)
{
    constexpr int kChannelSlack = 2;
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8) {
            const int ca = int((a[i] >> shift) & 0xFFu), cb = int((b[i] >> shift) & 0xFFu);
            if (std::abs(ca - (inverted ? 255 - cb : cb)) > kChannelSlack) {
                ++count;
                break;
            }
        }
    return count + int(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

inline double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }
inline void SetVar(CInstance* self, int32_t variable, double value) { Cell_Set(Self_Cell(self, variable), value); }
inline double Builtin(CInstance* self, const GameLinkName& variable, int32_t index = NoArrayIndex)
{
    return Builtin_Real(self, variable, index);
}

// room_intro with the game's window size; frames then run without waiting for the frame clock
// and without drawing the room (tests draw what they read into surfaces of their own).
inline CInstance* StartInIntro(game_test::GameChild& game)
{
    FrameTick_SetWaiting(false);
    CInstance* globals = game_test::EnterIntro(game);
    if (globals) game_test::CallNamed(globals, "draw_enable_drawevent", false);
    return globals;
}

// The ripple controllers whose create event has not given them their shader handles get the
// values it gives (the text objects draw through them); controllers that have them are left alone.
inline void CompleteRippleControllers(CInstance* any)
{
    namespace slot = instance_slot;
    const struct {
        int32_t handle;
        const char* uniform;
    } handles[] = {{slot::uni_time, "time"},           {slot::uni_mouse_pos, "mouse_pos"},
                   {slot::uni_resolution, "resolution"}, {slot::uni_wave_amount, "wave_amount"},
                   {slot::uni_wave_distortion, "wave_distortion"}, {slot::uni_wave_speed, "wave_speed"},
                   {slot::uni_alpha, "alpha"}};
    const int32_t values[] = {slot::var_time_var,    slot::var_mouse_pos_x,     slot::var_mouse_pos_y,
                              slot::var_wave_amount, slot::var_wave_distortion, slot::var_wave_speed};
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next) {
        if (instance->objectIndex != game_object::obj_controller_ripple) continue;
        if (!Self_Cell(instance, slot::uni_time).Is(ValueKind::Unset)) continue;
        for (const auto& row : handles)
            Cell_Set(Self_Cell(instance, row.handle),
                     game_test::CallNamed(any, "shader_get_uniform", 8, row.uniform).value);
        for (int32_t value : values)
            if (Self_Cell(instance, value).Is(ValueKind::Unset)) Cell_Set(Self_Cell(instance, value), 0.0);
        Cell_Set(Self_Cell(instance, slot::shader_enabled), 1.0);
    }
}

// A new instance of the object, made by the game's instance_create (its create event runs).
inline CInstance* Create(CInstance* any, int32_t object, double x = 0, double y = 0)
{
    const HeldValue id = Game_Call(any, any, game_function::instance_create, x, y, object);
    CompleteRippleControllers(any);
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

// Draws the text through draw_im_text from (x, y), left-aligned and centred on y, in the font,
// colour and blend mode, its icons at image_alpha 1.
inline void DrawIconText(CInstance* self, double font, double colour, double blendMode, double x, double y,
                         const std::string& text)
{
    game_test::CallNamed(self, "draw_set_blend_mode", blendMode);
    game_test::CallNamed(self, "draw_set_font", font);
    game_test::CallNamed(self, "draw_set_halign", 0);
    game_test::CallNamed(self, "draw_set_valign", 1);
    game_test::CallNamed(self, "draw_set_colour", colour);
    Builtin_SetReal(self, game_variable::image_alpha, 1);
    Game_RunScript(ksl_Script_draw_im_text, self, self, x, y, text.c_str());
    game_test::CallNamed(self, "draw_set_blend_mode", 0);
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
