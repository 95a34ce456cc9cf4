/*
 * Connects the 3D script names to the graphics code. A typical handler converts its arguments with
 * the short readers below and passes them straight to one graphics call; those with an answer
 * write it into `result`. Immediate primitives, shapes and transforms act through state held by
 * the graphics code, while the model handlers add typed records to a numbered model that is drawn
 * later. D3D_RegisterBuiltins picks the tables to register by whether camera mode is active.
 */
#include "runner/builtins/d3d_builtins.h"

#include <cmath>
#include <string>

#include "core/argument_getters.h"
#include "core/console.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/model_3d.h"
#include "graphics/primitive_3d.h"
#include "graphics/transform_stack.h"
#include "io/save_area.h"
#include "core/builtin_registry.h"
#include "runner/load/load_state.h"

namespace {

// The readers take a zero-based argument position. F delivers single precision, so coordinates
// lose their double precision here, before the graphics code sees them.
float F(const ScriptValue* args, int32_t index) { return Arg_GetFloat(args, index); }
int32_t I(const ScriptValue* args, int32_t index) { return Arg_GetInt32(args, index); }
bool B(const ScriptValue* args, int32_t index) { return Arg_GetBool(args, index); }
// A texture value: -1, a texture-table index or a page-entry handle, as a number or a pointer.
int32_t T(const ScriptValue* args, int32_t index) { return Arg_GetNumberOrPointer(args, index); }
// Read as signed and reinterpreted bit for bit, so a script's -1 becomes 0xFFFFFFFF.
uint32_t Colour(const ScriptValue* args, int32_t index) { return uint32_t(I(args, index)); }

// State and mode.
GS_BUILTIN_HANDLER(d3d_start) { result.SetReal(GR_D3D_Set3DMode(true) ? 1.0 : 0.0); }
// Leaving goes through the same setter as entering; the 1 or 0 is that setter's own return value,
// not the mode now in force.
GS_BUILTIN_HANDLER(d3d_end) { result.SetReal(GR_D3D_Set3DMode(false) ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(d3d_set_perspective) { GR_D3D_SetPerspective(B(args, 0)); }
GS_BUILTIN_HANDLER(d3d_set_hidden) { GR_D3D_SetHidden(B(args, 0)); }
// The layer flag is fetched on each call, so the setter gets its present value, not the one seen
// at registration.
GS_BUILTIN_HANDLER(d3d_set_depth) { GR_D3D_SetDepth(F(args, 0), LoadState_Get().layerModelActive); }
GS_BUILTIN_HANDLER(d3d_set_shading) { GR_D3D_SetShading(B(args, 0)); }
// The colour is a real rounded to the nearest integer; start and end are integers.
GS_BUILTIN_HANDLER(d3d_set_fog)
{
    // lround takes halves away from zero, and the step through int32_t keeps a negative colour's
    // bit pattern. Start and end are cut to 16 bits: 40000 would arrive as -25536, so usable
    // distances lie within -32768..32767.
    GR_D3D_SetFog(B(args, 0), uint32_t(int32_t(std::lround(Arg_GetReal(args, 1)))), int16_t(I(args, 2)),
                  int16_t(I(args, 3)));
}
GS_BUILTIN_HANDLER(d3d_set_culling) { GR_D3D_SetCulling(B(args, 0)); }
GS_BUILTIN_HANDLER(d3d_set_zwriteenable) { GR_D3D_SetZWriteEnable(B(args, 0)); }

// Immediate primitives.
GS_BUILTIN_HANDLER(d3d_primitive_begin) { GR_D3D_PrimitiveBegin(I(args, 0), -1); }
// Same call as the plain begin, which puts -1 in the texture's place.
GS_BUILTIN_HANDLER(d3d_primitive_begin_texture) { GR_D3D_PrimitiveBegin(I(args, 0), T(args, 1)); }
// The vertex handlers name no primitive, so begin, vertices and end are tied together by nothing
// but their order.
GS_BUILTIN_HANDLER(d3d_primitive_end) { D3D_PrimitiveEnd(); }
GS_BUILTIN_HANDLER(d3d_vertex) { D3D_Vertex(F(args, 0), F(args, 1), F(args, 2)); }
GS_BUILTIN_HANDLER(d3d_vertex_colour)
{
    // D3D_AddVertex takes position, normal, texture coordinates, a flag saying whether a colour
    // was given, then colour and alpha. Parts a form lacks are passed as zeros, so each handler
    // below differs in which positions it fills.
    D3D_AddVertex(F(args, 0), F(args, 1), F(args, 2), 0, 0, 0, 0, 0, true, Colour(args, 3), F(args, 4));
}
GS_BUILTIN_HANDLER(d3d_vertex_texture)
{
    // Arguments 3 and 4 are texture coordinates here but colour and alpha in the form above. Both
    // take five arguments, so a mix-up of the two names passes unnoticed.
    D3D_AddVertex(F(args, 0), F(args, 1), F(args, 2), 0, 0, 0, F(args, 3), F(args, 4), false, 0, 0);
}
GS_BUILTIN_HANDLER(d3d_vertex_texture_colour)
{
    // The texture coordinates come before the colour, which moves colour and alpha to arguments 5
    // and 6.
    D3D_AddVertex(F(args, 0), F(args, 1), F(args, 2), 0, 0, 0, F(args, 3), F(args, 4), true, Colour(args, 5), F(args, 6));
}
GS_BUILTIN_HANDLER(d3d_vertex_normal)
{
    // The flag is false, so the two zeros after it are fillers and not a black, fully transparent
    // colour.
    D3D_AddVertex(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), 0, 0, false, 0, 0);
}
GS_BUILTIN_HANDLER(d3d_vertex_normal_colour)
{
    // The normal takes 3 to 5 and no texture coordinates follow, so the colour is argument 6 and
    // alpha 7.
    D3D_AddVertex(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), 0, 0, true, Colour(args, 6),
                  F(args, 7));
}
GS_BUILTIN_HANDLER(d3d_vertex_normal_texture)
{
    // Eight arguments like the normal-and-colour form, but the last two are texture coordinates.
    D3D_AddVertex(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), false, 0, 0);
}
GS_BUILTIN_HANDLER(d3d_vertex_normal_texture_colour)
{
    // The full form fixes the order the shorter ones follow: position 0 to 2, normal 3 to 5,
    // texture coordinates 6 and 7, colour 8, alpha 9.
    D3D_AddVertex(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), true,
                  Colour(args, 8), F(args, 9));
}

