// The confirmation box before everything is unlocked and the chapter notice box: they grow open,
// take their answer only once open, and shrink away; the confirmation unlocks only on its second
// answer; the notice box shows the chapter-2 notice once and leaves at once with nothing to show.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/foundation/compiled_entries.h"
#include "game/game_child.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using game_test::ValueText;
namespace global = global_slot;
namespace slot = instance_slot;

// These are the Windows virtual-key codes that the game's keyboard functions take, so they can be
// handed to keyboard_key_press unchanged.
constexpr int32_t kVkEnter = 13;
constexpr int32_t kVkEscape = 27;
constexpr int32_t kVkLeft = 37;
constexpr int32_t kVkRight = 39;

// Reads an instance variable as a number. The state and the titles hold text and go through
// ValueText instead.
double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }

// One step with the key pressed, then one with it released.
void Tap(GameChild& game, CInstance* self, int32_t key)
{
    // A tap costs two steps, and they count towards the waits around it: a tap followed by
    // RunFrames(30) leaves the box 32 steps further on. The release needs its own step, or the
    // next tap of the same key would not be a new press.
    CallNamed(self, "keyboard_key_press", key);
    game.RunFrames(1);
    CallNamed(self, "keyboard_key_release", key);
    game.RunFrames(1);
}

// Creates the box through the game's own instance_create, so its create event has run by the time
// it returns, and then looks it up by object. Callers let the previous box leave first, so that
// Find has a single candidate.
CInstance* OpenBox(GameChild& game, CInstance* globals)
{
    Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_unlock_everything);
    return game.Find(game_object::obj_unlock_everything);
}

