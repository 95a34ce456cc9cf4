#include <cstdint>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "graphics/window_ops.h"
#include "runner/rooms/window_ops_views.h"
#include "runner/builtins/display_builtins.h"

namespace {

GS_BUILTIN_HANDLER(window_set_fullscreen) { Window_SetFullScreen(Arg_GetBool(args, 0)); }
GS_BUILTIN_HANDLER(window_get_fullscreen) { result.SetReal(Window_GetFullScreen() ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(window_set_caption) { Window_SetCaption(Arg_GetString(args, 0), false); }

// Before the first caption the text is empty.
GS_BUILTIN_HANDLER(window_get_caption)
{
    const char* caption = Window_GetCaption();
    ScriptValue_SetString(result, caption != nullptr ? caption : "");
}

GS_BUILTIN_HANDLER(window_set_min_width) { Window_SetMinWidth(Arg_GetInt32(args, 0)); }
GS_BUILTIN_HANDLER(window_set_max_width) { Window_SetMaxWidth(Arg_GetInt32(args, 0)); }
GS_BUILTIN_HANDLER(window_set_min_height) { Window_SetMinHeight(Arg_GetInt32(args, 0)); }
GS_BUILTIN_HANDLER(window_set_max_height) { Window_SetMaxHeight(Arg_GetInt32(args, 0)); }
GS_BUILTIN_HANDLER(window_set_cursor) { Window_SetCursor(Arg_GetInt32(args, 0)); }
GS_BUILTIN_HANDLER(window_get_cursor) { result.SetReal(Window_GetCursor()); }
GS_BUILTIN_HANDLER(window_set_colour) { Window_SetColour(uint32_t(Arg_GetInt32(args, 0))); }
GS_BUILTIN_HANDLER(window_get_colour) { result.SetReal(double(Window_GetColour())); }
GS_BUILTIN_HANDLER(window_set_position) { Window_SetPosition(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }
GS_BUILTIN_HANDLER(window_set_size) { Window_SetSize(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }

GS_BUILTIN_HANDLER(window_set_rectangle)
{
    Window_SetRectangle(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

GS_BUILTIN_HANDLER(window_center) { Window_Center(); }
GS_BUILTIN_HANDLER(window_get_x) { result.SetReal(Window_GetX()); }
GS_BUILTIN_HANDLER(window_get_y) { result.SetReal(Window_GetY()); }
GS_BUILTIN_HANDLER(window_get_width) { result.SetReal(Window_GetWidth()); }
GS_BUILTIN_HANDLER(window_get_height) { result.SetReal(Window_GetHeight()); }

// One row of 8 reals per display; no displays leave the result undefined.
GS_BUILTIN_HANDLER(window_get_visible_rects)
{
    std::vector<double> rects;
    const int32_t count =
        Window_GetVisibleRects(int32_t(Arg_GetReal(args, 0)), int32_t(Arg_GetReal(args, 1)),
                               int32_t(Arg_GetReal(args, 2)), int32_t(Arg_GetReal(args, 3)), rects);
    if (count > 0) ScriptValue_SetRealArray(result, rects.data(), int32_t(rects.size()));
}

GS_BUILTIN_HANDLER(window_mouse_get_x) { result.SetReal(Window_MouseGetX()); }
GS_BUILTIN_HANDLER(window_mouse_get_y) { result.SetReal(Window_MouseGetY()); }
GS_BUILTIN_HANDLER(window_mouse_set) { Window_MouseSet(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }
GS_BUILTIN_HANDLER(window_view_mouse_get_x) { result.SetReal(Window_ViewMouseGetX(Arg_GetInt32(args, 0))); }
GS_BUILTIN_HANDLER(window_view_mouse_get_y) { result.SetReal(Window_ViewMouseGetY(Arg_GetInt32(args, 0))); }
GS_BUILTIN_HANDLER(window_views_mouse_get_x) { result.SetReal(Window_ViewsMouseGetX(0)); }
GS_BUILTIN_HANDLER(window_views_mouse_get_y) { result.SetReal(Window_ViewsMouseGetY(0)); }

// The window is always shown and its style is the one the game's options gave it at start-up:
// these rows answer the fixed values, and the setters change nothing.
GS_BUILTIN_HANDLER(window_get_visible) { result.SetReal(1.0); }
GS_BUILTIN_HANDLER(window_get_style) { result.SetReal(0.0); }
GS_BUILTIN_HANDLER(window_keep_style) {}

constexpr BuiltinRow kWindowRows[] = {
    {"window_set_fullscreen", Builtin_window_set_fullscreen, 1},
    {"window_get_fullscreen", Builtin_window_get_fullscreen, 0},
    {"window_set_caption", Builtin_window_set_caption, 1},
    {"window_get_caption", Builtin_window_get_caption, 0},
    {"window_set_min_width", Builtin_window_set_min_width, 1},
    {"window_set_max_width", Builtin_window_set_max_width, 1},
    {"window_set_min_height", Builtin_window_set_min_height, 1},
    {"window_set_max_height", Builtin_window_set_max_height, 1},
    {"window_set_cursor", Builtin_window_set_cursor, 1},
    {"window_get_cursor", Builtin_window_get_cursor, 0},
    {"window_set_colour", Builtin_window_set_colour, 1},
    {"window_set_color", Builtin_window_set_colour, 1},
    {"window_get_colour", Builtin_window_get_colour, 0},
    {"window_get_color", Builtin_window_get_colour, 0},
    {"window_set_position", Builtin_window_set_position, 2},
    {"window_set_size", Builtin_window_set_size, 2},
    {"window_set_rectangle", Builtin_window_set_rectangle, 4},
    {"window_center", Builtin_window_center, 0},
    {"window_get_x", Builtin_window_get_x, 0},
    {"window_get_y", Builtin_window_get_y, 0},
    {"window_get_width", Builtin_window_get_width, 0},
    {"window_get_height", Builtin_window_get_height, 0},
    {"window_get_visible_rects", Builtin_window_get_visible_rects, 4},
    {"window_mouse_get_x", Builtin_window_mouse_get_x, 0},
    {"window_mouse_get_y", Builtin_window_mouse_get_y, 0},
    {"window_mouse_set", Builtin_window_mouse_set, 2},
    {"window_view_mouse_get_x", Builtin_window_view_mouse_get_x, 1},
    {"window_view_mouse_get_y", Builtin_window_view_mouse_get_y, 1},
    {"window_views_mouse_get_x", Builtin_window_views_mouse_get_x, 0},
    {"window_views_mouse_get_y", Builtin_window_views_mouse_get_y, 0},
    {"window_get_visible", Builtin_window_get_visible, 0},
    {"window_get_showborder", Builtin_window_get_style, 0},
    {"window_get_showicons", Builtin_window_get_style, 0},
    {"window_get_stayontop", Builtin_window_get_style, 0},
    {"window_get_sizeable", Builtin_window_get_style, 0},
    {"window_set_visible", Builtin_window_keep_style, 1},
    {"window_set_showborder", Builtin_window_keep_style, 1},
    {"window_set_showicons", Builtin_window_keep_style, 1},
    {"window_set_stayontop", Builtin_window_keep_style, 1},
    {"window_set_sizeable", Builtin_window_keep_style, 1},
    {"window_default", Builtin_window_keep_style, 0},
    {"window_view_mouse_set", Builtin_window_keep_style, 3},
    {"window_views_mouse_set", Builtin_window_keep_style, 2},
};

}  // namespace

void Display_RegisterWindowRows() { Code_Function_RegisterRows(kWindowRows); }
