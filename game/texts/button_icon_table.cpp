// The button-icon table: im_initialize builds the map from every token ("[[PS4_R2]]") to its icon
// sprite and the array of its tokens; add_im_pair, im_strings, is_im_string and get_im_sprite
// extend and read it.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/texts/text_kit.h"

namespace {

namespace fn = game_function;
namespace global = global_slot;
namespace sprite = game_sprite;
using text_kit::Argument;

// One row of the built-in table: the text that stands for a button and the sprite drawn for it.
// The two names need not agree, as "[[XBOXONE_START]]" maps to the Menu sprite and
// "[[XBOXONE_BACK]]" to the Windows one, so a row cannot be derived from its token.
struct Icon {
    // The double brackets are part of the key. Lookups compare the whole string, so "PS4_R2"
    // without them does not match "[[PS4_R2]]".
    const char* token;
    int32_t sprite;
};

// Family by family (Xbox 360, Xbox One, PlayStation 3 and 4, keyboard, mouse, gestures), in the
// order im_initialize adds them.
constexpr Icon kIcons[] = {
    {"[[XBOX360_A]]", sprite::Xbox360_A},
    {"[[XBOX360_B]]", sprite::Xbox360_B},
    {"[[XBOX360_X]]", sprite::Xbox360_X},
    {"[[XBOX360_Y]]", sprite::Xbox360_Y},
    {"[[XBOX360_LS]]", sprite::Xbox360_Left_Stick},
    {"[[XBOX360_RS]]", sprite::Xbox360_Right_Stick},
    {"[[XBOX360_DPAD_NONE]]", sprite::Xbox360_DPad_None},
    {"[[XBOX360_DPAD_UP]]", sprite::Xbox360_DPad_Up},
    {"[[XBOX360_DPAD_LEFT]]", sprite::Xbox360_DPad_Left},
    {"[[XBOX360_DPAD_RIGHT]]", sprite::Xbox360_DPad_Right},
    {"[[XBOX360_DPAD_DOWN]]", sprite::Xbox360_DPad_Down},
    {"[[XBOX360_LT]]", sprite::Xbox360_LT},
    {"[[XBOX360_RT]]", sprite::Xbox360_RT},
    {"[[XBOX360_LB]]", sprite::Xbox360_LB},
    {"[[XBOX360_RB]]", sprite::Xbox360_RB},
    {"[[XBOX360_START]]", sprite::Xbox360_Start},
    {"[[XBOX360_BACK]]", sprite::Xbox360_Back},
    {"[[XBOXONE_A]]", sprite::XboxOne_A},
    {"[[XBOXONE_B]]", sprite::XboxOne_B},
    {"[[XBOXONE_X]]", sprite::XboxOne_X},
    {"[[XBOXONE_Y]]", sprite::XboxOne_Y},
    {"[[XBOXONE_LS]]", sprite::XboxOne_Left_Stick},
    {"[[XBOXONE_RS]]", sprite::XboxOne_Right_Stick},
    {"[[XBOXONE_DPAD_NONE]]", sprite::XboxOne_DPad_None},
    {"[[XBOXONE_DPAD_UP]]", sprite::XboxOne_DPad_Up},
    {"[[XBOXONE_DPAD_LEFT]]", sprite::XboxOne_DPad_Left},
    {"[[XBOXONE_DPAD_RIGHT]]", sprite::XboxOne_DPad_Right},
    {"[[XBOXONE_DPAD_DOWN]]", sprite::XboxOne_DPad_Down},
    {"[[XBOXONE_LT]]", sprite::XboxOne_LT},
    {"[[XBOXONE_RT]]", sprite::XboxOne_RT},
    {"[[XBOXONE_LB]]", sprite::XboxOne_LB},
    {"[[XBOXONE_RB]]", sprite::XboxOne_RB},
    {"[[XBOXONE_START]]", sprite::XboxOne_Menu},
    {"[[XBOXONE_BACK]]", sprite::XboxOne_Windows},
    {"[[PS3_X]]", sprite::PS3_X},
    {"[[PS3_CIRCLE]]", sprite::PS3_Circle},
    {"[[PS3_SQUARE]]", sprite::PS3_Square},
    {"[[PS3_TRIANGLE]]", sprite::PS3_Triangle},
    {"[[PS3_LS]]", sprite::PS3_Left_Stick},
    {"[[PS3_RS]]", sprite::PS3_Right_Stick},
    {"[[PS3_DPAD_NONE]]", sprite::PS3_DPad_None},
    {"[[PS3_DPAD_UP]]", sprite::PS3_DPad_Up},
    {"[[PS3_DPAD_LEFT]]", sprite::PS3_DPad_Left},
    {"[[PS3_DPAD_RIGHT]]", sprite::PS3_DPad_Right},
    {"[[PS3_DPAD_DOWN]]", sprite::PS3_DPad_Down},
    {"[[PS3_L1]]", sprite::PS3_L1},
    {"[[PS3_R1]]", sprite::PS3_R1},
    {"[[PS3_L2]]", sprite::PS3_L2},
    {"[[PS3_R2]]", sprite::PS3_R2},
    {"[[PS3_START]]", sprite::PS3_Start},
    {"[[PS3_SELECT]]", sprite::PS3_Select},
    {"[[PS4_X]]", sprite::PS4_X},
    {"[[PS4_CIRCLE]]", sprite::PS4_Circle},
    {"[[PS4_SQUARE]]", sprite::PS4_Square},
    {"[[PS4_TRIANGLE]]", sprite::PS4_Triangle},
    {"[[PS4_LS]]", sprite::PS4_Left_Stick},
    {"[[PS4_RS]]", sprite::PS4_Right_Stick},
    {"[[PS4_DPAD_NONE]]", sprite::PS4_DPad_None},
    {"[[PS4_DPAD_UP]]", sprite::PS4_DPad_Up},
    {"[[PS4_DPAD_LEFT]]", sprite::PS4_DPad_Left},
    {"[[PS4_DPAD_RIGHT]]", sprite::PS4_DPad_Right},
    {"[[PS4_DPAD_DOWN]]", sprite::PS4_DPad_Down},
    {"[[PS4_L1]]", sprite::PS4_L1},
    {"[[PS4_R1]]", sprite::PS4_R1},
    {"[[PS4_L2]]", sprite::PS4_L2},
    {"[[PS4_R2]]", sprite::PS4_R2},
    {"[[PS4_TOUCHPAD]]", sprite::PS4_Touchpad},
    {"[[PS4_SHARE]]", sprite::PS4_Share},
    {"[[VK_ENTER]]", sprite::Keyboard_Enter},
    {"[[VK_SPACE]]", sprite::Keyboard_Space},
    {"[[VK_ESC]]", sprite::Keyboard_Esc},
    {"[[VK_CTRL]]", sprite::Keyboard_Ctrl},
    {"[[VK_CMD]]", sprite::Keyboard_Cmd},
    {"[[VK_ALT]]", sprite::Keyboard_Alt},
    {"[[VK_SHIFT]]", sprite::Keyboard_Shift},
    {"[[VK_TAB]]", sprite::Keyboard_Tab},
    {"[[VK_BACKSPACE]]", sprite::Keyboard_Backspace},
    {"[[VK_DELETE]]", sprite::Keyboard_Delete},
    {"[[VK_UP]]", sprite::Keyboard_Up},
    {"[[VK_LEFT]]", sprite::Keyboard_Left},
    {"[[VK_RIGHT]]", sprite::Keyboard_Right},
    {"[[VK_DOWN]]", sprite::Keyboard_Down},
    {"[[VK_0]]", sprite::Keyboard_0},
    {"[[VK_1]]", sprite::Keyboard_1},
    {"[[VK_2]]", sprite::Keyboard_2},
    {"[[VK_3]]", sprite::Keyboard_3},
    {"[[VK_4]]", sprite::Keyboard_4},
    {"[[VK_5]]", sprite::Keyboard_5},
    {"[[VK_6]]", sprite::Keyboard_6},
    {"[[VK_7]]", sprite::Keyboard_7},
    {"[[VK_8]]", sprite::Keyboard_8},
    {"[[VK_9]]", sprite::Keyboard_9},
    {"[[VK_A]]", sprite::Keyboard_A},
    {"[[VK_B]]", sprite::Keyboard_B},
    {"[[VK_C]]", sprite::Keyboard_C},
    {"[[VK_D]]", sprite::Keyboard_D},
    {"[[VK_E]]", sprite::Keyboard_E},
    {"[[VK_F]]", sprite::Keyboard_F},
    {"[[VK_G]]", sprite::Keyboard_G},
    {"[[VK_H]]", sprite::Keyboard_H},
    {"[[VK_I]]", sprite::Keyboard_I},
    {"[[VK_J]]", sprite::Keyboard_J},
    {"[[VK_K]]", sprite::Keyboard_K},
    {"[[VK_L]]", sprite::Keyboard_L},
    {"[[VK_M]]", sprite::Keyboard_M},
    {"[[VK_N]]", sprite::Keyboard_N},
    {"[[VK_O]]", sprite::Keyboard_O},
    {"[[VK_P]]", sprite::Keyboard_P},
    {"[[VK_Q]]", sprite::Keyboard_Q},
    {"[[VK_R]]", sprite::Keyboard_R},
    {"[[VK_S]]", sprite::Keyboard_S},
    {"[[VK_T]]", sprite::Keyboard_T},
    {"[[VK_U]]", sprite::Keyboard_U},
    {"[[VK_V]]", sprite::Keyboard_V},
    {"[[VK_W]]", sprite::Keyboard_W},
    {"[[VK_X]]", sprite::Keyboard_X},
    {"[[VK_Y]]", sprite::Keyboard_Y},
    {"[[VK_Z]]", sprite::Keyboard_Z},
    {"[[VK_BRACKET_LEFT]]", sprite::Keyboard_Bracket_Left},
    {"[[VK_BRACKET_RIGHT]]", sprite::Keyboard_Bracket_Right},
    {"[[VK_SEMICOLON]]", sprite::Keyboard_Semicolon},
    {"[[VK_MARK_LEFT]]", sprite::Keyboard_Mark_Left},
    {"[[VK_MARK_RIGHT]]", sprite::Keyboard_Mark_Right},
    {"[[VK_QUESTION_MARK]]", sprite::Keyboard_Question_Mark},
    {"[[VK_QUOTE]]", sprite::Keyboard_Quote},
    {"[[VK_BACKSLASH]]", sprite::Keyboard_Backslash},
    {"[[VK_TILDA]]", sprite::Keyboard_Tilda},
    {"[[MB_NONE]]", sprite::Mouse_None},
    {"[[MB_LEFT]]", sprite::Mouse_Left},
    {"[[MB_MIDDLE]]", sprite::Mouse_Middle},
    {"[[MB_RIGHT]]", sprite::Mouse_Right},
    {"[[GEST_TAP]]", sprite::Gesture_Tap},
    {"[[GEST_DBL_TAP]]", sprite::Gesture_Double_Tap},
    {"[[GEST_HOLD]]", sprite::Gesture_Hold},
    {"[[GEST_ZOOM_IN]]", sprite::Gesture_Zoom_In},
    {"[[GEST_ZOOM_OUT]]", sprite::Gesture_Zoom_Out},
    {"[[GEST_DBL_ROTATE]]", sprite::Gesture_Double_Rotate},
    {"[[GEST_FULL_CIRCLE]]", sprite::Gesture_Full_Circle},
    {"[[GEST_HALF_CIRCLE]]", sprite::Gesture_Half_Circle},
    {"[[GEST_QTR_CIRCLE]]", sprite::Gesture_Quarter_Circle},
    {"[[GEST_SCRL_DOWN]]", sprite::Gesture_Scroll_Down},
    {"[[GEST_SCRL_UP]]", sprite::Gesture_Scroll_Up},
    {"[[GEST_SCRL_LEFT]]", sprite::Gesture_Scroll_Left},
    {"[[GEST_SCRL_RIGHT]]", sprite::Gesture_Scroll_Right},
    {"[[GEST_SWIPE_UP]]", sprite::Gesture_Swipe_Up},
    {"[[GEST_SWIPE_TOP_LEFT]]", sprite::Gesture_Swipe_Top_Left},
    {"[[GEST_SWIPE_LEFT]]", sprite::Gesture_Swipe_Left},
    {"[[GEST_SWIPE_RIGHT]]", sprite::Gesture_Swipe_Right},
    {"[[GEST_SWIPE_TOP_RIGHT]]", sprite::Gesture_Swipe_Top_Right},
    {"[[GEST_SWIPE_BTM_RIGHT]]", sprite::Gesture_Swipe_Bottom_Right},
    {"[[GEST_SWIPE_BTM_LEFT]]", sprite::Gesture_Swipe_Bottom_Left},
    {"[[GEST_SWIPE_BTM]]", sprite::Gesture_Swipe_Bottom},
    {"[[GEST_FINGER]]", sprite::Gesture_Finger},
};
static_assert(sizeof kIcons / sizeof kIcons[0] == 153);

// im_string := the keys of im_map in the map's own order. Elements are only overwritten, never
// removed.
void RefreshTokenList(GameCode& code, int32_t line)
{
    // This reference stays bound to the im_string cell for the whole walk, so each key is written
    // straight into the global array and no finished list has to be stored at the end.
    ScriptValue& tokens = Global_Cell(global::im_string);
    // The caller passes the script line at which these shared steps begin, 155 from im_initialize
    // and 3 from add_im_pair, and the steps below count on from it.
    code.Line(line);
    const double size = code.Call(fn::ds_map_size, Global_Cell(global::im_map)).Real();
    code.Line(line + 1);
    // The walk has no index into the map: each key is found from the one before it, so the map
    // must not change until the loop ends.
    HeldValue key = code.Call(fn::ds_map_find_first, Global_Cell(global::im_map));
    code.Line(line + 2);
    // Element 0 is written without a test for undefined, which relies on the map holding at least
    // one key. Both callers add to the map before they come here.
    Cell_SetElement(tokens, Element(0), key.value);
    // The bound includes size itself, one pass more than there are keys left. With 3 keys, passes
    // 1 and 2 store the second and third key, and pass 3 gets undefined and leaves through the
    // break.
    for (double i = 1; !Real_Above(i, size); ++i) {
        code.Line(line + 3);
        // The new key replaces the old one because the next pass needs it as its starting point.
        key = code.Call(fn::ds_map_find_next, Global_Cell(global::im_map), key);
        code.Line(line + 4);
        // This test has to come before the store, or the end marker would be written into the
        // array as one more token.
        if (code.Call(fn::is_undefined, key).True()) break;
        code.Line(line + 5);
        Cell_SetElement(tokens, Element(i), key.value);
    }
}

}  // namespace