// Shapes.
GS_BUILTIN_HANDLER(d3d_draw_block)
{
    // Six floats, the texture at position 6, then two more floats: the six shapes share this
    // start, and block, wall and floor have nothing after it.
    D3D_DrawBlock(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), T(args, 6), F(args, 7), F(args, 8));
}
GS_BUILTIN_HANDLER(d3d_draw_cylinder)
{
    // Cylinder and cone add a bool at 9 and an integer at 10 to the shared start.
    D3D_DrawCylinder(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), T(args, 6), F(args, 7),
                     F(args, 8), B(args, 9), I(args, 10));
}
GS_BUILTIN_HANDLER(d3d_draw_cone)
{
    D3D_DrawCone(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), T(args, 6), F(args, 7), F(args, 8),
                 B(args, 9), I(args, 10));
}
GS_BUILTIN_HANDLER(d3d_draw_ellipsoid)
{
    // There is no bool here, so the closing integer sits at 9, one place earlier than for the
    // cylinder and cone.
    D3D_DrawEllipsoid(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), T(args, 6), F(args, 7),
                      F(args, 8), I(args, 9));
}
GS_BUILTIN_HANDLER(d3d_draw_wall)
{
    D3D_DrawWall(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), T(args, 6), F(args, 7), F(args, 8));
}
GS_BUILTIN_HANDLER(d3d_draw_floor)
{
    D3D_DrawFloor(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), T(args, 6), F(args, 7), F(args, 8));
}

