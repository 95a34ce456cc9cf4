// obj_level_controller: the persistent object that runs one level. Its room start resets the
// level's state; alarm 6 has the level reader build the level from temp_ini two steps later and
// alarm 2 switches it on; the step runs the wall layers one after another, hands a death to the
// death script and a win to the completion script, counts the level time and, once the level is
// complete, takes the choice to restart or move on (alarm 9 moves). Draw GUI shows the time in
// the time-trial mode. The numbers passed to Line are the events' steps.
#include "core/counted_array.h"
#include "core/instance.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/level_layers.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
using namespace menu_input;

constexpr int32_t gp_face3 = 32771;
// While room_type holds this value, the step opens the next layer without taking over its room
// type or running the palette script. Alarm 2 makes no such test when the level is switched on.
constexpr double kOpenedRoomTypeKeepsPalette = 99.0;
// Twenty minutes, 1200 seconds. The step multiplies it by the room speed, so at 60 steps a second
// the timer stops growing at 72000, which Draw GUI shows as 1200.
constexpr double kTimerLimitSeconds = 60.0 * 20.0;

bool RoomIs(GameCode& code, int32_t which) { return Real_Equal(code.BuiltinReal(var::room), which); }
bool GameStateIs(const ScriptValue& state, const char* word) { return Cell_TextIs(state, word); }

void SetLayerState(double controller, const char* word)
{
    const CallArgument text(word);
    Target_Set(controller, slot::state, *text.Get());
}

// Picks the chord ahead of the win and leaves it in audio_level_complete, where the completion
// sound script finds it. It runs again at each room start, so a restart can bring another chord.
void ChooseChord(GameCode& code)
{
    code.Set(slot::audio_level_complete,
             code.Call(fn::choose, game_sound::snd_levelcomplete_chord_1, game_sound::snd_levelcomplete_chord_2,
                       game_sound::snd_levelcomplete_chord_3, game_sound::snd_levelcomplete_chord_4,
                       game_sound::snd_levelcomplete_chord_5, game_sound::snd_levelcomplete_chord_6)
                 .value);
}

// Runs the palette script as obj_globalvars. A caller that changes room_type does so before this
// call.
void ApplyPalette(GameCode& code)
{
    for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_color_palettes);
}

void SetEveryBlackout(GameCode& code)
{
    for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
        code.Set(slot::blackout, 1.0);
}

// The opera secret's conditions on the room, the secret and the mode (room start step 5).
bool OperaSecretOpen(GameCode& code)
{
    return !RoomIs(code, room::room_electricfence) && !RoomIs(code, room::room_electricfence_ngp) &&
           !Cell_True(Global_Cell(global::opera_secret)) && Real_TruncateToInt32(Global_Real(global::hard_mode)) > 0;
}

// The new secret's id stays in this controller's variable a. The room start passes sorry as 0 at
// the first offer and 1 at the second.
void CreateOperaSecret(GameCode& code, double sorry)
{
    code.Set(slot::a, code.Call(fn::instance_create, code.self->x, code.self->y, obj::obj_opera_secret).value);
    Target_SetReal(code.Real(slot::a), slot::sorry, sorry);
}

