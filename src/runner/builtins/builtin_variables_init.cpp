#include "runner/builtins/builtin_variables_init.h"

#include "core/builtin_variables.h"
#include "core/value.h"
#include "platform/platform_hooks.h"
#include "runner/input/display_service.h"

namespace {

// The service layer's rows that have nothing to ask on this platform answer fixed values: the
// system type games test for their first room (0), no device (-1), not a browser (-1); the
// version is the running kernel's, the browser size the back buffer's.
constexpr double kOsWindows = 0.0;
constexpr double kNoDevice = -1.0;
constexpr double kNotABrowser = -1.0;

template <const double* Value>
bool GetFixed(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(*Value);
    return true;
}

bool GetOsVersion(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(Platform_GetOSVersion());
    return true;
}

bool GetBrowserWidth(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(Display().BackBufferWidth());
    return true;
}

bool GetBrowserHeight(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(Display().BackBufferHeight());
    return true;
}

void RegisterServiceRows()
{
    BuiltinVariable_Register("os_type", &GetFixed<&kOsWindows>, nullptr);
    BuiltinVariable_Register("os_device", &GetFixed<&kNoDevice>, nullptr);
    BuiltinVariable_Register("os_version", &GetOsVersion, nullptr);
    BuiltinVariable_Register("os_browser", &GetFixed<&kNotABrowser>, nullptr);
    BuiltinVariable_Register("browser_width", &GetBrowserWidth, nullptr);
    BuiltinVariable_Register("browser_height", &GetBrowserHeight, nullptr);
}

}  // namespace

void BuiltinVariables_Init()
{
    // Emptying the table (count included) gives every pass of the restart loop the same ids.
    BuiltinVariable_FreeAll();
    BuiltinVariables_RegisterInstance();
    BuiltinVariables_RegisterGlobal();
    RegisterServiceRows();
}
