#pragma once
// The debugger link: a TCP listener that serves one debugger connection at a time, started only
// when the command line asks for it ("-debugger PORT"), on the loopback address unless a setting
// widens it. A new connection is greeted and must log in as script-socket clients do; its request
// packets are then served once per frame (and while the game is held), and console lines are kept
// for it. Until a debugger connects, the link announces itself with a datagram every half second.
// Replies never hold the game: what the socket does not take at once waits in a queue sent on
// from later turns, and a debugger that leaves more than the queue's limit unread is let go.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/pass_slot.h"
#include "core/thread.h"
#include "debugger/debug_packet_reader.h"
#include "debugger/debug_wire.h"

struct DebugLinkSettings {
    int32_t port = -1;                  // -1: no link
    uint32_t address = 0x7F000001u;     // host order; the listener and the announcement's target
    bool waitForDebugger = false;       // the game starts held and enters its first room once resumed
};

// The settings the command line gives ("-debugger PORT", "-debuggerbind ADDRESS", "-debuggerwait"). Like the other
// runner options they are not game state: each pass reads them from its command line.
DebugLinkSettings& DebugLink_Options();

// Reply bytes a debugger may leave unread (a reply larger than this still goes out whole when
// nothing else waits).
constexpr size_t kDebugSendLimit = size_t(64) << 20;

// The link's whole state, reset in one step.
struct DebugLinkState {
    int listenHandle = -1;
    int clientHandle = -1;
    bool loggedIn = false;
    bool connected = false;
    uint32_t ideAddress = 0x7F000001u;
    int32_t idePort = 0;
    int pingHandle = -1;
    bool pingActive = false;
    int64_t lastPingTime = 0;
    bool waitForDebugger = false;
    bool forwardConsole = true;
    bool hasPendingError = false;
    std::string pendingError;
    bool textBufferExists = false;
    std::string textBuffer;
    float frameRateSum = 0.0f;
    int32_t frameCount = 0;
    bool lastLeftButton = false;
    int32_t pickedInstance = -1;
    // Set while a request is being served (a nested serve from the time check waits its turn).
    bool serving = false;
    // The most reply bytes left unread before the debugger is let go; tests lower it.
    size_t sendLimit = kDebugSendLimit;
};
extern constinit PassSlot<DebugLinkState> DebugLinkPass;
inline DebugLinkState& DebugLink_State() { return DebugLinkPass.Get(); }

// The parts of the link that are not plain values: the packet reader, the login bytes gathered so
// far, the receive block, the reply being written (its capacity kept between requests), the bytes
// queued for the debugger (from `sent` on), and the thread that serves the connection while a
// modal dialog holds the main thread (none outside a dialog).
struct DebugLinkBuffers {
    DebugPacketReader reader;
    std::vector<uint8_t> login;
    std::vector<uint8_t> receive;
    DebugReply reply;
    std::vector<uint8_t> outgoing;
    size_t sent = 0;
    std::unique_ptr<CThread> keepAlive;
};
extern constinit PassSlot<DebugLinkBuffers> DebugLinkBuffersPass;

// The text buffer's size: console text beyond 32,766 characters in all is dropped line by line.
constexpr size_t kDebugTextBufferSize = 32768;

// Opens the listener and the announcement socket; false (nothing open) when the port cannot be
// had. Prints the reason on the console.
bool DebugLink_Start(const DebugLinkSettings& settings);
// Closes everything and resets the state.
void DebugLink_Stop();
bool DebugLink_Active();
bool DebugLink_Connected();
// True from the start of a link asked to wait for the debugger until the first room is entered.
bool DebugLink_WaitingForDebugger();

// The frame's turn: serves the connection once, announces, picks, counts the frame rate.
void DebugLink_Tick();
// Holds the game and serves the debugger until it resumes or asks for a step.
void DebugLink_WaitWhilePaused();
// Holds (true) or releases the game, as the pause and resume commands do.
void DebugLink_SetPaused(bool paused);
// Wrap a modal dialog: between the two the debugger is served on a thread of its own, every 16
// milliseconds, while the dialog holds the main thread.
void DebugLink_StartKeepAlive();
void DebugLink_StopKeepAlive();
// Sends a finished reply over the connection, or queues what the socket does not take now; the
// connection goes when it fails, or when the debugger has left more than the limit unread.
void DebugLink_Send(const std::vector<uint8_t>& reply);
// Reply bytes queued and not yet taken by the socket.
size_t DebugLink_QueuedBytes();
// Appends one console line to the text buffer (a line that does not fit is dropped whole).
void DebugLink_AppendText(const char* text);
// A runtime error's text: kept for the debugger while the game waits for it.
void DebugLink_ShowError(const char* text);
