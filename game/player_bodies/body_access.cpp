/*
 * Implements the target accessors on top of the runtime's variable calls, and turns a colour word
 * or a body's number into one of three neighbouring palette globals. PlayerColour picks a body,
 * the PlayerNColour functions supply its position, and Colour reads the global that far past
 * first_colour.
 */
#include "game/player_bodies/body_access.h"

#include "core/value_convert.h"
#include "core/variable_access.h"
#include "game/foundation/global_slots.h"

namespace player_bodies {

namespace {

// Positions of the three body colours among the palette globals.
constexpr int32_t kPlayer1 = 0;
// The palette holds player3's colour before player2's, so these positions don't follow the player
// numbers: Player2Colour reads first_colour + 2 and Player3Colour first_colour + 1.
constexpr int32_t kPlayer3 = 1;
constexpr int32_t kPlayer2 = 2;

double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }

}  // namespace

double TargetBuiltin(double target, const GameLinkName& variable, int32_t packedIndex)
{
    return Target_GetBuiltin(target, variable, packedIndex).Real();
}

void SetTargetBuiltin(double target, const GameLinkName& variable, double value, int32_t packedIndex)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    Variable_SetOnTarget(Real_TruncateToInt32(target), variable.id, packedIndex, &real);
}

void SetTargetText(double target, int32_t slot, const char* text)
{
    HeldValue held;
    Cell_Set(held.value, text);
    Target_Set(target, slot, held.value);
}

double PlayerColour(const ScriptValue& word)
{
    if (Cell_TextIs(word, "player2")) return Player2Colour();
    if (Cell_TextIs(word, "player3")) return Player3Colour();
    return Player1Colour();
}

double Player1Colour() { return Colour(kPlayer1); }
double Player2Colour() { return Colour(kPlayer2); }
double Player3Colour() { return Colour(kPlayer3); }

}  // namespace player_bodies
