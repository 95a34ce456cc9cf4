/*
 * Turns the drawing calls of scripts into calls of the graphics layer. The handlers read their
 * arguments by index through the short readers F, Word, Colour and B and mostly pass them straight
 * on; a few clamp, mask, look up a path or texture, or add a fixed value. Colour, alpha, blending
 * and flags are state held outside these handlers, so a setter's effect lasts beyond its call.
 * User primitives depend on order: a begin call, then the vertices, then the end call.
 * Draw_RegisterBuiltins enters the row tables that tie script names to handlers.
 */
#include "runner/builtins/draw_builtins.h"

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/value.h"
#include "draw/draw_flags.h"
#include "draw/path_table.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/primitive_shapes.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_handles.h"
#include "graphics/user_primitive.h"
#include "core/builtin_registry.h"
#include "runner/builtins/colour_builtins.h"

// Takes the mode as a plain int. The script built-in goes through here as well, so both ways reach
// the same setter.
void draw_set_blend_mode_typed(int32_t mode) { GR_D3D_SetBlendMode(mode); }

namespace {

// Coordinates are narrowed to single precision: whole numbers are exact up to 16777216, and
// 16777217 arrives as 16777216.
float F(const ScriptValue* args, int index) { return Arg_GetFloat(args, index); }
// Colours, blend factors and the alpha reference are ints passed on unmasked.
uint32_t Word(const ScriptValue* args, int index) { return static_cast<uint32_t>(Arg_GetInt32(args, index)); }
// The unsigned conversion keeps the bit pattern, so -1 arrives as 0xFFFFFFFF with its top byte
// set. Handlers that must ignore that byte have to mask it themselves.
uint32_t Colour(const ScriptValue* args, int index) { return Word(args, index); }
bool B(const ScriptValue* args, int index) { return Arg_GetBool(args, index); }
// The outline argument of draw_roundrect_ext and draw_triangle: a real (single precision, so 1e-50
// is 0) that counts when above 0.
bool OutlineAboveZero(const ScriptValue* args, int index) { return F(args, index) > 0.0f; }

// Draw state, clear and flags.

GS_BUILTIN_HANDLER(draw_set_colour) { Draw_SetColour(Colour(args, 0)); }
// Masks off the top byte, which the setter lets through: a stored 0xFF0000FF reads back as 255.
GS_BUILTIN_HANDLER(draw_get_colour) { result.SetReal(Draw_GetColour() & 0xFFFFFF); }
GS_BUILTIN_HANDLER(draw_set_alpha) { Draw_SetAlpha(F(args, 0)); }
GS_BUILTIN_HANDLER(draw_get_alpha) { result.SetReal(Draw_GetAlpha()); }
GS_BUILTIN_HANDLER(draw_set_blend_mode) { draw_set_blend_mode_typed(Arg_GetInt32(args, 0)); }
// Both factors go on as raw words; no range is checked here.
GS_BUILTIN_HANDLER(draw_set_blend_mode_ext) { GR_D3D_SetBlendModeExt(Word(args, 0), Word(args, 1)); }
GS_BUILTIN_HANDLER(draw_set_colour_write_enable)
{
    GR_D3D_SetColourWriteEnable(B(args, 0), B(args, 1), B(args, 2), B(args, 3));
}
GS_BUILTIN_HANDLER(draw_set_alpha_test) { GR_D3D_SetAlphaTest(B(args, 0)); }
GS_BUILTIN_HANDLER(draw_get_alpha_test) { result.SetReal(GR_D3D_GetAlphaTest() ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(draw_set_alpha_test_ref_value) { GR_D3D_SetAlphaTestRef(Word(args, 0)); }
GS_BUILTIN_HANDLER(draw_get_alpha_test_ref_value) { result.SetReal(GR_D3D_GetAlphaTestRef()); }
// Always fully opaque, whatever the colour's top byte.
GS_BUILTIN_HANDLER(draw_clear) { Draw_ClearAlpha(Colour(args, 0), 1.0f); }
// The alpha comes from its own argument and is not taken from the colour's top byte.
GS_BUILTIN_HANDLER(draw_clear_alpha) { Draw_ClearAlpha(Colour(args, 0), F(args, 1)); }
GS_BUILTIN_HANDLER(draw_set_circle_precision) { Draw_SetCirclePrecision(Arg_GetInt32(args, 0)); }
// Stored as the number 1 or 0. This changes the flag alone; drawing follows it where drawEnabled
// is read.
GS_BUILTIN_HANDLER(draw_enable_drawevent) { GameState_Get().drawEnabled = B(args, 0) ? 1 : 0; }
GS_BUILTIN_HANDLER(draw_enable_swf_aa) { DrawFlags_Get().vectorAntiAlias = B(args, 0); }
GS_BUILTIN_HANDLER(draw_set_swf_aa_level)
{
    const float level = F(args, 0);
    // Clamped to the range 0 to 1 before it is stored, so setting 1.7 makes draw_get_swf_aa_level
    // answer 1, and setting -0.2 makes it answer 0.
    DrawFlags_Get().vectorAntiAliasLevel = level < 0.0f ? 0.0f : level > 1.0f ? 1.0f : level;
}
GS_BUILTIN_HANDLER(draw_get_swf_aa_level) { result.SetReal(DrawFlags_Get().vectorAntiAliasLevel); }
GS_BUILTIN_HANDLER(shader_enable_corner_id) { TextureDraw_SetCornerIds(B(args, 0)); }

// Shapes.

GS_BUILTIN_HANDLER(draw_point) { Draw_Point(F(args, 0), F(args, 1)); }
GS_BUILTIN_HANDLER(draw_point_colour) { Draw_PointColour(F(args, 0), F(args, 1), Colour(args, 2)); }
GS_BUILTIN_HANDLER(draw_line) { Draw_Line(F(args, 0), F(args, 1), F(args, 2), F(args, 3)); }
GS_BUILTIN_HANDLER(draw_line_width) { Draw_LineWidth(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4)); }
GS_BUILTIN_HANDLER(draw_line_colour)
{
    Draw_LineColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), Colour(args, 4), Colour(args, 5));
}
GS_BUILTIN_HANDLER(draw_line_width_colour)
{
    // The width sits at index 4, before the colours, so they stand one place later than in
    // draw_line_colour.
    Draw_LineWidthColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), Colour(args, 5), Colour(args, 6));
}
GS_BUILTIN_HANDLER(draw_rectangle) { Draw_Rectangle(F(args, 0), F(args, 1), F(args, 2), F(args, 3), B(args, 4)); }
GS_BUILTIN_HANDLER(draw_rectangle_colour)
{
    // Four colours follow the two corner points, which moves the outline flag from index 4 to
    // index 8.
    Draw_RectangleColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), Colour(args, 4), Colour(args, 5),
                         Colour(args, 6), Colour(args, 7), B(args, 8));
}
GS_BUILTIN_HANDLER(draw_roundrect)
{
    // The corner size is fixed at 10 by 10. draw_roundrect_ext takes it from arguments 4 and 5
    // instead, so its outline argument moves from index 4 to index 6.
    Draw_RoundRect(F(args, 0), F(args, 1), F(args, 2), F(args, 3), 10.0f, 10.0f, B(args, 4));
}
GS_BUILTIN_HANDLER(draw_roundrect_ext)
{
    // The outline uses the above-zero rule: 0.3 draws an outline, while 0 and -1 draw a filled
    // shape.
    Draw_RoundRect(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), OutlineAboveZero(args, 6));
}
GS_BUILTIN_HANDLER(draw_roundrect_colour)
{
    Draw_RoundRectColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), 10.0f, 10.0f, Colour(args, 4),
                         Colour(args, 5), B(args, 6));
}
GS_BUILTIN_HANDLER(draw_roundrect_colour_ext)
{
    // The outline is read with B here, not with the above-zero rule of draw_roundrect_ext. Merging
    // the two readers could change what existing scripts draw.
    Draw_RoundRectColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6),
                         Colour(args, 7), B(args, 8));
}
GS_BUILTIN_HANDLER(draw_triangle)
{
    Draw_Triangle(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), OutlineAboveZero(args, 6));
}
GS_BUILTIN_HANDLER(draw_triangle_colour)
{
    // Three points fill the indexes 0 to 5, their colours 6 to 8 and the outline flag 9.
    Draw_TriangleColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6),
                        Colour(args, 7), Colour(args, 8), B(args, 9));
}
GS_BUILTIN_HANDLER(draw_circle) { Draw_Circle(F(args, 0), F(args, 1), F(args, 2), B(args, 3)); }
GS_BUILTIN_HANDLER(draw_circle_colour)
{
    Draw_CircleColour(F(args, 0), F(args, 1), F(args, 2), Colour(args, 3), Colour(args, 4), B(args, 5));
}
GS_BUILTIN_HANDLER(draw_ellipse) { Draw_Ellipse(F(args, 0), F(args, 1), F(args, 2), F(args, 3), B(args, 4)); }
GS_BUILTIN_HANDLER(draw_ellipse_colour)
{
    Draw_EllipseColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), Colour(args, 4), Colour(args, 5), B(args, 6));
}
GS_BUILTIN_HANDLER(draw_arrow) { Draw_Arrow(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4)); }
GS_BUILTIN_HANDLER(draw_button) { Draw_Button(F(args, 0), F(args, 1), F(args, 2), F(args, 3), B(args, 4)); }
// The bar's middle colour is the even merge of its minimum and maximum colours.
GS_BUILTIN_HANDLER(draw_healthbar)
{
    // Read once into locals because each serves both as an end colour and as an input of the
    // merge.
    const uint32_t low = Colour(args, 6), high = Colour(args, 7);
    // The amount is read as a double, unlike the coordinates. The script passes two bar colours
    // and the merged one goes between them: 0x000000 and 0x0000C8 give 0x000064 in the middle.
    Draw_Healthbar(F(args, 0), F(args, 1), F(args, 2), F(args, 3), Arg_GetReal(args, 4), Colour(args, 5), low,
                   Colour_Merge(low, high, 0.5), high, Arg_GetInt32(args, 8), B(args, 9), B(args, 10));
}

