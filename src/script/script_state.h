#pragma once
// The script layer's mutable state back to its values at process start, in one step: the code
// build and the code-object table, the script table, the with-blocks' snapshot buffers, the
// interpreter's state (string handles, constant strings, variable counts, the caught error's text,
// the listing switch) and the runtime errors' flags. What the loaded game filled is freed; the
// tables that registrars fill once at process start (built-ins, function and variable names)
// belong to the core and are left alone. No code may be running.
void Script_ResetState();
