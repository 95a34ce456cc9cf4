/*
 * Checks the process-wide table of named script constants through its free functions: filling it,
 * looking names up, listing it by index and freeing it. The fixture empties the table and installs
 * a fake service before a test, then empties it again and takes the fake out. A test sets the
 * fake's lists, calls into the table, and reads back either the answers or the messages the fake
 * recorded. Two lookups are kept apart throughout: Find ignores case, while ResolveName wants the
 * exact name and asks the service for assets first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/counted_string.h"
#include "core/memory_manager.h"

namespace {

// The test's stand-in for the layers above: messages are kept, and what a test sets is answered.
class FakeConstantService final : public ConstantService {
public:
    std::vector<std::string> messages;
    std::vector<std::string> serviceConstants;
    std::vector<GameConstantText> gameConstants;
    // Per asset kind, its names and their indices.
    std::map<std::string, int32_t> assets[static_cast<int32_t>(ConstantAssetKind::Count)];

    // Called back from Code_Constant_Init after the built-in constants are in, so these names land
    // behind them. The value 1 is arbitrary, as the tests look only at the position.
    void RegisterServiceConstants() override
    {
        for (const std::string& name : serviceConstants) Code_Constant_DefineReal(name.c_str(), 1);
    }
    int32_t GameConstants(const GameConstantText*& list) override
    {
        // Hands out the vector's own storage, so the pointer holds only until a test assigns
        // gameConstants again. With an empty vector the count of 0 is what tells the caller not to
        // read it.
        list = gameConstants.data();
        return static_cast<int32_t>(gameConstants.size());
    }
    int32_t FindAsset(ConstantAssetKind kind, const char* name) override
    {
        // The kind is used directly as an array index, which relies on the kinds being numbered
        // from 0 with Count last.
        const auto& names = assets[static_cast<int32_t>(kind)];
        const auto found = names.find(name);
        // A miss has to be -1 and not 0, because 0 is a valid asset index; the shader sh_glow is
        // found at 0 below.
        return found != names.end() ? found->second : -1;
    }
    void ShowMessage(const char* text) override { messages.emplace_back(text); }
};

// Tests share one table, so the fixture is what keeps a constant defined in one of them from
// showing up in the next.
class ConstantsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Constant_FreeAll();
        Constants.Install(&service);
    }
    void TearDown() override
    {
        // The table is emptied while the fake is still installed. The fake is a member of the
        // fixture and dies with it, so the installed pointer must be cleared here or it would
        // dangle.
        Code_Constant_FreeAll();
        Constants.Install(nullptr);
    }
    // Finds the first entry with exactly this spelling, or -1. It goes through the listing
    // functions because Code_Constant_Find gives a value and no position.
    static int32_t IndexOf(const char* name)
    {
        for (int32_t i = 0; i < Code_Constant_Count(); ++i) {
            if (std::strcmp(Code_Constant_NameAt(i), name) == 0)
                return i;
        }
        return -1;
    }

    FakeConstantService service;
};

// Values as the runner documents them.
TEST_F(ConstantsTest, BuiltinConstantsHoldTheirValues)
{
    Code_Constant_Init();
    struct Case {
        const char* name;
        double value;
    };
    // Colours keep red in the low byte: c_red is 255, c_lime 255 * 256 = 65280 and c_blue 255 *
    // 65536 = 16711680. So c_orange, 4235519, is red 255, green 160 and blue 64.
    const Case cases[] = {
        {"self", -1}, {"other", -2}, {"all", -3}, {"noone", -4}, {"global", -5}, {"local", -7},
        {"true", 1}, {"false", 0},
        {"pr_pointlist", 1}, {"pr_trianglefan", 6},
        {"c_aqua", 16776960}, {"c_black", 0}, {"c_blue", 16711680}, {"c_dkgray", 4210752},
        {"c_fuchsia", 16711935}, {"c_gray", 8421504}, {"c_green", 32768}, {"c_lime", 65280},
        {"c_ltgray", 12632256}, {"c_maroon", 128}, {"c_navy", 8388608}, {"c_olive", 32896},
        {"c_purple", 8388736}, {"c_red", 255}, {"c_silver", 12632256}, {"c_teal", 8421376},
        {"c_white", 16777215}, {"c_yellow", 65535}, {"c_orange", 4235519},
        {"bm_normal", 0}, {"bm_subtract", 3}, {"bm_zero", 1}, {"bm_one", 2}, {"bm_src_colour", 3},
        {"bm_inv_src_color", 4}, {"bm_src_alpha", 5}, {"bm_inv_src_alpha", 6}, {"bm_dest_colour", 9},
        {"bm_inv_dest_colour", 10}, {"bm_src_alpha_sat", 11},
        {"se_none", 0}, {"se_flanger", 4}, {"se_equalizer", 64},
        {"fa_left", 0}, {"fa_center", 1}, {"fa_bottom", 2}, {"fa_directory", 16}, {"fa_archive", 32},
        {"mb_any", -1}, {"mb_none", 0}, {"mb_left", 1}, {"mb_right", 2}, {"mb_middle", 3},
        {"vk_nokey", 0}, {"vk_anykey", 1}, {"vk_enter", 13}, {"vk_return", 13}, {"vk_shift", 16},
        {"vk_control", 17}, {"vk_alt", 18}, {"vk_escape", 27}, {"vk_space", 32}, {"vk_backspace", 8},
        {"vk_tab", 9}, {"vk_pause", 19}, {"vk_printscreen", 44}, {"vk_left", 37}, {"vk_right", 39},
        {"vk_up", 38}, {"vk_down", 40}, {"vk_home", 36}, {"vk_end", 35}, {"vk_delete", 46},
        {"vk_insert", 45}, {"vk_pageup", 33}, {"vk_pagedown", 34}, {"vk_f1", 112}, {"vk_f12", 123},
        {"vk_numpad0", 96}, {"vk_numpad9", 105}, {"vk_divide", 111}, {"vk_multiply", 106},
        {"vk_subtract", 109}, {"vk_add", 107}, {"vk_decimal", 110}, {"vk_lshift", 160},
        {"vk_lcontrol", 162}, {"vk_lalt", 164}, {"vk_rshift", 161}, {"vk_rcontrol", 163}, {"vk_ralt", 165},
        {"gp_face1", 32769}, {"gp_start", 32778}, {"gp_axisrv", 32788},
        {"ev_create", 0}, {"ev_destroy", 1}, {"ev_alarm", 2}, {"ev_step", 3}, {"ev_collision", 4},
        {"ev_keyboard", 5}, {"ev_mouse", 6}, {"ev_other", 7}, {"ev_draw", 8}, {"ev_keypress", 9},
        {"ev_keyrelease", 10},
        {"ev_left_button", 0}, {"ev_global_release", 13}, {"ev_joystick1_left", 16},
        {"ev_joystick1_down", 19}, {"ev_joystick1_button1", 21}, {"ev_joystick1_button8", 28},
        {"ev_joystick2_left", 31}, {"ev_joystick2_button1", 36}, {"ev_joystick2_button8", 43},
        {"ev_global_left_button", 50}, {"ev_global_middle_release", 58}, {"ev_mouse_wheel_up", 60},
        {"ev_mouse_wheel_down", 61},
        {"ev_outside", 0}, {"ev_no_more_lives", 6}, {"ev_no_more_health", 9}, {"ev_user0", 10},
        {"ev_user15", 25}, {"ev_close_button", 30},
        {"ev_step_normal", 0}, {"ev_step_end", 2}, {"ev_gui", 64},
        {"ty_string", 1}, {"dll_stdcall", 1},
        {"cr_default", 0}, {"cr_none", -1}, {"cr_beam", -4}, {"cr_size_nesw", -6}, {"cr_size_all", -22},
        {"pt_shape_pixel", 0}, {"pt_shape_snow", 13},
        {"ps_distr_invgaussian", 2}, {"ps_shape_line", 3}, {"ps_force_quadratic", 2},
        {"ps_deflect_horizontal", 1}, {"ps_change_motion", 2},
        {"ef_explosion", 0}, {"ef_snow", 11},
        {"display_portrait_flipped", 3},
        {"phy_joint_reaction_torque", 6}, {"phy_joint_angle", 8}, {"phy_joint_motor_speed", 7},
        {"phy_joint_frequency", 18}, {"phy_debug_render_collision_pairs", 64},
        {"audio_falloff_exponent_distance_clamped", 6}, {"audio_new_system", 1}, {"audio_3d", 2},
        {"ov_achievements", 5}, {"lb_sort_descending", 2}, {"lb_disp_time_ms", 3},
        {"ugc_result_success", 1}, {"ugc_filetype_microtrans", 1}, {"ugc_visibility_private", 2},
        {"ugc_query_RankedByTextSearch", 11}, {"ugc_sortorder_ForModeration", 6},
        {"ugc_list_Followed", 8}, {"ugc_match_ControllerBindings", 11},
        {"timezone_local", 0}, {"timezone_utc", 1},
    };
    for (const Case& c : cases) {
        const ScriptValue* value = Code_Constant_Find(c.name);
        // Stops the test on a missing name, since the next checks read through the pointer.
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_TRUE(value->Is(ValueKind::Real)) << c.name;
        EXPECT_EQ(value->real, c.value) << c.name;
    }
    // This is pi rounded to single precision and widened to double. The comparison is exact, so
    // the double nearest to pi, 3.141592653589793, would fail it.
    EXPECT_EQ(Code_Constant_Find("pi")->real, 3.1415927410125732);
    // Names no constant has.
    for (const char* name : {"bm_inv_dest_color", "cr_size", "vk_f13", "ev_user16", "c_grey"})
        EXPECT_EQ(Code_Constant_Find(name), nullptr) << name;
}

TEST_F(ConstantsTest, BuiltinConstantsComeInTheirOrderThenTheServiceLayers)
{
    service.serviceConstants = {"steam_service_marker"};
    Code_Constant_Init();
    // 414 built-in constants at indices 0 to 413, plus the one from the service at 414. Adding or
    // removing a built-in constant shifts all three numbers.
    EXPECT_EQ(Code_Constant_Count(), 415);
    EXPECT_STREQ(Code_Constant_NameAt(0), "self");
    EXPECT_STREQ(Code_Constant_NameAt(413), "timezone_utc");
    EXPECT_STREQ(Code_Constant_NameAt(414), "steam_service_marker");

    // Family by family, and a few orders within families that are not by value.
    const char* order[] = {"local", "true", "pi", "pr_pointlist", "c_aqua", "c_orange", "bm_normal", "bm_zero",
                           "bm_src_color", "bm_src_colour", "bm_src_alpha_sat", "se_none", "fa_left", "mb_any",
                           "vk_nokey", "vk_enter", "vk_return", "vk_f1", "vk_numpad0", "vk_divide", "vk_ralt",
                           "gp_face1", "ev_create", "ev_step", "ev_alarm", "ev_left_button", "ev_mouse_wheel_down",
                           "ev_outside", "ev_close_button", "ev_step_normal", "ty_real", "fa_readonly",
                           "cr_default", "pt_shape_pixel", "ps_distr_linear", "ps_change_motion", "ef_explosion",
                           "display_landscape", "phy_joint_anchor_1_x", "phy_joint_angle", "phy_joint_motor_speed",
                           "phy_debug_render_shapes", "audio_falloff_none", "ov_friends", "ugc_result_success",
                           "ugc_filetype_community", "ugc_match_ControllerBindings", "timezone_local"};
    // Starting at -1 lets index 0 pass and makes a missing name fail, since IndexOf then gives -1,
    // which is not greater than any earlier position.
    int32_t previous = -1;
    for (const char* name : order) {
        const int32_t at = IndexOf(name);
        EXPECT_GT(at, previous) << name;
        previous = at;
    }
}

TEST_F(ConstantsTest, FindIgnoresCaseResolveDoesNot)
{
    Code_Constant_Init();
    const ScriptValue* left = Code_Constant_Find("VK_LEFT");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->real, 37.0);

    // A failed resolve still writes to its output: the undefined value comes back holding the real
    // -1.
    ScriptValue out = ScriptValue::MakeUndefined();
    EXPECT_FALSE(Code_Constant_ResolveName("VK_LEFT", &out));
    EXPECT_EQ(out.real, -1.0);
    EXPECT_TRUE(Code_Constant_ResolveName("vk_left", &out));
    EXPECT_EQ(out.real, 37.0);
    EXPECT_FALSE(Code_Constant_ResolveName(nullptr, &out));
}

TEST_F(ConstantsTest, AssetsComeBeforeConstantsInTheirOrder)
{
    Code_Constant_Init();
    // The assets are set after Init, so this passes only if they are asked for at the time a name
    // is resolved. c_red exists three times here: sprite 12, object 3 and constant 255. The answer
    // 12 shows that sprites go before objects and assets before constants.
    service.assets[static_cast<int>(ConstantAssetKind::Sprite)] = {{"c_red", 12}};
    service.assets[static_cast<int>(ConstantAssetKind::Object)] = {{"c_red", 3}, {"obj_player", 3}};
    service.assets[static_cast<int>(ConstantAssetKind::Shader)] = {{"sh_glow", 0}};
    ScriptValue out = ScriptValue::MakeUndefined();
    EXPECT_TRUE(Code_Constant_ResolveName("c_red", &out));
    EXPECT_EQ(out.real, 12.0);
    EXPECT_TRUE(Code_Constant_ResolveName("obj_player", &out));
    EXPECT_EQ(out.real, 3.0);
    // Index 0 counts as found, so the result must be tested against -1 and not for being non-zero.
    EXPECT_TRUE(Code_Constant_ResolveName("sh_glow", &out));
    EXPECT_EQ(out.real, 0.0);
    EXPECT_TRUE(Code_Constant_ResolveName("c_blue", &out));
    EXPECT_EQ(out.real, 16711680.0);
    EXPECT_FALSE(Code_Constant_ResolveName("spr_missing", &out));
    EXPECT_EQ(out.real, -1.0);
}

TEST_F(ConstantsTest, ALaterDefinitionHidesAnEarlierOne)
{
    // The two spellings are one name to Find, which gives the later value 6, but two names to
    // ResolveName, which still gives 4. The third definition is the latest under both rules, so
    // both then give 8.
    Code_Constant_DefineReal("speed_max", 4);
    Code_Constant_DefineReal("SPEED_MAX", 6);
    EXPECT_EQ(Code_Constant_Find("speed_max")->real, 6.0);
    ScriptValue out = ScriptValue::MakeUndefined();
    ASSERT_TRUE(Code_Constant_ResolveName("speed_max", &out));
    EXPECT_EQ(out.real, 4.0);  // exact names only
    Code_Constant_DefineReal("speed_max", 8);
    ASSERT_TRUE(Code_Constant_ResolveName("speed_max", &out));
    EXPECT_EQ(out.real, 8.0);
    EXPECT_EQ(Code_Constant_Find("Speed_Max")->real, 8.0);
}

TEST_F(ConstantsTest, StringConstantsAreSharedByCount)
{
    CountedString* text = new CountedString("hello");
    ScriptValue value = ScriptValue::MakeUndefined();
    // The string is put into the value by hand without raising its count, so the value takes over
    // the reference that the new string starts with.
    value.str = text;
    value.kindWord = ValueKind::String;
    Code_Constant_Define("greeting", value);
    // One reference for the local value and one for the table. Resolving adds a third for the
    // output, which its Release gives back before the table drops its own.
    EXPECT_EQ(text->refCount, 2);
    ScriptValue out = ScriptValue::MakeUndefined();
    ASSERT_TRUE(Code_Constant_ResolveName("greeting", &out));
    EXPECT_EQ(out.str, text);
    EXPECT_EQ(text->refCount, 3);
    out.Release();
    Code_Constant_FreeAll();
    EXPECT_EQ(text->refCount, 1);
    // Gives back the last reference, so the string must not be touched after this.
    value.Release();
}

TEST_F(ConstantsTest, IdentifierRule)
{
    for (const char* name : {"a", "_", "speed_max", "_x9", "Z_0"})
        EXPECT_TRUE(Code_Constant_IsIdentifier(name)) << name;
    // Refused are an empty name, a leading digit, punctuation, a space, and bytes outside ASCII,
    // here the two UTF-8 bytes of an accented letter, both after plain letters and at the start.
    for (const char* name : {"", "9lives", "speed-max", "speed max", "a.b", "caf\xc3\xa9", "\xc3\xa9t\xc3\xa9"})
        EXPECT_FALSE(Code_Constant_IsIdentifier(name)) << name;
    EXPECT_FALSE(Code_Constant_IsIdentifier(nullptr));
}

TEST_F(ConstantsTest, GameConstantsAreTrimmedAndCheckedNames)
{
    // Spaces and tabs around the name are dropped before it is checked and stored. The text "12"
    // is not evaluated: the entry holds 0.
    EXPECT_TRUE(Code_Constant_Add("  speed_max\t", "12"));
    EXPECT_STREQ(Code_Constant_NameAt(0), "speed_max");
    EXPECT_EQ(Code_Constant_Find("speed_max")->real, 0.0);  // only the name matters
    EXPECT_TRUE(service.messages.empty());

    // The message shows the trimmed name followed by two spaces. A name of blanks only trims to
    // nothing, which leaves three spaces in a row in the third message.
    EXPECT_FALSE(Code_Constant_Add(" 3lives ", "1"));
    EXPECT_FALSE(Code_Constant_Add("speed-max", "1"));
    EXPECT_FALSE(Code_Constant_Add("   ", "1"));
    EXPECT_EQ(service.messages, (std::vector<std::string>{"Constant name 3lives  is not valid.",
                                                         "Constant name speed-max  is not valid.",
                                                         "Constant name   is not valid."}));
    EXPECT_EQ(Code_Constant_Count(), 1);
}

TEST_F(ConstantsTest, PrepareAddsTheGameConstantsInOrderAndStopsAtTheFirstBadName)
{
    service.gameConstants = {{"LEVEL_COUNT", "40"}, {" debug_build ", "false"}};
    EXPECT_TRUE(Code_Constant_Prepare());
    EXPECT_STREQ(Code_Constant_NameAt(0), "LEVEL_COUNT");
    EXPECT_STREQ(Code_Constant_NameAt(1), "debug_build");

    // Prepare does not empty the table first. The two names from the first call stay, first_ok
    // makes three, and the bad name ends the run before never_added is reached.
    service.gameConstants = {{"first_ok", "1"}, {"bad name", "2"}, {"never_added", "3"}};
    EXPECT_FALSE(Code_Constant_Prepare());
    EXPECT_EQ(Code_Constant_Count(), 3);
    EXPECT_NE(Code_Constant_Find("first_ok"), nullptr);
    EXPECT_EQ(Code_Constant_Find("never_added"), nullptr);
    EXPECT_EQ(service.messages, (std::vector<std::string>{"Constant name bad name  is not valid."}));
}

TEST_F(ConstantsTest, EveryNameKeepsItsTextAsTheTableGrows)
{
    // Short names, names longer than a block of the name store and names that end a block exactly.
    std::vector<std::string> names;
    // Names get 0 to 36 trailing underscores, so their lengths vary and they do not line up evenly
    // in the name store. The number keeps them distinct.
    for (int i = 0; i < 1500; ++i) names.push_back("k" + std::to_string(i) + std::string(size_t(i % 37), '_'));
    names.insert(names.begin() + 700, std::string(20000, 'L'));
    // With its terminating zero this name takes 8192 bytes.
    names.insert(names.begin() + 10, std::string(8191, 'E'));
    // The value is the position, so a mixed-up entry shows at once. Names are read back only after
    // the last definition, when any growth that moved or overwrote an earlier text has already
    // happened.
    for (size_t i = 0; i < names.size(); ++i) Code_Constant_DefineReal(names[i].c_str(), double(i));
    ASSERT_EQ(Code_Constant_Count(), int32_t(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_STREQ(Code_Constant_NameAt(int32_t(i)), names[i].c_str()) << "entry " << i;
        ASSERT_EQ(Code_Constant_ValueAt(int32_t(i))->real, double(i));
    }
    ASSERT_NE(Code_Constant_Find(names[700].c_str()), nullptr);
    EXPECT_EQ(Code_Constant_Find(names[700].c_str())->real, 700.0);
}

TEST_F(ConstantsTest, FreeAllGivesEverythingBack)
{
    // Taken as a copy while the table is empty, since SetUp has just freed it. Memory may come
    // from the heap or from the pools, so both are counted; a leak in either one would otherwise
    // go unseen.
    const MemoryStats before = MemoryManager::Stats();
    uint32_t pooledBefore = 0;
    for (size_t c = 0; c < 5; ++c)
        pooledBefore += MemoryManager::PoolStats(c).used;
    Code_Constant_Init();
    // TearDown frees once more after this, so freeing an already empty table has to work.
    Code_Constant_FreeAll();
    EXPECT_EQ(Code_Constant_Count(), 0);
    EXPECT_EQ(Code_Constant_Find("c_red"), nullptr);
    uint32_t pooledAfter = 0;
    for (size_t c = 0; c < 5; ++c)
        pooledAfter += MemoryManager::PoolStats(c).used;
    EXPECT_EQ(MemoryManager::Stats().heapBlocks, before.heapBlocks);
    EXPECT_EQ(pooledAfter, pooledBefore);
}

}  // namespace
