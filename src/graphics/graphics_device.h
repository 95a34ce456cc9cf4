#pragma once
// The graphics device the runner draws through: the main window, the device's life, frames and
// textures. Back ends implement it (null/ draws nothing; a GL back end renders); the runner only
// ever talks to this interface.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/matrix.h"
#include "graphics/texture_formats.h"
#include "graphics/vertex_formats.h"
#include "platform/service_slot.h"

// How the back buffer is presented, applied at device creation and by each reset.
struct DevicePresentation {
    int32_t width = 0;            // back-buffer size
    int32_t height = 0;
    bool fullScreen = false;
    int32_t swapInterval = 0;     // 0 shows at once, 1 waits for the vertical blank
    int32_t samples = 0;          // multisampling: 0 none, else 2, 4, 8 or 16
    bool centre = false;          // a windowed reset centres the window on the display
    // A back buffer of another size than the window's client area is shown keeping its aspect
    // ratio (bars in the window colour) instead of stretched over the window.
    bool keepAspect = false;
};

// A shader program's source: its GLSL texts and its vertex attribute names in the record's order.
struct ShaderProgramSource {
    const char* name = "";
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    const char* const* attributes = nullptr;
    int32_t attributeCount = 0;
};

enum class UniformBase : int32_t { Float, Int, Bool, Sampler };

// A uniform of a built program, in the register terms the shader layer counts in: an element of
// `rows` registers of `columns` values each (a vec3 is 3 x 1, a mat4 4 x 4), `elements` of them.
struct ShaderUniformInfo {
    std::string name;            // an array is named without its "[0]"
    int32_t location = -1;
    UniformBase base = UniformBase::Float;
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t elements = 1;
    int32_t samplerStage = -1;   // the texture stage a sampler reads
    uint32_t deviceType = 0;     // the device's own code for the type
};

struct ShaderProgramBuild {
    uint32_t program = 0;        // 0 when it was not built
    int32_t errorStage = 0;      // 0 vertex, 1 fragment (linking counts as the fragment stage)
    std::string error;           // the compiler's or linker's message
    std::vector<ShaderUniformInfo> uniforms;
};

// The vertices of a script's format: each element at its offset, of its type, fed to its location.
struct DeviceVertexLayout {
    int32_t stride = 0;
    const VertexElement* elements = nullptr;
    int32_t count = 0;
};

enum class VertexBufferLock : int32_t { Plain, Discard, NoOverwrite };

// Vertices of one draw among several from one buffer: where they start (counted in vertices from
// the draws' offset) and how many.
struct DeviceDrawRun {
    int32_t first = 0;
    int32_t count = 0;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;
    virtual const char* Name() const = 0;

    // The main window with a client area of that size, shaped by the game's header option flags
    // (0x1 full screen, 0x20 cursor shown, 0x40 sizeable, 0x4000 borderless). With no display
    // there is no window to show and the device renders offscreen at that size.
    virtual bool CreateMainWindow(int32_t width, int32_t height, uint32_t headerFlags) = 0;
    virtual void DestroyMainWindow() = 0;
    // The window's background colour (blue-green-red).
    virtual void SetWindowColour(uint32_t colour) = 0;
    // Changes the display mode; a value of -1 leaves that part as it is. False when the display
    // cannot change.
    virtual bool SetDisplayMode(int32_t width, int32_t height, int32_t frequency, int32_t bits) = 0;

    // Makes the device for that presentation (its back buffer cleared); false on failure.
    virtual bool Init(const DevicePresentation& presentation) = 0;
    // Releases the device and everything made on it; harmless when it was never made.
    virtual void Quit() = 0;
    virtual bool IsInitialised() const = 0;

    // Opens a frame's scene; false without a device.
    virtual bool BeginFrame() = 0;
    // Closes the frame's scene and, with `present`, shows it.
    virtual void EndFrame(bool present) = 0;
    // True between BeginFrame and EndFrame.
    virtual bool InScene() const = 0;

