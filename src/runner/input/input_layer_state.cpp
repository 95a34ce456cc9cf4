/*
 * Owns the single shared input state and returns it by reference.
 */
#include "runner/input/input_layer_state.h"

namespace {
InputLayerState g_state;
}  // namespace

InputLayerState& InputLayer_Get() { return g_state; }
