// The triangle editors' draw event: every placed triangle of the current layer, of all groups,
// each followed by its group number in white at its apex point; while the editor is active with
// its grid on, the grid lines (rows for the up/down twin, columns for the rotated one) and the
// current group's subgroup note. The rotated twin gives the blend mode back to the game's.
#include <cstdint>
#include <string>

#include "core/value_convert.h"
#include "draw/text_drawing.h"
#include "game/editor/editor_holders.h"
#include "game/editor/triangle_editor.h"
#include "game/editor/triangle_layer_plan.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "graphics/kept_pixels.h"

namespace triangle_editor {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

// Kept from frame to frame so that a warm frame allocates nothing.
LayerCells& TheLayerCells()
{
    static LayerCells cells;
    return cells;
}

// One for each twin: both draw every frame, and each keeps its own plan from frame to frame.
LayerPlan& TheLayerPlan(const Twin& twin)
{
    static LayerPlan plans[2];
    return plans[twin.rotated ? 1 : 0];
}

// A frame's drawing kept from frame to frame (graphics/kept_pixels.h): the layer's triangles and
// numbers and, while the editor is active with its grid on, the grid and the subgroup note after
// them, each a block of its own.
enum class Kept { None, PutBack, Drawing, DrawingWithin };

Kept KeptOf(KeptPixelsStart start)
{
    switch (start) {
    case KeptPixelsStart::PutBack: return Kept::PutBack;
    case KeptPixelsStart::DrawWithin: return Kept::DrawingWithin;
    case KeptPixelsStart::Draw: break;
    }
    return Kept::Drawing;
}

// A key with the font and alignment of texts mixed in.
uint64_t TextKey(uint64_t key)
{
    const TextState& text = TextState_Get();
    for (const int32_t setting : {text.font, text.horizontal, text.vertical}) key = KeptPixels_Mix(key, uint32_t(setting));
    return key;
}

// The layer drawn the same as in the frame before over the same pixels is not drawn again: the
// picture it left is put back. After an edit only the pixels the edit touched are drawn again.
// What the picture follows from: the plan, the wall colour, the font and alignment and the drawing
// states. The grid and note after it are a block of their own (BeginGridKept), so that the editor
// made active or not (F1, F2) draws them alone over the layer's picture put back.
Kept BeginKept(const Twin& twin, const LayerPlan& plan, KeptPixelsArea& within)
{
    const uint64_t stateKey = KeptPixels_StateKey();
    const auto keyOf = [&](uint64_t generation) {
        return TextKey(KeptPixels_MixDouble(KeptPixels_Mix(stateKey, generation), WallColour()));
    };
    return KeptOf(KeptPixels_BeginChanged(twin.rotated ? kRotatedTrianglesBlock : kTrianglesBlock, keyOf(plan.Generation()),
                                          keyOf(plan.Generation() - 1), plan.Changed(), within));
}

// The grid and the subgroup note, from what they follow from (`restKey`), the font and alignment
// and the drawing states (the draw colour the layer left among them). Over pixels changed within
// an area since the picture was kept, everything is drawn and the limit keeps it to the area.
Kept BeginGridKept(const Twin& twin, uint64_t restKey)
{
    KeptPixelsArea within;
    const uint64_t key = TextKey(KeptPixels_Mix(KeptPixels_StateKey(), restKey));
    return KeptOf(KeptPixels_BeginChanged(twin.rotated ? kRotatedTriangleGridBlock : kTriangleGridBlock, key, key, nullptr, within));
}

Kept DrawTriangles(GameCode& code, const Twin& twin, bool keyed)
{
    Kept kept = Kept::None;
    const double layers = code.Real(slot::max_layers), groups = code.Real(slot::max_groups);
    const double rows = code.Real(slot::num_of_triangles_high), columns = code.Real(slot::num_of_triangles_wide);
    const Kind* kinds[2] = {&twin.drawFirst, &twin.drawSecond};
    Offsets offsets[2] = {};
    bool offsetsMade = false;
    CountLoop(code, slot::k, layers, [&](double k) {
        if (!Real_Equal(k, Global_Real(global::editor_currentlayer))) return;
        LayerCells& cells = TheLayerCells();
        const bool tables = cells.Read(code, k, twin, groups, rows, columns);
        LayerPlan& plan = TheLayerPlan(twin);
        if (tables) plan.Make(code, cells, kinds, offsets, offsetsMade);
        KeptPixelsArea within;
        if (tables && keyed && plan.Keepable()) kept = BeginKept(twin, plan, within);
        if (tables && (kept == Kept::None || kept == Kept::Drawing)) plan.Analyse();
        if (kept == Kept::DrawingWithin) plan.PlanWithin(within);
        // The layer is drawn in the loops (in turn), after them in passes, or only within an area.
        const bool inPasses = tables && kept != Kept::DrawingWithin && kept != Kept::PutBack && plan.InPasses();
        const bool inTurn = kept != Kept::DrawingWithin && kept != Kept::PutBack && !inPasses;
        size_t placed = 0;
        CountLoop(code, slot::g, groups, [&](double g) {
            const Holder group(tables ? cells.Group(int32_t(g)) : Holder(GroupOf(code, k, g)));
            CountLoop(code, slot::i, rows, [&](double row) {
                CountLoop(code, slot::j, columns, [&](double column) {
                    for (int32_t kind = 0; kind < 2; ++kind) {
                        const Kind& drawn = *kinds[kind];
                        if (tables ? !cells.Placed(int32_t(g), kind, column, row) : !group.CellTrue(drawn.active, column, row))
                            continue;
                        if (kept == Kept::DrawingWithin) {
                            const size_t n = placed++;
                            const LayerPlan::Placed& planned = *plan.At(n);
                            if (plan.TriangleWithin(n)) DrawTriangle(code, drawn, offsets[kind], planned.x, planned.y);
                            if (plan.NumberWithin(n)) DrawGroupNumber(code, planned.x, planned.y, g);
                            continue;
                        }
                        // Drawn after the loops, or put back, while the loops still leave their
                        // counters as the game's do.
                        if (!inTurn) continue;
                        const LayerPlan::Placed* planned = tables ? plan.At(placed++) : nullptr;
                        const double x = planned ? planned->x : group.Cell(drawn.xx, column, row);
                        const double y = planned ? planned->y : group.Cell(drawn.qm, column, row);
                        if (!offsetsMade) {
                            offsets[0] = OffsetsOf(code, *kinds[0]);
                            offsets[1] = OffsetsOf(code, *kinds[1]);
                            offsetsMade = true;
                        }
                        const bool covered = planned ? planned->covered
                                                     : tables && cells.Covered(kind, int32_t(g), int32_t(column), int32_t(row), x, y);
                        if (!covered) DrawTriangle(code, drawn, offsets[kind], x, y);
                        if (!planned || !planned->numberHidden) DrawGroupNumber(code, x, y, g);
                    }
                });
            });
        });
        if (inPasses) plan.DrawPasses(code, kinds, offsets);
        // Every triangle's number is drawn in white after it, so the game's loops leave the draw
        // colour white once anything is placed; drawing in passes, within an area or putting the
        // picture back leaves it so too.
        if (!inTurn) code.Call(fn::draw_set_colour, kWhite);
    });
    return kept;
}

// With `drawing` off the loop runs and draws nothing (its picture was put back).
void DrawGrid(GameCode& code, const Twin& twin, bool drawing)
{
    if (twin.rotated) {
        CountLoop(code, slot::j, code.Real(slot::num_of_triangles_wide), [&](double column) {
            const double x = code.Real(slot::xx_size) * column;
            if (drawing) code.Call(fn::draw_line, x, 0, x, code.BuiltinReal(var::room_height));
        });
        return;
    }
    CountLoop(code, slot::i, code.Real(slot::num_of_triangles_high), [&](double row) {
        const double y = code.Real(slot::qm_size) * row;
        if (drawing) code.Call(fn::draw_line, 0, y, code.BuiltinReal(var::room_width), y);
    });
}

bool GridShown(GameCode& code)
{
    return Real_TruncateToInt32(code.Real(slot::grid)) > 0 && Real_TruncateToInt32(code.Real(slot::active)) > 0;
}

bool NoteShown(GameCode& code) { return Real_Equal(Holder(CurrentGroup(code)).Real(slot::subgroup), 1.0); }

// What the grid and the subgroup note follow from, in `key`; false when a variable they read holds
// no real (the frame is then drawn, and the variable read where the game reads it).
bool GridAndNoteKey(GameCode& code, const Twin& twin, uint64_t& key)
{
    key = 1;
    if (!MixRealCell(key, code.Var(slot::grid)) || !MixRealCell(key, code.Var(slot::active))) return false;
    if (!GridShown(code)) return true;
    for (const int32_t read : {twin.rotated ? slot::num_of_triangles_wide : slot::num_of_triangles_high,
                               twin.rotated ? slot::xx_size : slot::qm_size})
        if (!MixRealCell(key, code.Var(read))) return false;
    key = KeptPixels_MixDouble(key, code.BuiltinReal(twin.rotated ? var::room_height : var::room_width));
    if (!NoteShown(code)) return true;
    key += 1;
    return MixRealCell(key, code.Var(slot::current_subgroup_master));
}

}  // namespace

