// The manifest builds the same container as the writer's calls, and names the line of any fault.
#include <gtest/gtest.h>

#include "container_test_support.h"
#include "container_writer/manifest.h"

namespace {

using namespace container_writer;

// Builds a manifest with a writer of its own and hands back the finished bytes, so a test can hold
// them against a container made by direct writer calls. A fault in the manifest is recorded with
// its message but does not stop here: Finish still runs, and the caller's comparison goes ahead on
// whatever it returns.
std::vector<uint8_t> FromManifest(const std::string& manifest)
{
    ContainerWriter w;
    std::string error;
    EXPECT_TRUE(BuildFromManifest(manifest, w, error)) << error;
    return w.Finish();
}

TEST(Manifest, BuildsTheSameBytesAsTheWriterCalls)
{
    // Some lines here have no partner in the calls below, such as "layout new", "format 2" and
    // "scale 100" under options, or "feature_set" under gen8. The bytes can match only while the
    // records' own defaults equal these values, so changing a default in the writer breaks this
    // test as surely as a parsing error does.
    const std::string manifest = R"(# every statement once
gen8
  version 15
  build_flag 1
  name "Gel Shape"
  config Default
  game_name gelshape
  display_name "Gel # Shape"     # a '#' inside quotes is text
  last_instance_id 100500
  last_tile_id 10000700
  game_id 0x1234
  major 1
  minor 2
  release 3
  build 4
  window 800 600
  info_flags 0x8000
  feature_set 0xFFFFFFFFFFFFFFFF
  steam_app_id 480
  game_speed 60
  room_order 1 0
options
  layout new
  format 2
  flags 0x8210
  scale 100
  window_colour 0x123456
  colour_depth 1
  resolution 2
  frequency 3
  vsync 4
  priority 5
  loading_bar_alpha 200
  constant VersionMajor 1
  constant Quote "say \"hi\" \\ bye"
languages
  key greet part
  language English en
  text Hello Bye
  language Deutsch de
  text Hallo
script scr_a 3
script -
script scr_b -1
timeline tl_a
  moment 0 11
  moment 30 12 13
timeline -
object obj_wall
  sprite 2
  visible 0
  solid true
  depth -10
  persistent 1
  parent -100
  mask 0xFFFFFFFF
  event create 0 5
  event 3 2 6 7
  event collision 1
object -
object obj_body
  physics 1 0 2 0.5 0.25 -1 0.125 0.75 0.5 0 1
  point 0 0
  point 16.5 -2
room rm_a
  caption "Room A"
  size 800 608
  speed 60
  persistent 1
  colour 0x102030
  show_colour 0
  creation_code 44
  views_enabled 1
  clear_window 1
  keep_display 1
  format 1
  physics 1 0 9.8 0.03125
  background 1 1 1 7 -3 4 0 1 -2 1 1
  view 0 1 10 20 400 300 1 2 800 600 64 48 5 6 2
  instance 32 -16 0 100001
  instance 5 6 2 100002 9
  instance 7 8 2 100003 -1 -1 2.5
  instance 9 10 2 100004 -1 1 1 0x80FF0000 90
  tile 1 2 3 4 5 16 8 1000000 10000001
  tile 1 2 3 4 5 16 8 1000000 10000002 2 3 0x7FFFFFFF
raw CODE 00 01 0203
raw VARI
)";

