#pragma once
// The debugger's pages of script objects: per object, its enumerable properties as a for-in loop
// with the prototype walk lists them, each with its value as the object's [[GetOwnProperty]]
// gives it. Object references are those the debugger was sent (debug_references.h).
class DebugReply;
class DebugRequest;

// Read sub-command 8.
void Debug_ReadObjects(DebugRequest& request, DebugReply& reply);
