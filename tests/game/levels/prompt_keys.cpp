#include "prompt_keys.h"

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/levels/menu_person.h"
#include "game/menus/menu_input.h"

namespace prompt_keys {

namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;

constexpr int32_t kVkEnter = menu_input::vk_enter;
// The continue line is seen once it is drawn at this alpha.
constexpr double kLineSeen = 0.25;

bool ContinueLineDrawn(game_test::GameChild& game)
{
    CInstance* prompt = game.Find(obj::obj_pressA);
    return prompt && Builtin_Real(prompt, var::visible) > 0.5 && Self_Real(prompt, slot::continue_alpha) >= kLineSeen;
}

}  // namespace

bool ContinueWhenAsked(game_test::GameChild& game, double reactionSeconds, int frameBound)
{
    int frame = 0;
    for (; frame < frameBound && !ContinueLineDrawn(game); ++frame) game.RunFrames(1);
    if (frame >= frameBound || !game.Find(obj::obj_globalvars)) return false;
    menu_person::Person person(game, reactionSeconds);
    person.Wait(reactionSeconds);
    person.Press(kVkEnter);
    return true;
}

}  // namespace prompt_keys
