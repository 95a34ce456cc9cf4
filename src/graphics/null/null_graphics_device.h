#pragma once
// The graphics device of runs that show nothing: it makes no window and keeps no pixels, but it
// keeps the device's state (made or not, frame open or not, window size and colour, how many
// textures exist) exactly as a rendering device would, so the runner's sequence runs unchanged.
#include <unordered_map>
#include <vector>

#include "graphics/graphics_device.h"

class NullGraphicsDevice : public GraphicsDevice {
public:
    const char* Name() const override { return "null"; }

    bool CreateMainWindow(int32_t width, int32_t height, uint32_t headerFlags) override;
    void DestroyMainWindow() override { m_hasWindow = false; }
    void SetWindowColour(uint32_t colour) override { m_windowColour = colour; }
    // There is no display to change: the mode is refused.
    bool SetDisplayMode(int32_t, int32_t, int32_t, int32_t) override { return false; }

    bool Init(const DevicePresentation& presentation) override;
    void Quit() override;
    bool IsInitialised() const override { return m_initialised; }

    bool BeginFrame() override;
    void EndFrame(bool present) override;
    bool InScene() const override { return m_frameOpen; }

    // The device's state has nowhere to go; nothing can be read back.
    void SendRenderState(int32_t, uint32_t) override {}
    void SendSamplerState(int32_t, int32_t, uint32_t) override {}
    void SendMatrix(int32_t, const Matrix&) override {}
    void SetViewport(int32_t, int32_t, int32_t, int32_t) override {}
    void Clear(uint32_t, float, uint32_t, uint32_t) override {}
    bool ResetDevice(const DevicePresentation&) override { return m_initialised; }
    bool ReadPixels(int32_t, int32_t, int32_t, int32_t, uint32_t*) override { return false; }
    // Targets are taken on any of four slots (a texture this device made, or none), as a device
    // with render targets would.
    bool SetRenderTarget(int32_t slot, uint32_t texture) override;
    int32_t RenderTargetSlots() const override { return 4; }
    void ResolveTarget(uint32_t) override {}
    bool ReadTexture(uint32_t, int32_t, int32_t, int32_t, int32_t, uint32_t*) override { return false; }
    bool CopyTexture(uint32_t, int32_t, int32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) override { return false; }

    // Nothing is drawn.
    void DrawVertices(int32_t, int32_t, const void*, int32_t) override {}
    // Vertex buffers are kept in memory; drawing from one hands its vertices to DrawVertices or
    // DrawLayoutVertices, as drawing from memory does.
    uint32_t CreateVertexBuffer(const void* bytes, size_t size, bool dynamic) override;
    void ReleaseVertexBuffer(uint32_t buffer) override;
    void* LockVertexBuffer(uint32_t buffer, size_t offset, size_t size, VertexBufferLock lock) override;
    bool UnlockVertexBuffer(uint32_t) override { return true; }
    void DrawVertexBuffer(int32_t primitive, const DeviceVertexLayout& layout, uint32_t buffer, size_t offset,
                          int32_t count) override;
    void DrawBatchBuffer(int32_t primitive, int32_t vertexSize, uint32_t buffer, size_t offset, int32_t count) override;
    size_t VertexBufferCount() const { return m_vertexBuffers.size(); }

    // Textures are numbered and hold nothing; any size is taken.
    uint32_t CreateTexture(int32_t width, int32_t height, int32_t levels, TextureFormat format,
                           bool renderTarget) override;
    bool WriteTexture(uint32_t texture, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                      const uint8_t* pixels, size_t pitch) override;
    void ReleaseTexture(uint32_t) override {}
    void BindTexture(int32_t, uint32_t) override {}
    void SetTextureStageBlend(bool) override {}
    int32_t MaxTextureSize() const override { return 0; }
    bool TakesCompressedTextures() const override { return true; }
    bool KeepsTexturePixels() const override { return false; }

    bool HasWindow() const { return m_hasWindow; }
    int32_t WindowWidth() const { return m_windowWidth; }
    int32_t WindowHeight() const { return m_windowHeight; }
    uint32_t WindowColour() const { return m_windowColour; }
    bool FrameOpen() const { return m_frameOpen; }
    int32_t FramesPresented() const { return m_framesPresented; }
    // Device textures made since the device was made.
    int32_t TextureCount() const { return int32_t(m_deviceTextures); }

private:
    bool m_hasWindow = false;
    int32_t m_windowWidth = 0;
    int32_t m_windowHeight = 0;
    uint32_t m_windowColour = 0xFFFFFF;
    bool m_initialised = false;
    bool m_frameOpen = false;
    int32_t m_framesPresented = 0;
    uint32_t m_deviceTextures = 0;
    // The bytes of each vertex buffer, by number.
    std::unordered_map<uint32_t, std::vector<uint8_t>> m_vertexBuffers;
    uint32_t m_lastVertexBuffer = 0;
    // The bytes of a buffer from `offset` for `size` bytes; null when they lie outside it.
    uint8_t* BufferBytes(uint32_t buffer, size_t offset, size_t size);
};
