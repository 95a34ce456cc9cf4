// The score, lives and health actions (set, test, draw), the caption settings and the two
// high-score actions.
#include <cstdio>
#include <string>

#include "core/argument_getters.h"
#include "core/counted_string.h"
#include "core/event_numbers.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "draw/text_drawing.h"
#include "graphics/primitive_shapes.h"
#include "runner/builtins/action_support.h"
#include "runner/builtins/hiscore_drawing.h"
#include "runner/builtins/hiscore_table.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"
#include "runner/rooms/room.h"

namespace {

constexpr int32_t kDefaultSeparation = -1;
constexpr int32_t kNoWidthLimit = -1;
constexpr int32_t kHighScoreHalfBox = 100;
constexpr int32_t kLeftToRight = 0;

// Comparison codes as the if actions receive them. Equality has no name here because Compare falls
// back to it for 0 and for every code other than 1 and 2.
enum Comparison { kLess = 1, kGreater = 2 };

// The named colours of the health bar's tables (blue-green-red), in the back-colour order: 0 and
// 1 black, then gray, silver, white, maroon, green, olive, navy, purple, teal, red, lime, yellow,
// blue, fuchsia and aqua. The single bar colours 2 to 17 are the same list shifted by one.
constexpr uint32_t kNamedColours[] = {0,       0,       8421504,  12632256, 16777215, 128,
                                      32768,   32896,   8388608,  8388736,  8421376,  255,
                                      65280,   65535,   16711680, 16711935, 16776960};
// Taken from the table's size (17 entries now), so the range checks in BackColour and BarColoursOf
// follow when an entry is added or removed.
constexpr int32_t kNamedColourCount = static_cast<int32_t>(sizeof kNamedColours / sizeof kNamedColours[0]);
// Red sits in the lowest byte, so 255 is pure red and 65535 (red plus green) is yellow.
constexpr uint32_t kRed = 255, kYellow = 65535, kLime = 65280, kBlack = 0, kGray = 8421504, kWhite = 16777215;

// The three colours that draw_health hands to Draw_Healthbar. A plain bar carries the same colour
// in all three, so its colour does not change with health.
struct BarColours {
    uint32_t low, middle, high;
};

// Indexes the table directly: 4 gives 16777215, white. A negative index, or one of 17 and up,
// gives black instead of reading outside the table.
uint32_t BackColour(int32_t index) { return index >= 0 && index < kNamedColourCount ? kNamedColours[index] : kBlack; }

// 0 lime to red, 1 white to black, 2 to 17 one colour, any other black.
BarColours BarColoursOf(int32_t index)
{
    if (index == 0) return {kRed, kYellow, kLime};
    if (index == 1) return {kBlack, kGray, kWhite};
    // The bar list starts one later than the back list, hence the minus one: bar index 12 reads
    // entry 11, red, while back index 12 is lime. The upper test is <= because index 17 reads the
    // last entry, 16.
    const uint32_t single = index >= 2 && index <= kNamedColourCount ? kNamedColours[index - 1] : kBlack;
    return {single, single, single};
}

// Both sides share one type, chosen by the caller. Score and health compare as double, so a score
// of 10 is less than 10.5; lives compare as whole numbers.
template <typename T>
bool Compare(T counter, T value, int32_t operation)
{
    if (operation == kLess) return counter < value;
    if (operation == kGreater) return counter > value;
    return counter == value;
}

// The caption's text followed at once by the counter.
void DrawCounter(CInstance* self, int32_t argc, ActionArgs args, int64_t counter)
{
    if (argc < 3) return;
    const float x = Action_X(self, Arg_GetReal(args, 0));
    const float y = Action_Y(self, Arg_GetReal(args, 1));
    std::string text = Action_ValueText(args[2]);
    // A 64-bit integer needs at most 20 characters with its sign, plus the terminator, so 24
    // always holds it.
    char number[24];
    std::snprintf(number, sizeof number, "%lld", static_cast<long long>(counter));
    text += number;
    GR_Text_Draw(x, y, text.c_str(), kDefaultSeparation, kNoWidthLimit);
}

// The caption is a reference to the game state's own pointer, so the new string replaces the old
// one in place. The old reference has to be released before the pointer is overwritten, or it
// could no longer be reached. Null text is stored as an empty string, not as a null caption.
void SetCaption(CountedString*& caption, ActionArgs args, int index)
{
    const char* text = Arg_GetString(args, index);
    CountedString_SafeRelease(caption);
    caption = new CountedString(text != nullptr ? text : "");
}

}  // namespace

