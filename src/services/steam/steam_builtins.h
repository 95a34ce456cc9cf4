#pragma once
// The steam_* built-ins, registered in their fixed order. Each answers its value for a link that
// is down without reading an argument, so a game runs unchanged without the Steam client.
void Steam_RegisterBuiltins();
