// obj_rectangle_editor's create event: the wall editor's 16 layers of 16 groups, each group a grid
// of 32-pixel cells (room size / 32 columns and rows, not rounded) with its timing and sound
// settings, the editing defaults, the wall pictures, the enemy editor, the walls of the level file
// when there is one, and the working copies of the current layer's and group's settings.
#include <cmath>
#include <iterator>

#include "game/editor/editor_holders.h"
#include "game/editor/rectangle_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "io/ini_builtins.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace spr = game_sprite;
using namespace editor_holders;

// The picture of each wall type.
constexpr int32_t kWallImages[] = {
    spr::spr_wall,          spr::spr_circle64,         spr::spr_circle128,       spr::spr_gate1,
    spr::spr_player_new,    spr::spr_player_image,     spr::spr_player_blue_image, spr::spr_ghost_body_powerup,
    spr::spr_camera,        spr::spr_triangle_prince,  spr::spr_camera2,         spr::spr_circleBurst,
    spr::spr_turtlespr,     spr::spr_pathEnemy,        spr::spr_rail_wall,       spr::spr_lethal_circle,
    spr::spr_destroy_obstacles, spr::spr_player_blue_image2, spr::spr_smileybullet};
// The count follows the picture table, and both the type check of the load and max_id use it, so a
// picture added at the end extends all three. With the 19 pictures here the valid types are 0 to
// 18.
constexpr double kWallTypes = double(std::size(kWallImages));

// The group settings in the order the empty state clears them.
constexpr int32_t kGroupSettings[] = {slot::subgroup,     slot::subgroup_master,    slot::delay,         slot::delay_sound,
                                      slot::delay_leadup, slot::delay_leadup_sound, slot::animation_type};

// Pairs a variable of the group holder with the start of its section's name. The load completes
// the name with the layer and group numbers and reads key "0" of that section.
struct SettingSection {
    int32_t target;
    const char* prefix;
};
// The group settings in the order they are read, with their sections.
constexpr SettingSection kSettingSections[] = {
    {slot::subgroup, "subgroup "},
    {slot::subgroup_master, "subgroup master "},
    {slot::delay, "wall delay "},
    {slot::delay_sound, "wall delay sound "},
    {slot::delay_leadup, "wall delay leadup "},
    {slot::delay_leadup_sound, "wall delay leadup sound "},
    {slot::animation_type, "wall animation type "},
};


double ReadReal(GameCode&, const std::string& section, const std::string& key)
{
    // ini_read_real's own reading, without making script strings of the names for the call.
    return ini_read_real_typed(section.c_str(), key.c_str(), 0.0);
}

// A sound index the delay_sound table holds; any other reads as sound 0.
double SoundIndex(double index)
{
    // The lower bound is tested first, so a negative index, and a NaN, which fails the comparison,
    // also end as 0 and not only an index past the table.
    return index >= 0.0 && Real_Less(index, Global_Real(global::delay_sound_max)) ? index : 0.0;
}

// Gives the table's sound, not the index. The index is bounded again here, so a setting can be
// passed straight from a group holder.
double DelaySound(double index) { return Cell_ElementReal(Global_Cell(global::delay_sound), Element(SoundIndex(index))); }

// The number of cells of the grid: whole columns times whole rows, a part column or row counted.
double GridCells(GameCode& code)
{
    // Counts up instead of truncating, so that a part column gets its own cell: 31.25 columns
    // count as 32 and 18.75 rows as 19, which makes 608 cells.
    double columns = 0.0, rows = 0.0;
    while (Real_Less(columns, code.Real(slot::num_of_rect_wide))) columns += 1.0;
    while (Real_Less(rows, code.Real(slot::num_of_rect_high))) rows += 1.0;
    return columns * rows;
}

bool InGrid(GameCode& code, double column, double row)
{
    // The lower bound tests the raw value, since -0.5 would truncate to 0 and pass. The upper
    // bound tests the truncated one: with 31.25 columns, 31.9 becomes 31 and is accepted, while 32
    // is refused.
    return column >= 0.0 && row >= 0.0 && Real_Less(std::trunc(column), code.Real(slot::num_of_rect_wide)) &&
           Real_Less(std::trunc(row), code.Real(slot::num_of_rect_high));
}

}  // namespace

