#include "runner/load/options_ini.h"

#include "core/runner_options.h"
#include "io/ini_file.h"

namespace {

void ReadWindowsSection(const IniFile& ini, RunnerOptions& o)
{
    // An absent key keeps the setting: a game the restart loop loads next may carry a file without it.
    if (ini.FindKey("Windows", "CreateTexturesOnDemand"))
        o.createTexturesOnDemand = ini.ReadInt("Windows", "CreateTexturesOnDemand", 0) != 0;

    if (!o.vertexBufferMethodChosen) {
        switch (ini.ReadInt("Windows", "VertexBufferMethod", -1)) {
        case 0: o.singleVertexBuffer = true; o.noVertexBuffer = false; break;
        case 1: o.singleVertexBuffer = false; o.noVertexBuffer = false; break;
        case 2: o.singleVertexBuffer = false; o.noVertexBuffer = true; break;
        default: break;
        }
    }
    if (!o.alternateSync) o.alternateSync = ini.ReadInt("Windows", "AlternateSyncMethod", 0) != 0;
    if (!o.sleepMarginFromCommandLine) {
        // An absent key keeps the margin as it is.
        const int32_t margin = ini.ReadInt("Windows", "SleepMargin", o.sleepMarginMs);
        o.sleepMarginMs = margin < 0 ? 0 : margin;
    }
}

void ReadDefaultSection(const IniFile& ini, RunnerOptions& o)
{
    o.orientLandscape = ini.ReadInt("DEFAULT", "OrientLandscape", 1) != 0;
    o.orientLandscapeFlipped = ini.ReadInt("DEFAULT", "OrientLandscapeFlipped", 1) != 0;
    o.orientPortrait = ini.ReadInt("DEFAULT", "OrientPortrait", 1) != 0;
    o.orientPortraitFlipped = ini.ReadInt("DEFAULT", "OrientPortraitFlipped", 1) != 0;
    // The platform's orientation hook does nothing on a desktop: the permissions are only kept.

    if (ini.ReadInt("DEFAULT", "Debug", 0) != 0) {
        o.debugOverlayFlags = 0x2;
        o.physicsAssertHook = true;
    }
    if (ini.FindKey("DEFAULT", "Trace")) o.trace = ini.ReadInt("DEFAULT", "Trace", 0) != 0;
}

}  // namespace

void Runner_ReadOptions(const IniFile& ini)
{
    ReadWindowsSection(ini, g_RunnerOptions);
    ReadDefaultSection(ini, g_RunnerOptions);
}
