// The colour editor's palette in a room of the game's object indices (no game started): the
// defaults it falls back to and publishes, the gradient editor it makes, what it reads from good
// and damaged palette texts, and the palette file its save writes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/instance.h"
#include "editor_test_kit.h"
#include "editor_world.h"
#include "game/editor/color_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "runner/instances/instance_commands.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
using editor_test::IniMap;
using editor_test::IniSections;
using editor_test::SaveFolder;
using Keys = std::map<std::string, std::string>;

double At(CInstance* editor, int32_t array, int group, int entry)
{
    // The group is the array's first index and the entry its second; swapping them would read
    // another colour.
    return Target_Get(editor->id, array, ArrayIndex_Pack(group, entry)).Real();
}
// The palette constants are offsets from the first colour's slot, not slot numbers themselves.
double ColourGlobal(int32_t position) { return Global_Real(global::first_colour + position); }

// The colour globals of entries 0 to 13, in entry order.
constexpr int32_t kPublished[] = {palette::player1Color,  palette::player3Color,    palette::player2Color, palette::wallColor,
                                  palette::wallPaintedColor, palette::turtleShellColor, palette::turretColor, palette::bgObjectColor,
                                  palette::railColor,     palette::bulletTrailColor, palette::bulletColor, palette::bgColor,
                                  palette::turretBaseColor, palette::ropeColor};

// Checks the state right after the editors are made: the component arrays, the packed colours, the
// published globals and the gradient editor that takes its two colours from them.
TEST(ColorPalette, WithoutAFileGroupZeroTakesTheDefaultsAndPublishesThem)
{
    editor_kit::EditorWorld world(1, 1);
    CInstance* editor = world.colours;
    ASSERT_NE(editor, nullptr);
    // Entry: red, green, blue, colour.
    const struct {
        int entry;
        // The colour packs red in the low byte, then green, then blue. Entry 0 is 234 + 233 * 256
        // + 45 * 65536 = 3009002.
        double red, green, blue, colour;
    } defaults[] = {{0, 234, 233, 45, 3009002},  {1, 128, 128, 24, 1605760}, {3, 158, 0, 109, 7143582},
                    {9, 0, 0, 255, 16711680},    {11, 28, 1, 53, 3473692},   {12, 56, 1, 68, 4456760},
                    {13, 0, 0, 255, 16711680}};
    for (const auto& entry : defaults) {
        EXPECT_EQ(At(editor, slot::color_r, 0, entry.entry), entry.red) << entry.entry;
        EXPECT_EQ(At(editor, slot::color_g, 0, entry.entry), entry.green) << entry.entry;
        EXPECT_EQ(At(editor, slot::color_b, 0, entry.entry), entry.blue) << entry.entry;
        EXPECT_EQ(At(editor, slot::color, 0, entry.entry), entry.colour) << entry.entry;
    }
    int published = 0, black = 0;
    for (int entry = 0; entry < 14; ++entry) {
        // The list maps entries to globals, and its order matters: entry 1 is published as
        // player3Color and entry 2 as player2Color.
        published += ColourGlobal(kPublished[entry]) == At(editor, slot::color, 0, entry) ? 1 : 0;
        // Three further groups of 14 entries give the 42 zeros expected below, as the defaults
        // fill group 0 alone.
        for (int group = 1; group < 4; ++group) black += At(editor, slot::color, group, entry) == 0.0 ? 1 : 0;
    }
    EXPECT_EQ(published, 14);
    EXPECT_EQ(black, 42) << "groups 1 to 3";
    EXPECT_EQ(ColourGlobal(palette::player1Color), 3009002.0);
    EXPECT_STREQ(Target_Get(editor->id, slot::color_id, ArrayIndex_Pack(0, 0)).Text(), "Gel Shape");
    EXPECT_STREQ(Target_Get(editor->id, slot::color_id, ArrayIndex_Pack(0, 13)).Text(), "Rope");
    EXPECT_TRUE(Cell_TextIs(Self_Cell(editor, slot::slider_rgb), "null"));
    const double modes[] = {0, 1, 3, 2};
    // The position in the list is not the mode itself: positions 2 and 3 hold modes 3 and 2.
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Target_Get(editor->id, slot::blend_mode, ArrayIndex_Pack(0, n)).Real(), modes[n]);
    for (auto [variable, value] : {std::pair{slot::num_group, 0.0}, std::pair{slot::num_group_max, 4.0},
                                   std::pair{slot::num_selection_max, 14.0}, std::pair{slot::slider_active, 0.0},
                                   std::pair{slot::blend_mode_num, 0.0}, std::pair{slot::blend_mode_max, 4.0},
                                   std::pair{slot::gradient_active, 0.0}, std::pair{slot::gradient_type, 0.0}})
        EXPECT_EQ(Self_Real(editor, variable), value) << "slot " << variable;

    // The gradient editor, made at (-200, -200), has the palette's colours and the file's settings.
    CInstance* gradient = world.gradient;
    // Fatal, because the lines after it read through the pointer.
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->objectIndex, color_editor::obj_gradient_editor);
    EXPECT_EQ(Builtin_Real(gradient, game_variable::x), -200.0);
    // These two are the defaults of entries 1 and 11 in the table above.
    EXPECT_EQ(Self_Real(gradient, slot::color1), 1605760.0);
    EXPECT_EQ(Self_Real(gradient, slot::color2), 3473692.0);
    EXPECT_EQ(Self_Real(gradient, slot::gradient_active), 0.0) << "the file's value, set over the create event's 1";
    EXPECT_EQ(Self_Real(gradient, slot::gradient_num), 0.0);
    EXPECT_EQ(Self_Real(gradient, slot::gradient_cycle), 0.0);

    // Loading publishes the palette but leaves the room's background colour.
    Builtin_SetReal(editor, game_variable::background_color, 255);
    // Spoils a published colour so that only a fresh publication can restore it. The second colour
    // editor, created next, must do so as it is made.
    Cell_Set(Global_Cell(global::first_colour + palette::player1Color), 7.0);
    Command_CreateInstance(game_object::obj_color_editor, 0.0f, 0.0f);
    EXPECT_EQ(Builtin_Real(editor, game_variable::background_color), 255.0);
    EXPECT_EQ(ColourGlobal(palette::player1Color), 3009002.0);
}

