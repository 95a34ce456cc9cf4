#pragma once
// The game's instance variables by slot: instance_slot::<name> for every row of
// instance_slot_names.inc, numbered by its place in the list.
#include <cstdint>

namespace instance_slot_numbering {

// A row takes the number after the row above, unless it gives its own; a run of `count` slots
// reserves the numbers after its first one.
enum Number : int32_t {
#define INSTANCE_SLOT(name) name,
#define INSTANCE_SLOT_AT(name, slot) name = slot,
#define INSTANCE_SLOT_RUN(name, count) name, name##_run_last = name + (count)-1,
#include "game/foundation/instance_slot_names.inc"
#undef INSTANCE_SLOT
#undef INSTANCE_SLOT_AT
#undef INSTANCE_SLOT_RUN
};

}  // namespace instance_slot_numbering

namespace instance_slot {

#define INSTANCE_SLOT(name) constexpr int32_t name = instance_slot_numbering::name;
#define INSTANCE_SLOT_AT(name, slot) INSTANCE_SLOT(name)
#define INSTANCE_SLOT_RUN(name, count) INSTANCE_SLOT(name)
#include "game/foundation/instance_slot_names.inc"
#undef INSTANCE_SLOT
#undef INSTANCE_SLOT_AT
#undef INSTANCE_SLOT_RUN

// The size of every instance's table of variables (the game link record hands it to the runner).
constexpr int32_t slot_count = 3100;

}  // namespace instance_slot
