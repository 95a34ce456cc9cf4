#pragma once
// The action built-ins: the script forms of the drag-and-drop actions, 136 rows registered in one
// table in the family's order (motion and paths, instances, sprites, sounds, rooms, alarms and
// timelines, messages, game, resources, tests, scripts, score, lives and health, particles, CD,
// window, drawing and effects), and the entries compiled code calls directly.
#include <cstdint>
#include <span>

#include "core/builtin_registry.h"
#include "core/pass_slot.h"

class CInstance;

// Resets the action particle state, then registers the rows.
void Action_RegisterBuiltins();
// The rows in their order.
std::span<const BuiltinRow> Action_BuiltinRows();

// The number action_if_dice's draw must stay below: sides of 1 or less always pass; otherwise a
// draw modulo round(sides * 1000) passes below 1001.
bool Action_DiceHit(double sides, uint32_t draw);

// The one particle system of the particle actions and their slots 0 to 15 for particle types and
// emitters. A slot number outside the table names nothing: as a type it gives -1, as an emitter it
// was never created.
constexpr int32_t kActionParticleSlots = 16;
struct ActionParticleState {
    int32_t system = -1;
    int32_t types[kActionParticleSlots] = {};
    int32_t emitters[kActionParticleSlots] = {};
};
extern constinit PassSlot<ActionParticleState> ActionParticlesPass;   // the game pass's member
inline ActionParticleState& ActionParticles_State() { return ActionParticlesPass.Get(); }
// No system, every slot 0.
void ActionParticles_Reset();

// What compiled code calls directly, doing what the registered rows do with the same arguments.
void action_path_typed(CInstance* self, int32_t path, float speed, int32_t endAction, bool absolute);
void action_linear_step_typed(CInstance* self, float x, float y, float stepSize, bool checkAll);
void action_kill_object_typed(CInstance* self);
void action_next_room_typed();
// The setter of argument_relative: the relative flag becomes the value's low byte.
void SV_ArgumentRelative(int32_t value);
