/*
 * Runs the scenes' compiled event functions in a room while drawing, sound and random built-ins
 * are replaced by spies. When an event calls one of these built-ins, its spy passes the arguments
 * to the file-level Record, which appends a Call to the current world's list, and then answers
 * from file-level state that a test steers through SetPlaying and RestartRandom. That state is
 * shared by the whole program, so a second world made while the first lives would take over the
 * list and restart the counters. The constructor builds the objects first, then swaps the handlers
 * and connects the list last.
 */
#include "endings_world.h"

#include <cmath>

#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/event_numbers.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code_world.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_state.h"
#include "runner/objects/frame_events.h"
#include "core/game_state.h"

namespace endings_test {

namespace {

namespace obj = game_object;
namespace var = game_variable;
namespace ev = EventType;

// Object indices given as plain numbers; they fill the same column of the table below as the obj::
// constants do.
constexpr int32_t kEnding1 = 121;
constexpr int32_t kEmitter = 116;
constexpr int32_t kTouching = 117;

// Each row gives object, event type, the event's own number (for an alarm, which alarm) and the
// function to run. Draw and the Other events have no rows, so a test that wants one calls its
// function directly.
const std::vector<world_kit::EventBinding> kBindings = {
    {kEnding1, ev::Create, 0, ksl_Object_obj_ending1_Create_0},
    {kEnding1, ev::Alarm, 0, ksl_Object_obj_ending1_Alarm_0},
    {kEnding1, ev::Alarm, 1, ksl_Object_obj_ending1_Alarm_1},
    {kEnding1, ev::Alarm, 2, ksl_Object_obj_ending1_Alarm_2},
    {kEnding1, ev::Alarm, 4, ksl_Object_obj_ending1_Alarm_4},
    {kEnding1, ev::Alarm, 5, ksl_Object_obj_ending1_Alarm_5},
    {kEnding1, ev::Alarm, 7, ksl_Object_obj_ending1_Alarm_7},
    {kEnding1, ev::Step, 0, ksl_Object_obj_ending1_Step_0},
    {obj::obj_opera_secret, ev::Create, 0, ksl_Object_obj_opera_secret_Create_0},
    {obj::obj_opera_secret, ev::Alarm, 0, ksl_Object_obj_opera_secret_Alarm_0},
    {obj::obj_opera_secret, ev::Step, 0, ksl_Object_obj_opera_secret_Step_0},
    {obj::obj_secret_gradient_controller, ev::Create, 0, ksl_Object_obj_secret_gradient_controller_Create_0},
    {obj::obj_secret_gradient_controller, ev::Step, 0, ksl_Object_obj_secret_gradient_controller_Step_0},
    {obj::obj_hardgame_ending, ev::Create, 0, ksl_Object_obj_hardgame_ending_Create_0},
    {obj::obj_hardgame_ending, ev::Destroy, 0, ksl_Object_obj_hardgame_ending_Destroy_0},
    {obj::obj_hardgame_ending, ev::Alarm, 0, ksl_Object_obj_hardgame_ending_Alarm_0},
    {obj::obj_hardgame_ending, ev::Alarm, 1, ksl_Object_obj_hardgame_ending_Alarm_1},
    {obj::obj_hardgame_ending, ev::Step, 0, ksl_Object_obj_hardgame_ending_Step_0},
    {kEmitter, ev::Create, 0, ksl_Object_obj_hardgame_ending_emitter_Create_0},
    {kEmitter, ev::Destroy, 0, ksl_Object_obj_hardgame_ending_emitter_Destroy_0},
    {kEmitter, ev::Alarm, 0, ksl_Object_obj_hardgame_ending_emitter_Alarm_0},
    {kEmitter, ev::Alarm, 1, ksl_Object_obj_hardgame_ending_emitter_Alarm_1},
    {kEmitter, ev::Step, 0, ksl_Object_obj_hardgame_ending_emitter_Step_0},
    {kTouching, ev::Create, 0, ksl_Object_obj_hardgame_touching_Create_0},
    {kTouching, ev::Alarm, 0, ksl_Object_obj_hardgame_touching_Alarm_0},
    {kTouching, ev::Step, 0, ksl_Object_obj_hardgame_touching_Step_0},
    {obj::obj_room_thunder, ev::Create, 0, ksl_Object_obj_room_thunder_Create_0},
    {obj::obj_room_thunder, ev::Destroy, 0, ksl_Object_obj_room_thunder_Destroy_0},
    {obj::obj_room_thunder, ev::Alarm, 0, ksl_Object_obj_room_thunder_Alarm_0},
    {obj::obj_room_thunder, ev::Alarm, 1, ksl_Object_obj_room_thunder_Alarm_1},
    {obj::obj_room_thunder, ev::Alarm, 2, ksl_Object_obj_room_thunder_Alarm_2},
    {obj::obj_room_thunder, ev::Step, 0, ksl_Object_obj_room_thunder_Step_0},
};

// Points into the living world's m_calls and owns nothing; null while there is no world, and then
// Record drops the call.
std::vector<Call>* g_calls = nullptr;
// Gates the log only: with it off the spies still answer, and the random, voice and emitter
// counters still move on.
bool g_recording = true;
bool g_playing = false;
// Counts the calls to random; it is reduced to a place in the cycle where it is used.
int g_random = 0;
double g_nextVoice = 1;
double g_nextEmitter = 0;

// Both vectors get one entry per argument, so index n means the same argument in reals and in
// texts.
void Record(const char* function, int32_t count, ScriptValue* arguments)
{
    if (!g_calls || !g_recording) return;
    Call call{function, {}, {}};
    for (int32_t n = 0; n < count; ++n) {
        const bool number = arguments[n].Is(ValueKind::Real) || arguments[n].Is(ValueKind::Bool);
        // NaN is unequal even to itself, so comparing reals that hold a text argument with an
        // expected list fails.
        call.reals.push_back(number ? Cell_Real(arguments[n]) : std::nan(""));
        const HeldValue held(arguments[n]);
        // The pointer comes from held, so the text is copied into the Call while held is still in
        // scope.
        const char* text = number ? nullptr : held.Text();
        // A std::string must not be built from a null pointer, so a number, or a value without
        // text, becomes "".
        call.texts.push_back(text ? text : "");
    }
    g_calls->push_back(call);
}

// The answer is pasted in as an expression and evaluated anew at each call, after the recording.
// That is how g_nextVoice++ gives 1, 2, 3 and how g_playing is read at the moment of the question.
#define RECORDED(name, answer)                                                                           \
    void Spy_##name(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments) \
    {                                                                                                    \
        Record(#name, count, arguments);                                                                 \
        result.SetReal(answer);                                                                          \
    }
// A spy made here takes effect only through its row in the constructor's table.
RECORDED(draw_set_colour, 0.0)
RECORDED(draw_set_alpha, 0.0)
RECORDED(draw_set_blend_mode, 0.0)
RECORDED(draw_set_halign, 0.0)
RECORDED(draw_set_valign, 0.0)
RECORDED(draw_set_font, 0.0)
RECORDED(draw_circle, 0.0)
RECORDED(draw_primitive_begin, 0.0)
RECORDED(draw_vertex, 0.0)
RECORDED(draw_primitive_end, 0.0)
RECORDED(draw_rectangle, 0.0)
RECORDED(draw_line, 0.0)
RECORDED(draw_line_width, 0.0)
RECORDED(draw_text, 0.0)
RECORDED(draw_text_transformed, 0.0)
RECORDED(display_reset, 0.0)
RECORDED(audio_sound_gain, 0.0)
RECORDED(audio_stop_sound, 0.0)
RECORDED(audio_emitter_free, 0.0)
RECORDED(audio_emitter_gain, 0.0)
RECORDED(audio_emitter_pitch, 0.0)
RECORDED(audio_emitter_position, 0.0)
RECORDED(audio_listener_position, 0.0)
RECORDED(audio_play_sound_on, 0.0)
RECORDED(audio_emitter_exists, 1.0)
RECORDED(audio_is_playing, g_playing ? 1.0 : 0.0)
RECORDED(audio_play_sound, g_nextVoice++)
RECORDED(audio_emitter_create, g_nextEmitter++)
#undef RECORDED

void Spy_random(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    Record("random", count, arguments);
    // The first random(8) of a world gives 8 * 0.5 = 4, the second 8 * 0.125 = 1, and the eighth
    // call is back at 0.5.
    result.SetReal(Cell_Real(arguments[0]) * kRandomCycle[g_random++ % kRandomCycleLength]);
}

}  // namespace

EndingsWorld::EndingsWorld(const Place& place) : GameRoomWorld(world_kit::RoomPlaceOf(place), kBindings)
{
    g_RunnerOptions.showErrorDialogs = false;
    // The music lists and the set-up object's sound lists, which the music change reads.
    CInstance* reader = Make(obj::obj_load_save_old, -64, -64);
    // The script runs with the loader object as both self and other, so that object has to be made
    // first.
    Game_RunScript(ksl_Script_music_list, reader, reader);
    Cell_Set(Global_Cell(global_slot::music_volume), 1.0);
    Cell_Set(Global_Cell(global_slot::music_current_track), -1.0);
    Cell_Set(Global_Cell(global_slot::global_blend_mode), 0.0);
    Cell_Set(Global_Cell(global_slot::language), "english");
    CInstance* globals = Make(obj::obj_globalvars, -128, -128);
    // ds_list_create is called once per slot, so the three slots do not share a list.
    for (const int32_t list : {instance_slot::sound_list, instance_slot::sound_list_timer, instance_slot::sound_list_count})
        Cell_Set(Self_Cell(globals, list), Game_Call(globals, globals, game_function::ds_list_create).value);
    Cell_Set(Self_Cell(globals, instance_slot::current_room_type), 0.0);

    // The swap comes after the set-up above, so what the set-up calls does not end up in the
    // test's record.
    const std::pair<const char*, BuiltinHandler> spies[] = {
        {"draw_set_colour", Spy_draw_set_colour},
        {"draw_set_alpha", Spy_draw_set_alpha},
        {"draw_set_blend_mode", Spy_draw_set_blend_mode},
        {"draw_set_halign", Spy_draw_set_halign},
        {"draw_set_valign", Spy_draw_set_valign},
        {"draw_set_font", Spy_draw_set_font},
        {"draw_circle", Spy_draw_circle},
        {"draw_primitive_begin", Spy_draw_primitive_begin},
        {"draw_vertex", Spy_draw_vertex},
        {"draw_primitive_end", Spy_draw_primitive_end},
        {"draw_rectangle", Spy_draw_rectangle},
        {"draw_line", Spy_draw_line},
        {"draw_line_width", Spy_draw_line_width},
        {"draw_text", Spy_draw_text},
        {"draw_text_transformed", Spy_draw_text_transformed},
        {"display_reset", Spy_display_reset},
        {"audio_play_sound", Spy_audio_play_sound},
        {"audio_sound_gain", Spy_audio_sound_gain},
        {"audio_stop_sound", Spy_audio_stop_sound},
        {"audio_is_playing", Spy_audio_is_playing},
        {"audio_emitter_create", Spy_audio_emitter_create},
        {"audio_emitter_free", Spy_audio_emitter_free},
        {"audio_emitter_gain", Spy_audio_emitter_gain},
        {"audio_emitter_pitch", Spy_audio_emitter_pitch},
        {"audio_emitter_position", Spy_audio_emitter_position},
        {"audio_emitter_exists", Spy_audio_emitter_exists},
        {"audio_listener_position", Spy_audio_listener_position},
        {"audio_play_sound_on", Spy_audio_play_sound_on},
        {"random", Spy_random},
    };
    // Handlers are found by name, so each string must be spelled as the game's built-in is.
    for (const auto& [name, spy] : spies) Code_Function_ReplaceHandler(name, spy);
    // From here calls are recorded. The resets below make numbering start afresh in each world,
    // which lets a test expect emitter 0 whatever ran before it.
    g_calls = &m_calls;
    g_recording = true;
    g_playing = false;
    g_random = 0;
    g_nextVoice = 1;
    g_nextEmitter = 0;
}

EndingsWorld::~EndingsWorld()
{
    // This runs before m_calls and the base class are destroyed, so a built-in called during the
    // tear-down finds null instead of a dead vector.
    g_calls = nullptr;
}

void EndingsWorld::Pad(float lh, float lv, float rh, float rv) { m_pad.Update(lh, lv, rh, rv); }

// Returns copies in call order, so a result stays usable after ClearCalls.
std::vector<Call> EndingsWorld::CallsTo(const std::string& function) const
{
    std::vector<Call> found;
    for (const Call& call : m_calls)
        if (call.function == function) found.push_back(call);
    return found;
}

// Sets the shared switch; the file-level function of the same name is what the spies call.
void EndingsWorld::Record(bool on) { g_recording = on; }
void EndingsWorld::SetPlaying(bool playing) { g_playing = playing; }
void EndingsWorld::RestartRandom() { g_random = 0; }

void SetElement(CInstance* instance, int32_t slot, int index, double value)
{
    // The leading :: is needed because, in this namespace, plain Element is the world_kit reader
    // that takes an instance and a slot.
    Cell_SetElement(Self_Cell(instance, slot), ::Element(index), value);
}

}  // namespace endings_test
