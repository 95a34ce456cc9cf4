#pragma once
// A playing room for the lethal lines' and electric objects' tests: the enemies' test room with
// the Create events of every line and electric object bound (and those of the two flashes they
// make), obj_gelShape_2 a child of obj_player2, the big circle fence a child of the circle fence
// and every electric object a child of obj_electric_parent. The bodies are bare instances: the
// hit scripts run on them as written. Script calls are recorded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/lethal_lines/lethal_line_assets.h"
#include "game/path_enemies/enemy_world.h"

namespace lethal_test {

struct Room {
    int width = 1920;
    int height = 1080;
    int speed = 60;
    bool controller = true;
};

class LethalWorld {
public:
    explicit LethalWorld(const Room& room = {});
    ~LethalWorld();
    LethalWorld(const LethalWorld&) = delete;
    LethalWorld& operator=(const LethalWorld&) = delete;

    // A body (obj_player, obj_player2, obj_gelShape_2) gets what the hit scripts read: not stunned,
    // not invulnerable, three lives, no death under way, no power-up.
    CInstance* Make(int32_t object, double x, double y);
    // The level controller's current_level_timer.
    void SetLevelTimer(double steps);
    // How many times a script was run since the world was made or Clear was called.
    int CallsOf(GameScriptEntry script) const;
    void ClearCalls() { calls.clear(); }
    std::vector<enemy_test::BuiltinCall> Sounds() const { return enemies.CallsTo("audio_play_sound"); }
    std::vector<enemy_test::BuiltinCall> Pitches() const { return enemies.CallsTo("audio_sound_pitch"); }
    void ClearBuiltins() { enemies.builtins.clear(); }
    // From now on the drawing built-ins the hazards call (colour, alpha, lines, circles, draw_self)
    // draw nothing and are appended to `drawn` instead, in order.
    void RecordDrawing();

    enemy_test::EnemyWorld enemies;
    std::vector<GameScriptCall> calls;
    std::vector<enemy_test::BuiltinCall> drawn;

private:
    std::unique_ptr<world_kit::BuiltinSpy> m_drawing;
};

std::string Text(CInstance* instance, int32_t slot);

// Runs an event entry with the instance as self and other.
inline void Event(void (*entry)(CInstance*, CInstance*), CInstance* self) { entry(self, self); }

using world_kit::Alarm;
using world_kit::BuiltinOf;
using world_kit::SetBuiltin;
using world_kit::SetGameState;
using world_kit::SetText;
using world_kit::SetVar;
using world_kit::Var;

}  // namespace lethal_test