    // The device's own state, as the device layer and the state cache send it. Each does nothing
    // while the device does not exist.
    // A render state of the state cache by index, its value already in the device numbering.
    virtual void SendRenderState(int32_t index, uint32_t value) = 0;
    // A sampler state: stage 0..7, kind 0 magnification, 1 minification, 2 address u, 3 address v;
    // filters 1 point, 2 linear; addressing 1 wrap, 3 clamp.
    virtual void SendSamplerState(int32_t stage, int32_t kind, uint32_t value) = 0;
    // Matrix 0 view, 1 projection, 2 world, in the row-vector convention, without the half-pixel
    // shift (the device places pixel centres itself).
    virtual void SendMatrix(int32_t which, const Matrix& matrix) = 0;
    // The viewport in pixels from the target's top-left corner.
    virtual void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // Limits drawing to a rectangle of the current target in pixels from its top-left corner (a
    // width or height of 0 or less lets nothing through); null lifts the limit. Clears and copies
    // are not limited. A change of render target or the end of a frame lifts it. False when the
    // device cannot limit drawing (the limit is then off).
    virtual bool SetDrawClip(const int32_t* /*x, y, width, height*/) { return false; }
    // Clears the viewport of the current target: flags 1 colour (0xAARRGGBB), 2 depth, 4 stencil.
    // Every channel is written, whatever the colour and depth write states.
    virtual void Clear(uint32_t colour, float depth, uint32_t stencil, uint32_t flags) = 0;
    // Applies a new presentation (the back buffer is made again at its size); false on failure,
    // and the device keeps the presentation it had.
    virtual bool ResetDevice(const DevicePresentation& presentation) = 0;
    // Pixels of the current target of slot 0 as 0xAARRGGBB words, rows top-down; false when none can
    // be read.
    virtual bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out) = 0;

    // Render targets: a texture made with `renderTarget` can be drawn into, and has a depth-stencil
    // surface of its own. SetRenderTarget binds one to slot 0..RenderTargetSlots() - 1; texture 0
    // puts the back buffer back on slot 0 and empties any other slot. Slot 0 brings its depth-stencil
    // surface along. False for a slot outside the device's count or a texture that is not a render
    // target; the slot keeps what it had.
    virtual bool SetRenderTarget(int32_t slot, uint32_t texture) = 0;
    virtual int32_t RenderTargetSlots() const = 0;
    // Makes what was drawn into a render target visible to its texture's samplers.
    virtual void ResolveTarget(uint32_t texture) = 0;
    // Pixels of a rectangle of a texture's level 0 as 0xAARRGGBB words, rows top-down; false when
    // the texture is not the device's, is not 32-bit colour, or the rectangle leaves it.
    virtual bool ReadTexture(uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out) = 0;
    // Copies a rectangle of one texture's level 0 into another's (both 32-bit colour, the rectangle
    // inside both); false when it cannot.
    virtual bool CopyTexture(uint32_t destination, int32_t dx, int32_t dy, uint32_t source, int32_t sx, int32_t sy,
                             int32_t width, int32_t height) = 0;
    // Puts a texture over the whole back buffer texel for texel, when it is the back buffer's size
    // and the quad from (0, 0) to the back buffer's size at depth z, white, textured with the whole
    // texture, would land on the back buffer's pixels one for one and write them unchanged with the
    // states the device holds; false, and nothing done, otherwise (the quad is then drawn).
    virtual bool CopyOverBackBuffer(uint32_t, float) { return false; }
    // Whether that quad would replace every pixel of the back buffer (every sample of a
    // multisampled one) with its texel, unchanged; with `statesSwitchedOff`, as it would once
    // culling, depth and stencil tests, lighting, fog, blending and the alpha test are off.
    virtual bool CopyReplacesBackBuffer(uint32_t, float, bool) { return false; }

    // Draws `count` vertices of the batcher's layout `vertexSize` (16, 24 or 36 bytes) as primitive
    // type 1..6 of the batcher, with the states, transforms and textures the device holds.
    virtual void DrawVertices(int32_t primitive, int32_t vertexSize, const void* vertices, int32_t count) = 0;
    // The same for vertices of a script's format; an element type the device lacks is left out.
    virtual void DrawLayoutVertices(int32_t, const DeviceVertexLayout&, const void*, int32_t) {}
    // Vertex buffers kept on the device: `size` bytes, copied from `bytes` when given; `dynamic` for
    // buffers written again every frame. 0 when refused; a device without buffers refuses all.
    virtual uint32_t CreateVertexBuffer(const void*, size_t, bool) { return 0; }
    virtual void ReleaseVertexBuffer(uint32_t) {}
    // Room to write `size` bytes at byte `offset` of a buffer until it is unlocked: Discard gives the
    // buffer fresh storage (draws already made keep reading the old), NoOverwrite promises to leave
    // alone what earlier draws read, Plain waits for them. Null when the buffer cannot be written.
    // A locked buffer is not drawn from.
    virtual void* LockVertexBuffer(uint32_t, size_t, size_t, VertexBufferLock) { return nullptr; }
    // False when the device lost what was written while the buffer was locked.
    virtual bool UnlockVertexBuffer(uint32_t) { return true; }
    // Draws `count` vertices starting `offset` bytes into a buffer: in a script's format, or in one of
    // the batcher's own layouts (16, 24 or 36 bytes).
    virtual void DrawVertexBuffer(int32_t, const DeviceVertexLayout&, uint32_t, size_t, int32_t) {}
    virtual void DrawBatchBuffer(int32_t, int32_t, uint32_t, size_t, int32_t) {}
    // Draws each run as DrawBatchBuffer would, one after another under the same states, each a draw
    // of its own (strips and fans stay apart); a device may hand GL several in one call.
    virtual void DrawBatchBufferRuns(int32_t primitive, int32_t vertexSize, uint32_t buffer, size_t offset,
                                     const DeviceDrawRun* runs, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            DrawBatchBuffer(primitive, vertexSize, buffer, offset + size_t(runs[i].first) * size_t(vertexSize), runs[i].count);
    }
    // Whether a batch of 24-byte triangles under a texture may also hold untextured vertices, each
    // marked by an infinite u, and draw them with the vertex colour alone as an untextured draw
    // would (the built-in program with a modulating stage 0); the next draws hold such vertices
    // while MarkUntexturedRuns is on.
    virtual bool TakesUntexturedRuns() const { return false; }
    virtual void MarkUntexturedRuns(bool) {}
    // While on, every vertex of the draws from buffers has a colour of alpha 255 (the batcher knows
    // it from what its requests' writers told it); a device may use that where it gives the same
    // pixels. Off, nothing is known of their alpha.
    virtual void MarkOpaqueVertices(bool) {}
    // Whether a draw whose every vertex has a colour of alpha 0 leaves every pixel of the target (its
    // colour, depth and stencil) as it was under the states set now: the batcher then leaves such a
    // batch out. False when nothing is known.
    virtual bool ClearVerticesLeaveTargetAsIs() const { return false; }
    // The bits of subpixel precision to which the device places the vertices of the triangles it
    // draws now, when it draws them single-sampled with its built-in program: each pixel is then
    // painted by a triangle exactly when its centre lies inside (graphics/pixel_cover.h). 0 when
    // that is not known, the current target is multisampled or a program of the game's own is set.
    virtual int32_t PlacesVerticesToSubpixelBits() const { return 0; }
    // A count that moves whenever the device may have changed the pixels of any target or texture
    // (draws, clears, copies, uploads); false when the device keeps no such count.
    virtual bool PixelWrites(uint64_t&) const { return false; }

    // Texture storage on the device. A device texture is a number the device gives out (0 is none),
    // valid while the device lives: it is gone once the device quits, and an epoch other than the
    // one it was made in (Graphics_DeviceEpoch) tells its holder so.
    // Makes an empty texture with that many mip levels; 0 when the device refuses.
    virtual uint32_t CreateTexture(int32_t width, int32_t height, int32_t levels, TextureFormat format,
                                   bool renderTarget) = 0;
    // Writes a rectangle of one level from pixels in the format's layout, rows `pitch` bytes apart
    // (block-compressed formats: rows of blocks, the rectangle on block boundaries). False when the
    // texture or the rectangle is not the device's.
    virtual bool WriteTexture(uint32_t texture, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                              const uint8_t* pixels, size_t pitch) = 0;
    virtual void ReleaseTexture(uint32_t texture) = 0;
    // Storage of textures released before now is given back at once, where the device would
    // otherwise hold it for a while (until storage is next made, or the frame ends).
    virtual void GiveBackReleasedStorage() {}
    // Binds a texture to sampler stage 0..7 (0 binds none).
    virtual void BindTexture(int32_t stage, uint32_t texture) = 0;
    // Stage 0 of the texture stages: on, colour and alpha are the texture's times the vertex
    // colour's; off, the texture's alone.
    virtual void SetTextureStageBlend(bool modulate) = 0;
    // The largest texture side the device takes; 0 when it does not say.
    virtual int32_t MaxTextureSize() const = 0;
    // Whether textures of the block-compressed formats are kept compressed on the device; without
    // it they are decoded before they reach it.
    virtual bool TakesCompressedTextures() const = 0;
    // Whether what is written into a texture is kept and shown. A device that keeps nothing is
    // handed no decoded images: their textures are made at their size and left empty.
    virtual bool KeepsTexturePixels() const { return true; }
    // The sample counts (2, 4, 8, 16) the back buffer can be multisampled with, or-ed together;
    // 0 when the device offers none.
    virtual uint32_t MultisampleSupport() const { return 0; }
    // The name of the graphics adapter the device runs on; empty when it does not say.
    virtual std::string AdapterName() const { return {}; }

    // Shader programs. A device without shaders builds every program (with no uniforms), so runs
    // without a picture carry on as with one.
    virtual ShaderProgramBuild BuildShaderProgram(const ShaderProgramSource& source);
    virtual void ReleaseShaderProgram(uint32_t) {}
    // The program later draws use; 0 puts the device's own program back.
    virtual void UseShaderProgram(uint32_t) {}
    // Writes `elements` elements of a uniform of the program in use, the values packed as the
    // uniform holds them (columns x rows per element); the device converts them to its base type.
    virtual void SetShaderUniformFloats(const ShaderUniformInfo&, const float*, int32_t) {}
    virtual void SetShaderUniformInts(const ShaderUniformInfo&, const int32_t*, int32_t) {}
    // Lets go of what the shader compiler keeps for building programs (not the programs built); the
    // next build makes it again.
    virtual void ReleaseShaderCompiler() {}

    // Changes each time a device is made, so what was made on an earlier one can be told apart.
    uint64_t Epoch() const { return m_epoch; }

protected:
    // Devices call it when they are made.
    void NewEpoch();

private:
    uint64_t m_epoch = 0;
};

// The device in use: the null device until a back end is installed.
extern constinit ServiceSlot<GraphicsDevice> Graphics_Device;
// Installs a device that the caller keeps alive; null puts the null device back.
