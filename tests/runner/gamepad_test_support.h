#pragma once
// Gamepad connection changes recorded in order instead of posted as asynchronous events, while the
// log lives.
#include <cstdint>
#include <utility>
#include <vector>

#include "runner/input/gamepads.h"

namespace gamepad_test {

class ConnectionLog final : public GamepadConnectionSink {
public:
    ConnectionLog() { GamepadConnections.Install(this); }
    ~ConnectionLog() override { GamepadConnections.Install(nullptr); }
    ConnectionLog(const ConnectionLog&) = delete;
    ConnectionLog& operator=(const ConnectionLog&) = delete;

    void Changed(int32_t slot, bool connected) override { changes.emplace_back(slot, connected); }

    std::vector<std::pair<int32_t, bool>> changes;
};

}  // namespace gamepad_test
