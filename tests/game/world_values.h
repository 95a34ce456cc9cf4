#pragma once
// The reads and writes of instance and global variables the game's tests make, a script run with
// real arguments, a list's values and the runtime error since the last look.
#include <cstdint>
#include <string>
#include <vector>

#include "core/instance.h"
#include "game/foundation/game_calls.h"

namespace world_kit {

double Var(CInstance* instance, int32_t slot);
void SetVar(CInstance* instance, int32_t slot, double value);
double Element(CInstance* instance, int32_t slot, int index);
void SetText(CInstance* instance, int32_t slot, const char* text);
bool TextIs(CInstance* instance, int32_t slot, const char* text);
double Global(int32_t slot);
void SetGlobal(int32_t slot, double value);
void SetGlobalText(int32_t slot, const char* text);
double Alarm(CInstance* instance, int alarm);
double BuiltinOf(CInstance* instance, const GameLinkName& variable, int32_t packedIndex = NoArrayIndex);
void SetBuiltin(CInstance* instance, const GameLinkName& variable, double value, int32_t packedIndex = NoArrayIndex);
void SetGameState(const char* word);
bool GameStateIs(const char* word);
// The runtime error raised since the last call ("" when none), forgotten.
std::string TakeError();
// Runs a script entry on self with real arguments.
void RunScript(GameScriptEntry script, CInstance* self, const std::vector<double>& arguments = {});
// The values of a list (empty for no list).
std::vector<double> ListValues(double index);

}  // namespace world_kit