// Each row loads one palette text into the same editor, so a row also shows that values from the
// row before do not linger. The fallback to the defaults concerns group 0 as a whole and depends
// on the red of entries 0, 11, 12 and 13.
TEST(ColorPalette, TheLoadedPaletteAndItsFallback)
{
    editor_kit::EditorWorld world(1, 1);
    CInstance* editor = world.colours;
    const struct {
        const char* text;
        int group, entry;
        double red, green, blue, colour;
        // Tells whether the fallback ran: 3009002 if it did, otherwise what the text gave entry 0,
        // which is 0 when its section is absent.
        double firstColour;   // entry 0 of group 0
        const char* what;
    } cases[] = {
        {"[color 0,1]\nred=5\ngreen=6\nblue=7\n[color 2,3]\nred=7\n", 2, 3, 7, 0, 0, 7, 3009002,
         "entries 0, 11, 12 and 13 with red 0: group 0's defaults, other groups as read"},
        {"[color 0,1]\nred=5\ngreen=6\nblue=7\n[color 0,11]\nred=1\n", 0, 1, 5, 6, 7, 5 + 6 * 256 + 7 * 65536, 0,
         "entry 11 with red 1: group 0 as read"},
        {"[color 0,13]\nred=0.5\n[color 0,4]\nred=-5\ngreen=300\nblue=0\n", 0, 4, -5, 300, 0, -5 + 300 * 256, 0,
         "components outside 0-255 are used as read"},
        // 1e300 converts as the most negative integer, whose green part wraps away.
        {"[color 0,0]\nred=127.5\ngreen=\"1e300\"\nblue=2.9\n", 0, 0, 127.5, 1e300, 2.9, 131199, 131199,
         "fractions are truncated for the colour, a huge one too"},
        {"[color 3,13]\nred=abc\ngreen=12\n", 3, 13, 0, 12, 0, 12 * 256, 3009002, "text that is no number reads 0"},
    };
    for (const auto& row : cases) {
        world.Load(row.text);
        // The components are compared as read, with fractions and out-of-range values kept; only
        // the packed colour is made of whole numbers. Red 127.5 and blue 2.9 thus pack as 127 + 2
        // * 65536 = 131199.
        EXPECT_EQ(At(editor, slot::color_r, row.group, row.entry), row.red) << row.what;
        EXPECT_EQ(At(editor, slot::color_g, row.group, row.entry), row.green) << row.what;
        EXPECT_EQ(At(editor, slot::color_b, row.group, row.entry), row.blue) << row.what;
        EXPECT_EQ(At(editor, slot::color, row.group, row.entry), row.colour) << row.what;
        EXPECT_EQ(At(editor, slot::color, 0, 0), row.firstColour) << row.what;
    }
    // Both numbers differ from the zeros an editor without a file has, so they can only come from
    // this text.
    world.Load("[gradient]\ngradient active=1\ngradient type=3\n");
    EXPECT_EQ(Self_Real(editor, slot::gradient_active), 1.0);
    EXPECT_EQ(Self_Real(editor, slot::gradient_type), 3.0);
}

