/*
 * Sets up the small world the wall tests run in and gives them access to it: a wall controller,
 * the globals its scripts read and a spy on sound and drawing built-ins. Add writes one wall
 * across nine parallel lists, and the shared index is the wall's number in the other methods.
 * RunOnWall copies a wall's values into the controller's variables before it runs a script on it.
 * CallsOf reads the recorded script calls and CallsTo the spied built-in calls.
 */
#include "wall_world.h"


#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/value_convert.h"
#include "core/value_string.h"
#include "game/foundation/palette_colours.h"
#include "library/ds_list.h"
#include "library/ds_state.h"
#include "runner/instances/instance_commands.h"

namespace wall_test {

namespace {

namespace slot = instance_slot;

double ListIndex(CInstance* controller, int32_t listSlot) { return Cell_Real(Self_Cell(controller, listSlot)); }

// Add and Put use the result at once, so the index must name a live list.
CDS_List* ListOf(double index) { return DataStructures_Get().listPool.Get(static_cast<int32_t>(index)); }

CInstance* Placed(int32_t object, double x, double y)
{
    return Command_CreateInstance(object, float(x), float(y));
}

}  // namespace

WallWorld::WallWorld()
{
    m_recorder = std::make_unique<world_kit::BuiltinSpy>(
        std::vector<std::string>{"audio_play_sound", "audio_sound_pitch", "audio_sound_gain", "audio_is_playing",
                                 "draw_rectangle", "draw_circle", "draw_triangle", "draw_set_colour", "draw_set_alpha",
                                 "draw_set_font", "path_add_point"},
        [this, voice = 1.0](const std::string& function, const std::vector<double>& arguments) mutable {
            // Each sound gets a new handle, 1, 2, 3 and so on, and audio_is_playing answers 1 only
            // for handles a test has put into playing. The lambda keeps a pointer to this world,
            // which must therefore stay where it is while the spy lives.
            if (function == "audio_play_sound") return voice++;
            if (function != "audio_is_playing") return 0.0;
            return !arguments.empty() && playing.count(arguments[0]) ? 1.0 : 0.0;
        },
        &builtins);
    // What the game's set-up gives the globals the wall scripts read: the palette, the blend mode
    // and the particle system of the bursts.
    for (int32_t n = 0; n < palette::kColourCount; ++n) {
        const palette::Colour& colour = palette::kColours[n];
        Cell_Set(Global_Cell(global_slot::first_colour + n), colour.red + 256.0 * colour.green + 65536.0 * colour.blue);
    }
    for (int32_t global : {global_slot::global_blend_mode, global_slot::totalEnemies, global_slot::numParticlePaint})
        Cell_Set(Global_Cell(global), 0.0);
    controller = Placed(game_object::obj_wall_controller, 320, 240);
    world_kit::RunScript(ksl_Script_particle_system, controller, {});
}

WallWorld::~WallWorld()
{
    // Ends the recording, so that no later script call is written to the calls of a world that is
    // gone.
    GameScriptCalls_Record(nullptr);
}

std::vector<std::vector<double>> WallWorld::CallsOf(GameScriptEntry script) const
{
    return world_kit::ScriptArguments(calls, script);
}

int WallWorld::Add(const Wall& wall)
{
    const std::pair<int32_t, double> entries[] = {
        {slot::xx, wall.x},           {slot::qm, wall.y},           {slot::wall_type, wall.type},
        {slot::group, wall.group},    {slot::subgroup_bool, wall.subgroup}, {slot::painted, wall.painted},
        {slot::spawned, wall.spawned}, {slot::draw, wall.draw},     {slot::outline, wall.outline}};
    for (const auto& [list, value] : entries) {
        ScriptValue real = ScriptValue::MakeReal(value);
        ListOf(ListIndex(controller, list))->Add(real);
    }
    // The new wall's number is num before it goes up, so the first is 0. This matches the list
    // positions only as long as the lists and num grow together.
    const int number = int(Var(slot::num));
    Set(slot::num, number + 1);
    return number;
}

std::vector<double> WallWorld::List(int32_t listSlot) const { return world_kit::ListValues(ListIndex(controller, listSlot)); }

void WallWorld::Put(int32_t listSlot, int wall, double value)
{
    ScriptValue real = ScriptValue::MakeReal(value);
    ListOf(ListIndex(controller, listSlot))->Replace(wall, real);
}

double WallWorld::Group(int32_t array, int group) const
{
    return Cell_ElementReal(Self_Cell(controller, array), Element(group));
}

void WallWorld::SetGroup(int32_t array, int group, double value)
{
    Cell_SetElement(Self_Cell(controller, array), Element(group), value);
}

std::vector<double> WallWorld::GroupList(int32_t array, int group) const { return world_kit::ListValues(Group(array, group)); }

std::string WallWorld::State() const
{
    const char* text = ScriptValue_GetText(Self_Cell(controller, slot::state));
    // A string must not be built from a null pointer, so a state that is not text gets a readable
    // marker.
    return text ? std::string(text) : std::string("<not text>");
}

CInstance* WallWorld::Head(double x, double y) { return Placed(game_object::obj_player, x, y); }
CInstance* WallWorld::HardBody(double x, double y) { return Placed(game_object::obj_gelShape_2, x, y); }

void WallWorld::Run(GameScriptEntry script, std::vector<double> arguments) { world_kit::RunScript(script, controller, arguments); }

void WallWorld::RunOnWall(GameScriptEntry script, int wall, std::vector<double> arguments)
{
    // The scripts run on a wall work from these variables as well as their arguments, so they are
    // set first, taken from the lists anew at each call.
    Set(slot::i, wall);
    Set(slot::xxx, At(slot::xx, wall));
    Set(slot::qmy, At(slot::qm, wall));
    Set(slot::w_type, At(slot::wall_type, wall));
    Set(slot::_group, At(slot::group, wall));
    Run(script, std::move(arguments));
}

std::vector<CInstance*> WallWorld::Instances(int32_t object) const
{
    std::vector<CInstance*> found;
    // An instance marked for destruction can still be in the room's list, so it is passed over.
    // The match is on the exact object, so instances of child objects are not found.
    for (CInstance* instance = RoomInstances_CurrentList()->first; instance; instance = instance->next)
        if (instance->objectIndex == object && !instance->markedForDestruction) found.push_back(instance);
    return found;
}

std::vector<BuiltinCall> WallWorld::CallsTo(const std::string& function) const
{
    std::vector<BuiltinCall> found;
    for (const BuiltinCall& call : builtins)
        if (call.function == function) found.push_back(call);
    return found;
}

void WallWorld::View(double left, double top, double width, double height)
{
    Builtin_SetReal(controller, game_variable::view_xview, left, Element(0));
    Builtin_SetReal(controller, game_variable::view_yview, top, Element(0));
    Builtin_SetReal(controller, game_variable::view_wview, width, Element(0));
    Builtin_SetReal(controller, game_variable::view_hview, height, Element(0));
}

}  // namespace wall_test
