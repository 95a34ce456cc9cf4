#pragma once
// The runner's keys of "options.ini" beside the game data.
class IniFile;

// Section "Windows": CreateTexturesOnDemand; VertexBufferMethod, AlternateSyncMethod and
// SleepMargin unless the command line already chose them. Section "DEFAULT": the four
// orientation permissions (1 when absent), Debug (a non-zero value acts as "-debug") and Trace.
// Values are decimal integers.
void Runner_ReadOptions(const IniFile& ini);