// The part of the step after a win: the time-trial restart and the move on.
void AfterWin(GameCode& code)
{
    code.Line(71);
    // The restart does not leave this function: the room changes after the events of the step, so
    // the chapter and level numbers are still put right below. Plain rooms go back one level, 5 to
    // 4 for instance, named rooms get fixed numbers, and the two electric fence rooms keep theirs.
    if (Cell_True(Global_Cell(global::time_mode)) && PadPressed(code, gp_face3)) {
        code.Call(fn::room_restart);
        ScriptValue& chapter = Global_Cell(global::current_chapter);
        ScriptValue& level = Global_Cell(global::current_level);
        const int32_t current = Real_TruncateToInt32(code.BuiltinReal(var::room));
        if (current == room::room_altogether) {
            Cell_Set(chapter, 0.0);
            Cell_Set(level, 0.0);
        } else if (current == room::room_big || current == room::room_triangleprince) {
            Cell_Set(chapter, current == room::room_big ? 1.0 : 2.0);
            Cell_Set(level, current == room::room_big ? 14.0 : 10.0);
            Cell_Set(Global_Cell(global::last_chapter), Cell_Real(chapter));
            Cell_Set(Global_Cell(global::last_level), Cell_Real(level));
        } else if (current != room::room_electricfence && current != room::room_electricfence_ngp) {
            Cell_Set(level, Cell_Real(level) - 1.0);
            Cell_Set(Global_Cell(global::last_level), Cell_Real(level));
        }
    }
    code.Line(72);
    // In these rooms, and while opera_cue is set, the confirm input moves nothing on. The test
    // comes after the time-trial restart, so that restart still works here.
    const bool staysPut = RoomIs(code, room::room_big) || RoomIs(code, room::room_triangleprince) ||
                          RoomIs(code, room::room_electricfence) || RoomIs(code, room::room_electricfence_ngp) ||
                          RoomIs(code, room::room_newage_level2);
    if (staysPut || code.True(slot::opera_cue)) return;
    if (!KeyPressed(code, vk_enter) && !PadPressed(code, gp_face1)) return;
    const double moveSteps = RoomSpeed(code) * 0.1;
    if (!Real_Equal(Global_Real(global::current_chapter), 3.0)) {
        code.Line(73);
        // room_next gives -1 for the last room. With a next room the move waits for alarm 9, 6
        // steps at a room speed of 60, while the screen blacks out. room_longg gets no blackout
        // because alarm 9 stays in that room and creates the ender there.
        if (!Real_Equal(code.Call(fn::room_next, code.Builtin(var::room)).Real(), -1.0)) {
            SetAlarm(code, 9, moveSteps);
            code.Set(slot::num_of_restarts, 0.0);
            if (!RoomIs(code, room::room_longg)) SetEveryBlackout(code);
        }
        code.Line(74);
        // The last room has no successor, so the game goes back to the first room at once, without
        // alarm 9. The current room does not change within the step, so only one of the two tests
        // can hold.
        if (Real_Equal(code.Call(fn::room_next, code.Builtin(var::room)).Real(), -1.0)) {
            code.Call(fn::room_goto, code.Builtin(var::room_first));
            SetEveryBlackout(code);
            code.Set(slot::num_of_restarts, 0.0);
        }
    } else {
        code.Line(75);
        SetEveryBlackout(code);
        SetAlarm(code, 9, moveSteps);
        code.Set(slot::num_of_restarts, 0.0);
        // Tells alarm 9 to run the chapter 3 script in place of room_goto_next. The next room
        // start or create event clears it.
        code.Set(slot::chap3_level, 1.0);
    }
}

}  // namespace

namespace level_layers {

// Checks each link from layer number to instance before following it, since any of them can be
// missing. The answer holds for the moment only: after wall_controller changes, a caller has to
// ask again.
std::optional<double> RunningLayerController(GameCode& code)
{
    const ScriptValue& layer = code.Var(slot::wall_controller);
    // An empty wall_list makes ds_list_find_value return undefined, so a level without layers ends
    // here.
    if (!layer.Is(ValueKind::Real)) return std::nullopt;
    const ScriptValue& controllers = code.Var(slot::current_wall);
    if (!controllers.Is(ValueKind::Array) || !controllers.arr || controllers.arr->rowCount < 1) return std::nullopt;
    const int32_t column = Real_TruncateToInt32(layer.real);
    if (column < 0 || column >= controllers.arr->rows[0].length) return std::nullopt;
    const double id = Cell_ElementReal(code.Var(slot::current_wall), Element(column));
    // The create event fills current_wall with 0, which is no instance id. Without the lower bound
    // such a number would be taken for an object index, and instance_exists could answer for an
    // unrelated object.
    if (id < double(WithTarget::kFirstInstanceId) || !code.Call(fn::instance_exists, id).True()) return std::nullopt;
    return id;
}

}  // namespace level_layers

