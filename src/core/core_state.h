#pragma once
// The core's game state back to its values at process start, for each pass of the restart loop and
// for test fixtures: no error reported, the constants table empty, no global object and no declared
// globals, no instance-variable count for new instance records, the comparison tolerance 1e-10,
// and the game-data switches (object model, unset variables are errors) off. The tables that registrars fill once for the whole process (built-in functions
// and variables, variable names) keep their rows.
void Core_ResetState();
