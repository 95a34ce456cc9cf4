// The button-icon table and the splitting of texts at their tokens, read through the game's own
// scripts after start-up.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/texts/texts_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace texts_test;
namespace global = global_slot;

std::string SpriteName(CInstance* any, const char* token)
{
    const HeldValue sprite = Game_RunScript(ksl_Script_get_im_sprite, any, any, token);
    const HeldValue name = CallNamed(any, "sprite_get_name", sprite);
    return name.Text() ? name.Text() : "<none>";
}

// Takes a CallArgument so that a number can be tested as well as a text, and calls the compiled
// entry directly, handing it the result cell.
double IsToken(CInstance* any, const CallArgument& text)
{
    HeldValue result;
    ScriptValue* argument = text.Get();
    // The entry expects a count and an array of argument pointers; for one argument the address of
    // the local pointer serves as that array.
    ksl_Script_is_im_string(any, any, result.value, 1, &argument);
    return result.Real();
}

// Joined puts angle brackets round the pieces, which makes empty ones visible: "<>" is one empty
// piece.
std::string Pieces(CInstance* any, GameScriptEntry script, const char* text)
{
    return Joined(Texts(Game_RunScript(script, any, any, text).value));
}

// The steps that add tokens come last because they change the table on which the counts of 153
// rest.
TEST(ButtonIcons, TheTableHoldsEveryTokenOnceWithTheIconItsNameGives)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        const std::vector<std::string> tokens = Texts(Global_Cell(global::im_string));
        game.CheckEqual(int(tokens.size()), 153, "tokens in im_string");
        // A set drops duplicates, so the same size as the list means that no token occurs twice.
        game.CheckEqual(int(std::set<std::string>(tokens.begin(), tokens.end()).size()), 153, "distinct tokens");
        std::set<double> sprites;
        for (const std::string& token : tokens) {
            // "[[]]" alone is 4 long, so more than 4 means something stands between the brackets.
            // Testing the length first also keeps size() - 2 from wrapping round on a very short
            // text.
            game.Check(token.size() > 4 && token.rfind("[[", 0) == 0 && token.substr(token.size() - 2) == "]]",
                       "a token is bracketed: " + token);
            const HeldValue sprite = Game_RunScript(ksl_Script_get_im_sprite, any, any, token.c_str());
            game.Check(CallNamed(any, "sprite_exists", sprite).True(), token + "'s icon exists");
            sprites.insert(sprite.Real());
        }
        // Also catches failed lookups that sprite_exists could let through: an unknown text gives
        // sprite 0, so two such tokens would share it and the set would hold fewer than 153.
        game.CheckEqual(int(sprites.size()), 153, "every token has its own icon");
        game.CheckEqual(Game_RunScript(ksl_Script_im_strings, any, any).value.Is(ValueKind::Array), true,
                        "im_strings gives the array");

        // Samples where the sprite's name often departs from the token, as with START and Menu.
        // Two icons swapped between tokens would still be distinct and existing, so only a check
        // by name finds them.
        const struct {
            const char* token;
            const char* sprite;
        } names[] = {
            {"[[XBOXONE_START]]", "XboxOne_Menu"},         {"[[XBOXONE_BACK]]", "XboxOne_Windows"},
            {"[[XBOX360_LS]]", "Xbox360_Left_Stick"},      {"[[XBOXONE_RS]]", "XboxOne_Right_Stick"},
            {"[[XBOX360_LT]]", "Xbox360_LT"},              {"[[PS3_DPAD_UP]]", "PS3_DPad_Up"},
            {"[[PS4_DPAD_NONE]]", "PS4_DPad_None"},        {"[[PS4_R2]]", "PS4_R2"},
            {"[[PS4_TOUCHPAD]]", "PS4_Touchpad"},          {"[[VK_QUESTION_MARK]]", "Keyboard_Question_Mark"},
            {"[[VK_0]]", "Keyboard_0"},                    {"[[VK_ENTER]]", "Keyboard_Enter"},
            {"[[MB_MIDDLE]]", "Mouse_Middle"},             {"[[GEST_DBL_TAP]]", "Gesture_Double_Tap"},
            {"[[GEST_QTR_CIRCLE]]", "Gesture_Quarter_Circle"}, {"[[GEST_SCRL_UP]]", "Gesture_Scroll_Up"},
            {"[[GEST_SWIPE_BTM_LEFT]]", "Gesture_Swipe_Bottom_Left"},
        };
        for (const auto& row : names) game.CheckEqual(SpriteName(any, row.token), std::string(row.sprite), row.token);

        // A token has to match as a whole and in its exact case; one space on either side is
        // enough to fail.
        const struct {
            CallArgument text;
            double expected;
            const char* what;
        } tests[] = {
            {"[[VK_A]]", 1, "a token"},           {"[[vk_a]]", 0, "lower case"},
            {" [[VK_A]]", 0, "a space before"},   {"[[VK_A]] ", 0, "a space after"},
            {5, 0, "a number"},                   {"", 0, "the empty text"},
        };
        for (const auto& row : tests) game.CheckEqual(IsToken(any, row.text), row.expected, row.what);
        game.CheckEqual(Game_RunScript(ksl_Script_get_im_sprite, any, any, "[[vk_a]]").Real(), 0.0,
                        "a text that is no token gives sprite 0");
        game.CheckEqual(Game_RunScript(ksl_Script_get_im_sprite, any, any, 7).Real(), 0.0, "a number gives sprite 0");

        // A known token keeps its icon; a new one, or a number's text, joins the list.
        const double enter = Game_RunScript(ksl_Script_get_im_sprite, any, any, "[[VK_ENTER]]").Real();
        // The 3 offered here must be ignored: the count stays at 153 and the lookup still gives
        // the value read into enter beforehand.
        Game_RunScript(ksl_Script_add_im_pair, any, any, "[[VK_ENTER]]", 3);
        game.CheckEqual(int(Texts(Global_Cell(global::im_string)).size()), 153, "a known token adds nothing");
        game.CheckEqual(Game_RunScript(ksl_Script_get_im_sprite, any, any, "[[VK_ENTER]]").Real(), enter,
                        "a known token keeps its icon");
        Game_RunScript(ksl_Script_add_im_pair, any, any, "[[JOY_Z]]", 3);
        game.CheckEqual(int(Texts(Global_Cell(global::im_string)).size()), 154, "a new token grows the list by one");
        game.CheckEqual(Game_RunScript(ksl_Script_get_im_sprite, any, any, "[[JOY_Z]]").Real(), 3.0, "its icon");
        // The number is stored as its text, without brackets, and a lookup by number then finds
        // it: 12 now gives 1, where 5 gave 0 above. The list has grown from 153 by two, to 155.
        Game_RunScript(ksl_Script_add_im_pair, any, any, 12, 4);
        game.CheckEqual(IsToken(any, 12), 1.0, "a number added is its text");
        game.CheckEqual(int(Texts(Global_Cell(global::im_string)).size()), 155, "and joins the list");
    });
}