    ContainerWriter w;
    // Designated initialisers have to follow the record's declaration order, which is why
    // roomOrder stands before gameSpeed here although the manifest gives game_speed first. The
    // order of fields inside a manifest block is free of that rule.
    w.Gen8({.buildFlag = 1,
            .formatVersion = 15,
            .name = "Gel Shape",
            .configName = "Default",
            .lastInstanceId = 100500,
            .lastTileId = 10000700,
            .gameId = 0x1234,
            .gameName = "gelshape",
            .majorVersion = 1,
            .minorVersion = 2,
            .release = 3,
            .build = 4,
            .windowWidth = 800,
            .windowHeight = 600,
            .infoFlags = 0x8000,
            .displayName = "Gel # Shape",
            .steamAppId = 480,
            .roomOrder = {1, 0},
            .gameSpeed = 60});
    w.Optn({.flags = 0x8210,
            .windowColour = 0x123456,
            .colourDepth = 1,
            .resolution = 2,
            .frequency = 3,
            .vertexSync = 4,
            .priority = 5,
            .loadingBarAlpha = 200,
            .constants = {{"VersionMajor", "1"}, {"Quote", "say \"hi\" \\ bye"}}});
    // Deutsch gives one text for two keys, and a language that falls short like this is accepted.
    // The opposite, more texts than keys, is a fault, held by the "2 texts for 1 keys" case in
    // FaultsNameTheirLine.
    w.Lang({.keys = {"greet", "part"},
            .languages = {{"English", "en", {"Hello", "Bye"}}, {"Deutsch", "de", {"Hallo"}}}});
    // A name of "-" stands for an empty slot that still takes up an index, so scr_b is script 2,
    // not 1. The same goes for timelines and objects.
    w.Scripts({{.name = "scr_a", .codeIndex = 3}, {.emptySlot = true}, {.name = "scr_b", .codeIndex = -1}});
    w.Timelines({{.name = "tl_a", .moments = {{0, {11}}, {30, {12, 13}}}}, {.emptySlot = true}});
    // The manifest writes the mask as 0xFFFFFFFF and the record holds -1: a hex value is taken as
    // the 32-bit pattern of a signed field. A decimal beyond the signed range is refused instead,
    // as the "depth 3000000000" fault shows.
    ObjectRecord wall{.name = "obj_wall",
                      .spriteIndex = 2,
                      .visible = false,
                      .solid = true,
                      .depth = -10,
                      .persistent = true,
                      .parentIndex = -100,
                      .maskIndex = -1};
    // The index is the event type, which a manifest may give by name or by number: "create" is 0,
    // "collision" is 4, and a plain 3 is the type that "step" names in the next test. After it
    // come the event's number and then its code values, so "event 3 2 6 7" is type 3, number 2,
    // codes 6 and 7. "event collision 1" has no codes and must still leave an event with an empty
    // list.
    wall.events[0] = {{0, {5}}};
    wall.events[3] = {{2, {6, 7}}};
    wall.events[4] = {{1, {}}};
    // The manifest's "physics" line is positional: 1 is physicsEnabled, the third value, 2, is the
    // shape, 0.5 the density, and so on to the closing 0 1 for awake and kinematic. Its second
    // value, 0, is not named here and rests on the record's default.
    ObjectRecord body{.name = "obj_body",
                      .physicsEnabled = true,
                      .physicsShape = 2,
                      .physicsDensity = 0.5f,
                      .physicsRestitution = 0.25f,
                      .physicsGroup = -1,
                      .physicsLinearDamping = 0.125f,
                      .physicsAngularDamping = 0.75f,
                      .physicsFriction = 0.5f,
                      .physicsAwake = false,
                      .physicsKinematic = true,
                      .physicsPoints = {{0, 0}, {16.5f, -2}}};
    // The empty slot between the two keeps obj_body at index 2, the index that three of the room's
    // instances use.
    w.Objects({wall, {.emptySlot = true}, body});
    // An instance's fifth value is its creation code, and scales can follow only after it. "7 8 2
    // 100003 -1 -1 2.5" therefore means code -1, xScale -1 and yScale 2.5. The first instance
    // leaves the code out and the third writes -1, yet neither sets it here, so an omitted code
    // and an explicit -1 must both come to the record's default.
    RoomRecord room{.name = "rm_a",
                    .caption = "Room A",
                    .width = 800,
                    .height = 608,
                    .speed = 60,
                    .persistent = true,
                    .colour = 0x102030,
                    .showColour = false,
                    .creationCodeId = 44,
                    .viewsEnabled = true,
                    .clearWindow = true,
                    .keepDisplay = true,
                    .formatVersion = 1,
                    .instances = {{.x = 32, .y = -16, .objectIndex = 0, .id = 100001},
                                  {.x = 5, .y = 6, .objectIndex = 2, .id = 100002, .creationCodeId = 9},
                                  {.x = 7, .y = 8, .objectIndex = 2, .id = 100003, .xScale = -1, .yScale = 2.5f},
                                  {.x = 9, .y = 10, .objectIndex = 2, .id = 100004, .colour = 0x80FF0000, .angle = 90}},
                    .tiles = {{1, 2, 3, 4, 5, 16, 8, 1000000, 10000001},
                              {1, 2, 3, 4, 5, 16, 8, 1000000, 10000002, 2, 3, 0x7FFFFFFF}},
                    .physicsEnabled = true,
                    .gravityY = 9.8f,
                    .pixelsToMetres = 0.03125f};
    // The first value of a "background" or "view" line picks the slot and the rest fill it in
    // order: "background 1 1 1 7 ..." is slot 1, then true, true, 7. Slots without a line keep
    // their defaults.
    room.backgrounds[1] = {true, true, 7, -3, 4, false, true, -2, 1, true};
    room.views[0] = {true, 10, 20, 400, 300, 1, 2, 800, 600, 64, 48, 5, 6, 2};
    w.Rooms({room});
    // Hex digits are read in pairs and spaces between pairs carry no meaning, so "00 01 0203"
    // gives the four bytes 0, 1, 2, 3. A tag with nothing after it, as for VARI, makes a chunk
    // with an empty payload.
    w.RawChunk("CODE", {0, 1, 2, 3});
    w.RawChunk("VARI", {});
    std::vector<uint8_t> expected = w.Finish();
    // Finish returns no bytes when it fails. Without this check two failed builds would compare as
    // equal and the test would pass.
    ASSERT_FALSE(expected.empty()) << w.Error();

