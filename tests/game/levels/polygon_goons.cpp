/*
 * Collects the triangle goons' positions at the moment of the call, as copies that don't follow
 * later movement; empty without goons.
 */
#include "polygon_goons.h"

#include "core/instance.h"
#include "game/foundation/asset_indices.h"

namespace polygon_goons {

std::vector<autoplayer_kit::Point> GoonPlaces(game_test::GameChild& game)
{
    std::vector<autoplayer_kit::Point> places;
    for (CInstance* goon : autoplayer_kit::InstancesOf(game, game_object::obj_triangle_goon_multi)) places.push_back({goon->x, goon->y});
    return places;
}

}  // namespace polygon_goons