TEST(NoticeBoxes, TheConfirmationUnlocksOnlyOnItsSecondAnswer)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        // A known starting value, so that the later checks for 0 and 1 measure what the box did
        // and not what the game had loaded.
        Cell_Set(Global_Cell(global::no_trophy), 0.0);

        // Cancelled: the box closes and nothing is unlocked.
        CInstance* box = OpenBox(game, globals);
        if (!box) return game.Check(false, "the box exists");
        // ValueText puts quotation marks around text, which is why each expected state carries
        // escaped quotes.
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"growing\""), "state at creation");
        // The width is already set at creation, before a step has run. A lower bound is enough
        // here, as the exact width depends on the text.
        game.Check(Var(box, slot::grow_max_w) > 100.0, "grow_max_w holds the question's width");
        Tap(game, box, kVkEscape);   // not open yet: ignored
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"growing\""), "escape while growing");
        // Thirty steps are half a second at 60 steps a second. With the two of the ignored Escape,
        // the box is 32 steps old at the next check.
        game.RunFrames(30);
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"active\""), "open after half a second");
        // The check leaves a tenth of slack, so the box may turn active before it has reached its
        // full width.
        game.Check(Var(box, slot::grow_w) > 0.9 * Var(box, slot::grow_max_w), "grown nearly to its width");
        Tap(game, box, kVkEscape);
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"shrinking\""), "escape when open");
        // Asked straight after the tap, so the sound does not have to outlast the closing of the
        // box.
        game.Check(CallNamed(box, "audio_is_playing", game_sound::snd_gong).True(), "the gong sounds");
        // With the tap's two steps this gives the box 18 steps from the key press to shrink and
        // remove itself. From here on its pointer is not read again; CountOf tells whether it is
        // gone.
        game.RunFrames(16);
        game.CheckEqual(game.CountOf(game_object::obj_unlock_everything), 0, "the box is gone");
        game.CheckEqual(Global_Real(global::no_trophy), 0.0, "nothing unlocked after cancelling");

        // The selection stays within the two answers; the first answer only closes.
        box = OpenBox(game, globals);
        if (!box) return game.Check(false, "the second box exists");
        // The arrow taps fall in the box's first eight steps, ahead of the wait for it to open, so
        // the selection has to move without waiting for the active state. Left on the first answer
        // must stay at 0, neither going to -1 nor wrapping to 1.
        Tap(game, box, kVkLeft);
        game.CheckEqual(Var(box, slot::current_pos), 0.0, "left at the first answer");
        // Two taps to the right tell a stop from a wrap: the position goes 0, 1, 1, while wrapping
        // would bring it back to 0.
        Tap(game, box, kVkRight);
        Tap(game, box, kVkRight);
        game.CheckEqual(Var(box, slot::current_pos), 1.0, "right twice");
        // Goes back from 1 to 0, so that the Enter below takes the first answer.
        Tap(game, box, kVkLeft);
        game.RunFrames(30);
        Tap(game, box, kVkEnter);
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"shrinking\""), "enter on the first answer");
        game.CheckEqual(Global_Real(global::no_trophy), 0.0, "the first answer unlocks nothing");
        // Lets the second box leave before the third is opened, as OpenBox looks its box up by
        // object and could otherwise return the old one.
        game.RunFrames(16);

        // The second answer unlocks everything with the chime.
        box = OpenBox(game, globals);
        if (!box) return game.Check(false, "the third box exists");
        game.RunFrames(30);
        // A new box starts on the first answer, so a single Right reaches the second.
        Tap(game, box, kVkRight);
        Tap(game, box, kVkEnter);
        game.CheckEqual(Global_Real(global::no_trophy), 1.0, "no_trophy after unlocking");
        game.CheckEqual(Global_Real(global::chapter2_unlocked), 1.0, "chapter 2 open");
        game.Check(CallNamed(globals, "audio_is_playing", game_sound::snd_chimechord).True(), "the chime sounds");
        game.RunFrames(16);
        game.CheckEqual(game.CountOf(game_object::obj_unlock_everything), 0, "the last box is gone");
        // Asked last, so that it covers the steps of all three boxes.
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(NoticeBoxes, TheChapterNoticeIsQueuedOnceAndAnEmptyBoxLeavesAtOnce)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        // Puts the game in the state where the notice is due: chapter 2 is open and its notice has
        // not been shown. Both values must be in place before the box is created, because the
        // queue is built during creation.
        Cell_Set(Global_Cell(global::unlock_1_notice), 0.0);
        Cell_Set(Global_Cell(global::chapter2_unlocked), 1.0);
        Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_notification_controller);
        CInstance* box = game.Find(game_object::obj_notification_controller);
        if (!box) return game.Check(false, "the notice box exists");
        // The flag is already set though no step has run, so the notice counts as shown from
        // creation and not from the player's answer. That is what leaves the second box below with
        // nothing to queue.
        game.CheckEqual(Global_Real(global::unlock_1_notice), 1.0, "unlock_1_notice");
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"growing\""), "state");
        game.CheckEqual(Var(box, slot::list_size), 1.0, "queued notices");
        // The value 0 is the entry that the box's title array is read with on the next line.
        game.CheckEqual(Var(box, slot::current_value), 0.0, "the chapter-2 notice");
        game.CheckEqual(ValueText(Cell_Element(Self_Cell(box, slot::title), Element(0))), std::string("\"New levels are open\""),
                        "its title");
        game.RunFrames(30);
        game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"active\""), "open after half a second");
        game.CheckEqual(game.CountOf(game_object::obj_notification_controller), 1, "it waits for an answer");

        // Already shown: the second box has nothing to show and leaves after a step.
        Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_notification_controller);
        // No step has run since the creation, so even an empty box is counted at first. After
        // three steps the count falls to 1 and not to 0, because the first box is still waiting
        // for its answer.
        game.CheckEqual(game.CountOf(game_object::obj_notification_controller), 2, "a second box");
        game.RunFrames(3);
        game.CheckEqual(game.CountOf(game_object::obj_notification_controller), 1, "the empty box left");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(NoticeBoxes, TheChapterNoticeClosesOnEnterOrEscapeForAPlayerWithoutAPad)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        for (int32_t key : {kVkEnter, kVkEscape}) {
            // Set again for each key: the box of the Enter round leaves unlock_1_notice at 1, and
            // without the reset the Escape round would get an empty box that leaves by itself.
            Cell_Set(Global_Cell(global::unlock_1_notice), 0.0);
            Cell_Set(Global_Cell(global::chapter2_unlocked), 1.0);
            Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_notification_controller);
            CInstance* box = game.Find(game_object::obj_notification_controller);
            if (!box) return game.Check(false, "the notice box exists");
            game.RunFrames(30);
            game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"active\""), "open");
            Tap(game, box, key);
            game.CheckEqual(ValueText(Self_Cell(box, slot::state)), std::string("\"shrinking\""),
                            "shrinking after key " + std::to_string(key));
            // These steps come on top of the two of the tap. The box has to be gone before the
            // next round, where Find must return the new one.
            game.RunFrames(20);
            game.CheckEqual(game.CountOf(game_object::obj_notification_controller), 0,
                            "closed a quarter second after key " + std::to_string(key));
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// Pixels of a box's drawing: the box's draw event runs into a surface the size of the room, and
// the colours are counted inside rectangles of it.
struct Band {
    // Pixel coordinates on the surface. The right and bottom edges lie outside the band, as Count
    // stops before them.
    int left, top, right, bottom;
};

