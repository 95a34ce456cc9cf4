#include "runner/app/builtin_registrars.h"

#include <optional>

#include "audio/audio_builtins.h"
#include "audio/legacy/legacy_sound_builtins.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "runner/load/builtin_families_service.h"
#include "io/buffer_builtins.h"
#include "io/file_registrar.h"
#include "io/net/network_builtins.h"
#include "library/csv_grid.h"
#include "library/ds_registrars.h"
#include "library/json_text.h"
#include "library/math_builtins.h"
#include "library/unsupported_builtins.h"
#include "runner/builtins/action_builtins.h"
#include "runner/builtins/camera_builtins.h"
#include "runner/builtins/d3d_builtins.h"
#include "runner/builtins/display_builtins.h"
#include "runner/builtins/draw_builtins.h"
#include "runner/builtins/game_registrar.h"
#include "runner/builtins/interaction_registrar.h"
#include "runner/builtins/layer_builtins.h"
#include "runner/input/gamepad_builtins.h"
#include "runner/builtins/misc_registrar.h"
#include "runner/builtins/resource_builtins.h"
#include "graphics/shader_builtins.h"
#include "runner/builtins/skeleton_builtins.h"
#include "draw/particle_builtins.h"
#include "runner/builtins/texture_builtins.h"
#include "draw/text_builtins.h"
#include "runner/builtins/tile_builtins.h"
#include "draw/vertex_builtins.h"
#include "runner/builtins/physics_builtins.h"
#include "script/object/lib/global_object.h"
#include "services/service_builtins.h"
#include "services/steam/steam_builtins.h"

namespace {

// The graphics family: the drawing, display, texture and surface rows come first and the skeleton
// rows last; the tile rows keep their place between them.
void Graphics_RegisterBuiltins()
{
    Text_RegisterBuiltins();
    Draw_RegisterBuiltins();
    Display_RegisterBuiltins();
    TextureSurface_RegisterBuiltins();
    Tile_RegisterBuiltins();
    Skeleton_RegisterBuiltins();
}

// The service family: its own rows, then the 23 built-ins that compiled code calls by their "@@"
// names (and the three error reporters), registered by the object runtime in their order.
void Services_RegisterBuiltins()
{
    Services_RegisterServiceBuiltins();
    JS_RegisterBuiltins();
}

struct RegistrarGroup {
    const char* printed;
    void (*registrars[4])();
    // The group's rows act on their self as an instance (BuiltinInstanceRowsScope).
    bool instanceRows = false;
};

constexpr RegistrarGroup kGroups[] = {
    {"HighScore..", {}},   // the table is read once the save area is known (start-up)
    {"Game..", {Game_RegisterBuiltins}, true},
    {"Math..", {Math_RegisterBuiltins}},
    {"Graphic..", {Graphics_RegisterBuiltins, Camera_RegisterBuiltins}, true},
    {"Action..", {Action_RegisterBuiltins}, true},
    {"File..", {File_RegisterBuiltins, Json_RegisterBuiltins, Csv_RegisterBuiltins}},
    {"Resource..", {Resource_RegisterBuiltins}},
    {"Interaction..", {Interaction_RegisterBuiltins}},
    {"3D..", {D3D_RegisterBuiltins}},
    {"Particle..", {Particle_RegisterBuiltins}},
    {"Misc..", {Misc_RegisterBuiltins}},
    {"DS..", {DataStructures_RegisterBuiltins}},
    {"Sound..", {LegacySound_RegisterBuiltins, CDAudio_RegisterBuiltins, Audio_RegisterBuiltins}},
    {"Physics..", {Physics_RegisterBuiltins}, true},
    {"Gamepad..", {Gamepad_RegisterBuiltins}},
    {"Buffers..", {Buffer_RegisterBuiltins, Vertex_RegisterBuiltins}},
    {"Networking..", {Network_RegisterBuiltins}},
    {"Shaders..", {Shader_RegisterBuiltins, VertexFormat_RegisterBuiltins, Steam_RegisterBuiltins, Push_RegisterBuiltins}},
    {"Qumo..", {Services_RegisterBuiltins, Win8_RegisterBuiltins, Layer_RegisterBuiltins}},
};

}  // namespace

void InitKSLFunctions()
{
    for (const RegistrarGroup& group : kGroups) {
        DebugConsole.Output("%s", group.printed);
        std::optional<BuiltinInstanceRowsScope> instanceRows;
        if (group.instanceRows) instanceRows.emplace();
        for (auto registrar : group.registrars) {
            if (registrar) registrar();
        }
    }
    DebugConsole.Output("Fini\n");
}

namespace {

class Registrars final : public BuiltinFamiliesService {
public:
    void RegisterAll() override { InitKSLFunctions(); }
};

}  // namespace

BuiltinFamiliesService& BuiltinFamilies_Registrars()
{
    static Registrars registrars;
    return registrars;
}
