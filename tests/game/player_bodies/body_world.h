#pragma once
// A playing room (640 x 480) with the game's object indices in which the player bodies run their
// own events: the heads, second and hard bodies, trails, colliders, contact disc and the power-up,
// with the sprites their collisions use (spr_player's 8 x 8 box, the discs of obj_body and
// obj_body2) and plain 32 x 32 boxes for turrets and projectiles. The level is "active", the step
// time 1/60, the palette colours distinct; keys and pads are set by the tests and cleared after.
#include <cstdint>
#include <string>
#include <vector>

#include "game/world_values.h"
#include "core/instance.h"
#include "game/level_reader/level_world.h"

namespace body_kit {

struct Pad {
    double lh = 0, lv = 0, rh = 0, rv = 0;   // script values: y grows downwards
    double trigger = 0;                        // gp_shoulderrb
    bool shoulder = false;                     // gp_shoulderr
    bool shoulderL = false;                    // gp_shoulderl
    bool shoulderLB = false;                   // gp_shoulderlb
    bool face2 = false;                        // gp_face2
};

class BodyWorld {
public:
    explicit BodyWorld(int32_t roomSpeed = 60);
    ~BodyWorld();
    BodyWorld(const BodyWorld&) = delete;
    BodyWorld& operator=(const BodyWorld&) = delete;

    // A new instance, its create event run.
    CInstance* Make(int32_t object, double x, double y);
    // Its normal step event, or its begin step (which repeats the step at room speeds but 120).
    void Step(CInstance* instance);
    void BeginStep(CInstance* instance);
    void Draw(CInstance* instance);
    // Runs alarm `number` of the instance.
    void Alarm(CInstance* instance, int32_t number);
    // The room the code takes itself to be in (the built-in room).
    void SetRoomIndex(int32_t room);
    // The frame's alarm pass: every armed alarm counts down, those reaching 0 run.
    void Alarms();

    void Hold(int32_t key);
    // Connects the pad and gives it these values; the values it had become the previous ones
    // (so a button set now and not before is pressed, one set before and not now released).
    void SetPad(int32_t slot, const Pad& pad);

    // Every live instance of the object (children included), in the room's order.
    std::vector<CInstance*> All(int32_t object) const;
    CInstance* First(int32_t object) const;
    int Count(int32_t object) const { return int(All(object).size()); }
    static CInstance* ById(double id);

    // A projectile controller made by its create event, with `size` and, per pooled projectile in
    // slots 0 on, its type and place; its two collision lists hold these slots.
    struct Pooled {
        int32_t type;
        double x, y;
    };
    CInstance* ProjectileController(double size, const std::vector<Pooled>& pool, const std::vector<double>& headList,
                                    const std::vector<double>& secondList);
    // A wall controller (current in the level controller) whose contact lists hold these walls.
    struct Wall {
        int32_t type;
        double x, y;
    };
    CInstance* WallController(const std::vector<Wall>& walls);
    static std::vector<double> List(double index);

    room_test::RoomWorld& room() { return m_world; }

private:
    level_kit::LevelWorldGuard m_guard;
    room_test::RoomWorld m_world;
};

// Runs a script with no arguments on self.
using world_kit::RunScript;

// Game variables and elements of an instance.
using world_kit::Global;
using world_kit::SetGlobal;
using world_kit::SetGlobalText;
using world_kit::SetText;
using world_kit::SetVar;
using world_kit::Var;
inline double At(CInstance* instance, int32_t slot, int index) { return world_kit::Element(instance, slot, index); }
std::string Text(CInstance* instance, int32_t slot);
std::string GlobalText(int32_t slot);

}  // namespace body_kit