// Builds the table from nothing and has to run before the other scripts here, as they all read
// im_map or im_string. It fills the map first and derives the array from it in one go at the end,
// rather than after each pair. It sets no result.
void ksl_Script_im_initialize(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_im_initialize");
    code.Line(1);
    // The global keeps the handle of the new map, and the map calls below reach the map through
    // it.
    Cell_Set(Global_Cell(global::im_map), code.Call(fn::ds_map_create).value);
    int32_t line = 2;
    for (const Icon& icon : kIcons) {
        code.Line(line++);
        // The order of the rows sets only the order of these calls. The map keeps its keys in an
        // order of its own, so a token's place in im_string does not tell its row in kIcons.
        code.Call(fn::ds_map_add, Global_Cell(global::im_map), icon.token, icon.sprite);
    }
    // After 153 increments from 2, line is 155 here, the first line after the adds.
    RefreshTokenList(code, line);
}

// Adds one pair at run time, with argument 0 as the token and argument 1 as the sprite. The map
// and the array must change together, because get_im_sprite checks the array before it reads the
// map.
void ksl_Script_add_im_pair(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                            ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_add_im_pair");
    code.Line(1);
    // The key is turned into a string because both lookups do the same with their argument. A pair
    // added under the number 5 is stored as "5" and is found by either form.
    const HeldValue key = code.Call(fn::string, Argument(argumentCount, arguments, 0));
    code.Line(2);
    // What ds_map_add returns is dropped, so the caller is not told whether the pair went in.
    code.Call(fn::ds_map_add, Global_Cell(global::im_map), key, Argument(argumentCount, arguments, 1));
    // The whole array is rewritten, not just extended, since the new key may come anywhere in the
    // map's order and move the others.
    RefreshTokenList(code, 3);
}

