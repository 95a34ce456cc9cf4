/*
 * Answers script queries through handlers that share one signature: each reads its arguments by
 * position and writes its answer into the result, mostly by asking the platform layer or the
 * service host. The constants at the end bind the built-ins to these handlers, and several devices
 * share the fixed answers One and Zero. Two parts hold more logic. Opening an address sorts its
 * text into a local file, a refused scheme or a URL, and the pause state passes from a noted event
 * to one paused frame.
 */
#include "services/system_queries.h"

#include <cstdio>
#include <string>

#include "core/argument_getters.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/clock.h"
#include "core/value.h"
#include "core/value_string.h"
#include "graphics/display_modes.h"
#include "io/save_area.h"
#include "library/ds_native.h"
#include "platform/platform_hooks.h"
#include "services/service_host.h"

namespace {

using Args = ScriptValue*;

constexpr int32_t kMouseDevices = 10;
// Counted in bytes of the mapped path; with the five characters of "file:" in front, the URL is at
// most 1023 characters long.
constexpr size_t kUrlPathLimit = 1018;
// Has to stay in lower case, because StartsWithNoCase lowers only the text it is given and not the
// prefix.
constexpr char kFileScheme[] = "file:/";
// A local file opens as "file:" and its absolute path, whose own leading slash makes the URL begin
// with "file:/": a slash more would name the path's first folder as the file's host.
constexpr char kLocalFileUrl[] = "file:";

bool KnownDevice(int32_t device) { return device >= 0 && device < kMouseDevices; }

void GetConfig(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    ScriptValue_SetString(result, ServicesHost().ConfigName().c_str());
}

// Every call builds a new map and nothing here keeps or frees it; the script gets its index.
void GetInfo(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(Platform_BuildOSInfoMap()); }

void GetLanguage(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    ScriptValue_SetString(result, Platform_GetLanguage().c_str());
}

void GetRegion(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    ScriptValue_SetString(result, Platform_GetRegion().c_str());
}

void IsPaused(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(Pause_State().paused ? 1.0 : 0.0); }

void IsNetworkConnected(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(Platform_IsNetworkConnected() ? 1.0 : 0.0);
}

void HasFocus(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(ServicesHost().MainWindowHasFocus() ? 1.0 : 0.0);
}

void One(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(1.0); }
void Zero(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(0.0); }

void GetTimer(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(static_cast<double>(Clock().Now()));
}

void GetDevice(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(Platform_GetDevice()); }
void DpiX(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(Display_GetDpiX()); }
void DpiY(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(Display_GetDpiY()); }

template <bool X>
void MouseRaw(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    const int32_t device = Arg_GetInt32(arguments, 0);
    // The index is checked before the host sees it: devices 0 to 9 pass, while -1 or 10 answers 0.
    if (!KnownDevice(device)) {
        result.SetReal(0.0);
        return;
    }
    result.SetReal(X ? ServicesHost().MouseRawX(device) : ServicesHost().MouseRawY(device));
}

void UrlGetDomain(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { ScriptValue_SetString(result, "localhost"); }

// The platform keeps no power-saving setting; the flag is read as scripts pass it.
void PowersaveEnable(ScriptValue&, CInstance*, CInstance*, int32_t, Args arguments) { Arg_GetBool(arguments, 0); }

// The platform has one orientation and nothing to lock; the argument is read as scripts pass it.
void LockOrientation(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    result.SetReal(0.0);
    Arg_GetInt32(arguments, 0);
}

// Lowers only A to Z, whatever the locale, so "FILE:/x" matches "file:/". A text shorter than the
// prefix fails: "file" runs out at the fifth character.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        const char a = text[i], b = prefix[i];
        if ((a >= 'A' && a <= 'Z' ? char(a + 32) : a) != b) return false;
    }
    return true;
}