// Runs once for the persistent controller, while the room start event repeats the part that each
// room needs. The level must be read before it is switched on: at 60 steps a second alarm 6 fires
// after 2 steps and alarm 2 after 15.
void ksl_Object_obj_level_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Create_0");
    code.Line(1);
    code.Set(slot::restarting, 0.0);
    code.Line(2);
    code.Set(slot::opera_cue, 0.0);
    code.Line(3);
    SetAlarm(code, 2, RoomSpeed(code) * 0.25);
    code.Line(4);
    // Two separate states begin at pause: the global gameState and the controller's own state. The
    // step tests both, and they can differ, as when the level is won here but gameState is not yet
    // complete.
    Cell_Set(Global_Cell(global::gameState), "pause");
    code.Set(slot::state, "pause");
    code.Set(slot::mode, "completion");
    code.Line(5);
    code.SetBuiltin(var::background_color, code.Call(fn::make_colour_rgb, 227, 254, 202).Real());
    code.Line(6);
    code.Set(slot::wall_list, code.Call(fn::ds_list_create).value);
    code.Line(7);
    code.Set(slot::wall_controller, 0.0);
    code.Set(slot::walls_complete, 0.0);
    code.Set(slot::wall_num, 0.0);
    code.Set(slot::enemy_count, 0.0);
    code.Set(slot::restart, 0.0);
    code.Set(slot::num_of_restarts, 0.0);
    code.Line(8);
    code.Set(slot::room_current, code.Builtin(var::room).value);
    // The global scale receives the index of the room that follows this one, or -1 when there is
    // none. Room start renews it when the room has changed.
    Cell_Set(Global_Cell(global::scale), code.Call(fn::room_next, code.Builtin(var::room)).value);
    code.Line(9);
    code.Set(slot::chap3_level, 0.0);
    code.Set(slot::active, 0.0);
    code.Line(10);
    ChooseChord(code);
    code.Line(11);
    code.Set(slot::max_layers, Global_Cell(global::editor_maxlayers));
    code.Line(12);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_layers));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        Cell_SetElement(code.Var(slot::current_wall), Element(code.Real(slot::i)), 0.0);
        Cell_SetElement(code.Var(slot::wall_check), Element(code.Real(slot::i)), 0.0);
    }
    code.Line(13);
    code.Set(slot::dead, 0.0);
    code.Set(slot::shake, 0.0);
    SetAlarm(code, 6, 2.0);
    code.Line(14);
    // The spawn script compares this with the room's name plus .ini. The word lacks that ending,
    // so it matches no room and the first level file gets loaded.
    code.Set(slot::file, "blank");
    code.Set(slot::temp_ini, 0.0);
    code.Set(slot::current_level_timer, 0.0);
    code.Set(slot::opera_secret_restart_num, 35.0);
    code.Set(slot::timer_active, 1.0);
}

// A ds_list is not freed together with the instance that holds its id, so it has to be destroyed
// here.
void ksl_Object_obj_level_controller_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Destroy_0");
    code.Line(1);
    code.Call(fn::ds_list_destroy, code.Var(slot::wall_list));
}

