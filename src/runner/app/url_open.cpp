/*
 * Launches an opener program for an address and turns a failed launch into a console line and a
 * runtime error.
 */
#include "runner/app/url_open.h"

#include "core/console.h"
#include "core/error_report.h"
#include "platform/open_url.h"

int Runner_OpenURLWith(const std::string& opener, const char* address)
{
    // A null address goes on as empty text.
    if (Platform_OpenURLWith(opener, address ? address : "") == 0) return 0;
    DebugConsole.Output("OpenURL: Failed to launch the opener.\n");
    Error_ReportRuntime("Could not launch openUrl", false);
    return 1;
}

int Runner_OpenURL(const char* address) { return Runner_OpenURLWith("xdg-open", address); }