// Needs the level file open and every layer and group holder already made with an empty grid: it
// marks the cells that are listed and clears none, so walls marked earlier would remain. The loop
// counters and the values read last are kept in the editor's own variables k, g, i, a, b and
// max_wall.
void RectangleEditor_Load(GameCode& code)
{
    const double cells = GridCells(code);
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        const double k = code.Real(slot::k);
        const std::string layerText = Game_NumberText(k);
        const Holder layer(LayerOf(code, k));
        // A missing key reads as 0, so once a level file is loaded a layer without this section
        // has room type 0 and no longer the 99 the create event gave it.
        layer.Set(slot::room_type, ReadReal(code, "room type " + layerText, "0"));
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            const double g = code.Real(slot::g);
            const Holder group(GroupOf(code, k, g));
            for (const SettingSection& setting : kSettingSections)
                group.Set(setting.target, ReadReal(code, PairName(setting.prefix, k, g), "0"));
            // Has to come after the loop over the settings, which stores the raw numbers of the
            // file. The corrected index goes back into the holder, where the working copies are
            // later taken from.
            group.Set(slot::delay_sound, SoundIndex(group.Real(slot::delay_sound)));
            group.Set(slot::delay_leadup_sound, SoundIndex(group.Real(slot::delay_leadup_sound)));
            // All groups share the section "max wall", with one key for each pair: layer 2, group
            // 5 is "max wall 2,5". A missing key gives 0, and the group then reads no entries.
            code.Set(slot::max_wall, ReadReal(code, "max wall", PairName("max wall ", k, g)));
            const std::string columns = PairName("width wall ", k, g, " active");
            const std::string rows = PairName("height wall ", k, g, " active");
            const std::string types = PairName("wall type ", k, g);
            // The second limit keeps a damaged count from running on: a count of 1e9 in a grid of
            // 608 cells stops after 608 entries. Skipped and repeated entries use up this limit
            // too.
            for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_wall)) && Real_Less(code.Real(slot::i), cells);
                 Advance(code, slot::i)) {
                const std::string entry = Game_NumberText(code.Real(slot::i));
                code.Set(slot::a, ReadReal(code, columns, entry));
                code.Set(slot::b, ReadReal(code, rows, entry));
                const double column = code.Real(slot::a), row = code.Real(slot::b);
                // Leaves out this entry alone. The counter still advances, so the entries after it
                // are read under their own numbers.
                if (!InGrid(code, column, row)) continue;
                group.SetCell(slot::rect_active, column, row, 1.0);
                const double type = ReadReal(code, types, entry);
                // An unknown type changes only the picture: type 19 is stored as 0 and the cell
                // stays active. When two entries name the same cell, the later one's type stands.
                group.SetCell(slot::type, column, row, type >= 0.0 && Real_Less(type, kWallTypes) ? type : 0.0);
            }
        }
    }
}

