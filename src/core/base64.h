#pragma once
// Base64 (RFC 4648 alphabet, "=" fill, no line breaks).
#include <cstddef>

// Writes the base64 text of `length` bytes and a terminating zero; `destination` must hold
// 4 * ceil(length / 3) + 1 bytes.
void Base64_Encode(const void* bytes, size_t length, char* destination);
// Decodes groups of four characters until "=", a character outside the alphabet or the end of the
// text; a final group of two or three characters gives one or two bytes. Writes at most size - 1
// bytes and then a terminating zero (nothing at all for size 0). Answers the number of bytes decoded.
int Base64_Decode(const char* text, void* destination, int size);