// Projections and transforms.
Vector3 V(const ScriptValue* args, int32_t first) { return Vector3{F(args, first), F(args, first + 1), F(args, first + 2)}; }
// V reads three neighbouring arguments, so starts 0, 3 and 6 use up all nine.
GS_BUILTIN_HANDLER(d3d_set_projection) { D3D_SetProjection(V(args, 0), V(args, 3), V(args, 6)); }
GS_BUILTIN_HANDLER(d3d_set_projection_ext)
{
    // The first nine arguments are those of the plain projection; the extra four floats follow at
    // 9 to 12.
    D3D_SetProjectionExt(V(args, 0), V(args, 3), V(args, 6), F(args, 9), F(args, 10), F(args, 11), F(args, 12));
}
GS_BUILTIN_HANDLER(d3d_set_projection_ortho) { D3D_SetProjectionOrtho(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4)); }
GS_BUILTIN_HANDLER(d3d_set_projection_perspective)
{
    // Takes the same five floats in the same order as the orthographic form; the two differ in the
    // function called.
    D3D_SetProjectionPerspective(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
GS_BUILTIN_HANDLER(d3d_transform_set_identity) { D3D_TransformSetIdentity(); }
GS_BUILTIN_HANDLER(d3d_transform_set_translation) { D3D_TransformSetTranslation(F(args, 0), F(args, 1), F(args, 2)); }
GS_BUILTIN_HANDLER(d3d_transform_set_scaling) { D3D_TransformSetScaling(F(args, 0), F(args, 1), F(args, 2)); }
GS_BUILTIN_HANDLER(d3d_transform_set_rotation_x) { D3D_TransformSetRotationX(F(args, 0)); }
GS_BUILTIN_HANDLER(d3d_transform_set_rotation_y) { D3D_TransformSetRotationY(F(args, 0)); }
GS_BUILTIN_HANDLER(d3d_transform_set_rotation_z) { D3D_TransformSetRotationZ(F(args, 0)); }
GS_BUILTIN_HANDLER(d3d_transform_set_rotation_axis) { D3D_TransformSetRotationAxis(F(args, 0), F(args, 1), F(args, 2), F(args, 3)); }
// The add calls mirror the set calls one for one, with the same arguments; identity alone has no
// add form.
GS_BUILTIN_HANDLER(d3d_transform_add_translation) { D3D_TransformAddTranslation(F(args, 0), F(args, 1), F(args, 2)); }
GS_BUILTIN_HANDLER(d3d_transform_add_scaling) { D3D_TransformAddScaling(F(args, 0), F(args, 1), F(args, 2)); }
GS_BUILTIN_HANDLER(d3d_transform_add_rotation_x) { D3D_TransformAddRotationX(F(args, 0)); }
GS_BUILTIN_HANDLER(d3d_transform_add_rotation_y) { D3D_TransformAddRotationY(F(args, 0)); }
GS_BUILTIN_HANDLER(d3d_transform_add_rotation_z) { D3D_TransformAddRotationZ(F(args, 0)); }
GS_BUILTIN_HANDLER(d3d_transform_add_rotation_axis) { D3D_TransformAddRotationAxis(F(args, 0), F(args, 1), F(args, 2), F(args, 3)); }
GS_BUILTIN_HANDLER(d3d_transform_stack_clear) { D3D_TransformStackClear(); }
GS_BUILTIN_HANDLER(d3d_transform_stack_empty) { result.SetReal(D3D_TransformStackEmpty() ? 1.0 : 0.0); }
// Like the other stack calls except clear, this passes the stack's bool to the script as 1 or 0,
// so a script can check the outcome.
GS_BUILTIN_HANDLER(d3d_transform_stack_push) { result.SetReal(D3D_TransformStackPush() ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(d3d_transform_stack_pop) { result.SetReal(D3D_TransformStackPop() ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(d3d_transform_stack_top) { result.SetReal(D3D_TransformStackTop() ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(d3d_transform_stack_discard) { result.SetReal(D3D_TransformStackDiscard() ? 1.0 : 0.0); }
GS_BUILTIN_HANDLER(d3d_transform_vertex)
{
    float x = F(args, 0), y = F(args, 1), z = F(args, 2);
    // Works on the three locals in place, so the array must be built after this call; built before
    // it, the script would get its own input back.
    D3D_TransformVertex(x, y, z);
    const double point[3] = {x, y, z};
    // The script receives one array of three reals, x, y and z, in place of a single number.
    ScriptValue_SetRealArray(result, point, 3);
}

// Models: the model index first.
GS_BUILTIN_HANDLER(d3d_model_create) { result.SetReal(Model3D_Create()); }
GS_BUILTIN_HANDLER(d3d_model_destroy) { Model3D_Destroy(I(args, 0)); }
GS_BUILTIN_HANDLER(d3d_model_clear) { Model3D_Clear(I(args, 0)); }
// The save area's copy first, then the game's; 1 when found, whether or not it reads.
GS_BUILTIN_HANDLER(d3d_model_load)
{
    const char* name = Arg_GetString(args, 1);
    // An empty path is the sign that the file was found in neither place.
    const std::string path = LoadSave_ReadPath(name);
    if (path.empty()) {
        // Passing a null pointer to %s is undefined, hence the empty string in its place.
        DebugConsole.Output("d3d_model_load - unable to find file %s\n", name ? name : "");
        result.SetReal(0.0);
        return;
    }
    Model3D_Load(I(args, 0), path);
    result.SetReal(1.0);
}
GS_BUILTIN_HANDLER(d3d_model_save)
{
    // Leaves before anything is written, so a wrong index does not create or replace a file.
    if (!Model3D_Get(I(args, 0))) return;
    // The local string owns the text until the write returns; its size is passed along, so the
    // length does not depend on a terminator.
    const std::string text = Model3D_Text(I(args, 0));
    LoadSave_WriteSaveFile(Arg_GetString(args, 1), text.data(), text.size());
}
// The texture is chosen here for the whole model. That is why the shape records hold none: a
// kModelBlock record has 8 values where d3d_draw_block takes 9 arguments.
GS_BUILTIN_HANDLER(d3d_model_draw) { Model3D_Draw(I(args, 0), F(args, 1), F(args, 2), F(args, 3), T(args, 4)); }
// Adds a record to the model instead of starting a primitive at once. The integer kind is widened
// to double because record values are doubles.
GS_BUILTIN_HANDLER(d3d_model_primitive_begin) { Model3D_Add(I(args, 0), kModelBegin, {double(I(args, 1))}); }
// Needs no values; its place among the records is what closes the primitive, so the order of the
// script's calls matters.
GS_BUILTIN_HANDLER(d3d_model_primitive_end) { Model3D_Add(I(args, 0), kModelEnd, {}); }

// A record of that type from the arguments after the model, as many as the type takes.
template <int32_t Type, int32_t Count>
void AddRecord(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    // Refuses to compile a type with more values than a record holds; otherwise the loop below
    // would run past the array.
    static_assert(Count <= kModelSlots);
    // Slots beyond Count stay 0, so no leftover stack contents sit behind the values of a short
    // record.
    double values[kModelSlots] = {};
    // Argument 0 is the model, so values start at 1: for Count = 3, arguments 1, 2 and 3 fill
    // slots 0, 1 and 2. Colours are read as reals here, unlike in the immediate vertex handlers,
    // which read them as integers.
    for (int32_t i = 0; i < Count; ++i) values[i] = Arg_GetReal(args, i + 1);
    Model3D_Add(I(args, 0), Type, values, Count);
}

// The third entry is the argument count: one more than the highest position the handler reads, and
// for AddRecord rows Count + 1 for the model index. Keep it in step when a handler changes. The
// colour and color spellings share one handler, so both need a row.
constexpr BuiltinRow kLegacyRows[] = {
    {"d3d_start", Builtin_d3d_start, 0},
    {"d3d_end", Builtin_d3d_end, 0},
    {"d3d_set_perspective", Builtin_d3d_set_perspective, 1},
    {"d3d_set_hidden", Builtin_d3d_set_hidden, 1},
    {"d3d_set_depth", Builtin_d3d_set_depth, 1},
    {"d3d_set_shading", Builtin_d3d_set_shading, 1},
    {"d3d_set_fog", Builtin_d3d_set_fog, 4},
    {"d3d_set_culling", Builtin_d3d_set_culling, 1},
    {"d3d_set_zwriteenable", Builtin_d3d_set_zwriteenable, 1},
    {"d3d_primitive_begin", Builtin_d3d_primitive_begin, 1},
    {"d3d_primitive_begin_texture", Builtin_d3d_primitive_begin_texture, 2},
    {"d3d_primitive_end", Builtin_d3d_primitive_end, 0},
    {"d3d_vertex", Builtin_d3d_vertex, 3},
    {"d3d_vertex_colour", Builtin_d3d_vertex_colour, 5},
    {"d3d_vertex_color", Builtin_d3d_vertex_colour, 5},
    {"d3d_vertex_texture", Builtin_d3d_vertex_texture, 5},
    {"d3d_vertex_texture_colour", Builtin_d3d_vertex_texture_colour, 7},
    {"d3d_vertex_texture_color", Builtin_d3d_vertex_texture_colour, 7},
    {"d3d_vertex_normal", Builtin_d3d_vertex_normal, 6},
    {"d3d_vertex_normal_colour", Builtin_d3d_vertex_normal_colour, 8},
    {"d3d_vertex_normal_color", Builtin_d3d_vertex_normal_colour, 8},
    {"d3d_vertex_normal_texture", Builtin_d3d_vertex_normal_texture, 8},
    {"d3d_vertex_normal_texture_colour", Builtin_d3d_vertex_normal_texture_colour, 10},
    {"d3d_vertex_normal_texture_color", Builtin_d3d_vertex_normal_texture_colour, 10},
    {"d3d_draw_block", Builtin_d3d_draw_block, 9},
    {"d3d_draw_cylinder", Builtin_d3d_draw_cylinder, 11},
    {"d3d_draw_cone", Builtin_d3d_draw_cone, 11},
    {"d3d_draw_ellipsoid", Builtin_d3d_draw_ellipsoid, 10},
    {"d3d_draw_wall", Builtin_d3d_draw_wall, 9},
    {"d3d_draw_floor", Builtin_d3d_draw_floor, 9},
    {"d3d_set_projection", Builtin_d3d_set_projection, 9},
    {"d3d_set_projection_ext", Builtin_d3d_set_projection_ext, 13},
    {"d3d_set_projection_ortho", Builtin_d3d_set_projection_ortho, 5},
    {"d3d_set_projection_perspective", Builtin_d3d_set_projection_perspective, 5},
    {"d3d_transform_set_identity", Builtin_d3d_transform_set_identity, 0},
    {"d3d_transform_set_translation", Builtin_d3d_transform_set_translation, 3},
    {"d3d_transform_set_scaling", Builtin_d3d_transform_set_scaling, 3},
    {"d3d_transform_set_rotation_x", Builtin_d3d_transform_set_rotation_x, 1},
    {"d3d_transform_set_rotation_y", Builtin_d3d_transform_set_rotation_y, 1},
    {"d3d_transform_set_rotation_z", Builtin_d3d_transform_set_rotation_z, 1},
    {"d3d_transform_set_rotation_axis", Builtin_d3d_transform_set_rotation_axis, 4},
    {"d3d_transform_add_translation", Builtin_d3d_transform_add_translation, 3},
    {"d3d_transform_add_scaling", Builtin_d3d_transform_add_scaling, 3},
    {"d3d_transform_add_rotation_x", Builtin_d3d_transform_add_rotation_x, 1},
    {"d3d_transform_add_rotation_y", Builtin_d3d_transform_add_rotation_y, 1},
    {"d3d_transform_add_rotation_z", Builtin_d3d_transform_add_rotation_z, 1},
    {"d3d_transform_add_rotation_axis", Builtin_d3d_transform_add_rotation_axis, 4},
    {"d3d_transform_stack_clear", Builtin_d3d_transform_stack_clear, 0},
    {"d3d_transform_stack_empty", Builtin_d3d_transform_stack_empty, 0},
    {"d3d_transform_stack_push", Builtin_d3d_transform_stack_push, 0},
    {"d3d_transform_stack_pop", Builtin_d3d_transform_stack_pop, 0},
    {"d3d_transform_stack_top", Builtin_d3d_transform_stack_top, 0},
    {"d3d_transform_stack_discard", Builtin_d3d_transform_stack_discard, 0},
    {"d3d_transform_vertex", Builtin_d3d_transform_vertex, 3},
    {"d3d_model_create", Builtin_d3d_model_create, 0},
    {"d3d_model_destroy", Builtin_d3d_model_destroy, 1},
    {"d3d_model_clear", Builtin_d3d_model_clear, 1},
    {"d3d_model_load", Builtin_d3d_model_load, 2},
    {"d3d_model_save", Builtin_d3d_model_save, 2},
    {"d3d_model_draw", Builtin_d3d_model_draw, 5},
    {"d3d_model_primitive_begin", Builtin_d3d_model_primitive_begin, 2},
    {"d3d_model_primitive_end", Builtin_d3d_model_primitive_end, 1},
    {"d3d_model_vertex", AddRecord<kModelVertex, 3>, 4},
    {"d3d_model_vertex_colour", AddRecord<kModelVertexColour, 5>, 6},
    {"d3d_model_vertex_color", AddRecord<kModelVertexColour, 5>, 6},
    {"d3d_model_vertex_texture", AddRecord<kModelVertexTexture, 5>, 6},
    {"d3d_model_vertex_texture_colour", AddRecord<kModelVertexTextureColour, 7>, 8},
    {"d3d_model_vertex_texture_color", AddRecord<kModelVertexTextureColour, 7>, 8},
    {"d3d_model_vertex_normal", AddRecord<kModelVertexNormal, 6>, 7},
    {"d3d_model_vertex_normal_colour", AddRecord<kModelVertexNormalColour, 8>, 9},
    {"d3d_model_vertex_normal_color", AddRecord<kModelVertexNormalColour, 8>, 9},
    {"d3d_model_vertex_normal_texture", AddRecord<kModelVertexNormalTexture, 8>, 9},
    {"d3d_model_vertex_normal_texture_colour", AddRecord<kModelVertexNormalTextureColour, 10>, 11},
    {"d3d_model_vertex_normal_texture_color", AddRecord<kModelVertexNormalTextureColour, 10>, 11},
    {"d3d_model_block", AddRecord<kModelBlock, 8>, 9},
    {"d3d_model_cylinder", AddRecord<kModelCylinder, 10>, 11},
    {"d3d_model_cone", AddRecord<kModelCone, 10>, 11},
    {"d3d_model_ellipsoid", AddRecord<kModelEllipsoid, 9>, 10},
    {"d3d_model_wall", AddRecord<kModelWall, 8>, 9},
    {"d3d_model_floor", AddRecord<kModelFloor, 8>, 9},
};

}  // namespace

void D3D_RegisterBuiltins()
{
    MatrixBuiltins_ResetState();
    // Read once, so both branches below follow the same mode even if registering were to touch the
    // load state.
    const bool cameraMode = LoadState_Get().layerModelActive;
    // In camera mode none of these three tables is registered, so a script's d3d_ names from them
    // are not available there.
    if (!cameraMode) {
        Code_Function_RegisterRows(kLegacyRows);
        Code_Function_RegisterRows(D3D_LegacyLightRows());
        Code_Function_RegisterRows(D3D_AlphaBlendRows());
    }
    // These sit between the two branches, so the order is legacy, lights, alpha blend, matrix,
    // flush without camera mode, and matrix, flush, matrix stack, GPU state, lights with it.
    Code_Function_RegisterRows(D3D_MatrixRows());
    Code_Function_RegisterRows(D3D_FlushRows());
    if (cameraMode) {
        Code_Function_RegisterRows(D3D_MatrixStackRows());
        Code_Function_RegisterRows(D3D_GpuRows());
        Code_Function_RegisterRows(D3D_CameraModeLightRows());
    }
}
