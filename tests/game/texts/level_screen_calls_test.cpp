// The level-complete prompt and the death screen, read through the drawing, sound and gamepad
// built-ins they call (each call still reaches the real built-in): the blend mode by room type,
// where the pictures stand, which best-time table a hard game reads, the room-end fade of the
// strings, the face button of room_longg, and the death screen in rooster and the new-age levels.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "game/level_flow/level_road_kit.h"
#include "game/texts/texts_test_kit.h"
#include "runner/instances/instance_commands.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using game_test::ValueText;
using namespace texts_test;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
namespace spr = game_sprite;

constexpr double kAdd = 1;
constexpr double kSubtract = 3;
constexpr double kNormal = 0;
// Event numbers for Perform, passed as a type and a number within it: kOther goes with kRoomEnd,
// and kStep with 0.
constexpr int32_t kOther = 7;
constexpr int32_t kRoomEnd = 5;
constexpr int32_t kStep = 3;

// One recorded call: the built-in's name and its arguments as the tests print values.
struct Call {
    std::string function;
    std::vector<std::string> arguments;
};
// Filled by Watched in the order of the calls. Nothing empties it by itself, so each check clears
// it just before the event it wants to see.
std::vector<Call> g_calls;
std::set<double> g_pressedButtons;

// The position in this list is the N of Watched and the index into g_originals, so all three stay
// in step when a name is added.
const char* const kWatched[] = {"draw_set_blend_mode", "draw_sprite_ext", "draw_text", "draw_text_transformed",
                                "audio_sound_gain"};
constexpr int kWatchedCount = int(std::size(kWatched));
BuiltinHandler g_originals[kWatchedCount] = {};

// A handler is a plain function with no room for data of its own, so the name it stands for is
// built in as N and each watched built-in gets its own instance.
template <int N>
void Watched(ScriptValue& result, CInstance* self, CInstance* other, int32_t count, ScriptValue* arguments)
{
    Call call{kWatched[N], {}};
    // The arguments are turned into text before the real built-in runs, so the record shows what
    // the caller passed.
    for (int32_t n = 0; n < count; ++n) call.arguments.push_back(ValueText(arguments[n]));
    g_calls.push_back(call);
    // Passing the call on keeps the result and the effects of the real built-in, so the events
    // under test run as usual.
    g_originals[N](result, self, other, count, arguments);
}

// Gamepad 0's buttons in g_pressedButtons count as pressed this step.
void Pressed(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // Any other gamepad, an unlisted button or a wrong number of arguments gives 0.
    const bool pressed = count == 2 && Cell_Real(arguments[0]) == 0 && g_pressedButtons.count(Cell_Real(arguments[1])) > 0;
    result.SetReal(pressed ? 1.0 : 0.0);
}

// Gives null when the name is not registered, because the handler is then never filled in.
// WatchAll depends on that to notice a misspelled name.
BuiltinHandler Original(const char* name)
{
    int32_t id = -1;
    const BuiltinFunction* row = nullptr;
    BuiltinHandler handler = nullptr;
    int32_t argumentCount = 0;
    if (Code_Function_IdFromName(name, id)) Code_Function_GetInfo(id, row, handler, argumentCount);
    return handler;
}

// The sequence 0 to kWatchedCount - 1 unpacks into one Watched handler for each name. It is meant
// to run once, before the events that are recorded.
template <int... N>
bool WatchAll(std::integer_sequence<int, N...>)
{
    const BuiltinHandler handlers[] = {Watched<N>...};
    for (int n = 0; n < kWatchedCount; ++n) {
        // The original has to be fetched before the replacement, as afterwards the name leads to
        // Watched itself and passing the call on would never end.
        g_originals[n] = Original(kWatched[n]);
        if (!g_originals[n]) return false;
        Code_Function_ReplaceHandler(kWatched[n], handlers[n]);
    }
    // This one is replaced without keeping the original, so a real gamepad cannot influence the
    // result.
    Code_Function_ReplaceHandler("gamepad_button_check_pressed", Pressed);
    return true;
}

// Returns copies in call order, so a result stays valid after g_calls is cleared for the next
// event.
std::vector<Call> CallsTo(const std::string& function)
{
    std::vector<Call> found;
    for (const Call& call : g_calls)
        if (call.function == function) found.push_back(call);
    return found;
}