// The order of the steps matters: sizes and limits first, then the holders, their empty state, the
// level file over that state, and last the working copies, which read what the file left in the
// holders.
void ksl_Object_obj_rectangle_editor_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rectangle_editor_Create_0");
    code.Line(1);
    code.Set(slot::side_length, 32.0);
    code.Set(slot::grid, 1.0);
    code.Set(slot::active, 0.0);
    for (int32_t working : {slot::current_delay, slot::current_leadup, slot::current_delay_sound, slot::current_leadup_sound})
        code.Set(working, 0.0);
    code.Set(slot::delay_ms_increment, 100.0);
    for (int32_t working : {slot::audio_delay, slot::audio_leadup, slot::current_animation_type}) code.Set(working, 0.0);
    code.Set(slot::max_animation_type, 2.0);
    code.Set(slot::current_room_type, 0.0);
    code.Line(2);
    code.Set(slot::max_room_type, Global_Cell(global::max_color_palettes));
    code.Set(slot::max_layers, Global_Cell(global::editor_maxlayers));
    code.Set(slot::max_groups, Global_Cell(global::editor_maxgroups));
    code.Set(slot::current_subgroup_master, Global_Cell(global::editor_current_subgroup));
    code.Set(slot::max_subgroup_master, Global_Cell(global::editor_max_subgroups));
    code.Line(3);
    // The division needs side_length, set above. A room of 1000 by 600 gives 31.25 columns and
    // 18.75 rows, and the fractions are kept for the loops and bounds that compare against them.
    code.Set(slot::num_of_rect_wide, code.BuiltinReal(var::room_width) / code.Real(slot::side_length));
    code.Set(slot::num_of_rect_high, code.BuiltinReal(var::room_height) / code.Real(slot::side_length));
    code.Line(4);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_layers)); Advance(code, slot::i)) {
        Cell_SetElement(code.Var(slot::layer), Element(code.Real(slot::i)), code.Call(fn::instance_create, 0, 0, obj::obj_layer).value);
        // The groups are made as the layer: the counter is the layer's own.
        for (WithBlock with(int32_t(LayerOf(code, code.Real(slot::i))), code.self, code.other); with.Active(); with.Next()) {
            // Here the code runs as the layer, so this i does not disturb the editor's i that
            // drives the outer loop. The limit is read from the global because max_groups was set
            // on the editor, not on the layer.
            for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), Global_Real(global::editor_maxgroups)); Advance(code, slot::i))
                Cell_SetElement(code.Var(slot::group), Element(code.Real(slot::i)),
                                code.Call(fn::instance_create, 0, 0, obj::obj_group).value);
        }
    }
    code.Line(5);
    const double side = code.Real(slot::side_length);
    const double rows = code.Real(slot::num_of_rect_high), columns = code.Real(slot::num_of_rect_wide);
    CountLoop(code, slot::k, code.Real(slot::max_layers), [&](double k) {
        // Stands for every layer until a level file is loaded. Without one, current_room_type
        // below also starts as 99.
        Holder(LayerOf(code, k)).Set(slot::room_type, 99.0);
        CountLoop(code, slot::g, code.Real(slot::max_groups), [&](double g) {
            const Holder group(GroupOf(code, k, g));
            for (int32_t setting : kGroupSettings) group.Set(setting, 0.0);
            // Each cell keeps its pixel position, worked out once: with a side of 32, column 3
            // gives 96 here and row 2 gives 64 in the next fill.
            group.FillCells(slot::xx, columns, rows, [&](double column, double) { return side * column; });
            group.FillCells(slot::qm, columns, rows, [&](double, double row) { return side * row; });
            // The load relies on these zeros, as it writes only the cells the file lists.
            for (int32_t empty : {slot::rect_active, slot::type}) group.FillCells(empty, columns, rows, [](double, double) { return 0.0; });
            // The counters as the loops over rows and columns leave them.
            code.Set(slot::i, double(Holder::WholeCount(rows)));
            code.Set(slot::j, double(Holder::WholeCount(columns)));
        });
    });
    code.Line(6);
    code.Set(slot::current_id, 0.0);
    // One past the last valid type, not the last type itself.
    code.Set(slot::max_id, kWallTypes);
    for (int32_t type = 0; type < int32_t(kWallTypes); ++type)
        Cell_SetElement(code.Var(slot::wall_image), Element(type), double(kWallImages[type]));
    code.Line(7);
    // Placed outside the room. instance_create runs the new instance's create event before it
    // returns, so that event sees the wall holders still empty, before the level file is read.
    code.Set(slot::enemy_editor, code.Call(fn::instance_create, -200, -200, obj::obj_enemy_editor_grid).value);
    code.Line(8);
    // Without a level file the empty state above simply stays. The load neither opens nor closes
    // the file, so both calls belong here around it.
    if (code.Call(fn::file_exists, kLevelFile).True()) {
        code.Call(fn::ini_open, kLevelFile);
        RectangleEditor_Load(code);
        code.Call(fn::ini_close);
    }
    code.Line(9);
    // Fetched after the load so that the copies below show the file's settings, or the defaults
    // when there was no file.
    const Holder layer(CurrentLayer(code));
    const Holder group(CurrentGroup(code));
    code.Set(slot::current_room_type, layer.Real(slot::room_type));
    code.Set(slot::current_animation_type, group.Real(slot::animation_type));
    code.Set(slot::current_delay, group.Real(slot::delay));
    code.Set(slot::current_delay_sound, group.Real(slot::delay_sound));
    // current_delay_sound holds the index into the delay_sound table, audio_delay the sound found
    // there. The lead-up pair below is split the same way.
    code.Set(slot::audio_delay, DelaySound(group.Real(slot::delay_sound)));
    code.Set(slot::current_leadup, group.Real(slot::delay_leadup));
    code.Set(slot::current_leadup_sound, group.Real(slot::delay_leadup_sound));
    code.Set(slot::audio_leadup, DelaySound(group.Real(slot::delay_leadup_sound)));
    // Replaces the value taken from editor_current_subgroup at the start of the event with the
    // current group's own setting.
    code.Set(slot::current_subgroup_master, group.Real(slot::subgroup_master));
}
