#include "runner/input/gamepads.h"
#include "platform/service_slot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "core/console.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "io/async_request.h"
#include "platform/sdl_gamepads.h"
#include "runner/objects/async_events.h"
#include "runner/load/game_header.h"
#include "runner/input/input_layer_state.h"
#include "runner/load/load_state.h"

namespace {

constexpr size_t kDescriptionMax = 512;

constexpr int32_t kAxisAsButton = 0x1000;
constexpr int32_t kNegativeDirection = 0x2000;
constexpr int32_t kIgnoredBit = 0x4000;
constexpr int32_t kNegatedAxis = 0x8000;

constexpr uint64_t kFeatureScansPads = 0x4;

class SystemEventConnections final : public GamepadConnectionSink {
public:
    void Changed(int32_t slot, bool connected) override
    {
        AsyncMapService& maps = AsyncMaps();
        const int32_t map = maps.Create();
        maps.AddText(map, "event_type", connected ? "gamepad discovered" : "gamepad lost");
        maps.AddReal(map, "pad_index", slot);
        Async_CreateMapEvent(map, AsyncEvent::SystemEvent);
    }
};

SystemEventConnections g_systemEventConnections;

int32_t SlotOf(const GamepadRecord* record)
{
    for (size_t s = 0; s < InputLayer_Get().pads.size(); ++s)
        if (InputLayer_Get().pads[s].get() == record) return static_cast<int32_t>(s);
    return -1;
}

bool InUnitRange(double value) { return value >= 0.0 && value <= 1.0; }

}  // namespace

constinit ServiceSlot<GamepadConnectionSink> GamepadConnections{"GamepadConnections", g_systemEventConnections, ServiceFallback::TheService};
const ServiceListing g_connectionsListed{GamepadConnections};

GamepadRecord::GamepadRecord(int32_t buttonCount, int32_t axisCount)
    : previousButtons_(buttonCount), buttons_(buttonCount), axes_(axisCount), previousAxes_(axisCount)
{
}

void GamepadRecord::Update(const float* buttons, int32_t buttonCount, const float* axes, int32_t axisCount)
{
    previousButtons_ = buttons_;
    previousAxes_ = axes_;
    std::fill(buttons_.begin(), buttons_.end(), 0.0f);
    std::fill(axes_.begin(), axes_.end(), 0.0f);
    std::copy_n(buttons, std::min(buttonCount, ButtonCount()), buttons_.begin());
    std::copy_n(axes, std::min(axisCount, AxisCount()), axes_.begin());
}

bool GamepadRecord::SetConnected(bool connected)
{
    const bool changed = connected != connected_;
    connected_ = connected;
    if (changed) GamepadConnections().Changed(SlotOf(this), connected);
    if (!connected_) Clear();
    return changed;
}

void GamepadRecord::SetDescription(const std::string& text)
{
    // Compared in place: the poll hands the same name every frame and must not allocate for it.
    const std::string_view cut = std::string_view(text).substr(0, kDescriptionMax - 1);
    if (cut != description_) description_.assign(cut);
}

void GamepadRecord::Clear()
{
    std::fill(previousButtons_.begin(), previousButtons_.end(), 0.0f);
    std::fill(buttons_.begin(), buttons_.end(), 0.0f);
    std::fill(axes_.begin(), axes_.end(), 0.0f);
    std::fill(previousAxes_.begin(), previousAxes_.end(), 0.0f);
}

// The value a button code reads on a set of values: an axis used as a button reads its distance
// past the dead zone in the code's direction.
float GamepadRecord::CodeValue(int32_t code, const std::vector<float>& buttons,
                               const std::vector<float>& axes, bool& valid) const
{
    valid = false;
    if (code < 0) return 0.0f;
    if (code & kAxisAsButton) {
        const int32_t index = code & ~(kAxisAsButton | kNegativeDirection | kIgnoredBit);
        if (index >= static_cast<int32_t>(axes.size())) return 0.0f;
        valid = true;
        const float v = axes[index];
        if (code & kNegativeDirection) return v < -deadZone_ ? std::fabs(v) : 0.0f;
        return v > deadZone_ ? v : 0.0f;
    }
    if (code >= static_cast<int32_t>(buttons.size())) return 0.0f;
    valid = true;
    return buttons[code];
}

bool GamepadRecord::ButtonDown(int32_t code) const
{
    bool valid = false;
    const float value = CodeValue(code, buttons_, axes_, valid);
    return valid && value >= threshold_;
}

bool GamepadRecord::ButtonPressed(int32_t code) const
{
    bool valid = false;
    const float now = CodeValue(code, buttons_, axes_, valid);
    const float before = CodeValue(code, previousButtons_, previousAxes_, valid);
    return valid && now >= threshold_ && before < threshold_;
}

bool GamepadRecord::ButtonReleased(int32_t code) const
{
    bool valid = false;
    const float now = CodeValue(code, buttons_, axes_, valid);
    const float before = CodeValue(code, previousButtons_, previousAxes_, valid);
    return valid && now < threshold_ && before >= threshold_;
}

float GamepadRecord::ButtonValue(int32_t code) const
{
    bool valid = false;
    return CodeValue(code, buttons_, axes_, valid);
}

