// Fuzzes the debugger's request path: the input is cut into chunks (a length byte, then that many
// bytes) fed one by one to the packet reader, and every packet it completes is served by the
// command dispatch with no connection and no game (replies go nowhere). Each packet handed over
// must start with the debugger header and be exactly as long as its header says, within the cap;
// nothing may read or write outside what it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "library/library_pass.h"
#include "src/core/game_state.h"
#include "src/debugger/debug_commands.h"
#include "src/debugger/debug_packet_reader.h"
#include "src/debugger/debug_wire.h"
#include "src/io/net/net_wire.h"
#include "src/library/ds_state.h"
#include "src/runner/app/wiring.h"
#include "src/script/bytecode/vm_debug.h"

namespace {

class Serve final : public DebugPacketSink {
public:
    void OnPacket(const uint8_t* bytes, size_t length) override
    {
        if (length < kFrameHeaderSize || length > kDebugMaxRequest || Wire_ReadWord(bytes) != kDebuggerMagic ||
            Wire_ReadWord(bytes + 4) != kDebuggerHeaderWord || Wire_ReadWord(bytes + 8) != length)
            std::abort();
        Debug_ProcessPacket(bytes, length);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Watches read variables and call functions through the runner's services.
    static const bool wired = (Runner_Wire(), true);
    (void)wired;
    DebugPacketReader reader;
    Serve sink;
    size_t at = 0;
    while (at < size) {
        const size_t chunk = std::min<size_t>(data[at], size - at - 1);
        ++at;
        if (reader.Feed(data + at, chunk, sink) == DebugFeed::Drop)
            break;
        if (reader.Pending() > kDebugMaxRequest)
            std::abort();
        at += chunk;
    }
    VMDebug_ResetState();
    GameState_Get().debuggerPaused = 0;
    LibraryPass_Begin();
    return 0;
}
