#pragma once
// Values nest as deep as a game makes them: arrays in arrays, structures marked inside structures.
// Walks that recurse over them enter at most this many levels, which the native stack holds with
// room to spare in a sanitizer build; what lies deeper is treated as each walk says (printed
// without its elements, written as empty, refused). Freeing never stops: it walks without
// recursion.
constexpr int kMaxValueNesting = 1024;
