#pragma once
// A playing room for the turrets' tests: the enemies' world (tests/game/path_enemies) with every
// turret's events it is asked for bound (drawing excepted: draws are run by hand), the turret family under its
// frame, the range ring's Create, obj_gelShape_2 under obj_player2, and sprites at the turrets' sizes: spr_circle64 and
// spr_body_32 64 x 64 about their centres, spr_turret 64 x 64 from its corner, spr_circle128
// 128 x 128 about its centre (boxes, not discs); sprites 0 to 3 are the 16-pixel boxes. The
// drawing built-ins are recorded with the enemies' sound calls and draw nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "../path_enemies/enemy_world.h"
#include "runner/sprite_table_fake.h"

namespace turret_test {

using enemy_test::BuiltinCall;

class TurretWorld {
public:
    // The aiming and charge turrets' events bound.
    explicit TurretWorld(int roomSpeed = 60, const std::string& room = "room_art", int width = 1920, int height = 1080);
    // The given turrets' events bound (the frame's, the colliders' and the block's always are).
    TurretWorld(const std::vector<int32_t>& turrets, int roomSpeed, const std::string& room = "room_art",
                int width = 1920, int height = 1080);
    ~TurretWorld();
    TurretWorld(const TurretWorld&) = delete;
    TurretWorld& operator=(const TurretWorld&) = delete;

    // An instance (its Create run); with a sprite when one is given.
    CInstance* Make(int32_t object, double x, double y, int32_t sprite = -1);
    // A player body: a 16 x 16 box whose corner, the instance's position, is (x, y).
    CInstance* Body(int32_t object, double x, double y);
    void Frame() { enemies.Frame(); }
    void Frames(int count)
    {
        for (int n = 0; n < count; ++n) enemies.Frame();
    }
    std::vector<CInstance*> Instances(int32_t object) const { return enemies.Instances(object); }
    int CountOf(int32_t object) const { return enemies.CountOf(object); }
    std::vector<BuiltinCall> CallsTo(const std::string& function) const { return enemies.CallsTo(function); }
    void ClearCalls();

    enemy_test::EnemyWorld enemies;

private:
    sprite_test::SpriteTable m_sprites;
};

// The script calls the turrets made since the world began (or since ClearCalls): the arguments of
// each call of `script`, as reals.
std::vector<std::vector<double>> ScriptCallsTo(GameScriptEntry script);
using world_kit::SetGameState;
// What audio_is_playing answers (nothing plays at first); every emitter exists.
void SetSoundPlaying(bool playing);

}  // namespace turret_test