    EXPECT_EQ(FromManifest(manifest), expected);
}

// Compiled entries are named in code-index order, and "@NAME" stands for that index wherever a code
// value is taken; the bytes equal those of the writer given the indices as numbers.
TEST(Manifest, EntryNamesStandForTheirCodeIndices)
{
    // Indices count up from 0 in the order of the "entry" lines: ksl_Script_a is 0, Timeline_t_0
    // is 3 and ksl_RoomCC_r_100001_Create is 5. Moving a line changes the numbers expected below.
    // The names themselves add nothing to the container, since the writer's side makes no call for
    // them.
    const std::string manifest = R"(entry ksl_Script_a
entry ksl_Object_o_Create_0
entry ksl_Object_o_Step_0
entry Timeline_t_0
entry ksl_Room_r_Create
entry ksl_RoomCC_r_100001_Create
script a @ksl_Script_a
script none -1
timeline t
  moment 4 @Timeline_t_0
object o
  event create 0 @ksl_Object_o_Create_0
  event step 0 @ksl_Object_o_Step_0
room r
  creation_code @ksl_Room_r_Create
  instance 10 20 0 100001 @ksl_RoomCC_r_100001_Create
  instance 30 40 0 100002 -1 2 3
)";
    ContainerWriter w;
    w.Scripts({{.name = "a", .codeIndex = 0}, {.name = "none", .codeIndex = -1}});
    w.Timelines({{.name = "t", .moments = {{.step = 4, .actionCodeIds = {3}}}}});
    ObjectRecord o{.name = "o"};
    o.events[0] = {{.number = 0, .actionCodeIds = {1}}};
    o.events[3] = {{.number = 0, .actionCodeIds = {2}}};
    w.Objects({o});
    RoomRecord r{.name = "r", .creationCodeId = 4};
    // A reference fills the code position just as a number does. The second instance has to write
    // -1 there to reach its scales, 2 and 3.
    r.instances = {{.x = 10, .y = 20, .objectIndex = 0, .id = 100001, .creationCodeId = 5},
                   {.x = 30, .y = 40, .objectIndex = 0, .id = 100002, .creationCodeId = -1, .xScale = 2, .yScale = 3}};
    w.Rooms({r});
    const std::vector<uint8_t> expected = w.Finish();
    ASSERT_FALSE(expected.empty()) << w.Error();
    EXPECT_EQ(FromManifest(manifest), expected);
}

// Bytecode written in the manifest is assembled as the writer's Bytecode call assembles it, and
// its code names serve as "@NAME" references too.
TEST(Manifest, CodeBlocksAssembleLikeTheWriter)
{
    // The bar may stand at any indent, and what follows it goes to the assembler as it is, leading
    // space included: "| exit.i" becomes " exit.i", while "|push.v self.x" has no space in front.
    // The manifest's own rules for '#' and quotes must not touch that text, which the first
    // instruction's comment tests. The number after a code name is its argument count.
    const std::string manifest = R"(gen8
  version 15
builtin_variables x
code main 0
  | push.i 7          ; a comment of the listing, '#' "quotes" and all
  | pop.v.i global.total
|push.v self.x
  | exit.i
code scr_twice 1
  | push.v self.x
  | ret.v
script twice @scr_twice
object o
  event create 0 @main
)";
    ContainerWriter w;
    w.Gen8({.formatVersion = 15});
    w.Scripts({{.name = "twice", .codeIndex = 1}});
    ObjectRecord o{.name = "o"};
    o.events[0] = {{.number = 0, .actionCodeIds = {0}}};
    w.Objects({o});
    // The manifest states the version once, under gen8, while the writer takes it in both calls;
    // the two must agree. Entry order matters as well, because main as 0 and scr_twice as 1 are
    // the indices used by the object and the script above.
    w.Bytecode({.formatVersion = 15,
                .entries = {{.name = "main",
                             .source = " push.i 7          ; a comment of the listing, '#' \"quotes\" and all\n"
                                       " pop.v.i global.total\npush.v self.x\n exit.i\n"},
                            {.name = "scr_twice", .source = " push.v self.x\n ret.v\n", .argumentCount = 1}},
                .builtinVariables = {"x"}});
    const std::vector<uint8_t> expected = w.Finish();
    ASSERT_FALSE(expected.empty()) << w.Error();
    EXPECT_EQ(FromManifest(manifest), expected);
    EXPECT_EQ(w.Assembled().entries.size(), 2u);
}

