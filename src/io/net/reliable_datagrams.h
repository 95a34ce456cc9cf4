#pragma once
// Reliable datagrams: a UDP socket marked reliable numbers each datagram it sends, keeps a copy
// until the receiver acknowledges the number, and sends the copy again when no acknowledgement
// came within the resend delay. A receiver checks the packet's CRC, drops numbers it has seen
// among the last 255 from that sender, and acknowledges what it received in batches (after the
// acknowledgement delay, or at once when 254 wait). Acknowledgements are numbered, kept and
// acknowledged like data. Packet: CRC of bytes 4 on, kind (1 data, 2 acknowledgement, 0 data
// without a number), number, then the payload or the acknowledged numbers; 32-bit little-endian.
#include <cstddef>
#include <cstdint>
#include <array>
#include <list>
#include <string>
#include <vector>

#include "core/pass_slot.h"

constexpr uint32_t kRelyData = 1;
constexpr uint32_t kRelyAck = 2;
constexpr size_t kRelyHeaderSize = 12;
constexpr int64_t kRelyAckDelayMicros = 1000000;
constexpr int64_t kRelyResendDelayMicros = 3000000;

// Sends the payload through the socket of the entry as a numbered data packet and keeps it for
// resending. The payload bytes sent, or negative (-4 when the datagram went out short).
int64_t Rely_Send(int32_t socketIndex, const char* host, int32_t port, const uint8_t* payload, uint32_t size);
// A received datagram: the payload's offset in it, or -1 when nothing is to be delivered
// (a duplicate, an acknowledgement, a bad CRC, an unknown kind, a packet shorter than its header).
int32_t Rely_Receive(int32_t socketIndex, const uint8_t* datagram, size_t length, const std::string& address,
                     int32_t port);
// The timers, once per network stage: peers due an acknowledgement are flushed, and the packet
// that waited longest past the resend delay is sent again (one per stage).
void Rely_Tick();

// Packets sent and not yet acknowledged.
size_t Rely_PendingCount();

// Numbers a peer remembers having received.
constexpr uint32_t kRelyRingSize = 255;

struct RelyPeer {
    std::string address;
    int32_t port;
    int32_t socketIndex;
    std::array<uint32_t, kRelyRingSize> ring{};
    uint32_t read = 0;
    uint32_t write = 0;
    int64_t lastFlush;

    uint32_t Waiting() const { return write >= read ? write - read : write + kRelyRingSize - read; }
};

struct RelyPending {
    uint32_t number;
    std::vector<uint8_t> packet;
    std::string address;
    int32_t port;
    int32_t socketIndex;
    int64_t sent;
};

// The peers and unacknowledged packets of a pass (io/io_pass.h); a new pass numbers from 0.
struct RelyState {
    uint32_t counter = 0;
    std::list<RelyPeer> peers;        // oldest first
    std::list<RelyPending> pending;   // least recently sent first
};

extern constinit PassSlot<RelyState> RelyPass;
