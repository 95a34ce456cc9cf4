#pragma once
// Built-ins of platforms this runner does not serve: tiles, charms and push notifications.

void Win8_RegisterBuiltins();
void Push_RegisterBuiltins();
