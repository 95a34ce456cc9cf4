#pragma once
// Built-ins of platforms this runner does not serve: tiles, charms and push notifications. They
// exist so that scripts written for those platforms run; each prints a notice on DebugConsole
// (the runner's own console) or answers that there is nothing.

void Win8_RegisterBuiltins();
// Prints "InitPushFunctions..." first.
void Push_RegisterBuiltins();
// The asynchronous stage's poll of delivered push notifications: there are none here.
void Push_Poll();
