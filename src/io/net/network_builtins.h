#pragma once
// The network built-ins: sockets and servers addressed by their socket-table index, connects,
// sends and configuration. What arrives is reported by the frame's network stage as event 68.

// Registers the fifteen rows; every table entry starts empty.
void Network_RegisterBuiltins();
