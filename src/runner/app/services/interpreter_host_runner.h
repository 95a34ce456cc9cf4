#pragma once
// The interpreter's host in the runner: the window's message pump, the container's string table
// (the listing's too), the extension functions and, while a remote debugger is connected, the
// debugging loop and the running watch's strings.
#include "script/bytecode/interpreter_host.h"

InterpreterHost& InterpreterHost_Runner();
