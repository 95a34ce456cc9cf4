/*
 * Adds numbers, kept copies and resends to plain datagrams, which go out through SendTo without
 * the frame header. Data and acknowledgements share SendNumbered and one counter, so a number is
 * not used for two packets until the counter wraps. On the way in, Rely_Receive checks a packet
 * and Record notes its number; then either the caller delivers the payload or the listed numbers
 * are struck from the pending list. Rely_Tick drives the delayed batches and the resends, so both
 * stop if it is not called.
 */
#include "io/net/reliable_datagrams.h"

#include <array>
#include <list>
#include <vector>

#include "core/console.h"
#include "core/crc_hash.h"
#include "io/net/net_wire.h"
#include "io/net/script_socket.h"
#include "io/net/socket_table.h"

namespace {

// One below the ring size: a 255th waiting number would bring write round to read, and Waiting
// would count zero.
constexpr uint32_t kFlushAt = 254;

RelyState& Rely() { return RelyPass.Get(); }

// The packet's bytes through the entry's socket, unframed; the send's result.
int64_t SendRaw(int32_t socketIndex, const std::string& host, int32_t port, const std::vector<uint8_t>& packet)
{
    ScriptSocket* socket = Network_SendingSocket(socketIndex);
    if (socket == nullptr)
        return -1;
    return socket->SendTo(host.c_str(), port, packet.data(), static_cast<uint32_t>(packet.size()), false);
}

// A numbered packet of the kind around the body, sent and kept until acknowledged.
int64_t SendNumbered(uint32_t kind, int32_t socketIndex, const std::string& host, int32_t port, const uint8_t* body,
                     size_t size)
{
    const uint32_t number = Rely().counter++;
    std::vector<uint8_t> packet(kRelyHeaderSize + size);
    Wire_WriteWord(packet.data() + 4, kind);
    Wire_WriteWord(packet.data() + 8, number);
    if (size > 0)
        std::copy(body, body + size, packet.begin() + kRelyHeaderSize);
    // Written last because the CRC covers the kind, the number and the body.
    Wire_WriteWord(packet.data(), CRC_HashBuffer(packet.data() + 4, static_cast<int64_t>(packet.size() - 4)));
    const int64_t sent = SendRaw(socketIndex, host, port, packet);
    // Kept even when the send failed, so that Rely_Tick tries again. The packet is moved only now,
    // as the send still needed it.
    Rely().pending.push_back({number, std::move(packet), host, port, socketIndex, Network_Now()});
    return sent;
}

void FlushPeer(RelyPeer& peer)
{
    const uint32_t count = peer.Waiting();
    if (count == 0)
        return;
    std::vector<uint8_t> numbers(size_t(count) * 4);
    // Walks from read round the end of the ring: with read at 253 and write at 2 it takes slots
    // 253, 254, 0 and 1.
    for (uint32_t i = 0, at = peer.read; i < count; ++i, at = (at + 1) % kRelyRingSize)
        Wire_WriteWord(numbers.data() + size_t(i) * 4, peer.ring[at]);
    SendNumbered(kRelyAck, peer.socketIndex, peer.address, peer.port, numbers.data(), numbers.size());
    // Empties only the waiting range; the numbers stay in the ring for the duplicate check until
    // newer ones overwrite them.
    peer.read = peer.write;
    peer.lastFlush = Network_Now();
}

// Notes the number from the sender; false when it is among the last 255 received from it.
bool Record(int32_t socketIndex, const std::string& address, int32_t port, uint32_t number)
{
    RelyPeer* peer = nullptr;
    for (RelyPeer& known : Rely().peers) {
        if (known.address == address && known.port == port && known.socketIndex == socketIndex) {
            peer = &known;
            break;
        }
    }
    if (peer != nullptr) {
        for (uint32_t seen : peer->ring) {
            if (seen == number) {
                DebugConsole.Output("Already received packet %u from %s:%d\n", number, address.c_str(), port);
                return false;
            }
        }
    } else {
        // A new peer skips the ring search, whose zeroed slots would match packet number 0.
        // Starting lastFlush at the present time gives its first batch the full acknowledgement
        // delay.
        Rely().peers.push_back(RelyPeer{address, port, socketIndex, {}, 0, 0, Network_Now()});
        peer = &Rely().peers.back();
    }
    peer->ring[peer->write] = number;
    peer->write = (peer->write + 1) % kRelyRingSize;
    if (peer->Waiting() >= kFlushAt)
        FlushPeer(*peer);
    return true;
}

void Acknowledge(uint32_t number)
{
    for (auto it = Rely().pending.begin(); it != Rely().pending.end(); ++it) {
        if (it->number == number) {
            Rely().pending.erase(it);
            return;
        }
    }
}

}  // namespace

int64_t Rely_Send(int32_t socketIndex, const char* host, int32_t port, const uint8_t* payload, uint32_t size)
{
    const int64_t sent = SendNumbered(kRelyData, socketIndex, host ? host : "", port, payload, size);
    // A 30-byte payload goes out as 42 bytes and gives 30.
    if (sent > static_cast<int64_t>(kRelyHeaderSize))
        return sent - static_cast<int64_t>(kRelyHeaderSize);
    return sent < 0 ? sent : -4;
}

int32_t Rely_Receive(int32_t socketIndex, const uint8_t* datagram, size_t length, const std::string& address,
                     int32_t port)
{
    // Nothing is read from a packet shorter than the header.
    if (length < kRelyHeaderSize) {
        DebugConsole.Output("RELY: short packet from %s:%d, discarding!\n", address.c_str(), port);
        return -1;
    }
    if (Wire_ReadWord(datagram) != CRC_HashBuffer(datagram + 4, static_cast<int64_t>(length - 4))) {
        DebugConsole.Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", address.c_str(),
                            port);
        return -1;
    }
    const uint8_t kind = datagram[4];
    // This kind has no number word, so its payload starts at 8, and it is neither recorded nor
    // acknowledged.
    if (kind == 0)
        return 8;
    if (kind != kRelyData && kind != kRelyAck) {
        DebugConsole.Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", address.c_str(),
                            port);
        return -1;
    }
    const uint32_t number = Wire_ReadWord(datagram + 8);
    if (!Record(socketIndex, address, port, number))
        return -1;
    if (kind == kRelyData)
        return static_cast<int32_t>(kRelyHeaderSize);
    // A tail of fewer than four bytes is left out: a 22-byte packet holds two numbers, at 12 and
    // 16.
    for (size_t at = kRelyHeaderSize; at + 4 <= length; at += 4)
        Acknowledge(Wire_ReadWord(datagram + at));
    return -1;
}

void Rely_Tick()
{
    const int64_t now = Network_Now();
    for (RelyPeer& peer : Rely().peers)
        if (now - peer.lastFlush > kRelyAckDelayMicros)
            FlushPeer(peer);
    // The front packet was sent longest ago, so when it is not due, nothing behind it is. Putting
    // a resent packet at the back with its new time keeps that order.
    if (Rely().pending.empty() || now - Rely().pending.front().sent <= kRelyResendDelayMicros)
        return;
    RelyPending resent = std::move(Rely().pending.front());
    Rely().pending.pop_front();
    SendRaw(resent.socketIndex, resent.address, resent.port, resent.packet);
    resent.sent = now;
    Rely().pending.push_back(std::move(resent));
}

size_t Rely_PendingCount() { return Rely().pending.size(); }