// Shared by all the forms of the built-in. The count is a separate parameter so that the longer
// forms can pass 1, and the result starts at 0 so that each error return answers 0.
void OpenUrlWithCount(ScriptValue& result, int32_t argumentCount, const ScriptValue* arguments)
{
    result.SetReal(0.0);
    if (argumentCount != 1) {
        Error_ReportRuntime("Illegal argument count", false);
        return;
    }
    if (!arguments[0].Is(ValueKind::String)) {
        Error_ReportRuntime("Illegal argument type", false);
        return;
    }
    const char* textArgument = Arg_GetString(arguments, 0);
    // A null text becomes the empty string, which has no colon and so is looked up as a file name.
    const std::string text = textArgument != nullptr ? textArgument : "";
    const size_t colon = text.find(':');
    // No colon means a file name, and a colon at index 1 means a drive letter: "C:\notes.txt" is
    // looked up as a file, while "http:", with its colon at index 4, is taken as a URL.
    if (colon == std::string::npos || colon == 1) {
        std::string path;
        // The save area is asked first, so a saved file hides an included file of the same name.
        if (LoadSave_SaveFileExists(text.c_str()))
            path = LoadSave_MapSavePath(text.c_str());
        else if (LoadSave_BundleFileExists(text.c_str()))
            path = LoadSave_MapBundlePath(text.c_str());
        else {
            Error_ReportRuntime("Protocol missing from URL. Should start with http, https, mailto etc or reference a "
                                "saved or included file.",
                                false);
            return;
        }
        if (path.size() > kUrlPathLimit) path.resize(kUrlPathLimit);
        // An empty mapped path does not return here; the script's own text then goes on to the
        // checks below.
        if (!path.empty()) {
            result.SetReal(ServicesHost().OpenURL((kLocalFileUrl + path).c_str()));
            return;
        }
    }
    // Tests what the script wrote. The "file:" URLs built above have already returned, so saved
    // and included files still open while a written "file:/" address is refused.
    if (StartsWithNoCase(text, kFileScheme)) {
        Error_ReportRuntime("file URI protocol not support.", false);
        return;
    }
    result.SetReal(ServicesHost().OpenURL(text.c_str()));
}

void UrlOpen(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, Args arguments)
{
    OpenUrlWithCount(result, argumentCount, arguments);
}

// The longer forms open the address alone.
void UrlOpenLonger(ScriptValue& result, CInstance*, CInstance*, int32_t, Args arguments)
{
    // The fixed count passes the argument check however many values the script gave; only the
    // first is read.
    OpenUrlWithCount(result, 1, arguments);
}

}  // namespace


void Services_NotePauseEvent() { Pause_State().registered = true; }

// Traced over two frames: an event noted before the first step sets paused and clears registered;
// the second step finds nothing registered and clears paused. Several events before one step count
// once, and an event in every frame keeps the game paused.
void Services_UpdatePauseState()
{
    if (Pause_State().registered) {
        DebugConsole.Output("Pause event has been registered for this frame\n");
        Pause_State().paused = true;
        Pause_State().registered = false;
    } else if (Pause_State().paused) {
        DebugConsole.Output("Pause event has been unregistered\n");
        Pause_State().paused = false;
    }
}

int32_t Platform_BuildOSInfoMap()
{
    const int32_t map = DsMap_Create();
    const std::vector<AdapterRecord>& adapters = Display_State().adapters;
    // Reused for each key. The longest name has 34 characters besides the index, so no key is cut.
    char key[255];
    // Keys count from 0, as in "video_adapter_0_name". Without adapters the map is still made, but
    // stays empty.
    for (size_t i = 0; i < adapters.size(); ++i) {
        const int index = static_cast<int>(i);
        std::snprintf(key, sizeof(key), "video_adapter_%d_name", index);
        DsMap_AddString(map, key, adapters[i].description.c_str());
        std::snprintf(key, sizeof(key), "video_adapter_%d_device_name", index);
        DsMap_AddString(map, key, adapters[i].deviceName.c_str());
        // The driver's version and the device's identifier are not offered by the GL device: they
        // read as those of an adapter that reports none.
        std::snprintf(key, sizeof(key), "video_adapter_%d_driver_version_high", index);
        DsMap_AddReal(map, key, 0.0);
        std::snprintf(key, sizeof(key), "video_adapter_%d_driver_version_low", index);
        DsMap_AddReal(map, key, 0.0);
        std::snprintf(key, sizeof(key), "video_adapter_%d_device_identifier", index);
        DsMap_AddString(map, key, "{00000000-0000-0000-0000-000000000000}");
    }
    return map;
}

namespace SystemBuiltins {
// The leading :: is needed where both names are equal: without it the initialiser would name the
// constant being declared instead of the handler above.
const BuiltinHandler GetConfig = ::GetConfig, GetInfo = ::GetInfo, GetLanguage = ::GetLanguage,
                     GetRegion = ::GetRegion, IsPaused = ::IsPaused, IsNetworkConnected = ::IsNetworkConnected,
                     HasFocus = ::HasFocus, CodeIsCompiled = One, GetTimer = ::GetTimer, GetPlatform = Zero,
                     GetDevice = ::GetDevice, GetCpuDetails = Zero, DpiX = ::DpiX, DpiY = ::DpiY, TiltX = Zero,
                     TiltY = Zero, TiltZ = Zero, KeypadOpen = Zero, MouseRawX = MouseRaw<true>,
                     MouseRawY = MouseRaw<false>, UrlGetDomain = ::UrlGetDomain, PowersaveEnable = ::PowersaveEnable,
                     LockOrientation = ::LockOrientation, UrlOpen = ::UrlOpen, UrlOpenExt = UrlOpenLonger,
                     UrlOpenFull = UrlOpenLonger;
}  // namespace SystemBuiltins
