#pragma once
// The resource built-ins: query, create, change and delete sprites, backgrounds, fonts, paths,
// sounds, scripts, timelines, objects and rooms, and look assets up by name.
// Info built-ins answer -1 (or 0 for some flags, "<undefined>" for names) for a missing asset;
// editors do nothing; deleting, replacing and duplicating a missing asset reports a "Trying to"
// message as a non-fatal runtime error.

// Registers every row of the family in its order.
void Resource_RegisterBuiltins();