TEST(Manifest, EmptyManifestIsAnEmptyContainer)
{
    // Comments and blank lines add no chunk, which leaves the eight-byte header: the FORM tag and
    // a length of zero.
    EXPECT_EQ(FromManifest("# nothing\n\n   \n"), (std::vector<uint8_t>{'F', 'O', 'R', 'M', 0, 0, 0, 0}));
}

TEST(Manifest, FaultsNameTheirLine)
{
    struct Case {
        const char* manifest;
        const char* error;
    };
    const Case cases[] = {
        {"frobnicate 1", "line 1: \"frobnicate\" is not a statement here"},
        {"\n\nsprite 3", "line 3: \"sprite\" is not a statement here"},
        {"object o\n  size 3 4", "line 2: \"size\" is not an object field"},
        {"room r\n  sprite 1", "line 2: \"sprite\" is not a room field"},
        {"gen8\n  window 800", "line 2: \"window\" takes 2 values"},
        {"gen8\n  version 300", "line 2: \"300\" is not a valid value for \"version\""},
        {"gen8\n  window -1 5", "line 2: \"-1\" is not a valid value for \"window\""},
        {"object o\n  depth 3000000000", "line 2: \"3000000000\" is not a valid value for \"depth\""},
        {"object o\n  depth 12abc", "line 2: \"12abc\" is not a valid value for \"depth\""},
        {"object o\n  visible 2", "line 2: \"2\" is not a valid value for \"visible\""},
        {"object o\n  event sideways 0 1", "line 2: \"sideways\" is not an event type"},
        {"object o\n  event 12 0 1", "line 2: \"12\" is not an event type"},
        {"object", "line 1: \"object\" takes 1 values"},
        {"gen8\n  name \"open", "line 2: text without its closing quote"},
        {"gen8\ngen8", "line 2: a second \"gen8\" block"},
        {"script s", "line 1: \"script\" takes 2 values"},
        {"raw ABC 00", "line 1: \"raw\" needs a 4-character tag"},
        {"raw ABCD 0", "line 1: \"raw\" bytes need two hex digits each"},
        {"raw ABCD zz", "line 1: \"zz\" is not a hex byte"},
        {"languages\n  text a", "line 2: \"text\" before any \"language\""},
        {"options\n  layout sideways", "line 2: layout is old or new"},
        {"room r\n  background 8 1 0 0 0 0 1 1 0 0 0", "line 2: \"background\" slot 8 is not 0 to 7"},
        {"room r\n  view -1 1 0 0 1 1 0 0 1 1 0 0 0 0 0", "line 2: \"view\" slot -1 is not 0 to 7"},
        {"room r\n  instance 1 2 3 4 5 6", "line 2: \"instance\" scales come in pairs"},
        {"room r\n  tile 1 2 3 4 5 6 7 8 9 1", "line 2: \"tile\" scales come in pairs"},
        {"timeline t\n  moment", "line 2: \"moment\" takes 1 to"},
        {"object -\n  sprite 1", "line 2: \"sprite\" is not a statement here"},
        {"languages\n  key k\n  language English en\n  text a b", "2 texts for 1 keys"},
        {"script s @later\nentry later", "line 1: no entry named \"later\" before this line"},
        {"entry a\nentry b\nentry a", "line 3: a second entry named \"a\""},
        {"entry a\nroom r\n  instance 1 2 3 4 @b", "line 3: no entry named \"b\""},
        {"entry a\ncode b", "line 2: \"code\" in a manifest with compiled entries"},
        {"code b\n| exit.i\nentry a", "line 3: \"entry\" in a manifest with bytecode"},
        {"code b\n  exit.i", "line 2: a code line starts with '|'"},
        {"object o\n| exit.i", "line 2: a '|' line outside a \"code\" or \"shader\" block"},
        {"code b\n| frobnicate.i", "entry b line 1"},
    };
    for (const Case& c : cases) {
        // A new writer for each case keeps blocks and entry names from one faulty manifest out of
        // the next, where they could raise a "second" fault of their own.
        ContainerWriter w;
        std::string error;
        EXPECT_FALSE(BuildFromManifest(c.manifest, w, error)) << c.manifest;
        // The expected text need only occur somewhere in the error, so wording around it can
        // change without breaking the case.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.manifest << "\n got: " << error;
    }
}

} // namespace
