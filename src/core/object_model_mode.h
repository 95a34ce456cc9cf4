#pragma once
// The process-wide switch of the script-object model (GEN8 flag bit 15): under it every object
// carries a named variable list and the collector runs. Off unless the game data turns it on.
extern bool ObjectModelMode;