// A relative path starts at (x, y); an absolute one lies at its own coordinates.
GS_BUILTIN_HANDLER(draw_path)
{
    // The lookup gives null for an index without a path, and the handler then returns with nothing
    // drawn. The false in the report sets it apart from the fatal error for a bad texture.
    const CMotionPath* path = Path_Get(Arg_GetInt32(args, 0));
    if (path == nullptr) {
        Error_ReportRuntime("Trying to drawn non-existing path.", false);
        return;
    }
    // With the absolute flag set, the arguments x and y are not even read and the offset is zero.
    if (B(args, 3))
        path->Draw(0.0f, 0.0f, true);
    else
        path->Draw(F(args, 1), F(args, 2), false);
}

// User primitives.

GS_BUILTIN_HANDLER(draw_primitive_begin) { Draw_PrimitiveBegin(Arg_GetInt32(args, 0), -1); }
// A handle that names neither a texture nor a kept page entry is a fatal error.
GS_BUILTIN_HANDLER(draw_primitive_begin_texture)
{
    const int32_t kind = Arg_GetInt32(args, 0);
    // A texture handle may reach the script as a number or as a pointer value, hence a getter that
    // takes both.
    const int32_t handle = Arg_GetNumberOrPointer(args, 1);
    // Stays false when the handle has the form of a page entry but no entry is found, so that case
    // ends in the error below.
    bool begun = false;
    // Tells the two kinds of handle apart first, because a page entry is begun through a function
    // of its own and must not be passed on as a texture number.
    if (TextureHandle_IsPageEntry(handle)) {
        if (const TexturePageEntry* entry = TextureHandle_PageEntry(handle)) {
            Draw_PrimitiveBeginPage(kind, entry);
            begun = true;
        }
    } else {
        // The same call with -1 in place of the handle is what draw_primitive_begin uses to draw
        // without a texture. Its answer tells whether the primitive was begun.
        begun = Draw_PrimitiveBegin(kind, handle);
    }
    // Both ways of failing meet here, so a bad handle is reported once.
    if (!begun) Error_ReportRuntime("Illegal texture supplied.", true);
}
GS_BUILTIN_HANDLER(draw_primitive_end) { Draw_PrimitiveEnd(); }
GS_BUILTIN_HANDLER(draw_vertex) { Draw_Vertex(F(args, 0), F(args, 1)); }
// The fourth argument is the vertex's alpha, given apart from the colour.
GS_BUILTIN_HANDLER(draw_vertex_colour) { Draw_VertexColour(F(args, 0), F(args, 1), Colour(args, 2), F(args, 3)); }
GS_BUILTIN_HANDLER(draw_vertex_texture) { Draw_VertexTexture(F(args, 0), F(args, 1), F(args, 2), F(args, 3)); }
GS_BUILTIN_HANDLER(draw_vertex_texture_colour)
{
    // Position, then texture coordinates, then colour and alpha; the colour is therefore at index
    // 4, not at 2 as in draw_vertex_colour.
    Draw_VertexTextureColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), Colour(args, 4), F(args, 5));
}

