/*
 * Script handlers that read their arguments for the errors the getters raise and then leave a
 * fixed or simple answer, with the values read going no further. Handlers with the same argument
 * shape are shared, and the table at the end binds each public name to one of them. The posting
 * handlers pass through a common gate that checks count, kinds and availability, while the two
 * saving cloud handlers have a gate of their own. The achievement state is only read here, for its
 * availability flag, and no handler queues an entry in the cache.
 */
#include "services/achievement_builtins.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/argument_getters.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_string.h"
#include "io/async_request.h"
#include "io/save_area.h"
#include "services/achievement_cache.h"

namespace {

using Args = ScriptValue*;

// Reads `count` string arguments from `first` on (their type errors apply).
void ReadStrings(const ScriptValue* arguments, int first, int count)
{
    // The returned strings are dropped, since the call is made only for the error it raises on an
    // unsuitable argument.
    for (int i = first; i < first + count; ++i) Arg_GetString(arguments, i);
}

// The integer counterpart of ReadStrings. The second number is a count, not an end index: first 1
// and count 3 read arguments 1, 2 and 3.
void ReadIntegers(const ScriptValue* arguments, int first, int count)
{
    for (int i = first; i < first + count; ++i) Arg_GetInt32(arguments, i);
}

// The checks of the three posting built-ins: a name and a number, and achievements available.
bool PostArgumentsUsable(ScriptValue& result, int32_t argumentCount, const ScriptValue* arguments)
{
    // Set before any check, so a refused call also answers 0.
    result.SetReal(0.0);
    // The count comes first because the kind test below reads arguments[0] and arguments[1], which
    // must exist.
    if (argumentCount != 2) {
        Error_ReportRuntime("Illegal argument count", false);
        return false;
    }
    // The kinds are compared exactly, so a number held in any kind other than Real is refused here
    // and never reaches the getters.
    if (!arguments[0].Is(ValueKind::String) || !arguments[1].Is(ValueKind::Real)) {
        Error_ReportRuntime("Illegal argument type", false);
        return false;
    }
    // Unavailable achievements stop the post without an error report, unlike the two failures
    // above.
    return Achievements_State().available;
}

// Serves both Post and Increment in the table. The result stays at the 0 set by the gate, whether
// the post was refused or not.
void Post(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    if (!PostArgumentsUsable(result, argumentCount, arguments)) return;
    Arg_GetFloat(arguments, 1);
    Arg_GetString(arguments, 0);
}

// Differs from Post in reading the number as a 32-bit integer rather than a float, matching the
// integer value a score entry has in the cache.
void PostScore(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    if (!PostArgumentsUsable(result, argumentCount, arguments)) return;
    Arg_GetInt32(arguments, 1);
    Arg_GetString(arguments, 0);
}

// Turns the flag set by Achievements_SetAvailable into a script number, 1 or 0.
void Available(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(Achievements_State().available ? 1.0 : 0.0);
}

// Shared by LoginStatus and LoadProgress, which answer 0 without looking at their arguments.
void Zero(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(0.0); }

// Does not test availability: the console line is printed whenever the name argument has been
// read.
void Event(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    result.SetReal(0.0);
    Arg_GetString(arguments, 0);
    DebugConsole.Output("Calling F_Qumo_AchievementEvent\n");
}

// The result is not written, so it keeps whatever the caller put there.
void Show(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments)
{
    Arg_GetInt32(arguments, 0);
    Arg_GetString(arguments, 1);
}

// Touches neither the result nor the arguments, so rows bound to it accept any argument list.
void NoArguments(ScriptValue&, CInstance*, CInstance*, int32_t, Args) {}

// This handler and the three after it differ only in how many leading arguments they read and as
// what; none of them writes the result.
void OneString(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { ReadStrings(arguments, 0, 1); }
void TwoStrings(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { ReadStrings(arguments, 0, 2); }
void ThreeStrings(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { ReadStrings(arguments, 0, 3); }
void ThreeIntegers(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { ReadIntegers(arguments, 0, 3); }

// Answers 0 once the name is read, where OneString would leave the result alone.
void GetInfo(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    result.SetReal(0.0);
    Arg_GetString(arguments, 0);
}

// Expects a string at 0 followed by integers at 1, 2 and 3.
void LoadLeaderboard(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    result.SetReal(0.0);
    Arg_GetString(arguments, 0);
    ReadIntegers(arguments, 1, 3);
}

// Expects strings at 0 and 1, integers at 2 and 3, and a last string at 4.
void SendChallenge(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    result.SetReal(0.0);
    ReadStrings(arguments, 0, 2);
    ReadIntegers(arguments, 2, 2);
    Arg_GetString(arguments, 4);
}

void MapLeaderboard(ScriptValue&, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    ReadStrings(arguments, 0, 2);
    // The third argument is optional, and the count test keeps a call with two from reading past
    // its arguments.
    if (argumentCount > 2) Arg_GetInt32(arguments, 2);
}

// Answers an empty string instead of a number, so scripts get a string value back.
void AcceptChallenge(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { ScriptValue_SetString(result, ""); }

void SendResult(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments)
{
    Arg_GetInt32(arguments, 0);
    Arg_GetString(arguments, 1);
}

// The checks of the two saving cloud built-ins; true when they pass.
bool CloudSaveArgumentsUsable(ScriptValue& result, int32_t argumentCount, const ScriptValue* arguments)
{
    // Stands as the answer of every path that ends early, here or later in CloudFileSave; a
    // request id replaces it only on success.
    result.SetReal(0.0);
    if (argumentCount != 2) {
        Error_ReportRuntime("Illegal argument count", false);
        return false;
    }
    if (!arguments[0].Is(ValueKind::String) && !arguments[1].Is(ValueKind::String)) {
        Error_ReportRuntime("Illegal argument type", false);
        return false;
    }
    return true;
}

// The platform has no cloud service: the file is read as a save would send it, and the answer is
// the id a request would get, which no result follows.
void CloudFileSave(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    if (!CloudSaveArgumentsUsable(result, argumentCount, arguments)) return;
    const char* name = Arg_GetString(arguments, 0);
    // A std::string must not be built from a null pointer, so a null name is treated as empty.
    if (name == nullptr) name = "";
    std::vector<uint8_t> bytes;
    // A file that is not found is named as the script gave it; one found that does not read, by
    // its full path.
    std::string named = name;
    bool read = false;
    // The save area is asked first, so a saved file hides a bundled one of the same name. The
    // bundle is not tried when the saved file exists but fails to read.
    if (LoadSave_SaveFileExists(name)) {
        named = LoadSave_MapSavePath(name);
        read = LoadSave_ReadSaveFile(name, bytes);
    } else if (LoadSave_BundleFileExists(name)) {
        named = LoadSave_MapBundlePath(name);
        read = LoadSave_ReadBundleFile(name, bytes);
    }
    if (!read) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", named.c_str());
        return;
    }
    // The id is drawn only after a successful read, so a failed call uses up none. The bytes
    // themselves are dropped on return.
    result.SetReal(AsyncRequest_NextId());
}

// Unlike the file variant it never fetches the strings; passing the argument checks is enough to
// get an id.
void CloudStringSave(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    if (!CloudSaveArgumentsUsable(result, argumentCount, arguments)) return;
    result.SetReal(AsyncRequest_NextId());
}

void CloudSynchronise(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(AsyncRequest_NextId()); }

}  // namespace

namespace AchievementBuiltins {
// The leading :: matters: inside this namespace a plain Available or Post would name the constant
// being defined, which would then be initialised from itself instead of from the handler above.
const BuiltinHandler Login = NoArguments, Logout = NoArguments, Available = ::Available, LoginStatus = Zero,
                     Post = ::Post, Increment = ::Post, PostScore = ::PostScore, Event = ::Event, Show = ::Show,
                     ShowAchievements = NoArguments, ShowLeaderboards = NoArguments, LoadFriends = NoArguments,
                     LoadLeaderboard = ::LoadLeaderboard, GetPic = OneString, GetInfo = ::GetInfo,
                     LoadProgress = Zero, SendChallenge = ::SendChallenge, GetChallenges = NoArguments,
                     ShowChallengeNotifications = ThreeIntegers, Reset = NoArguments, MapAchievement = TwoStrings,
                     MapLeaderboard = ::MapLeaderboard, OpenfeintStart = NoArguments,
                     OpenfeintSendChallenge = ThreeStrings, OpenfeintSendInvite = OneString,
                     OpenfeintSendSocial = ThreeStrings, OpenfeintSetUrl = OneString,
                     OpenfeintAcceptChallenge = AcceptChallenge, OpenfeintSendResult = SendResult,
                     CloudFileSave = ::CloudFileSave, CloudStringSave = ::CloudStringSave,
                     CloudSynchronise = ::CloudSynchronise;
}  // namespace AchievementBuiltins
