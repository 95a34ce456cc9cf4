#pragma once
// The debugger's pages of arrays (10 rows at a time) and byte buffers (1,024 bytes at a time).
// Array references are those the debugger was sent (debug_references.h).
#include <cstdint>

class DebugReply;
class DebugRequest;

constexpr int32_t kDebugArrayPage = 10;
constexpr int64_t kDebugBufferPage = 1024;

// Read sub-command 12.
void Debug_ReadArrays(DebugRequest& request, DebugReply& reply);
// Read sub-command 16.
void Debug_ReadBuffers(DebugRequest& request, DebugReply& reply);
