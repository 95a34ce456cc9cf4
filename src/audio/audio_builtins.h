#pragma once
// The audio family of script built-ins.

// Registers the audio rows in their fixed order. The legacy sound and CD rows, which come first in
// the family, are registered by their own registrars right before this one.
void Audio_RegisterBuiltins();
