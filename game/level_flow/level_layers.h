#pragma once
// The wall controller of the layer the level controller runs: current_wall holds one controller
// per layer number and wall_controller the number of the layer being run. A level without wall
// layers leaves no layer number, and a layer's controller can be gone while the level runs; such
// a layer has no controller here, and the callers treat it as having no walls, no finished spawn
// cycle and no room type of its own.
#include <optional>

class GameCode;

namespace level_layers {

// The id of the running layer's wall controller, when it has one that exists.
std::optional<double> RunningLayerController(GameCode& code);

}  // namespace level_layers
