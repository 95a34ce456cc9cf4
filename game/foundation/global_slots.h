#pragma once
// The game's global variables by their slot on the global object: global_slot::<name> for every
// row of global_slot_names.inc, numbered by its place in the list.
#include <cstdint>

namespace global_slot_numbering {

// A row takes the number after the row above, unless it gives its own; a run of `count` slots
// reserves the numbers after its first one.
enum Number : int32_t {
#define GLOBAL_SLOT(name) name,
#define GLOBAL_SLOT_AT(name, slot) name = slot,
#define GLOBAL_SLOT_RUN(name, count) name, name##_run_last = name + (count)-1,
#include "game/foundation/global_slot_names.inc"
#undef GLOBAL_SLOT
#undef GLOBAL_SLOT_AT
#undef GLOBAL_SLOT_RUN
};

}  // namespace global_slot_numbering

namespace global_slot {

#define GLOBAL_SLOT(name) constexpr int32_t name = global_slot_numbering::name;
#define GLOBAL_SLOT_AT(name, slot) GLOBAL_SLOT(name)
#define GLOBAL_SLOT_RUN(name, count) GLOBAL_SLOT(name)
#include "game/foundation/global_slot_names.inc"
#undef GLOBAL_SLOT
#undef GLOBAL_SLOT_AT
#undef GLOBAL_SLOT_RUN

// The size of the global object's table of variables (the game link record hands it to the runner).
constexpr int32_t slot_count = 300;

}  // namespace global_slot