std::string Joined(const std::vector<std::string>& values)
{
    std::string text;
    for (const std::string& value : values) text += (text.empty() ? "" : ", ") + value;
    return text;
}

// Prints a number the way recorded arguments are printed, so both sides of a comparison share one
// format.
std::string Num(double value) { return ValueText(ScriptValue::MakeReal(value)); }

// The blend modes the event sets, in order.
std::string BlendModes(CInstance* self)
{
    g_calls.clear();
    Perform(self, kDraw, kDrawGui);
    std::vector<std::string> modes;
    // A call without arguments would throw here instead of being passed over.
    for (const Call& call : CallsTo("draw_set_blend_mode")) modes.push_back(call.arguments.at(0));
    return Joined(modes);
}

using level_road::PretendRoom;

// The instance is created as another object and then changed into a level controller, and the two
// slots the screens need are set by hand. The timer of 600 steps is 10 seconds at a room speed of
// 60, which BestTimeTables later expects as "10".
CInstance* StandInLevelController(CInstance* any)
{
    CInstance* controller = Create(any, obj::obj_drawn_hardmode);
    Command_ChangeInstance(controller, obj::obj_level_controller, false);
    SetVar(controller, slot::restarting, 0);
    SetVar(controller, slot::current_level_timer, 600);
    return controller;
}

// room_type against the blend mode each presentation sets first; the last is global_blend_mode.
void BlendModesByRoomType(GameChild& game, CInstance* times, CInstance* pictures, CInstance* died)
{
    const double global = 2;   // a mode no table entry sets, so the table's own stands out
    Cell_Set(Global_Cell(global::global_blend_mode), global);
    const std::string g = Num(global);
    const std::string add = Num(kAdd), subtract = Num(kSubtract), normal = Num(kNormal);
    struct Row {
        // A double, because the rows also try values between and outside the table's entries, such
        // as 2.5 and -1, which must leave the mode unchanged.
        double roomType;
        std::string times, pictures, died;
    };
    // The picture display sets normal for its last frame; "" is a table entry of unchanged.
    const Row rows[] = {
        {0, add, add, add},           {1, "", subtract, subtract}, {2, "", subtract, subtract},
        {3, normal, subtract, subtract}, {4, "", subtract, subtract}, {5, "", add, add},
        {6, "", subtract, subtract}, {7, "", subtract, subtract}, {8, "", add, add},
        {9, "", subtract, subtract}, {95, normal, "", ""},         {10, "", "", ""},
        {2.5, "", "", ""},           {-1, "", "", ""},
    };
    // Puts the table's mode before the modes that always follow and drops it where the entry is
    // empty. For room type 0 the picture display gives "1, 0, 2": add, normal, global. For room
    // type 10 it gives "0, 2".
    const auto then = [](const std::string& first, const std::string& rest) { return first.empty() ? rest : first + ", " + rest; };
    for (const Row& row : rows) {
        Cell_Set(Global_Cell(global::room_type), row.roomType);
        const std::string what = "room_type " + Num(row.roomType);
        game.CheckEqual(BlendModes(times), then(row.times, g), what + ", time display");
        game.CheckEqual(BlendModes(pictures), then(row.pictures, normal + ", " + g), what + ", picture display");
        game.CheckEqual(BlendModes(died), then(row.died, g), what + ", death screen");
    }
    // Both go back to 0 so the checks that follow do not inherit the last row.
    Cell_Set(Global_Cell(global::global_blend_mode), 0.0);
    Cell_Set(Global_Cell(global::room_type), 0.0);
}