namespace action {

GS_ACTION_HANDLER(set_score)
{
    if (argc < 1) return;
    const int32_t value = Arg_GetInt32(args, 0);
    GameState_Get().score = Action_Relative() ? GameState_Get().score + value : value;
}

GS_ACTION_HANDLER(if_score)
{
    // The argument count is tested first, so a short call answers false without reading the
    // arguments, and the result is written either way.
    Action_SetTruth(result, argc >= 2 && Compare<double>(GameState_Get().score, Arg_GetReal(args, 0), Arg_GetInt32(args, 1)));
}

GS_ACTION_HANDLER(draw_score) { DrawCounter(self, argc, args, GameState_Get().score); }

// The table in a 200 by 200 box centred in the room (halves in integer arithmetic).
GS_ACTION_HANDLER(highscore_show)
{
    const CGameRoom* room = Room_Current();
    if (room == nullptr) return;
    // A room 641 wide gives cx 320, so the box runs from 220 to 420.
    const int32_t cx = room->width / 2, cy = room->height / 2;
    HighScore_Draw(cx - kHighScoreHalfBox, cy - kHighScoreHalfBox, cx + kHighScoreHalfBox, cy + kHighScoreHalfBox);
}

GS_ACTION_HANDLER(highscore_clear) { HighScore_Reset(); }

// Falling from above 0 to 0 or less runs the "no more" event for every instance, once.
GS_ACTION_HANDLER(set_life)
{
    if (argc < 1) return;
    const int32_t value = Arg_GetInt32(args, 0);
    // Kept from before the store, since the test below needs both values. Going from 1 to 0 raises
    // the event; going from 0 to -1 does not. The new count is stored first, so the event's code
    // already sees it.
    const int32_t before = GameState_Get().lives;
    GameState_Get().lives = Action_Relative() ? before + value : value;
    if (before > 0 && GameState_Get().lives <= 0) Event_PerformAll(EventType::Other, OtherEvent::NoMoreLives);
}

GS_ACTION_HANDLER(if_life)
{
    Action_SetTruth(result, argc >= 2 && Compare<int32_t>(GameState_Get().lives, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

GS_ACTION_HANDLER(draw_life) { DrawCounter(self, argc, args, GameState_Get().lives); }

GS_ACTION_HANDLER(draw_life_images)
{
    if (argc < 3) return;
    const float x = Action_X(self, Arg_GetReal(args, 0));
    const float y = Action_Y(self, Arg_GetReal(args, 1));
    CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 2));
    if (sprite == nullptr) return;
    // Each image is placed from x by its own index: at x 10 with a width of 32, three lives land
    // at 10, 42 and 74. Zero or negative lives draw nothing.
    for (int32_t life = 0; life < GameState_Get().lives; ++life)
        sprite->DrawSimple(0, static_cast<float>(x + static_cast<double>(life) * sprite->width), y);
}

GS_ACTION_HANDLER(set_health)
{
    if (argc < 1) return;
    const double value = Arg_GetReal(args, 0);
    const double before = GameState_Get().health;
    // Health is a double, so a fraction such as 0.5 is still above 0 and does not raise the event.
    GameState_Get().health = Action_Relative() ? before + value : value;
    if (before > 0 && GameState_Get().health <= 0) Event_PerformAll(EventType::Other, OtherEvent::NoMoreHealth);
}

GS_ACTION_HANDLER(if_health)
{
    Action_SetTruth(result, argc >= 2 && Compare<double>(GameState_Get().health, Arg_GetReal(args, 0), Arg_GetInt32(args, 1)));
}

// Back colour index 0 hides the background.
GS_ACTION_HANDLER(draw_health)
{
    if (argc < 6) return;
    const float x1 = Action_X(self, Arg_GetReal(args, 0));
    const float y1 = Action_Y(self, Arg_GetReal(args, 1));
    const float x2 = Action_X(self, Arg_GetReal(args, 2));
    const float y2 = Action_Y(self, Arg_GetReal(args, 3));
    // Argument 4 is used twice, as the colour index and as the switch that shows the background.
    // Indexes 0 and 1 are both black in the table, but only 1 draws it.
    const int32_t back = Arg_GetInt32(args, 4);
    const BarColours bar = BarColoursOf(Arg_GetInt32(args, 5));
    Draw_Healthbar(x1, y1, x2, y2, GameState_Get().health, BackColour(back), bar.low, bar.middle, bar.high, kLeftToRight,
                   Arg_GetBool(args, 4), true);
}

GS_ACTION_HANDLER(set_caption)
{
    // The arguments are three pairs of show flag and text, for score, lives and health. A short
    // call changes nothing; a full one replaces all three texts, even those whose flag is off.
    if (argc < 6) return;
    GameState_Get().captionChanged = 1;
    GameState_Get().showScore = Arg_GetBool(args, 0) ? 1 : 0;
    SetCaption(GameState_Get().captionScore, args, 1);
    GameState_Get().showLives = Arg_GetBool(args, 2) ? 1 : 0;
    SetCaption(GameState_Get().captionLives, args, 3);
    GameState_Get().showHealth = Arg_GetBool(args, 4) ? 1 : 0;
    SetCaption(GameState_Get().captionHealth, args, 5);
}

}  // namespace action
