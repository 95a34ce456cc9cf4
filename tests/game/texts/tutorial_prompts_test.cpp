// The tutorial prompts: which show in hard mode and in which language, picture or text chosen at
// creation; the key icons of the paint and detach prompts while no gamepad is connected, and the
// move-slower sentence with its R2 icon.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/palette_colours.h"
#include "game/menus/menu_test_kit.h"
#include "game/texts/texts_test_kit.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using game_test::ValueText;
using menu_test::Picture;
using namespace texts_test;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;

constexpr double kBmAdd = 1;   // the prompt draws its sentence added to what lies below

// Tells whether an instance survives its own create event. It asks instance_exists about the
// returned id with no frame in between, so false means the create event itself ended the prompt.
// It does not go through Create, since it needs no pointer to an instance that may already be
// gone.
bool Made(CInstance* any, int32_t object)
{
    const HeldValue id = Game_Call(any, any, game_function::instance_create, 600, 300, object);
    CompleteRippleControllers(any);
    return Exists(any, id.Real());
}

// Reads the languages object's cell `number` places after tutorial_text_0, so 4 is the move-slower
// sentence. ValueText puts strings in quotes, so compare the result with another ValueText and not
// with bare words.
std::string Tutorial(int32_t number)
{
    return ValueText(Target_Get(obj::obj_languages, slot::tutorial_text_0 + number).value);
}

// The white pixels of a row: first, last.
SDL_Joystick* AttachGamepad(GameChild& game)
{
    // The virtual device has 6 axes, 15 buttons and no hats. SDL returns its device index, or a
    // negative number on failure.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    game.Check(device >= 0, "a virtual gamepad is attached");
    CInstance* any = game.Find(game_object::obj_globalvars);
    // The game notices a device while frames run, so this polls for at most 120 of them and stops
    // as soon as slot 0 reports a gamepad. Running out of frames is not reported here; the caller
    // checks the connection itself.
    for (int frame = 0; frame < 120 && !CallNamed(any, "gamepad_is_connected", 0).True(); ++frame) game.RunFrames(1);
    // One more frame lets the game's objects run once with the gamepad already connected.
    game.RunFrames(1);
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
}
// Also used before the first drawing, to start from a state without virtual gamepads. With none
// attached and slot 0 empty, both loops are skipped and one frame runs.
void DetachGamepads(GameChild& game)
{
    // Counts down because a removal shifts the later device indices. With devices 0 and 1,
    // removing 0 first would turn 1 into 0, and index 1 would then name nothing.
    for (int device = SDL_NumJoysticks() - 1; device >= 0; --device) SDL_JoystickDetachVirtual(device);
    CInstance* any = game.Find(game_object::obj_globalvars);
    for (int frame = 0; frame < 120 && CallNamed(any, "gamepad_is_connected", 0).True(); ++frame) game.RunFrames(1);
    game.RunFrames(1);
}

