#pragma once
// SHA-1 (RFC 3174), fed in pieces: SHA1_Reset, any number of SHA1_Input, SHA1_Result. The digest
// is left in intermediateHash (H0..H4; each word's bytes most significant first).
#include <cstddef>
#include <cstdint>

struct SHA1Context {
    uint32_t intermediateHash[5];
    uint32_t lengthLow;  // message length in bits
    uint32_t lengthHigh;
    uint8_t messageBlock[64];
    int32_t blockIndex;
    int32_t computed;
    int32_t corrupted;
};

void SHA1_Reset(SHA1Context* context);
// Length 0 does nothing. Input after SHA1_Result, into a corrupted context, or beyond 2^64 - 1
// bits of message marks the context corrupted.
void SHA1_Input(SHA1Context* context, const void* bytes, size_t length);
// False for a corrupted context; otherwise pads the message (first call only) and answers true.
bool SHA1_Result(SHA1Context* context);
