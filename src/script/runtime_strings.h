#pragma once
// Text copies of the execution core (runtime error texts, names, joined texts). Every result is a
// new memory-manager block that the caller frees with MemFree.
#include <cstddef>

// A copy of a zero-terminated text; null gives null. Allocates under the activity "string copy".
char* String_Duplicate(const char* text);
// a followed by b in one new text. With exactly one of them null, a copy of the other; both null
// give null. Neither input is freed.
char* String_Concat(const char* a, const char* b);
// The number of bytes before the first zero among the first n bytes of data, or n when there is
// none: the length of a text that may fill its buffer without a terminator.
size_t String_LengthWithin(const char* data, size_t n);