// One child game goes through hard mode, two other languages, a language that is no string, and
// English. The prompts decide in their create events, so a global has to be set before the
// instance that should see it is made.
TEST(TutorialPrompts, HardModeAndTheLanguageDecideAtCreation)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        Cell_Set(Global_Cell(global::hard_mode), 1.0);
        for (const int32_t object : {obj::obj_tut_pop, obj::obj_tut_avoidProjectiles, obj::obj_tut_useGhost,
                                     obj::obj_tut_detach, obj::obj_tut_detach_new, obj::obj_tut_moveSlower})
            game.Check(!Made(any, object), "hard mode ends prompt " + std::to_string(object) + " at creation");
        // Unlike the six above, this prompt outlives its create event in hard mode, so it is made
        // with Create and looked at again after a frame.
        CInstance* push = Create(any, obj::obj_tut_mergeghost, 996, 755);
        // The id is copied while the instance lives. After the frame the pointer may lead to an
        // ended instance, but instance_exists can still be asked about the number.
        const double pushId = push->id;
        game.Check(Exists(any, pushId), "the push prompt lives until its first step");
        // Made before the frame runs, so that the paint prompt has the same chance as the push
        // prompt to end in it.
        CInstance* paints = Create(any, obj::obj_tut_paints, 656, 543);
        const double paintsId = paints->id;
        game.RunFrames(1);
        game.Check(!Exists(any, pushId), "and ends there");
        game.Check(Exists(any, paintsId), "the paint prompt shows in hard mode");
        // Cleared so that the language cases below are not ended by hard mode.
        Cell_Set(Global_Cell(global::hard_mode), 0.0);

        // Pairs a prompt with the number of the tutorial text it shows. The numbers are not
        // unique: obj_tut_detach_new shares text 1 with obj_tut_mergeghost.
        const struct {
            int32_t object;
            int32_t text;
        } translated[] = {{obj::obj_tut_paints, 0},  {obj::obj_tut_mergeghost, 1}, {obj::obj_tut_avoidProjectiles, 2},
                          {obj::obj_tut_pop, 3},     {obj::obj_tut_moveSlower, 4},  {obj::obj_tut_detach, 5},
                          {obj::obj_tut_detach_new, 1}};
        for (const char* language : {"french", "polish"}) {
            Cell_Set(Global_Cell(global::language), language);
            for (const auto& row : translated) {
                CInstance* prompt = Create(any, row.object, 600, 300);
                const std::string what = std::string(language) + " prompt " + std::to_string(row.object);
                game.CheckEqual(Var(prompt, slot::text_active), 1.0, what + " shows its text");
                // Both sides come from the languages object's current texts, so this checks which
                // text the prompt took, not that its words are French or Polish.
                game.CheckEqual(ValueText(Self_Cell(prompt, slot::text)), Tutorial(row.text), what + "'s text");
            }
            game.Check(!Made(any, obj::obj_tut_useGhost), std::string(language) + ": the use-ghost prompt ends");
            game.Check(!Made(any, obj::obj_useghost), std::string(language) + ": the use-ghost picture ends");
        }
        Cell_Set(Global_Cell(global::language), 5.0);
        game.Check(!Made(any, obj::obj_tut_useGhost), "a language that is no string is another language");
        game.CheckEqual(Var(Create(any, obj::obj_tut_pop), slot::text_active), 1.0, "and shows the text");

        // The move-slower prompt is not in this list because in English without a gamepad it shows
        // a sentence, with text_active 1, where these show a picture.
        Cell_Set(Global_Cell(global::language), "english");
        for (const int32_t object : {obj::obj_tut_pop, obj::obj_tut_avoidProjectiles, obj::obj_tut_mergeghost,
                                     obj::obj_tut_detach, obj::obj_tut_paints})
            game.CheckEqual(Var(Create(any, object), slot::text_active), 0.0,
                            "English shows the picture of " + std::to_string(object));
        game.Check(Made(any, obj::obj_tut_useGhost), "the use-ghost prompt shows in English");
        CInstance* picture = Create(any, obj::obj_useghost);
        game.CheckEqual(ValueText(Self_Cell(picture, slot::color)),
                        ValueText(Global_Cell(global::first_colour + 6)), "in the painted-wall colour");
        // The language is read at creation only.
        CInstance* pop = Create(any, obj::obj_tut_pop);
        Cell_Set(Global_Cell(global::language), "french");
        game.RunFrames(1);
        game.CheckEqual(Var(pop, slot::text_active), 0.0, "a later change of language changes nothing");
        Cell_Set(Global_Cell(global::language), "english");
    });
}

