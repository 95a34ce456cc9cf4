#pragma once
// The pad table behind the gamepad built-ins: slots 0-3 with the standard gamepad layout (16
// buttons, 4 axes) and, unless "-nodirectinput" was given, slots 4-11 with the generic layout
// (128 buttons, 40 axes). Devices come from the platform's pads; every change of connection posts
// the "System Event" asynchronous event with "event_type" and "pad_index".
#include <cstdint>
#include <string>
#include <vector>

#include "platform/service_slot.h"

class GamepadRecord {
public:
    GamepadRecord(int32_t buttonCount, int32_t axisCount);

    bool Connected() const { return connected_; }
    int32_t ButtonCount() const { return static_cast<int32_t>(buttons_.size()); }
    int32_t AxisCount() const { return static_cast<int32_t>(axes_.size()); }
    const std::string& Description() const { return description_; }
    float Threshold() const { return threshold_; }
    float DeadZone() const { return deadZone_; }
    void SetThreshold(float threshold) { threshold_ = threshold; }
    void SetDeadZone(float deadZone) { deadZone_ = deadZone; }

    // The current values become the previous ones; the new ones (as many as the record holds)
    // become current.
    void Update(const float* buttons, int32_t buttonCount, const float* axes, int32_t axisCount);
    // Answers true when the flag changed. A record that is not connected holds no values.
    bool SetConnected(bool connected);
    void SetDescription(const std::string& text);   // at most 512 characters
    void Clear();

    bool ButtonDown(int32_t code) const;
    bool ButtonPressed(int32_t code) const;
    bool ButtonReleased(int32_t code) const;
    float ButtonValue(int32_t code) const;
    float AxisValue(int32_t code) const;
    void SetVibration(float left, float right);
    float VibrationLeft() const { return vibrationLeft_; }
    float VibrationRight() const { return vibrationRight_; }

private:
    float CodeValue(int32_t code, const std::vector<float>& buttons, const std::vector<float>& axes,
                    bool& valid) const;

    bool connected_ = false;
    std::vector<float> previousButtons_, buttons_;
    std::vector<float> axes_, previousAxes_;
    float threshold_ = 0.5f;
    float deadZone_ = 0.0f;
    float vibrationLeft_ = 0.0f, vibrationRight_ = 0.0f;
    std::string description_;
};

// Slots of the standard layout come first; the generic ones follow.
constexpr int32_t kGamepadStandardSlots = 4;
constexpr int32_t kGamepadGenericSlots = 8;

// Builds the pad table (12 slots, or 4 with "-nodirectinput") and, with `readNow`, reads the devices
// once; otherwise they are first read by the next frame's input update.
void Gamepad_Init(bool readNow = true);
void Gamepad_Shutdown();
// The frame's poll: reads every slot, connects or disconnects its record and hands its vibration
// to the device. Standard slots are read only when the game's feature set has bit 2.
void Gamepad_Update();
// Posts "gamepad discovered" for every connected pad (when the game restarts).
void Gamepad_AnnounceConnected();
int32_t Gamepad_DeviceCount();
GamepadRecord* Gamepad_Get(int32_t slot);   // null outside the table

// Both refuse a value outside 0 to 1 with the error reporter's message and keep the old value.
void Gamepad_SetButtonThreshold(int32_t slot, double value);
void Gamepad_SetAxisDeadZone(int32_t slot, double value);

// The pad library is SDL's game-controller support: gamepad_is_supported answers whether it
// starts (learnt on first use each pass), and without it the pad built-ins print, once per pass,
// that pads are not read.
constexpr const char* kGamepadLibraryMissing = "!!!!! SDL2 game controller support not found. Gamepad support disabled\n";
void Gamepad_LoadLibrary();
bool Gamepad_LibraryLoaded();
void Gamepad_WarnWhenLibraryMissing();

// Where connection changes go. The runner's own posts the asynchronous "System Event" with its map;
// tests install their own.
class GamepadConnectionSink {
public:
    virtual ~GamepadConnectionSink() = default;
    virtual void Changed(int32_t slot, bool connected) = 0;
};
// Installing null puts back the runner's own.
extern constinit ServiceSlot<GamepadConnectionSink> GamepadConnections;
