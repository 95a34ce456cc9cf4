#pragma once
// The debugger's commands: one request packet is dispatched by its command word, and the read
// commands (alone, or several in one batch) write their replies into the connection's reply
// buffer, which is sent in one piece.
#include <cstddef>
#include <cstdint>

class DebugReply;
class DebugRequest;

namespace DebugCommand {
constexpr uint32_t Status = 1;
constexpr uint32_t GameStructure = 2;
constexpr uint32_t Pause = 3;
constexpr uint32_t Resume = 4;
constexpr uint32_t Step = 6;
constexpr uint32_t Instances = 7;
constexpr uint32_t Objects = 8;
constexpr uint32_t Breakpoints = 9;
constexpr uint32_t Watches = 10;
constexpr uint32_t FrameState = 11;
constexpr uint32_t Arrays = 12;
constexpr uint32_t DataStructures = 13;
constexpr uint32_t Restart = 14;
constexpr uint32_t PickedInstance = 15;
constexpr uint32_t Buffers = 16;
constexpr uint32_t SetElement = 17;
constexpr uint32_t Images = 18;
constexpr uint32_t Batch = 19;
}  // namespace DebugCommand

// Serves one whole request packet (header included).
void Debug_ProcessPacket(const uint8_t* bytes, size_t length);
// Writes one read sub-command's reply payload; false (with the console line) for a sub-command
// that is not one.
bool Debug_ReadCommand(uint32_t command, DebugRequest& request, DebugReply& reply);
// The connection's reply buffer.
DebugReply& Debug_ReplyBuffer();
