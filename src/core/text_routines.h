#pragma once
// Small text routines of the runtime: legacy "#" line breaks, trimming, wide-to-narrow text, line
// and CSV field splitting, and two platform answers. Texts returned are memory-manager blocks.
#include <cstdint>

// Rewrites a UTF-8 text in place: "#" becomes a carriage return, "\#" becomes "#". Answers the
// number of characters written.
int String_HashToNewline(char* text);
// Frees *destination and stores a new copy of `text` without leading and trailing bytes <= 32
// (an all-blank text gives "", null gives null).
void String_SetTrimmed(char** destination, const char* text);
// The low byte of every 16-bit unit, zero-terminated, in a new block; null for null.
char* Common_WideToNarrow(const char16_t* wide);

// Sleeps `microseconds` through the runner's frame sleep.
void Platform_Sleep(int64_t microseconds);
// Vertex data never needs byte swapping between buffers and vertex buffers here.
bool Platform_NeedsVertexByteSwap();

// Each CR counts one break, and each LF that does not follow a CR.
int Text_CountLineBreaks(const char* text);
// Cuts `text` in place at every CR and LF (CR LF ends one line) and answers a new array of `n`
// line pointers; empty lines leave their slot null, and lines beyond the n-th are not stored.
// Null for a null or empty text or n <= 0.
char** Text_SplitLines(char* text, int n);
// The number of fields of a CSV line: 1 plus the commas outside quoted parts. A quote opens a
// quoted part at the line's start or right after a comma, and closes it when a comma or the line's
// end follows it.
int CSV_CountFields(const char* line);