void ksl_Object_obj_level_controller_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Other_4");
    code.Line(1);
    SetAlarm(code, 2, RoomSpeed(code) * 0.25);
    SetAlarm(code, 6, 2.0);
    code.Line(2);
    code.Set(slot::opera_cue, 0.0);
    code.Set(slot::restarting, 0.0);
    code.Set(slot::current_level_timer, 0.0);
    code.Set(slot::timer_active, 1.0);
    code.Line(3);
    const HeldValue current = code.Builtin(var::room);
    // A restart comes back to the same room and keeps num_of_restarts, which the death script
    // raised beforehand. Only a different room clears the count.
    if (!Cell_Equal(code.Var(slot::room_current), current.value)) {
        code.Set(slot::room_current, current.value);
        code.Set(slot::num_of_restarts, 0.0);
        Cell_Set(Global_Cell(global::scale), code.Call(fn::room_next, current).value);
    }
    code.Line(4);
    code.Set(slot::chap3_level, 0.0);
    code.Line(5);
    if (Real_Above(Global_Real(global::current_chapter), 3.0) && Real_Above(Global_Real(global::current_level), 8.0) &&
        Real_Equal(Global_Real(global::time_mode), 0.0)) {
        const double restarts = code.Real(slot::num_of_restarts);
        const double secretAt = code.Real(slot::opera_secret_restart_num);
        // With the create event's value of 35, the secret appears at a count of 35 with sorry 0
        // and at 36 with sorry 1. The second time also sets opera_secret, which makes
        // OperaSecretOpen refuse from then on.
        if (Real_Equal(restarts, secretAt) && OperaSecretOpen(code)) CreateOperaSecret(code, 0.0);
        if (Real_Equal(code.Real(slot::num_of_restarts), code.Real(slot::opera_secret_restart_num) + 1.0) &&
            OperaSecretOpen(code)) {
            CreateOperaSecret(code, 1.0);
            Cell_Set(Global_Cell(global::opera_secret), 1.0);
        }
    }
    code.Line(6);
    // Leaving the levels can remove this controller, so it is made again here, before alarm 6
    // passes the hard mode on to it.
    if (!code.Call(fn::instance_exists, obj::obj_projectile_controller).True())
        code.Call(fn::instance_create, self->x, self->y, obj::obj_projectile_controller);
    code.Line(7);
    ChooseChord(code);
}

// The controller outlives the room, so the progress of the old level has to be cleared by hand. If
// wall_list kept its entries, the next level would start with the layers of the last one.
void ksl_Object_obj_level_controller_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Other_5");
    code.Line(1);
    code.Call(fn::ds_list_clear, code.Var(slot::wall_list));
    code.Line(2);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_layers));
         code.Set(slot::i, code.Real(slot::i) + 1.0))
        Cell_SetElement(code.Var(slot::wall_check), Element(code.Real(slot::i)), 0.0);
    code.Line(3);
    code.Set(slot::restart, 0.0);
    code.Line(4);
    Cell_Set(Global_Cell(global::gameState), "pause");
    code.Set(slot::state, "pause");
    code.Line(5);
    for (int32_t cleared : {slot::wall_controller, slot::walls_complete, slot::wall_num, slot::enemy_count, slot::active,
                            slot::dead, slot::shake})
        code.Set(cleared, 0.0);
    code.Line(6);
    Cell_Set(Global_Cell(global::auto_rail), 0.0);
}

void ksl_Object_obj_level_controller_Alarm_6(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Alarm_6");
    code.Line(1);
    // The reader gets wall_list to work on, and the first entry is taken afterwards. The list
    // holds layer numbers in running order and wall_num is a position in it: with entries 0, 2 and
    // 5, position 1 runs layer 2.
    code.Run(ksl_Script_level_controller_read_level, code.Var(slot::wall_list));
    code.Line(2);
    code.Set(slot::wall_controller, code.Call(fn::ds_list_find_value, code.Var(slot::wall_list), 0).value);
    code.Line(3);
    if (Cell_True(Global_Cell(global::hard_mode)))
        for (WithBlock with(obj::obj_projectile_controller, code.self, code.other); with.Active(); with.Next())
            code.Set(slot::hardmode, 1.0);
}

void ksl_Object_obj_level_controller_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Alarm_2");
    code.Line(1);
    Cell_Set(Global_Cell(global::gameState), "active");
    code.Set(slot::state, "active");
    code.Set(slot::active, 1.0);
    code.Line(2);
    // Without a controller for the first layer, room_type keeps its earlier value and the palette
    // is still applied.
    if (const std::optional<double> layer = level_layers::RunningLayerController(code))
        Cell_Set(Global_Cell(global::room_type), Target_Get(*layer, slot::room_type).value);
    code.Line(3);
    ApplyPalette(code);
}