float GamepadRecord::AxisValue(int32_t code) const
{
    if (code < 0) return 0.0f;
    if (code & kAxisAsButton) {
        const int32_t index = code & ~kAxisAsButton;
        return index < ButtonCount() ? buttons_[index] : 0.0f;
    }
    const int32_t index = code & ~kNegatedAxis;
    if (index >= AxisCount()) return 0.0f;
    float v = axes_[index];
    const float sign = (code & kNegatedAxis) ? -1.0f : 1.0f;
    if (deadZone_ > 0.0f) {
        if (std::fabs(v) < deadZone_) v = 0.0f;
        else v = std::copysign((std::fabs(v) - deadZone_) / (1.0f - deadZone_), v);
    }
    return v * sign;
}

void GamepadRecord::SetVibration(float left, float right)
{
    vibrationLeft_ = std::clamp(left, 0.0f, 1.0f);
    vibrationRight_ = std::clamp(right, 0.0f, 1.0f);
}

void Gamepad_Init(bool readNow)
{
    Gamepad_Shutdown();
    for (int32_t s = 0; s < kGamepadStandardSlots; ++s)
        InputLayer_Get().pads.push_back(std::make_unique<GamepadRecord>(kPadStandardButtons, kPadStandardAxes));
    if (!g_RunnerOptions.noDirectInput) {
        for (int32_t s = 0; s < kGamepadGenericSlots; ++s)
            InputLayer_Get().pads.push_back(std::make_unique<GamepadRecord>(kPadGenericButtons, kPadGenericAxes));
    }
    InputLayer_Get().padReadings.assign(InputLayer_Get().pads.size(), PadReading{});
    if (readNow) Gamepad_Update();
}

void Gamepad_Shutdown()
{
    if (!InputLayer_Get().pads.empty()) Platform_PadsClose();
    InputLayer_Get().pads.clear();
    InputLayer_Get().padReadings.clear();
}

void Gamepad_Update()
{
    if (InputLayer_Get().pads.empty()) return;
    const int32_t generic = Gamepad_DeviceCount() - kGamepadStandardSlots;
    const bool scanStandard = (LoadState_Get().header.featureSet & kFeatureScansPads) != 0;
    Platform_PadsPoll(InputLayer_Get().padReadings.data(), kGamepadStandardSlots, generic, scanStandard);
    const std::string missing = Platform_PadsTakeLibraryError();
    if (!missing.empty()) DebugConsole.Output("Gamepads cannot be read: %s\n", missing.c_str());
    for (size_t s = 0; s < InputLayer_Get().pads.size(); ++s) {
        GamepadRecord& pad = *InputLayer_Get().pads[s];
        const PadReading& reading = InputLayer_Get().padReadings[s];
        if (!reading.present) {
            if (pad.Connected()) pad.SetDescription("");
            pad.SetConnected(false);
            continue;
        }
        pad.Update(reading.buttons, reading.buttonCount, reading.axes, reading.axisCount);
        pad.SetDescription(reading.name);
        pad.SetConnected(true);
        Platform_PadsSetVibration(static_cast<int32_t>(s), pad.VibrationLeft(), pad.VibrationRight());
    }
}

void Gamepad_AnnounceConnected()
{
    for (size_t s = 0; s < InputLayer_Get().pads.size(); ++s)
        if (InputLayer_Get().pads[s]->Connected()) GamepadConnections().Changed(static_cast<int32_t>(s), true);
}

void Gamepad_LoadLibrary()
{
    // Learnt on first use: a headless start loads no window library before a game asks.
    InputLayer_Get().padLibraryKnown = false;
    InputLayer_Get().padLibraryLoaded = false;
    InputLayer_Get().padLibraryWarned = false;
}

bool Gamepad_LibraryLoaded()
{
    InputLayerState& layer = InputLayer_Get();
    if (!layer.padLibraryKnown) {
        layer.padLibraryKnown = true;
        layer.padLibraryLoaded = Platform_PadsStart();
    }
    return layer.padLibraryLoaded;
}

void Gamepad_WarnWhenLibraryMissing()
{
    if (Gamepad_LibraryLoaded() || InputLayer_Get().padLibraryWarned) return;
    InputLayer_Get().padLibraryWarned = true;
    DebugConsole.Output("%s", kGamepadLibraryMissing);
}

int32_t Gamepad_DeviceCount() { return static_cast<int32_t>(InputLayer_Get().pads.size()); }

GamepadRecord* Gamepad_Get(int32_t slot)
{
    return slot >= 0 && slot < Gamepad_DeviceCount() ? InputLayer_Get().pads[slot].get() : nullptr;
}

void Gamepad_SetButtonThreshold(int32_t slot, double value)
{
    GamepadRecord* pad = Gamepad_Get(slot);
    if (!pad) return;
    if (!InUnitRange(value)) {
        Error_ReportRuntime("Button threshold is outside the accepted range", false);
        return;
    }
    pad->SetThreshold(static_cast<float>(value));
}

void Gamepad_SetAxisDeadZone(int32_t slot, double value)
{
    GamepadRecord* pad = Gamepad_Get(slot);
    if (!pad) return;
    if (!InUnitRange(value)) {
        Error_ReportRuntime("Axis dead zone is outside the accepted range", false);
        return;
    }
    pad->SetDeadZone(static_cast<float>(value));
}
