#pragma once
// Registering every built-in function, family by family, in the fixed order that gives each
// built-in the same id in every pass.

// Prints each family's name as it registers it ("HighScore..", "Game..", ... "Qumo.."), then
// "Fini\n", so that the whole list forms one line on DebugConsole.
void InitKSLFunctions();

class BuiltinFamiliesService;
// InitKSLFunctions as the service the header scan calls (load/builtin_families_service.h).
BuiltinFamiliesService& BuiltinFamilies_Registrars();