// Holds the surface for as long as the object lives and makes its calls through the box, so the
// box must still exist when the destructor frees the surface. The tests run no steps while a
// picture is alive, which keeps the box from leaving.
class BoxPicture {
public:
    BoxPicture(CInstance* box) : m_box(box), m_surface(CallNamed(box, "surface_create", 1920, 1080)) {}
    ~BoxPicture() { CallNamed(m_box, "surface_free", m_surface); }

    void Draw(void (*drawEvent)(CInstance*, CInstance*))
    {
        // The order matters: the target is set before clearing and drawing, and reset before
        // anything else draws or reads. Clearing to black each time removes the previous picture,
        // and black is none of the counted colours.
        CallNamed(m_box, "surface_set_target", m_surface);
        CallNamed(m_box, "draw_clear", 0);
        drawEvent(m_box, m_box);
        CallNamed(m_box, "surface_reset_target");
    }
    int Count(const Band& band, double colour) const
    {
        int count = 0;
        // Looks at every second pixel in both directions, a quarter of the area: the band from 860
        // to 958 and 605 to 670 gives 49 x 33 = 1617 samples. The colour must match exactly, so
        // blended pixels at the edges of letters are not counted, and the tests ask for low
        // minimum counts.
        for (int y = band.top; y < band.bottom; y += 2)
            for (int x = band.left; x < band.right; x += 2)
                count += CallNamed(m_box, "surface_getpixel", m_surface, x, y).Real() == colour ? 1 : 0;
        return count;
    }

private:
    CInstance* m_box;
    HeldValue m_surface;
};

// Colours are numbers with red in the lowest byte, then green, then blue: 65280 is 255 * 256 and
// 16711680 is 255 * 65536. Three pure colours cannot be taken for one another or for the black
// background.
constexpr double kWall = 65280;        // green
constexpr double kPainted = 255;       // red
constexpr double kBackground = 16711680;   // blue

// Palette entries lie one after another from first_colour, so an entry's index is added to it. The
// tests run no steps between this call and the drawing, so no step of the game can change the
// colours again.
void SetPalette()
{
    Cell_Set(Global_Cell(global::first_colour + palette::wallColor), kWall);
    Cell_Set(Global_Cell(global::first_colour + palette::wallPaintedColor), kPainted);
    Cell_Set(Global_Cell(global::first_colour + palette::bgColor), kBackground);
}

// Writes the state and the full size directly instead of running steps. A box can thus be
// "growing" at full size, which shows that an empty picture comes from the state and not from a
// small width.
void OpenFully(CInstance* box, const char* state)
{
    Cell_Set(Self_Cell(box, slot::state), state);
    Cell_Set(Self_Cell(box, slot::grow_w), Var(box, slot::grow_max_w));
    Cell_Set(Self_Cell(box, slot::grow_h), Var(box, slot::grow_max_h));
}

