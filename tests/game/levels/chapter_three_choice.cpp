// The automatic player on chapter 3's select screen (apart from the other parts: the chapter
// select's slot names meet the snakes').
#include "autoplayer_kit.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace autoplayer_kit {

namespace slot = instance_slot;
namespace obj = game_object;

void PointAtChapterThreeLevel(game_test::GameChild& game)
{
    CInstance* select = game.Find(obj::obj_softgame_chapter3_select);
    if (!select) return;
    const int count = int(Self_Real(select, slot::max_marker) - (Self_Real(select, slot::rooster_locked) > 0.5 ? 1.0 : 0.0));
    int marker = count - 1;
    for (int i = 0; i < count; ++i)
        if (Cell_ElementReal(Global_Cell(global_slot::chap_room), Element2(3, i)) < 0.5) {
            marker = i;
            break;
        }
    const std::optional<double> x = ElementOf(select, slot::markerx, marker);
    const std::optional<double> y = ElementOf(select, slot::markery, marker);
    if (x && y) Place(select, {*x, *y});
}

}  // namespace autoplayer_kit