// The delayed end of the death script's restart on the two consoles, which wind this alarm instead
// of restarting at once.
void ksl_Object_obj_level_controller_Alarm_10(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Alarm_10");
    code.Line(1);
    code.Call(fn::room_restart);
}

void ksl_Object_obj_level_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Step_0");
    // One reading of gameState serves the tests of the whole step, for the death script, the
    // timer, the completion script and the part after a win.
    const HeldValue gameState(Global_Cell(global::gameState));
    code.Line(1);
    // The controller's own state is pause from the room end until alarm 2, so a death is not
    // handled while the level is being set up.
    if (GameStateIs(gameState.value, "dead") &&
        (Cell_TextIs(code.Var(slot::state), "active") || Cell_TextIs(code.Var(slot::state), "complete")))
        code.Run(ksl_Script_level_controller_gamestate_dead);
    code.Line(2);
    std::optional<double> layer = level_layers::RunningLayerController(code);
    // Both stay 0 when the layer has no controller, so the tests below see a layer without walls.
    double num = 0.0;
    double activeWalls = 0.0;
    if (code.Call(fn::instance_exists, obj::obj_wall_controller).True() && layer) {
        num = Target_Real(*layer, slot::num);
        activeWalls = Target_Real(*layer, slot::active_walls);
    }
    if (code.True(slot::active)) {
        code.Line(3);
        if (Real_Above(num, 0.0) && layer) SetLayerState(*layer, "active");
        if (Real_Above(activeWalls, 0.0)) {
            if (layer) SetLayerState(*layer, "active");
        } else if (layer && Cell_True(Target_Get(*layer, slot::spawn_cycle_complete).value)) {
            code.Line(4);
            SetLayerState(*layer, "destroy");
            // With three layers this is 2: wall_num 0 and 1 open the next layer, and 2 ends the
            // walls.
            const double lastPosition = code.Call(fn::ds_list_size, code.Var(slot::wall_list)).Real() - 1.0;
            if (Real_Less(code.Real(slot::wall_num), lastPosition)) {
                code.Line(5);
                code.Set(slot::wall_num, code.Real(slot::wall_num) + 1.0);
                code.Set(slot::wall_controller,
                         code.Call(fn::ds_list_find_value, code.Var(slot::wall_list), code.Var(slot::wall_num)).value);
                if (!Real_Equal(Global_Real(global::room_type), kOpenedRoomTypeKeepsPalette)) {
                    // wall_controller has just changed, so the controller is looked up again;
                    // layer still means the one told to destroy itself.
                    if (const std::optional<double> next = level_layers::RunningLayerController(code))
                        Cell_Set(Global_Cell(global::room_type), Target_Get(*next, slot::room_type).value);
                    ApplyPalette(code);
                }
            } else {
                code.Line(6);
                code.Set(slot::walls_complete, 1.0);
                // Switching active off sends the following steps into the else branch, where the
                // win is decided.
                code.Set(slot::active, 0.0);
            }
        }
    } else {
        code.Line(7);
        // The walls being done does not win the level yet: enemy_count must also fall below 1, and
        // the mode must be completion. Until then the test is repeated in each step.
        if (code.True(slot::walls_complete) && Real_Less(code.Real(slot::enemy_count), 1.0) &&
            Cell_TextIs(code.Var(slot::mode), "completion"))
            code.Set(slot::state, "complete");
    }
    code.Line(8);
    const double roomSpeed = RoomSpeed(code);
    // Time counts only during active play. Each step adds room speed times dt_steady: with 60 and
    // 1/60 that is 1, and 90 such steps are drawn as 1.5. The limit is tested before adding, so
    // the last step may pass it slightly.
    if (GameStateIs(gameState.value, "active") && Real_TruncateToInt32(code.Real(slot::timer_active)) > 0 &&
        Real_Less(code.Real(slot::current_level_timer), roomSpeed * kTimerLimitSeconds))
        code.Set(slot::current_level_timer,
                 code.Real(slot::current_level_timer) + roomSpeed * Global_Real(global::dt_steady));
    code.Line(9);
    // A death takes precedence: with gameState dead the completion script does not run, even if
    // the last wall and enemy are already gone.
    if (Cell_TextIs(code.Var(slot::state), "complete") && !GameStateIs(gameState.value, "dead"))
        code.Run(ksl_Script_level_controller_complete_controller);
    if (GameStateIs(gameState.value, "complete")) AfterWin(code);
}

