/*
 * Writes and recognises the fixed messages at the start of script-socket traffic, going through
 * the little-endian word helpers so that the host's byte order does not matter. The header parser
 * takes twelve bytes that the caller must already have, while the three recognisers take a length
 * and test it before they touch the bytes. Nothing is allocated or kept between calls.
 */
#include "io/net/net_wire.h"

#include <cstring>

WireHeader Wire_ParseHeader(const uint8_t* header, uint64_t* totalLength)
{
    const uint32_t magic = Wire_ReadWord(header);
    const uint32_t second = Wire_ReadWord(header + 4);
    const uint32_t third = Wire_ReadWord(header + 8);
    if (magic == kFrameMagic && second == kFrameHeaderSize) {
        *totalLength = uint64_t(third) + kFrameHeaderSize;
        return WireHeader::Framed;
    }
    // Here the third word already counts the header, so 60 gives 60, where a framed 60 gives 72.
    if (magic == kDebuggerMagic && second == kDebuggerHeaderWord) {
        *totalLength = third;
        return WireHeader::Debugger;
    }
    return WireHeader::Raw;
}

void Wire_WriteFrameHeader(uint8_t* header, uint32_t payloadSize)
{
    Wire_WriteWord(header, kFrameMagic);
    Wire_WriteWord(header + 4, kFrameHeaderSize);
    Wire_WriteWord(header + 8, payloadSize);
}

void Wire_WriteLogin(uint8_t* login)
{
    Wire_WriteWord(login, kLoginWord1);
    Wire_WriteWord(login + 4, kLoginWord2);
    Wire_WriteWord(login + 8, kLoginSize);
    Wire_WriteWord(login + 12, 0);
}

void Wire_WriteReply(uint8_t* reply)
{
    Wire_WriteWord(reply, kReplyWord1);
    Wire_WriteWord(reply + 4, kReplyWord2);
    Wire_WriteWord(reply + 8, kReplySize);
}

bool Wire_IsLogin(const uint8_t* bytes, size_t length)
{
    // The fourth login word is not compared, so twelve bytes are enough to tell.
    return length >= 12 && Wire_ReadWord(bytes) == kLoginWord1 && Wire_ReadWord(bytes + 4) == kLoginWord2 &&
           Wire_ReadWord(bytes + 8) == kLoginSize;
}

bool Wire_IsReply(const uint8_t* bytes, size_t length)
{
    return length >= kReplySize && Wire_ReadWord(bytes) == kReplyWord1 && Wire_ReadWord(bytes + 4) == kReplyWord2 &&
           Wire_ReadWord(bytes + 8) == kReplySize;
}

bool Wire_IsGreeting(const uint8_t* bytes, size_t length)
{
    return length >= kGreetingSize && std::memcmp(bytes, kGreeting, kGreetingSize) == 0;
}
