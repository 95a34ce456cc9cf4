#pragma once
// The reads and writes of instance and global variables the game's tests make, a script run with
// real arguments, the arguments of the script calls recorded, a list's values and the runtime error
// since the last look.
#include <cstdint>
#include <functional>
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
// The real arguments of each recorded call of `script`, in order.
std::vector<std::vector<double>> ScriptArguments(const std::vector<GameScriptCall>& calls, GameScriptEntry script);
// The script calls made while `run` runs (recording is off after it).
std::vector<GameScriptCall> ScriptCallsDuring(const std::function<void()>& run);
// The real arguments of each call of `script` made while `run` runs.
std::vector<std::vector<double>> ScriptArgumentsDuring(GameScriptEntry script, const std::function<void()>& run);
// The values of a list (empty for no list).
std::vector<double> ListValues(double index);

}  // namespace world_kit