void PicturesStandWhereTheyShould(GameChild& game, CInstance* pictures, CInstance* died)
{
    const std::string white = Num(16777215);
    // The colour and the alphas are read from the object instead of written down, as only their
    // place in the calls matters here, not their values at this moment.
    const std::string colour = ValueText(Self_Cell(pictures, slot::color));
    g_calls.clear();
    Perform(pictures, kDraw, kDrawGui);
    std::vector<std::string> sprites;
    for (const Call& call : CallsTo("draw_sprite_ext")) sprites.push_back("(" + Joined(call.arguments) + ")");
    const std::string congrats = ValueText(Self_Cell(pictures, slot::congrats_alpha));
    const std::string cont = ValueText(Self_Cell(pictures, slot::continue_alpha));
    // Builds the expected arguments in the order of draw_sprite_ext: sprite, frame, x, y, both
    // scales, rotation, colour, alpha. The parentheses keep neighbouring calls apart in the joined
    // text.
    const auto sprite = [&](int32_t index, int frame, double y, const std::string& alpha) {
        return "(" + Joined({Num(index), Num(frame), "960", Num(y), "0.75", "0.75", "0", colour, alpha}) + ")";
    };
    // One joined text checks the number and order of the calls as well as their arguments. Frame 1
    // takes continue_alpha, while frames 2 and 3 take congrats_alpha like the congratulations.
    game.CheckEqual(Joined(sprites),
                    Joined({sprite(spr::spr_drawing_congrats, 0, 270, congrats), sprite(spr::spr_drawing_continue, 1, 810, cont),
                            sprite(spr::spr_drawing_continue, 2, 810, congrats),
                            sprite(spr::spr_drawing_continue, 3, 810, congrats)}),
                    "the congratulations at (960, 270) and the continue frames at (960, 810), at 0.75");

    Cell_Set(Global_Cell(global::new_age), 1.0);
    g_calls.clear();
    Perform(pictures, kDraw, kDrawGui);
    auto drawn = CallsTo("draw_sprite_ext");
    game.CheckEqual(drawn.size(), size_t(1), "new age: one picture");
    // A failed check does not stop the function, so the first element is only read when there is
    // one.
    if (!drawn.empty())
        game.CheckEqual(Joined(drawn[0].arguments),
                        Joined({Num(spr::spr_drawn_square), "1", "960", "540", "0.75", "0.75", "0", white, cont}),
                        "new age: the square at the window's middle");
    g_calls.clear();
    Perform(died, kDraw, kDrawGui);
    drawn = CallsTo("draw_sprite_ext");
    // The test set image_alpha to 0.75 beforehand, a value that cannot be mistaken for a fixed
    // alpha of 1.
    const std::string alpha = ValueText(Builtin_Get(died, var::image_alpha).value);
    game.CheckEqual(drawn.size(), size_t(1), "new age death screen: one picture");
    if (!drawn.empty())
        game.CheckEqual(Joined(drawn[0].arguments),
                        Joined({Num(spr::spr_drawn_triangle), "0", "960", "540", "0.5", "0.5", "0", white, alpha}),
                        "new age death screen: the triangle at the middle, at half size");
    // Back to the ordinary screen before the try-again picture is checked, and for the helpers
    // that run later.
    Cell_Set(Global_Cell(global::new_age), 0.0);
    g_calls.clear();
    Perform(died, kDraw, kDrawGui);
    drawn = CallsTo("draw_sprite_ext");
    game.CheckEqual(drawn.size(), size_t(1), "death screen: one picture");
    if (!drawn.empty())
        game.CheckEqual(Joined(drawn[0].arguments),
                        Joined({Num(spr::spr_drawing_tryagain), "0", "1060", "540", "1", "1", "0", white, alpha}),
                        "death screen: the try-again picture 100 right of the middle");
    game.Check(CallsTo("draw_text").empty(), "death screen: no text outside rooster");

    // Lives until the function ends, so the checks for other rooms have to stand above it.
    PretendRoom rooster(game_room::rooster);
    // Two different values far from the window's middle show that the text follows the object's
    // own position, with x and y not swapped.
    Builtin_SetReal(died, var::x, 1234);
    Builtin_SetReal(died, var::y, 567);
    g_calls.clear();
    Perform(died, kDraw, kDrawGui);
    game.Check(CallsTo("draw_sprite_ext").empty(), "rooster: no picture");
    const auto texts = CallsTo("draw_text");
    game.CheckEqual(texts.size(), size_t(1), "rooster: one text");
    if (!texts.empty()) game.CheckEqual(Joined(texts[0].arguments), std::string("1234, 567, \"tryagain\""), "rooster: tryagain at x, y");
}