TEST(TutorialPrompts, KeyIconsShowWhileNoGamepadIsConnected)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        // The joystick subsystem must be running before devices can be counted, attached or
        // detached.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
        // Outside play the prompts dim; the frames that wait for the gamepad must not fade them.
        Cell_Set(Global_Cell(global::gameState), "active");
        DetachGamepads(game);
        Picture picture(any, 1920, 1080);
        // string_height measures in the current font, so the font is set first. Drawing a prompt
        // may change it, which is why it is set again before the later measurements.
        CallNamed(any, "draw_set_font", Target_Get(obj::obj_languages, slot::font_36));
        const double h36 = CallNamed(any, "string_height", "M").Real();

        CInstance* paints = Create(any, obj::obj_tut_paints, 656, 200);
        SetVar(paints, slot::alpha, 1);
        // Draws one prompt alone on black. Alpha is set anew for each drawing because frames run
        // in between and the prompt's own fade would otherwise decide how bright the pixels are.
        // Blank removes the previous prompt, whose lit pixels LitSpan would count.
        const auto draw = [&](CInstance* who) {
            SetVar(who, slot::alpha, 1);
            picture.Draw([&] {
                Blank(any, 1920, 1080);
                Perform(who, kDraw, 0);
            });
        };
        draw(paints);
        // Row 275 lies 75 below the prompt's y of 200, inside the key icons. The expected first
        // column is 960 - 130 = 830.
        auto keys = LitSpan(picture, 275, 0, 1920, true);
        game.CheckNear(keys.first, 1920 * 0.5 - 130, 1.5, "the keys start 130 left of the room's middle");
        game.CheckNear(keys.second - keys.first + 1, 4 * h36, 3, "four keys");
        game.CheckEqual(ValueText(Self_Cell(paints, slot::_text)), std::string("\"[[VK_W]][[VK_A]][[VK_S]][[VK_D]]\""),
                        "W A S D");
        game.CheckEqual(Builtin(paints, var::image_alpha), 1.0, "the icons take the prompt's alpha");
        // No frame runs between this change and the next drawing, so the draw event itself picks
        // the letters, unlike text_active, which is settled at creation.
        Cell_Set(Global_Cell(global::language), "french");
        draw(paints);
        game.CheckEqual(ValueText(Self_Cell(paints, slot::_text)), std::string("\"[[VK_Z]][[VK_Q]][[VK_S]][[VK_D]]\""),
                        "Z Q S D in French");
        Cell_Set(Global_Cell(global::language), "english");

        CInstance* detach = Create(any, obj::obj_tut_detach, 640, 570);
        SetVar(detach, slot::alpha, 1);
        draw(detach);
        keys = LitSpan(picture, 600, 0, 1920, true);
        game.CheckNear(keys.first, 1920 * 0.5 - 130, 1.5, "the arrows start 130 left of the room's middle");
        CallNamed(any, "draw_set_font", Target_Get(obj::obj_languages, slot::font_36));
        // Four icons as wide as M is high, with three spaces between them. The spaces are measured
        // in the same font as the icons.
        const double arrows = 4 * h36 + 3 * CallNamed(any, "string_width", " ").Real();
        game.CheckNear(keys.second - keys.first + 1, arrows, 4, "four arrows with spaces");
        // Column 650 is near the prompt's own x of 640 and well left of the arrows' start at 830.
        // Comparing with 0 catches a picture of any colour, where the white search would miss one
        // that is not pure white.
        game.CheckEqual(picture.Pixel(650, 600), 0.0, "without a gamepad no picture");

        // The move-slower sentence: its R2 icon behind "Hold ".
        CInstance* slower = Create(any, obj::obj_tut_moveSlower, 648, 368);
        game.CheckEqual(Var(slower, slot::text_active), 1.0, "English without a gamepad: the sentence");
        SetVar(slower, slot::alpha, 1);
        draw(slower);
        game.CheckEqual(ValueText(Self_Cell(slower, slot::text)), std::string("\"Hold [[PS4_R2]] to move slower\""),
                        "the fixed sentence");
        CallNamed(any, "draw_set_font", Target_Get(obj::obj_languages, slot::font_22));
        const double h22 = CallNamed(any, "string_height", "M").Real();
        // The sentence is centred on column 960 by its whole width, token included, then moved 50
        // to the right. A width of 400, for example, gives 960 - 200 + 50 = 810.
        const double start = 960 - CallNamed(any, "string_width", "Hold [[PS4_R2]] to move slower").Real() * 0.5 + 50;
        const auto icon = LitSpan(picture, 368, 0, 1920, true);
        game.CheckNear(icon.first, start + CallNamed(any, "string_width", "Hold ").Real(), 1.5, "the icon after Hold");
        game.CheckNear(icon.second - icon.first + 1, h22, 2, "as high as M");
        // The icon a keyboard player meets is the Shift key's, as the icon drawer draws that key in
        // the sentence's place; with a gamepad it is the PlayStation R2 trigger's.
        const auto sentenceIcon = [&] { return IconPixels(picture, icon.first, int(368 - h22 / 2), int(h22)); };
        // Draws a reference sentence with another token and returns the pixels at the prompt's
        // icon place. Font, start and row match the prompt's, and "Hold " comes first, so the icon
        // lands on the same spot however long the token is. It overwrites what the picture held.
        const auto sentenceWith = [&](const char* token) {
            picture.Draw([&] {
                Blank(any, 1920, 1080);
                DrawIconText(any, Target_Get(obj::obj_languages, slot::font_22).Real(),
                             Global_Real(global::first_colour + palette::player2Color), kBmAdd, start, 368,
                             "Hold " + std::string(token) + " to move slower");
            });
            return sentenceIcon();
        };
        // Taken while the picture still holds the prompt's own drawing, and kept for two
        // comparisons, since sentenceWith draws over it.
        const std::vector<uint32_t> keyboardIcon = sentenceIcon();
        game.CheckEqual(DifferingPixels(keyboardIcon, sentenceWith("[[VK_SHIFT]]")), 0,
                        "without a gamepad the icon is the Shift key");
        // Two different icons still share many pixels, so a twentieth of the icon's square must
        // differ. With h22 at 30 that is more than 45 of the 28 x 28 pixels compared.
        game.Check(DifferingPixels(keyboardIcon, sentenceWith("[[PS3_R2]]")) > h22 * h22 / 20,
                   "and not the R2 trigger");

        // A gamepad: the paint and detach prompts switch in the next frame, the move-slower stays.
        AttachGamepad(game);
        game.Check(CallNamed(any, "gamepad_is_connected", 0).True(), "the gamepad is connected");
        // The same instance as before, not a new one: the prompt has to follow the gamepad while
        // it lives.
        draw(paints);
        game.CheckEqual(LitSpan(picture, 275, 0, 1920, true).first, -1, "no keys under the paint prompt");
        draw(detach);
        game.CheckEqual(LitSpan(picture, 600, 0, 1920, true).first, -1, "the detach prompt draws no arrows");
        game.CheckEqual(Var(slower, slot::text_active), 1.0, "the move-slower prompt asked once");
        draw(slower);
        game.CheckEqual(DifferingPixels(sentenceIcon(), sentenceWith("[[PS3_R2]]")), 0,
                        "with a gamepad the icon is the PlayStation R2 trigger");
        game.CheckEqual(ValueText(Self_Cell(Create(any, obj::obj_tut_moveSlower, 648, 368), slot::text)),
                        std::string("\"Hold R2 to move slower\""),
                        "one made with a gamepad outside its room keeps the room's own sentence");
        DetachGamepads(game);
        game.Check(!CallNamed(any, "gamepad_is_connected", 0).True(), "the gamepad is removed");
        draw(paints);
        keys = LitSpan(picture, 275, 0, 1920, true);
        // LitSpan gives -1 when no white pixel is found, so a positive column means the keys are
        // back. The column and button_layout are in the message to show the state when the check
        // fails.
        game.Check(keys.first > 0, "removed: the keys again " + std::to_string(keys.first) + " " +
                                       std::to_string(Global_Real(global::button_layout)));
    });
}

}  // namespace