// The colour and color spellings share one handler, so a change to it reaches both names. A new
// name with either word needs two rows with the same argument count.
constexpr BuiltinRow kStateRows[] = {
    {"draw_set_colour", Builtin_draw_set_colour, 1},
    {"draw_set_color", Builtin_draw_set_colour, 1},
    {"draw_get_colour", Builtin_draw_get_colour, 0},
    {"draw_get_color", Builtin_draw_get_colour, 0},
    {"draw_set_alpha", Builtin_draw_set_alpha, 1},
    {"draw_get_alpha", Builtin_draw_get_alpha, 0},
    {"draw_set_blend_mode", Builtin_draw_set_blend_mode, 1},
    {"draw_set_blend_mode_ext", Builtin_draw_set_blend_mode_ext, 2},
    {"draw_set_colour_write_enable", Builtin_draw_set_colour_write_enable, 4},
    {"draw_set_color_write_enable", Builtin_draw_set_colour_write_enable, 4},
    {"draw_set_alpha_test", Builtin_draw_set_alpha_test, 1},
    {"draw_get_alpha_test", Builtin_draw_get_alpha_test, 0},
    {"draw_set_alpha_test_ref_value", Builtin_draw_set_alpha_test_ref_value, 1},
    {"draw_get_alpha_test_ref_value", Builtin_draw_get_alpha_test_ref_value, 0},
    {"draw_clear", Builtin_draw_clear, 1},
    {"draw_clear_alpha", Builtin_draw_clear_alpha, 2},
    {"draw_set_circle_precision", Builtin_draw_set_circle_precision, 1},
    {"draw_enable_drawevent", Builtin_draw_enable_drawevent, 1},
    {"draw_enable_swf_aa", Builtin_draw_enable_swf_aa, 1},
    {"draw_set_swf_aa_level", Builtin_draw_set_swf_aa_level, 1},
    {"draw_get_swf_aa_level", Builtin_draw_get_swf_aa_level, 0},
    {"shader_enable_corner_id", Builtin_shader_enable_corner_id, 1},
};

