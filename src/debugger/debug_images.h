#pragma once
// The debugger's image reads: the pixels of a surface (read back from the device) or of a texture
// of the texture table, in the device's 32-bit layout, rows from the top.
class DebugReply;
class DebugRequest;

// Read sub-command 18.
void Debug_ReadImages(DebugRequest& request, DebugReply& reply);
