#pragma once
// The polygon goon: an invincible polygon that circles, chases the nearer body, sheds sides to a
// triangle and dashes. Whatever body it touches dies. The automatic player keeps both bodies out
// of its reach.
#include <vector>

#include "autoplayer_kit.h"
#include "game/game_child.h"

namespace polygon_goons {

// The goons' middles.
std::vector<autoplayer_kit::Point> GoonPlaces(game_test::GameChild& game);

// How far from a goon's middle a body's middle keeps: the polygon's largest radius, a body's half
// box and a dash's few steps.
constexpr double kGoonReach = 30.0 + 16.0 + 56.0;

}  // namespace polygon_goons
