/*
 * Gives script built-ins for services of other platforms a harmless body, plus a few handlers that
 * do real work. The stubs run the typed getters over their arguments, drop the values and answer a
 * fixed number, a fixed text or nothing. The working handlers at the end change the runner
 * options, start another game through the service host or report how this run was launched. The
 * constants at the bottom are what the registration tables use, and several of them share one
 * handler.
 */
#include "services/platform_builtins.h"

#include <string>

#include "core/argument_getters.h"
#include "core/console.h"
#include "core/current_builtin.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "core/value_string.h"
#include "io/save_area.h"
#include "library/ds_grid_builtins.h"
#include "services/service_host.h"

namespace {

using Args = ScriptValue*;

constexpr int32_t kAdvertisingSlots = 5;
// Carries its own line break, so callers print it through "%s" and add nothing.
constexpr char kNotSupported[] = "Windows Phone functionality not supported on this platform\n";
constexpr int32_t kMostTileImages = 9;

// False, after reporting it, for a slot outside 0 to 4.
bool SlotUsable(int32_t slot)
{
    if (slot >= 0 && slot < kAdvertisingSlots) return true;
    Error_ReportRuntime("Illegal advertising slot number", false);
    return false;
}

// Runs the integer getter over arguments 0 to count - 1 and drops the values, so whatever the
// getter does with an argument of another kind still happens. The argument count is not passed in,
// so the array must hold at least count values.
void ReadIntegers(const ScriptValue* arguments, int count)
{
    for (int i = 0; i < count; ++i) Arg_GetInt32(arguments, i);
}

// Here count is a number of arguments, not an end index: first 0 and count 4 read arguments 0 to
// 3.
void ReadStrings(const ScriptValue* arguments, int first, int count)
{
    for (int i = first; i < first + count; ++i) Arg_GetString(arguments, i);
}

// Registered with five arguments, of which the first two are read.
void EnableAdsOld(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { ReadIntegers(arguments, 2); }
void AdsEnable(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { ReadIntegers(arguments, 3); }
// The answer of SlotUsable is dropped; the call is made for the error it reports on a bad slot.
void AdsDisable(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { SlotUsable(Arg_GetInt32(arguments, 0)); }
// Leaves result exactly as the caller set it, unlike Zero, which writes 0.
void Nothing(ScriptValue&, CInstance*, CInstance*, int32_t, Args) {}

void AdsMove(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments)
{
    ReadIntegers(arguments, 2);
    // The slot is the third argument, so it is checked after the two integers before it have been
    // read.
    SlotUsable(Arg_GetInt32(arguments, 2));
}

// Also serves ads_setup, which is registered with two arguments; the second is not read.
void OneString(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { ReadStrings(arguments, 0, 1); }

void AdsDisplaySize(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    // For a bad slot the error is reported and result stays untouched; 0 is written only for slots
    // 0 to 4.
    if (SlotUsable(Arg_GetInt32(arguments, 0))) result.SetReal(0.0);
}

// Looks at no argument, so it can stand behind rows with different counts, such as facebook_init
// with none and ads_engagement_available with one.
void Zero(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(0.0); }
void FourStrings(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { ReadStrings(arguments, 0, 4); }

void FacebookLogin(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    ReadIntegers(arguments, 2);
    result.SetReal(0.0);
}

void FacebookStatus(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { ScriptValue_SetString(result, "IDLE"); }

void FacebookGraphRequest(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    // Arguments are read in script order, two strings and then two integers, so the first
    // unsuitable one is met first.
    ReadStrings(arguments, 0, 2);
    Arg_GetInt32(arguments, 2);
    Arg_GetInt32(arguments, 3);
    result.SetReal(0.0);
}

void FacebookDialog(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    Arg_GetString(arguments, 0);
    Arg_GetInt32(arguments, 1);
    Arg_GetInt32(arguments, 2);
    result.SetReal(0.0);
}

void EmptyText(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { ScriptValue_SetString(result, ""); }

void FacebookPostMessage(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    ReadStrings(arguments, 0, 7);
    result.SetReal(0.0);
}

void FacebookSendInvite(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    ReadStrings(arguments, 0, 4);
    Arg_GetInt32(arguments, 4);
    result.SetReal(0.0);
}

// The pairs are checked although no analytics service receives them: a malformed pair is the
// script's mistake on every platform.
void AnalyticsEventExt(ScriptValue&, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    // The row is registered with -1 as its count, so the handler has to check the count itself
    // before touching argument 0.
    if (argumentCount < 1) return;
    Arg_GetString(arguments, 0);
    // Argument 0 is the event name and the rest are pairs: 5 arguments give (5 - 1) / 2 = 2 pairs.
    // Integer division makes 4 arguments give 1 pair, and the last argument is not looked at.
    const int32_t pairs = (argumentCount - 1) / 2;
    for (int32_t i = 0; i < pairs; ++i) {
        // Pair i sits at 1 + 2i and 2 + 2i, so pair 1 is arguments 3 and 4. The loop ends at the
        // first malformed pair, which gives one message per call.
        if (!arguments[1 + 2 * i].Is(ValueKind::String) || !arguments[2 + 2 * i].Is(ValueKind::Real)) {
            Error_Show("malformed analytics parameter must be string, number pair", false);
            return;
        }
    }
}

// The parameter text is a template argument so that each text yields a plain function with the
// common handler signature. A string literal cannot be a template argument, which is why the texts
// are named arrays.
template <const char* Parameters>
void TileWithText(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    result.SetReal(0.0);
    // The answer is 0 on both paths and only the message differs. The usage line asks for the name
    // of the running built-in because one instantiation serves several rows, as with the title and
    // back-title rows.
    if (argumentCount == 1 && arguments[0].Is(ValueKind::String))
        DebugConsole.Output("%s", kNotSupported);
    else
        DebugConsole.Output("incorrect arguments to %s%s\n", CurrentBuiltin_Name(), Parameters);
}

constexpr char kTitleParameters[] = "( title )";
constexpr char kContentParameters[] = "( content )";
constexpr char kImageParameters[] = "( filename )";

// Writes no result, whereas TileWideContent prints the same message and answers 0.
void TileNotSupported(ScriptValue&, CInstance*, CInstance*, int32_t, Args) { DebugConsole.Output("%s", kNotSupported); }

void TileWideContent(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(0.0);
    DebugConsole.Output("%s", kNotSupported);
}

void TileCycleImages(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    result.SetReal(0.0);
    // The count test comes first, so argument 0 is read only when it exists. One to nine arguments
    // pass; of these, only the first is tested for being a string.
    if (argumentCount >= 1 && argumentCount <= kMostTileImages && arguments[0].Is(ValueKind::String)) {
        DebugConsole.Output("%s", kNotSupported);
        return;
    }
    DebugConsole.Output("incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    Error_ReportRuntime("Illegal argument count", false);
}

void HapticPlay(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { Arg_GetInt32(arguments, 0); }

void MinusOne(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(-1.0); }

// Below 0.5 the guarded handlers come back; at 0.5 or above the handlers that leave the checks to
// the scripts serve the grid built-ins.
void ReleaseMode(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments)
{
    // A script value of 0 gives true and 1 gives false.
    const bool safe = Arg_GetReal(arguments, 0) < 0.5;
    g_RunnerOptions.argumentChecks = safe;
    // The flag and the grid handlers are switched together, from the same value, so that the two
    // cannot disagree.
    DataStructures_RebindGridHandlers(safe);
}

// The game file is looked for in the save area, then among the game's own files; the save
// directory always lies in the save area.
void PlayerRun(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments)
{
    // qmg_player_run is registered with four arguments; the first two are used.
    const char* game = Arg_GetString(arguments, 0);
    const char* saveDirectory = Arg_GetString(arguments, 1);
    std::string gamePath;
    // The save area wins when both places hold the file. When neither does, the save-area path is
    // passed on, so RunGame can receive the path of a file that does not exist.
    if (LoadSave_SaveFileExists(game))
        gamePath = LoadSave_MapSavePath(game);
    else if (LoadSave_BundleFileExists(game))
        gamePath = LoadSave_MapBundlePath(game);
    else
        gamePath = LoadSave_MapSavePath(game);
    const std::string savePath = LoadSave_MapSavePath(saveDirectory);
    ServicesHost().RunGame(gamePath, savePath, ServicesHost().ExitTarget());
}

void PlayerRestarted(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(ServicesHost().Restarted() ? 1.0 : 0.0);
}

void PlayerLaunchArgs(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    // Bound by reference, so the text handed over below belongs to g_RunnerOptions and not to a
    // temporary. No launch arguments and empty launch arguments give the script the same empty
    // text.
    const std::optional<std::string>& launch = g_RunnerOptions.playerLaunchArgs;
    ScriptValue_SetString(result, launch ? launch->c_str() : "");
}

}  // namespace

namespace PlatformBuiltins {
// The leading :: is needed where a constant and its handler share a name: without it the
// initializer would name the constant being declared. The extern declarations in the header give
// these const objects external linkage, so the header must stay included above.
const BuiltinHandler EnableAdsOld = ::EnableAdsOld, AdsEnable = ::AdsEnable, AdsDisable = ::AdsDisable,
                     DisableAdsOld = Nothing, AdsMove = ::AdsMove, AdsEvent = OneString,
                     AdsDisplaySize = ::AdsDisplaySize, AdsZero = Zero, AdsNothing = Nothing, AdsSetup = OneString,
                     LeaveRating = FourStrings, FacebookZero = Zero, FacebookLogin = ::FacebookLogin,
                     FacebookStatus = ::FacebookStatus, FacebookGraphRequest = ::FacebookGraphRequest,
                     FacebookDialog = ::FacebookDialog, FacebookEmptyText = EmptyText, FacebookLaunchOfferwall = Zero,
                     FacebookPostMessage = ::FacebookPostMessage, FacebookSendInvite = ::FacebookSendInvite,
                     AnalyticsEvent = OneString, AnalyticsEventExt = ::AnalyticsEventExt,
                     TileTitle = TileWithText<kTitleParameters>, TileContent = TileWithText<kContentParameters>,
                     TileImage = TileWithText<kImageParameters>, TileNotSupported = ::TileNotSupported,
                     TileWideContent = ::TileWideContent, TileCycleImages = ::TileCycleImages,
                     SaveServiceEmpty = EmptyText, HapticPlay = ::HapticPlay, HapticStop = Nothing,
                     ConsoleBackEnd = MinusOne, ReleaseMode = ::ReleaseMode, PlayerRun = ::PlayerRun,
                     PlayerRestarted = ::PlayerRestarted, PlayerLaunchArgs = ::PlayerLaunchArgs,
                     ExtensionStubReal = Zero, ExtensionStubString = EmptyText;
}  // namespace PlatformBuiltins