// Starts from a file that already has content, changes a few values in the live instances, saves,
// and parses the result. It separates what the save replaces from what it leaves alone.
TEST(ColorPalette, TheSaveRewritesEveryColourSectionAndTheGradient)
{
    editor_kit::EditorWorld world(1, 1);
    SaveFolder folder("color_palette_save");
    CInstance* editor = world.colours;
    // Four kinds of section: a colour section with a key too many, one with only a foreign key,
    // one whose name merely resembles a colour section, and the gradient with an extra key. The
    // first two must lose the extras, the last two keep theirs.
    SaveFolder::Write(folder.PaletteFile(), "[color 0,0]\nred=1\nalpha=9\n[color 3,13]\nshade=2\n[colour 0,0]\nred=4\n[gradient]\nkept=1\n");
    Target_SetReal(editor->id, slot::color_r, 127.5, ArrayIndex_Pack(0, 0));
    // Above 255 and outside group 0, to show that the save neither clamps components nor stops
    // after the first group.
    Target_SetReal(editor->id, slot::color_b, 300, ArrayIndex_Pack(2, 5));
    // Set on the gradient editor, not the colour editor, whose own gradient values are still 0.
    // The saved 1 and 5 therefore show which instance the save reads.
    Target_SetReal(world.gradient->id, slot::gradient_active, 1);
    Target_SetReal(world.gradient->id, slot::gradient_num, 5);
    GameCode code(editor, editor, "palette test save");
    color_editor::Save(code);
    IniMap saved = IniSections(SaveFolder::Read(folder.PaletteFile()));
    // 4 groups of 14 entries make 56. The count comes before the lookups because operator[] would
    // add a missing section and change the size.
    EXPECT_EQ(saved.size(), 58u) << "56 colour sections, the gradient and one other";
    // Red is the live 127.5 rather than the file's 1, and green and blue are the defaults: the
    // values come from the editor's arrays. Numbers are written with six decimals.
    EXPECT_EQ(saved["color 0,0"], (Keys{{"red", "127.500000"}, {"green", "233.000000"}, {"blue", "45.000000"}}));
    EXPECT_EQ(saved["color 0,13"], (Keys{{"red", "0.000000"}, {"green", "0.000000"}, {"blue", "255.000000"}}));
    EXPECT_EQ(saved["color 2,5"], (Keys{{"red", "0.000000"}, {"green", "0.000000"}, {"blue", "300.000000"}}));
    // The old shade key is gone and three zeros stand in its place, so the section was replaced,
    // not merged.
    EXPECT_EQ(saved["color 3,13"], (Keys{{"red", "0.000000"}, {"green", "0.000000"}, {"blue", "0.000000"}}));
    EXPECT_EQ(saved["colour 0,0"], (Keys{{"red", "4"}})) << "another section";
    EXPECT_EQ(saved["gradient"], (Keys{{"kept", "1"}, {"gradient active", "1.000000"}, {"gradient type", "5.000000"}}));
    int threeKeys = 0;
    // rfind with position 0 tests only the start of the name. "colour 0,0" fails it at the fifth
    // letter, and the gradient fails at the first.
    for (const auto& [name, keys] : saved) threeKeys += name.rfind("color ", 0) == 0 && keys.size() == 3 ? 1 : 0;
    EXPECT_EQ(threeKeys, 56);
}

}  // namespace