void Draw(GameCode& code, const Twin& twin)
{
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, WallColour());
    code.Call(fn::draw_set_blend_mode, 0);
    code.Call(fn::draw_set_font, game_font::font_arial10);
    code.Line(2);
    uint64_t restKey = 0;
    const bool keyed = GridAndNoteKey(code, twin, restKey);
    const Kept kept = DrawTriangles(code, twin, keyed);
    if (kept == Kept::Drawing || kept == Kept::DrawingWithin) KeptPixels_End(twin.rotated ? kRotatedTrianglesBlock : kTrianglesBlock);
    code.Line(3);
    if (GridShown(code)) {
        const Kept gridKept = keyed ? BeginGridKept(twin, restKey) : Kept::None;
        const bool drawing = gridKept != Kept::PutBack;
        DrawGrid(code, twin, drawing);
        code.Line(4);
        code.Call(fn::draw_set_colour, kWhite);
        if (NoteShown(code)) {
            if (drawing) code.Call(fn::draw_text, 25, 40, "SUBGROUP ACTIVE");
            const std::string master = "MASTER GROUP: " + Game_NumberText(code.Real(slot::current_subgroup_master));
            if (drawing) code.Call(fn::draw_text, 25, 55, master.c_str());
        }
        if (gridKept == Kept::Drawing || gridKept == Kept::DrawingWithin)
            KeptPixels_End(twin.rotated ? kRotatedTriangleGridBlock : kTriangleGridBlock);
    }
    code.Line(5);
    if (twin.rotated) code.Call(fn::draw_set_blend_mode, Real_TruncateToInt32(Global_Real(global::global_blend_mode)));
}

}  // namespace triangle_editor
