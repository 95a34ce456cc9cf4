#pragma once
// The bytes on the wire of script sockets: the 12-byte header of framed messages (magic,
// header size, payload size; little-endian 32-bit words), the header of the remote debugger's
// packets, and the handshake of non-raw TCP connections (greeting, login, reply).
#include <cstddef>
#include <cstdint>

constexpr uint32_t kFrameMagic = 0xDEADC0DEu;
constexpr uint32_t kFrameHeaderSize = 12;
constexpr uint32_t kDebuggerMagic = 0xBE11C0DEu;
constexpr uint32_t kDebuggerHeaderWord = 44;

// The largest framed payload a peer may announce: the most a buffer holds (its sizes are 32-bit
// signed), so whatever network_send_packet sends arrives whole. A peer announcing more is dropped
// before anything is allocated for it; below it the block grows only with the bytes that arrive.
constexpr uint32_t kMaxFramePayload = 0x7FFFFFFFu;

// "CL:Dravel-Connect" and its zero byte.
constexpr char kGreeting[] = "CL:Dravel-Connect";
constexpr size_t kGreetingSize = sizeof kGreeting;   // 18
// What a full server sends before closing: six bytes, no zero byte.
constexpr char kServerFull[] = "CL:BYE";
constexpr size_t kServerFullSize = 6;

constexpr uint32_t kLoginWord1 = 0xCAFEF00Du;
constexpr uint32_t kLoginWord2 = 0x1C0FFEE1u;
constexpr uint32_t kReplyWord1 = 0xB0A710ADu;
constexpr uint32_t kReplyWord2 = 0x5EED1E55u;
constexpr size_t kLoginSize = 16;
constexpr size_t kReplySize = 12;

inline uint32_t Wire_ReadWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

inline void Wire_WriteWord(uint8_t* bytes, uint32_t word)
{
    bytes[0] = uint8_t(word);
    bytes[1] = uint8_t(word >> 8);
    bytes[2] = uint8_t(word >> 16);
    bytes[3] = uint8_t(word >> 24);
}

// What the first 12 bytes of a stream chunk announce.
enum class WireHeader {
    Framed,     // a framed message: total length = payload + 12
    Debugger,   // a debugger packet: total length = the third word
    Raw,        // anything else: raw bytes
};

// Reads a 12-byte header. For framed and debugger headers *totalLength receives the whole
// packet's length including its header (64-bit: a payload near 2^32 does not wrap).
WireHeader Wire_ParseHeader(const uint8_t* header, uint64_t* totalLength);

// Writes the framed header for a payload of `payloadSize` bytes.
void Wire_WriteFrameHeader(uint8_t* header, uint32_t payloadSize);

// The login and reply messages.
void Wire_WriteLogin(uint8_t* login);
void Wire_WriteReply(uint8_t* reply);
bool Wire_IsLogin(const uint8_t* bytes, size_t length);
bool Wire_IsReply(const uint8_t* bytes, size_t length);
bool Wire_IsGreeting(const uint8_t* bytes, size_t length);
