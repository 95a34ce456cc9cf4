#pragma once
// The game-structure reply: the loaded game's code objects with their bytecode, objects and their
// events, scripts, the names of built-ins and variables, the string table, room and instance
// creation code, and timelines, in seven tagged sections. Code addresses in it are the handles of
// debug_references.h, to which the debugger adds byte offsets to name instructions.
#include <cstdint>

class DebugReply;

constexpr int32_t kDebugStructureVersion = 4;
// The platform number, as os_type answers it.
constexpr uint32_t kDebugPlatformNumber = 0;

// Writes the whole reply (header included) and prints its size on the console.
void Debug_SendGameStructure(DebugReply& reply);
