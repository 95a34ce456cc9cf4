#pragma once
// The runner's entry points handed to a library function whose name contains "RegisterCallbacks",
// so that the library can raise asynchronous events with maps of its own. They are plain C calls
// of the main thread, in this order:
//   void createMapEvent(int map, int eventNumber)            queues the map as asynchronous event
//   int  createMapFromList(int count, ...)                    per entry: key text, real, text or
//                                                             null (the text when given, else the
//                                                             real); answers the map's index
//   int  insertReal(int map, const char* key, double value)   0 when the key exists or no such map
//   int  insertText(int map, const char* key, const char* value)
// Calls a RegisterCallbacks function of the given entry with the entry points.
void ExtensionCallbacks_HandOver(void* registerCallbacks);