// The second text the time display draws is the best-time line: its label, a space, the time.
void BestTimeTables(GameChild& game, CInstance* any, CInstance* times)
{
    // The same entry gets a different time in each table, so the end of the drawn line tells which
    // table was read.
    Cell_SetElement(Global_Cell(global::best_time), Element2(1, 2), 11.0);
    Cell_SetElement(Global_Cell(global::best_time_ngp), Element2(1, 2), 22.0);
    struct Row {
        double hardMode, chapter;
        const char* ends;
    };
    // A hard game reads best_time_ngp in chapters 2 and 3.5 but best_time from 4 on, so the limit
    // lies above 3.5. Outside hard mode best_time is read even in chapter 5.
    for (const Row& row : {Row{0, 2, " 11\""}, Row{1, 2, " 22\""}, Row{1, 3.5, " 22\""}, Row{1, 4, " 11\""}, Row{1, 5, " 11\""},
                           Row{0, 5, " 11\""}}) {
        Cell_Set(Global_Cell(global::hard_mode), row.hardMode);
        Cell_Set(Global_Cell(global::current_chapter), row.chapter);
        g_calls.clear();
        Perform(times, kDraw, kDrawGui);
        const auto texts = CallsTo("draw_text_transformed");
        const std::string what = "hard_mode " + Num(row.hardMode) + ", chapter " + Num(row.chapter);
        game.CheckEqual(texts.size(), size_t(2), what + ": the time and the best time");
        if (texts.size() < 2) continue;
        // Argument 2 is the text, after x and y.
        const std::string best = texts[1].arguments.at(2);
        // The last four characters are the blank, two digits and the closing quote that ValueText
        // adds. The size test comes first because the start position would wrap round on a shorter
        // text.
        game.Check(best.size() > 4 && best.compare(best.size() - 4, 4, row.ends) == 0, what + ": the best-time line " + best);
    }
    Cell_Set(Global_Cell(global::hard_mode), 0.0);
    Cell_Set(Global_Cell(global::current_chapter), 1.0);

    // In rooster the level time is the rooster controller's.
    CInstance* rooster = Create(any, obj::obj_drawn_hardmode);
    Command_ChangeInstance(rooster, obj::obj_control_rooster, false);
    SetVar(rooster, slot::current_level_timer, 150);
    for (const auto& [room, time] : {std::pair{game_room::rooster, "\"2.50\""}, {game_room::room_intro, "\"10\""}}) {
        PretendRoom pretend(room);
        g_calls.clear();
        Perform(times, kDraw, kDrawGui);
        const auto texts = CallsTo("draw_text_transformed");
        game.Check(!texts.empty() && texts[0].arguments.at(2) == time,
                   "the level time in room " + std::to_string(room) + ": " + (texts.empty() ? "none" : texts[0].arguments.at(2)));
    }
    Game_Call(any, any, game_function::instance_destroy, rooster->id);
}

void StringsFadeAtRoomEnd(GameChild& game, CInstance* any, CInstance* times, CInstance* pictures)
{
    const std::string aud = ValueText(Self_Cell(times, slot::aud));
    const std::string aud2 = ValueText(Self_Cell(times, slot::aud2));
    // The room-end event skips a voice that no longer plays, so without this the fade check could
    // fail for want of a sound.
    game.Check(CallNamed(any, "audio_is_playing", Self_Cell(times, slot::aud)).True(), "the strings play");
    g_calls.clear();
    Perform(times, kOther, kRoomEnd);
    std::vector<std::string> gains;
    for (const Call& call : CallsTo("audio_sound_gain")) gains.push_back("(" + Joined(call.arguments) + ")");
    game.CheckEqual(Joined(gains), "(" + aud + ", 0, 1000), (" + aud2 + ", 0, 1000)", "both voices fade over 1000 ms");
    g_calls.clear();
    Perform(pictures, kOther, kRoomEnd);
    game.Check(CallsTo("audio_sound_gain").empty(), "the picture display has no strings to fade");
    // With the first voice stopped, the same event must touch only the second.
    CallNamed(any, "audio_stop_sound", Self_Cell(times, slot::aud));
    g_calls.clear();
    Perform(times, kOther, kRoomEnd);
    gains.clear();
    for (const Call& call : CallsTo("audio_sound_gain")) gains.push_back("(" + Joined(call.arguments) + ")");
    game.CheckEqual(Joined(gains), "(" + aud2 + ", 0, 1000)", "a voice that stopped is left alone");
}

