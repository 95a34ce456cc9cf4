#pragma once
// The console lines of socket errors, in the wording the engine's logs have always used (the
// Winsock names: "Error (WSAECONNREFUSED): Connection refused.\n"). Errors without a line of their
// own print nothing.

// The line of a system error number, or null.
const char* Network_SocketErrorLine(int error);
// Prints the line of the error, when it has one, on the release console.
void Network_PrintSocketError(int error);
