#pragma once
// The graphics device the runner draws through: the main window, the device's life, frames and
// textures. Back ends implement it (null/ draws nothing; a GL back end renders); the runner only
// ever talks to this interface.
#include <cstddef>
#include <cstdint>

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;
    virtual const char* Name() const = 0;

    // The main window with a client area of that size.
    virtual bool CreateMainWindow(int32_t width, int32_t height) = 0;
    virtual void DestroyMainWindow() = 0;
    // The window's background colour (blue-green-red).
    virtual void SetWindowColour(uint32_t colour) = 0;
    // Changes the display mode; a value of -1 leaves that part as it is.
    virtual bool SetDisplayMode(int32_t width, int32_t height, int32_t frequency, int32_t bits) = 0;

    // Makes the device with default states for a back buffer of that size; false on failure.
    virtual bool Init(int32_t width, int32_t height, uint32_t headerFlags) = 0;
    // Releases the device and everything made on it; harmless when it was never made.
    virtual void Quit() = 0;
    virtual bool IsInitialised() const = 0;

    // Opens a frame's scene; false without a device.
    virtual bool BeginFrame() = 0;
    // Closes the frame's scene and, with `present`, shows it.
    virtual void EndFrame(bool present) = 0;

    // A texture from encoded image bytes held in memory; its id, or -1 when none could be made.
    virtual int32_t CreateTextureFromImage(const uint8_t* image, size_t size, bool flag) = 0;
};

// The device in use: the null device until a back end is installed.
GraphicsDevice& Graphics_Device();
// Installs a device that the caller keeps alive; null puts the null device back.
void Graphics_SetDevice(GraphicsDevice* device);