void ksl_Object_obj_level_controller_Alarm_9(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Alarm_9");
    for (WithBlock with(obj::obj_level_controller, code.self, code.other); with.Active(); with.Next()) {
        code.Line(1);
        // The flag comes from the chapter 3 branch of AfterWin. Its script decides the move alone,
        // so the event returns before any other room change.
        if (code.True(slot::chap3_level)) {
            code.Run(ksl_Script_chapter3_next_level);
            return;
        }
        code.Line(2);
        if (RoomIs(code, room::room_longg)) {
            // The room stays open here, so the confirm input can wind this alarm again. The test
            // keeps a second ender and a second chime from starting.
            if (!code.Call(fn::instance_exists, obj::obj_circle_ender).True()) {
                code.Call(fn::instance_create, code.self->x, code.self->y, obj::obj_circle_ender);
                code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_chimechord, 10, false).value);
            }
        } else {
            code.Line(3);
            // Outside chapter 3, AfterWin winds this alarm only when room_next has found a room,
            // so there is one to go to.
            code.Call(fn::room_goto_next);
            code.Set(slot::audio, code.Call(fn::audio_play_sound, game_sound::snd_ender, 15, false).value);
        }
    }
}

void ksl_Object_obj_level_controller_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_level_controller_Draw_64");
    code.Line(1);
    if (!Cell_True(Global_Cell(global::time_mode))) return;
    code.Call(fn::draw_set_font, Target_Get(obj::obj_languages, slot::font_22));
    code.Line(2);
    const double width = Global_Real(global::game_window_width);
    const double height = Global_Real(global::game_window_height);
    const double x = width * 0.1;
    const double y = height * 0.1;
    code.Line(3);
    const HeldValue time = code.Call(fn::string, code.Real(slot::current_level_timer) / 60.0);
    // The backing box is measured from a fixed sample and not from the running time, so its width
    // stays the same while the digits change.
    const double textWidth = code.Call(fn::string_width, "2000").Real();
    code.Line(4);
    code.Call(fn::draw_set_blend_mode, bm_normal);
    code.Call(fn::draw_set_alpha, 0.4);
    code.Call(fn::draw_set_colour, c_black);
    code.Call(fn::draw_rectangle, 0, y - 20.0, x + textWidth + 50.0, y + 20.0, false);
    code.Line(5);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, c_white);
    code.Call(fn::draw_set_halign, fa_left);
    code.Call(fn::draw_set_valign, fa_center);
    code.Line(6);
    // Outside fullscreen the text shrinks or grows with the window against 1920 by 1080: a window
    // of 1280 by 720 draws it at two thirds. The box behind it is not scaled this way.
    if (Cell_True(Global_Cell(global::fullscreen_mode)))
        code.Call(fn::draw_text, x, y, time);
    else
        code.Call(fn::draw_text_transformed, x, y, time, width / 1920.0, height / 1080.0, 0);
    code.Line(7);
    // Hands the game's own blend mode back after the panel was drawn with the normal one.
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
}

// The R, N and B key presses of the object do nothing.
void ksl_Object_obj_level_controller_KeyPress_66(CInstance*, CInstance*) {}
void ksl_Object_obj_level_controller_KeyPress_78(CInstance*, CInstance*) {}
void ksl_Object_obj_level_controller_KeyPress_82(CInstance*, CInstance*) {}