// Text and token pieces alternate, beginning and ending with text even if that is empty, so n
// markers split off give 2n + 1 pieces: the four keys W, A, S and D give nine.
TEST(ButtonIcons, TextsSplitIntoTextAndTokenPieces)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        const struct {
            const char* text;
            const char* pieces;
        } splits[] = {
            {"Hold [[PS4_R2]] to move slower", "<Hold ><[[PS4_R2]]>< to move slower>"},
            {"[[VK_W]][[VK_A]][[VK_S]][[VK_D]]", "<><[[VK_W]]><><[[VK_A]]><><[[VK_S]]><><[[VK_D]]><>"},
            {"[[VK_UP]] [[VK_DOWN]] [[VK_LEFT]] [[VK_RIGHT]]",
             "<><[[VK_UP]]>< ><[[VK_DOWN]]>< ><[[VK_LEFT]]>< ><[[VK_RIGHT]]><>"},
            {"[[VK_ENTER]] Go", "<><[[VK_ENTER]]>< Go>"},
            // A text without a token is one text piece, a repeated token keeps all of the text, a
            // marker that is no token takes a token's place, and "]]" before "[[" ends the search.
            {"Press jump", "<Press jump>"},
            {"", "<>"},
            {"[[VK_A]] then [[VK_A]] again", "<><[[VK_A]]>< then ><[[VK_A]]>< again>"},
            {"[[NOT_A_TOKEN]] then [[VK_B]]", "<><[[NOT_A_TOKEN]]>< then ><[[VK_B]]><>"},
            {"a]] [[VK_A]]", "<a]] [[VK_A]]>"},
        };
        for (const auto& row : splits)
            game.CheckEqual(Pieces(any, ksl_Script_string_explode_im, row.text), std::string(row.pieces), row.text);

        // The search returns the first stretch from "[[" to "]]" with both brackets and doesn't
        // consult the table, so "[[ x y ]]" counts as a marker. With no closing pair, or with "]]"
        // ahead of "[[", the answer is the empty text.
        const struct {
            const char* text;
            const char* marker;
        } markers[] = {
            {"no marker", ""}, {"[[VK_A", ""}, {"x]] [[VK_A]]", ""}, {"a [[ x y ]] b", "[[ x y ]]"},
            {"[[VK_A]][[VK_B]]", "[[VK_A]]"},
        };
        for (const auto& row : markers) {
            const HeldValue marker = Game_RunScript(ksl_Script_find_im_next, any, any, row.text);
            game.CheckEqual(std::string(marker.Text() ? marker.Text() : "<none>"), std::string(row.marker), row.text);
        }

        // Counts the different known tokens in a text, not their occurrences: VK_A twice gives 1,
        // VK_A and VK_B give 2, and unknown markers add nothing. It therefore can't stand in for
        // the number of token pieces in a split.
        const struct {
            const char* text;
            double count;
        } counts[] = {{"plain", 0}, {"[[VK_A]][[VK_A]]", 1}, {"[[VK_A]] [[VK_B]]", 2}, {"[[vk_a]] [[NOPE]]", 0}};
        for (const auto& row : counts)
            game.CheckEqual(Game_RunScript(ksl_Script_string_count_im, any, any, row.text).Real(), row.count, row.text);

        // The delimiter is kept as a piece of its own, so "a,b,,c" with its three commas gives
        // seven pieces, one of them empty. An empty delimiter leaves the text whole.
        const struct {
            const char* text;
            const char* delimiter;
            const char* pieces;
        } explodes[] = {
            {"a,b,,c", ",", "<a><,><b><,><><,><c>"}, {"abc", ",", "<abc>"}, {",a,", ",", "<><,><a><,><>"},
            {"a--b", "--", "<a><--><b>"},           {"abc", "", "<abc>"},
        };
        for (const auto& row : explodes)
            game.CheckEqual(Joined(Texts(Game_RunScript(ksl_Script_string_explode, any, any, row.text, row.delimiter).value)),
                            std::string(row.pieces), std::string(row.text) + " at " + row.delimiter);
    });
}

}  // namespace