// Gives the token array as the last refresh left it, without reading the map. Positions may differ
// after a later add_im_pair, so a caller should not keep an index into it.
void ksl_Script_im_strings(CInstance* self, CInstance* other, ScriptValue& result, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_im_strings");
    code.Line(1);
    result.Assign(Global_Cell(global::im_string));
}

// Tells whether the argument is a known token by walking im_string from the start and stopping at
// the first match. The cost grows with the table: an unknown text is compared with every element,
// 153 of them when nothing was added.
void ksl_Script_is_im_string(CInstance* self, CInstance* other, ScriptValue& result, int32_t argumentCount,
                             ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_is_im_string");
    code.Line(1);
    const HeldValue text = code.Call(fn::string, Argument(argumentCount, arguments, 0));
    code.Line(2);
    // The length is read once before the loop, which is enough because nothing in the loop changes
    // the array.
    const double count = code.Call(fn::array_length_1d, Global_Cell(global::im_string)).Real();
    for (double i = 0; Real_Less(i, count); ++i) {
        code.Line(3);
        if (Cell_Equal(text.value, Cell_Element(Global_Cell(global::im_string), Element(i)))) {
            // The answer is a real, 1 or 0, and get_im_sprite compares it with 1.
            result.Assign(ScriptValue::MakeReal(1.0));
            return;
        }
    }
    code.Line(4);
    result.Assign(ScriptValue::MakeReal(0.0));
}

// Looks up the sprite for a token in two steps, membership in the array and then the value in the
// map. A pair put into im_map without refreshing im_string would therefore count as unknown.
void ksl_Script_get_im_sprite(CInstance* self, CInstance* other, ScriptValue& result, int32_t argumentCount,
                              ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_get_im_sprite");
    code.Line(1);
    const HeldValue token = code.Call(fn::string, Argument(argumentCount, arguments, 0));
    code.Line(2);
    // is_im_string converts its argument again, which leaves a string as it is. Testing first
    // means that an unknown token gives 0 rather than the undefined a missing map key would
    // return.
    if (Real_Equal(code.Run(ksl_Script_is_im_string, token).Real(), 1.0)) {
        result.Assign(code.Call(fn::ds_map_find_value, Global_Cell(global::im_map), token).value);
        return;
    }
    code.Line(3);
    // 0 stands for no icon here. A caller that must tell this from a sprite with index 0 has to
    // ask is_im_string.
    result.Assign(ScriptValue::MakeReal(0.0));
}