void FaceButtonsOfRoomLongg(GameChild& game, CInstance* any)
{
    // The numbers of the gamepad's face buttons as the built-in receives them. Only the first and
    // the third start the fade, and only in room_longg.
    constexpr double face1 = 32769, face2 = 32770, face3 = 32771, face4 = 32772;
    struct Row {
        int32_t room;
        double button;
        bool fades;
    };
    const Row rows[] = {
        {game_room::room_longg, face1, true},  {game_room::room_longg, face3, true}, {game_room::room_longg, face2, false},
        {game_room::room_longg, face4, false}, {game_room::room_intro, face1, false}, {game_room::room_art, face3, false},
    };
    for (const Row& row : rows) {
        // A new prompt for each row, because a fade once begun goes on by itself and would carry
        // over into the next.
        CInstance* prompt = Create(any, obj::obj_pressA);
        SetVar(prompt, slot::congrats_alpha, 0.5);
        SetVar(prompt, slot::continue_alpha, 0.5);
        SetVar(prompt, slot::music_alpha, 0.5);
        SetVar(prompt, slot::congrats_trigger, 0);
        PretendRoom pretend(row.room);
        // The button counts as pressed for exactly one step event, since the set is emptied right
        // after it.
        g_pressedButtons = {row.button};
        Perform(prompt, kStep, 0);
        g_pressedButtons.clear();
        const std::string what = "room " + std::to_string(row.room) + ", button " + Num(row.button);
        game.CheckEqual(Var(prompt, slot::alpha_minus), row.fades ? 1.0 : 0.0, what + ": alpha_minus");
        // One step of the fade takes 0.04 off, so 0.5 becomes 0.46. Where the button does nothing
        // the value stays at 0.5.
        game.CheckNear(Var(prompt, slot::continue_alpha), row.fades ? 0.46 : 0.5, 1e-9, what + ": continue_alpha");
        game.CheckNear(Var(prompt, slot::congrats_alpha), row.fades ? 0.46 : 0.5, 1e-9, what + ": congrats_alpha");
        if (row.fades) {
            // The set is empty by now, so this second step fades only because alpha_minus was
            // kept. Over both steps music_alpha falls by 0.08, from 0.5 to 0.42.
            Perform(prompt, kStep, 0);
            game.CheckNear(Var(prompt, slot::music_alpha), 0.42, 1e-9, what + ": the fade goes on without the button");
        }
        Game_Call(any, any, game_function::instance_destroy, prompt->id);
    }
}

TEST(LevelScreenCalls, BlendModesPlacesTablesSoundsAndButtons)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = StartInIntro(game);
        if (!any) return;
        game.Check(WatchAll(std::make_integer_sequence<int, kWatchedCount>{}), "the built-ins are watched");
        // The expected times rest on this: steps divided by 60 give seconds.
        Builtin_SetReal(any, var::room_speed, 60);
        CallNamed(any, "instance_deactivate_object", obj::obj_level_controller);
        StandInLevelController(any);
        Cell_Set(Global_Cell(global::current_chapter), 1.0);
        Cell_Set(Global_Cell(global::last_chapter), 1.0);
        Cell_Set(Global_Cell(global::last_level), 3.0);
        Cell_Set(Global_Cell(global::new_age), 0.0);
        Cell_Set(Global_Cell(global::time_mode), 1.0);
        // The prompt picks its presentation from time_mode while it is created, so the global is 1
        // for this one and set to 0 before the next. The text_active checks below confirm that the
        // two differ.
        CInstance* times = Create(any, obj::obj_pressA);
        Cell_Set(Global_Cell(global::time_mode), 0.0);
        CInstance* pictures = Create(any, obj::obj_pressA);
        CInstance* died = Create(any, obj::obj_youDied);
        if (!times || !pictures || !died) return game.Check(false, "the prompts and the death screen");
        game.CheckEqual(Var(times, slot::text_active), 1.0, "one prompt shows the times");
        game.CheckEqual(Var(pictures, slot::text_active), 0.0, "the other the pictures");
        Target_SetReal(obj::obj_controller_ripple, slot::shader_enabled, 1);
        Builtin_SetReal(died, var::image_alpha, 0.75);

        // The helpers share these three objects. They put the globals they switch, such as
        // room_type, new_age and hard_mode, back to a plain game, and the one that stops a voice
        // runs after those that draw.
        BlendModesByRoomType(game, times, pictures, died);
        PicturesStandWhereTheyShould(game, pictures, died);
        BestTimeTables(game, any, times);
        StringsFadeAtRoomEnd(game, any, times, pictures);
        FaceButtonsOfRoomLongg(game, any);
        // Checked last so that it covers the events of all the helpers above.
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
