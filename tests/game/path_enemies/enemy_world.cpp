#include "enemy_world.h"

#include <cmath>

#include "core/builtin_registry.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "runner/instances/instance_commands.h"
#include "runner/rooms/current_room.h"
#include "runner/rooms/room.h"

namespace enemy_test {

namespace {

namespace obj = game_object;

std::vector<BuiltinCall>* g_builtins = nullptr;
double g_nextVoice = 1;

void Record(const char* function, int32_t count, ScriptValue* arguments)
{
    if (!g_builtins) return;
    BuiltinCall call{function, {}};
    for (int32_t n = 0; n < count; ++n)
        call.arguments.push_back(arguments[n].Is(ValueKind::Real) || arguments[n].Is(ValueKind::Bool)
                                     ? Cell_Real(arguments[n])
                                     : std::nan(""));
    g_builtins->push_back(call);
}

void PlaySound(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    Record("audio_play_sound", count, arguments);
    result.SetReal(g_nextVoice++);
}
#define RECORDED(name)                                                                                   \
    void Spy_##name(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments) \
    {                                                                                                    \
        Record(#name, count, arguments);                                                                 \
        result.SetReal(0.0);                                                                             \
    }
RECORDED(audio_sound_pitch)
RECORDED(audio_sound_gain)
RECORDED(audio_stop_sound)
#undef RECORDED

std::vector<std::pair<int32_t, int32_t>> WithBodyParents(std::vector<std::pair<int32_t, int32_t>> parents)
{
    parents.push_back({obj::obj_gelShape_2, obj::obj_player2});
    return parents;
}

}  // namespace

EnemyWorld::EnemyWorld(const room_world::Place& place, const std::vector<std::pair<int32_t, room_world::Entry>>& creates,
                       std::vector<std::pair<int32_t, int32_t>> parents)
    : world(place, creates, WithBodyParents(std::move(parents)))
{
    Code_Function_ReplaceHandler("audio_play_sound", PlaySound);
    Code_Function_ReplaceHandler("audio_sound_pitch", Spy_audio_sound_pitch);
    Code_Function_ReplaceHandler("audio_sound_gain", Spy_audio_sound_gain);
    Code_Function_ReplaceHandler("audio_stop_sound", Spy_audio_stop_sound);
    g_builtins = &builtins;
    g_nextVoice = 1;
    if (CInstance* controller = Controller()) SetVar(controller, instance_slot::enemy_count, 0.0);
}

EnemyWorld::~EnemyWorld() { g_builtins = nullptr; }

CInstance* EnemyWorld::Make(int32_t object, double x, double y)
{
    return Command_CreateInstance(object, float(x), float(y));
}

CInstance* EnemyWorld::Controller() const { return world.FirstOf(obj::obj_level_controller); }

std::vector<CInstance*> EnemyWorld::Instances(int32_t object) const
{
    std::vector<CInstance*> found;
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->objectIndex == object && instance->IsLive()) found.push_back(instance);
    return found;
}

std::vector<BuiltinCall> EnemyWorld::CallsTo(const std::string& function) const
{
    std::vector<BuiltinCall> found;
    for (const BuiltinCall& call : builtins)
        if (call.function == function) found.push_back(call);
    return found;
}

void RunScript(GameScriptEntry script, CInstance* self, const std::vector<double>& arguments)
{
    std::vector<HeldValue> held;
    for (double argument : arguments) held.emplace_back(ScriptValue::MakeReal(argument));
    std::vector<ScriptValue*> pointers;
    for (HeldValue& value : held) pointers.push_back(&value.value);
    HeldValue result;
    script(self, self, result.value, int32_t(pointers.size()), pointers.data());
}

double BuiltinOf(CInstance* instance, const GameLinkName& variable, int32_t packedIndex)
{
    return Builtin_Real(instance, variable, packedIndex);
}

void SetBuiltin(CInstance* instance, const GameLinkName& variable, double value, int32_t packedIndex)
{
    Builtin_SetReal(instance, variable, value, packedIndex);
}

}  // namespace enemy_test