// In a 1920 x 1080 room: the question in the wall colour above the middle, the answer "No" left
// of the middle and "Yes" right of it, the chosen one in the painted colour; nothing while growing.
TEST(NoticeBoxes, TheConfirmationDrawsItsQuestionAndMarksTheChosenAnswer)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        SetPalette();
        CInstance* box = OpenBox(game, globals);
        if (!box) return game.Check(false, "the box exists");
        // The bands follow the room's middle at (960, 540): the question is centred on 960 and
        // ends above 540, and the answers lie below it with a gap of four pixels around 960, so
        // neither band takes in the other answer.
        const Band question{660, 420, 1260, 500};
        const Band leftAnswer{860, 605, 958, 670};
        const Band rightAnswer{962, 605, 1080, 670};
        const Band corner{0, 0, 200, 200};
        BoxPicture picture(box);

        OpenFully(box, "growing");
        picture.Draw(ksl_Object_obj_unlock_everything_Draw_0);
        for (const Band& band : {question, leftAnswer, rightAnswer})
            game.CheckEqual(picture.Count(band, kWall) + picture.Count(band, kPainted), 0, "nothing drawn while growing");

        OpenFully(box, "active");
        // Each row gives the chosen position and the colours expected left and right. Choosing the
        // other answer swaps the two colours.
        const struct {
            double chosen;
            double leftColour, rightColour;
        } rows[] = {{0, kPainted, kWall}, {1, kWall, kPainted}};
        for (const auto& row : rows) {
            const std::string what = "answer " + std::to_string(int(row.chosen)) + " chosen: ";
            // Written directly, as no key is needed to test what the drawing makes of the
            // position.
            Cell_Set(Self_Cell(box, slot::current_pos), row.chosen);
            picture.Draw(ksl_Object_obj_unlock_everything_Draw_0);
            game.Check(picture.Count(question, kWall) > 100, what + "the question in the wall colour");
            game.CheckEqual(picture.Count(question, kPainted), 0, what + "no painted colour in the question");
            // The colour an answer must not show. In the first row the left answer is painted, so
            // otherLeft is the wall colour and otherRight the painted one.
            const double otherLeft = row.leftColour == kWall ? kPainted : kWall;
            const double otherRight = row.rightColour == kWall ? kPainted : kWall;
            game.Check(picture.Count(leftAnswer, row.leftColour) > 20, what + "the left answer's colour");
            game.CheckEqual(picture.Count(leftAnswer, otherLeft), 0, what + "the left answer has one colour");
            game.Check(picture.Count(rightAnswer, row.rightColour) > 20, what + "the right answer's colour");
            game.CheckEqual(picture.Count(rightAnswer, otherRight), 0, what + "the right answer has one colour");
            // Counts are never negative, so a sum of 0 means that none of the three colours is
            // there.
            game.CheckEqual(picture.Count(corner, kWall) + picture.Count(corner, kPainted) + picture.Count(corner, kBackground), 0,
                            what + "nothing in the corner");
        }
    });
}

// The chapter notice: its title above the middle and its body below it, both in the painted
// colour, only while active; the title and the new-game menu behind it fade with its width.
TEST(NoticeBoxes, TheChapterNoticeDrawsTitleAndBodyWhileActive)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        SetPalette();
        Cell_Set(Global_Cell(global::unlock_1_notice), 0.0);
        Cell_Set(Global_Cell(global::chapter2_unlocked), 1.0);
        Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_notification_controller);
        CInstance* box = game.Find(game_object::obj_notification_controller);
        if (!box) return game.Check(false, "the notice box exists");
        // Both bands are centred on 960; the title's ends above the room's middle at 540 and the
        // body's starts below it.
        const Band title{560, 440, 1360, 526};
        const Band body{560, 560, 1360, 630};
        BoxPicture picture(box);

        OpenFully(box, "growing");
        picture.Draw(ksl_Object_obj_notification_controller_Draw_0);
        game.CheckEqual(picture.Count(title, kPainted) + picture.Count(body, kPainted), 0, "nothing drawn while growing");

        OpenFully(box, "active");
        picture.Draw(ksl_Object_obj_notification_controller_Draw_0);
        game.Check(picture.Count(title, kPainted) > 100, "the title in the painted colour");
        game.Check(picture.Count(body, kPainted) > 50, "the body in the painted colour");
        // Unlike the question of the confirmation box, neither text uses the wall colour.
        game.CheckEqual(picture.Count(title, kWall) + picture.Count(body, kWall), 0, "no wall colour");

        // Half open: the menus behind it stand at half their alpha.
        Game_Call(globals, globals, game_function::instance_create, 0, 0, game_object::obj_gelshape_title);
        CInstance* titlePicture = game.Find(game_object::obj_gelshape_title);
        if (!titlePicture) return game.Check(false, "the title picture exists");
        // Only the width is halved; the state stays active. The draw event then writes to the
        // other instance, and its alpha can be compared without a tolerance because 0.5 is exact
        // in binary.
        Cell_Set(Self_Cell(box, slot::grow_w), Var(box, slot::grow_max_w) / 2);
        picture.Draw(ksl_Object_obj_notification_controller_Draw_0);
        game.CheckEqual(Var(titlePicture, slot::alpha), 0.5, "the title picture's alpha");
    });
}

}  // namespace
