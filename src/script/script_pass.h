#pragma once
// The script layer's state for one game pass: the code build and the code-object table, the script
// table, the with-blocks' snapshot buffers, the interpreter's state with its string handles and
// constant strings, the debugger's breakpoints and steps, and the object model's prototypes and
// exception state. It is owned by one object made when the pass begins and destroyed when it ends.
// The tables that registrars fill once at process start (built-ins, function and variable names)
// belong to the core and are not in it.

// Ends the living pass, if any, and makes a fresh one.
void ScriptPass_Begin();
// When a pass lives: deletes the scripts and code objects, frees the snapshot buffers, the
// interpreter's blocks and texts and the pending exception, destroys the pass's state and puts the
// runtime errors' flags back. No code may be running.
void ScriptPass_End();