// The counts have to cover the highest index read: draw_healthbar reads up to index 10 and so has
// 11, and draw_triangle_colour reads up to 9 and has 10.
constexpr BuiltinRow kShapeRows[] = {
    {"draw_point", Builtin_draw_point, 2},
    {"draw_point_colour", Builtin_draw_point_colour, 3},
    {"draw_point_color", Builtin_draw_point_colour, 3},
    {"draw_line", Builtin_draw_line, 4},
    {"draw_line_width", Builtin_draw_line_width, 5},
    {"draw_line_colour", Builtin_draw_line_colour, 6},
    {"draw_line_color", Builtin_draw_line_colour, 6},
    {"draw_line_width_colour", Builtin_draw_line_width_colour, 7},
    {"draw_line_width_color", Builtin_draw_line_width_colour, 7},
    {"draw_rectangle", Builtin_draw_rectangle, 5},
    {"draw_rectangle_colour", Builtin_draw_rectangle_colour, 9},
    {"draw_rectangle_color", Builtin_draw_rectangle_colour, 9},
    {"draw_roundrect", Builtin_draw_roundrect, 5},
    {"draw_roundrect_ext", Builtin_draw_roundrect_ext, 7},
    {"draw_roundrect_colour", Builtin_draw_roundrect_colour, 7},
    {"draw_roundrect_color", Builtin_draw_roundrect_colour, 7},
    {"draw_roundrect_colour_ext", Builtin_draw_roundrect_colour_ext, 9},
    {"draw_roundrect_color_ext", Builtin_draw_roundrect_colour_ext, 9},
    {"draw_triangle", Builtin_draw_triangle, 7},
    {"draw_triangle_colour", Builtin_draw_triangle_colour, 10},
    {"draw_triangle_color", Builtin_draw_triangle_colour, 10},
    {"draw_circle", Builtin_draw_circle, 4},
    {"draw_circle_colour", Builtin_draw_circle_colour, 6},
    {"draw_circle_color", Builtin_draw_circle_colour, 6},
    {"draw_ellipse", Builtin_draw_ellipse, 5},
    {"draw_ellipse_colour", Builtin_draw_ellipse_colour, 7},
    {"draw_ellipse_color", Builtin_draw_ellipse_colour, 7},
    {"draw_arrow", Builtin_draw_arrow, 5},
    {"draw_button", Builtin_draw_button, 5},
    {"draw_healthbar", Builtin_draw_healthbar, 11},
    {"draw_path", Builtin_draw_path, 4},
};

// The begin and end calls have one spelling; the coloured vertex calls have two.
constexpr BuiltinRow kPrimitiveRows[] = {
    {"draw_primitive_begin", Builtin_draw_primitive_begin, 1},
    {"draw_primitive_begin_texture", Builtin_draw_primitive_begin_texture, 2},
    {"draw_primitive_end", Builtin_draw_primitive_end, 0},
    {"draw_vertex", Builtin_draw_vertex, 2},
    {"draw_vertex_colour", Builtin_draw_vertex_colour, 4},
    {"draw_vertex_color", Builtin_draw_vertex_colour, 4},
    {"draw_vertex_texture", Builtin_draw_vertex_texture, 4},
    {"draw_vertex_texture_colour", Builtin_draw_vertex_texture_colour, 6},
    {"draw_vertex_texture_color", Builtin_draw_vertex_texture_colour, 6},
};

}  // namespace

// Enters the state, colour, shape, primitive and image rows, in that order. A table that is not
// passed on here stays unregistered by this function, even if its handlers are complete.
void Draw_RegisterBuiltins()
{
    Code_Function_RegisterRows(kStateRows);
    Code_Function_RegisterRows(Colour_BuiltinRows());
    Code_Function_RegisterRows(kShapeRows);
    Code_Function_RegisterRows(kPrimitiveRows);
    Code_Function_RegisterRows(DrawImages_BuiltinRows());
}
