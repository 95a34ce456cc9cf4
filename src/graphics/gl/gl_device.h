#pragma once
// The OpenGL 3.3 core graphics device. It draws into a framebuffer of its own, the back buffer,
// kept top row first: the y axis is turned over as each transform is uploaded, so rows, viewports
// and read-backs count from the top as the device layer does, and presenting turns the picture the
// right way up on the window. Depth runs 0..1 on the device layer's side and is mapped to GL's range
// at upload too. Matrices arrive in the row-vector convention, which is GL's column-major layout of
// the same numbers.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/gl/gl_builtin_program.h"
#include "graphics/gl/gl_calls.h"
#include "graphics/gl/gl_changed_tiles.h"
#include "graphics/gl/gl_lights.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"

// The batcher's own vertex layouts (16, 24 and 36 bytes) as element lists; null for another size.
const DeviceVertexLayout* GlBatchLayout(int32_t vertexSize);

// A vertex of the device's own drawing: position, colour 0xAARRGGBB, texture coordinates.
struct GlVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(GlVertex) == 24);

// Primitive kinds, numbered as the batcher numbers them.
enum class GlPrimitive : int32_t { Points = 1, Lines = 2, LineStrip = 3, Triangles = 4, TriangleStrip = 5, TriangleFan = 6 };

constexpr int32_t kGlTargetSlots = 4;

// A draw or a clear of part of a target, as its key takes it in: its own key and the pixels it can
// reach; for a list of triangles, lines or line strips into the surface a picture is made from (or
// a held surface), its key without the vertices and where its pieces' (each triangle's or
// segment's) keys and bounds lie in the target's list of them.
struct KeyedPart {
    uint64_t key = 0;
    PixelBounds bounds;
    uint64_t stateKey = 0;
    size_t firstTriangle = 0, triangles = 0;
};
struct KeyedTriangle {
    uint64_t key = 0;
    PixelBounds bounds;
};
// Where a part of one list of draws may have drawn other pixels than the same part of another,
// marked in `changed`: its changed pieces' bounds in both, where it has as many under the same
// state, else every piece's (or, where its pieces are not listed, the part's bounds) in both.
void UniteChangedPart(const KeyedPart& now, const std::vector<KeyedTriangle>& nowTriangles, const KeyedPart& before,
                      const std::vector<KeyedTriangle>& beforeTriangles, ChangedTiles& changed);
// Where one list of draws may have drawn other pixels than another, marked in `changed`: of lists
// as long, each part's changes; else every pixel any draw between their common start and their
// common end reaches, in either.
void MarkChangedParts(const std::vector<KeyedPart>& now, const std::vector<KeyedTriangle>& nowTriangles,
                      const std::vector<KeyedPart>& before, const std::vector<KeyedTriangle>& beforeTriangles,
                      ChangedTiles& changed);

// Whether a game's program draws as the device's own does where samples are concerned: its vertex
// text only places the position by cl_Matrices[4], as the device's program does, and copies its
// other inputs to its outputs, and its fragment text asks for nothing per sample (no gl_Sample
// variable, sample or centroid input, or interpolation at other places), so GL runs it once per
// pixel at the pixel's centre with samples as without (gl_whole_pixel_draws.cpp).
bool ProgramTakesWholePixels(const char* vertexText, const char* fragmentText);
// A game's fragment text whose one output is set, as the last statement of main and nowhere else,
// to a vec4 whose last argument is 1.0: every fragment it gives has alpha 1 (gl_opaque_draws.cpp).
bool ProgramWritesOpaque(const char* fragmentText);
// A fragment text that can leave a pixel unwritten (a `discard` anywhere; also when the text cannot
// be read).
bool ProgramMayDiscard(const char* fragmentText);
// What a blend factor comes to for one channel of a fragment, as far as what is known tells: 0, 1,
// or something else (a fraction, or a value not known).
enum class GlFactor { Zero, One, Other };
constexpr int32_t kGlUnknownChannel = -1;
// The factor `factor` is for channel `channel` (0..2 colour, 3 alpha) of a fragment whose source
// channel and source alpha are given (0..255, or kGlUnknownChannel), over a destination whose alpha
// is 1 when `destinationOpaque` (else nothing is known of it) (gl_blend_factors.cpp).
GlFactor GlBlendFactorFor(GLenum factor, int32_t sourceChannel, int32_t sourceAlpha, int32_t channel,
                          bool destinationOpaque);
// The element of a layout that feeds the position, when it is one whose place can be followed (2
// to 4 floats), or null.
const VertexElement* GlPositionElement(const DeviceVertexLayout& layout);
// The layout's first texture coordinate, when it is two floats.
const VertexElement* GlTexcoordElement(const DeviceVertexLayout& layout);
// The element of a layout that feeds the colour (4 bytes, alpha last), or null.
const VertexElement* GlColourElement(const DeviceVertexLayout& layout);
// A program text's words and marks, comments left out; false for "#" lines other than the version.
bool GlProgramTokens(const char* text, std::vector<std::string>& out);
// A game's program whose fragments read their texture only at their own texture coordinate, as the
// vertex text hands it on from the vertex's, and nothing else of any pixel's: every call of
// `texture` takes the coordinate input unchanged, the input is used nowhere else, and nothing reads
// the fragment's place, neighbours or derivatives (gl_redrawn_parts.cpp).
bool ProgramSamplesOwnTexel(const char* vertexText, const char* fragmentText);

// The multisampled back buffer and which of its tiles hold the picture (see PrepareBackBufferDraw).
struct MultisampleTiles {
    static constexpr int32_t kTile = 64;
    // Frames in a row that end with no tile held and no draw into the samples, after which the
    // samples' storage (33 MB at 1920 x 1080 with 4 samples) is given back: a game that draws with
    // samples on one screen (a transition's text) would otherwise hold it for the rest of the run.
    // Not while depth and stencil storage sits beside the samples.
    static constexpr int32_t kIdleFramesBeforeRelease = 120;
    GLuint frameBuffer = 0;
    GLuint colour = 0;
    bool usedThisFrame = false;  // taken into use since the last frame's end
    int32_t idleFrames = 0;
    int32_t columns = 0, rows = 0;
    std::vector<uint8_t> held;   // per tile, row by row: 1 when the samples hold the picture there
    int32_t heldCount = 0;
    bool ahead = false;          // drawn into since the held tiles were last resolved
    bool bound = false;          // bound as the back buffer to draw into
    // The program, vertex array and buffer that set tiles' samples from the picture.
    GLuint fillProgram = 0;
    GLint fillSize = -1;
    GLuint fillArray = 0;
    GLuint fillBuffer = 0;
    std::vector<float> fillVertices;
    std::vector<PixelBounds> rectangles;
    std::vector<uint8_t> readBack;   // vertices read from a GL buffer for their bounds
};

class GlGraphicsDevice final : public GraphicsDevice {
public:
    const char* Name() const override { return "opengl"; }

    bool CreateMainWindow(int32_t width, int32_t height, uint32_t headerFlags) override;
    void DestroyMainWindow() override;
    void SetWindowColour(uint32_t colour) override { m_windowColour = colour; }
    bool SetDisplayMode(int32_t width, int32_t height, int32_t frequency, int32_t bits) override;

    bool Init(const DevicePresentation& presentation) override;
    void Quit() override;
    bool IsInitialised() const override { return m_initialised; }

    bool BeginFrame() override;
    void EndFrame(bool present) override;
    bool InScene() const override { return m_inScene; }

    void SendRenderState(int32_t index, uint32_t value) override;
    void SendSamplerState(int32_t stage, int32_t kind, uint32_t value) override;
    void SendMatrix(int32_t which, const Matrix& matrix) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool SetDrawClip(const int32_t* rectangle) override;
    void Clear(uint32_t colour, float depth, uint32_t stencil, uint32_t flags) override;
    bool ResetDevice(const DevicePresentation& presentation) override;
    bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out) override;

    // A render target's texture is the colour attachment of a framebuffer of its own, beside a
    // depth-stencil renderbuffer of the same size; drawing goes straight into the texture. While
    // slots 1..3 are empty slot 0's framebuffer is bound as it is; otherwise one framebuffer is
    // assembled from the slots' attachments.
    bool SetRenderTarget(int32_t slot, uint32_t texture) override;
    int32_t RenderTargetSlots() const override { return kGlTargetSlots; }
    void ResolveTarget(uint32_t texture) override;
    bool ReadTexture(uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out) override;
    bool CopyTexture(uint32_t destination, int32_t dx, int32_t dy, uint32_t source, int32_t sx, int32_t sy,
                     int32_t width, int32_t height) override;
    // A blit, where the copy's quad would change nothing of the texture's pixels
    // (gl_back_buffer_copy.cpp). The blit waits until the back buffer is next drawn into, cleared
    // in part or read, or the texture is changed or released; a present meanwhile shows the
    // window straight from the texture, so a frame that only takes the copy copies nothing twice.
    bool CopyOverBackBuffer(uint32_t texture, float z) override;
    // The texture whose copy the back buffer holds and has not yet made (0 none).
    uint32_t PendingCopy() const { return m_pendingCopy; }
    bool CopyReplacesBackBuffer(uint32_t texture, float z, bool statesSwitchedOff) override;
    // The device texture on a slot (0 on slot 0: the back buffer).
    uint32_t RenderTarget(int32_t slot) const { return m_targets[slot]; }


    uint32_t CreateTexture(int32_t width, int32_t height, int32_t levels, TextureFormat format,
                           bool renderTarget) override;
    bool WriteTexture(uint32_t texture, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                      const uint8_t* pixels, size_t pitch) override;
    void ReleaseTexture(uint32_t texture) override;
    void GiveBackReleasedStorage() override
    {
        MakeHeldDraws();
        LetDriverDropDeletedStorage();
    }
    // Releases of large textures that waited for the drawing under way (see ReleaseTexture).
    uint64_t ReleasesWaitedFor() const { return m_releasesWaitedFor; }
    // Runs that made the driver let go of deleted storage it still held (gl_deleted_storage.cpp).
    uint64_t DeletedStorageRuns() const { return m_deletedStorageRuns; }
    // Runs sent again because the rasteriser finished their cover before the run was sent.
    uint64_t SceneRunsRepeated() const { return m_sceneRunsRepeated; }
    void BindTexture(int32_t stage, uint32_t texture) override;
    void SetTextureStageBlend(bool modulate) override;
    int32_t MaxTextureSize() const override { return m_maxTextureSize; }
    std::string AdapterName() const override { return m_renderer; }
    uint32_t MultisampleSupport() const override { return m_multisampleSupport; }
    // The back buffer's sample count, 0 when it is not multisampled.
    int32_t Samples() const { return m_samples; }
    // The multisampled buffer (0 until something is drawn into the back buffer with samples) and
    // how many of its tiles hold the picture now.
    GLuint MultisampleFrameBuffer() const { return m_multisample.frameBuffer; }
    int32_t MultisampleTilesHeld() const { return m_multisample.heldCount; }
    bool TakesCompressedTextures() const override { return m_takesS3tc; }
    uint32_t BoundTexture(int32_t stage) const { return m_boundTextures[stage]; }
    // Draws made with blending off because they only give opaque fragments (gl_opaque_draws.cpp),
    // and, for tests that set such draws against the plain path, blending kept for them all.
    uint64_t UnblendedOpaqueDraws() const { return m_unblendedOpaqueDraws; }
    void KeepBlendingForOpaqueDraws(bool keep) { m_keepBlendingForOpaqueDraws = keep; }
    // Whether batches of vertices of alpha 0 are drawn even where they change no pixel
    // (ClearVerticesLeaveTargetAsIs then answers false); for comparing pictures and times.
    void DrawClearVertices(bool draw) { m_drawClearVertices = draw; }
    // The vertices of primitives of alpha 0 so left out of held surfaces' draws as they are made
    // again (gl_held_batch_primitives.cpp).
    uint64_t UnseenVerticesLeftOut() const { return m_unseenVerticesLeftOut; }
    // The waiting copies of a surface onto the window left out because the next draw replaced
    // every pixel (PendingCopyMayGoUnderDraw, DrawCoversBackBuffer); the switch makes them every
    // time, the plain path.
    uint64_t PendingCopiesLeftOut() const { return m_pendingCopiesLeftOut; }
    void KeepPendingCopyUnderWholeDraws(bool keep) { m_keepPendingCopyUnderWholeDraws = keep; }
    // Draws over the waiting copy left out because the next draw into the window replaced every
    // pixel of it (gl_covered_draws.cpp); the switch makes each such draw at once, the plain path.
    uint64_t CoveredDrawsLeftOut() const { return m_coveredDrawsLeftOut; }
    void KeepDrawingCoveredDraws(bool keep)
    {
        MakeHeldDraws();
        m_keepDrawingCoveredDraws = keep;
        m_covers = {};
    }
    // Draws of the device's own program made untextured because the texture they would multiply
    // their colour by is white in every texel (gl_white_textures.cpp), and, for tests that set such
    // draws against the plain path, the texture sampled for them all.
    uint64_t UntexturedWhiteDraws() const { return m_untexturedWhiteDraws; }
    void KeepSamplingWhiteTextures(bool keep) { m_keepSamplingWhiteTextures = keep; }
    // Draws that put each texel of a filtered stage 0 on the pixel of the same place, made with it
    // sampled nearest (gl_texel_centred_draws.cpp), and, for tests and benchmarks that set such
    // draws against the plain path, the filter kept for them all.
    uint64_t TexelCentredDraws() const { return m_texelCentredDraws; }
    void KeepFilteringTexelCentres(bool keep) { m_keepFilteringTexelCentres = keep; }
    // Draws made as clears because every pixel of the viewport comes out the same colour whatever
    // it held (gl_draws_as_clears.cpp), and, for tests and benchmarks that set them against the
    // plain path, such draws drawn.
    uint64_t DrawsMadeClears() const { return m_drawsMadeClears; }
    void KeepDrawingClearingDraws(bool keep) { m_keepDrawingClearingDraws = keep; }
    // Draws left out because every fragment they give leaves its pixel as it was over a surface
    // whose every pixel is known to have alpha 1 (gl_unchanging_draws.cpp), and, for tests and
    // benchmarks that set them against the plain path, such draws drawn.
    uint64_t UnchangingDrawsLeftOut() const { return m_unchangingDrawsLeftOut; }
    void KeepDrawingUnchangingDraws(bool keep) { m_keepDrawingUnchangingDraws = keep; }
    // Whether every pixel of a render target is known to have alpha 1 (false for the back buffer
    // and for any other texture).
    bool TargetKnownOpaque(uint32_t texture) const;
    // Draws over the application surface's waiting copy onto the window left out because the
    // window's picture already holds what the copy and the draw would make: the frame before made
    // the same from the same (gl_repeated_pictures.cpp); for tests and benchmarks that set them
    // against the plain path, such draws made every time.
    uint64_t RepeatedPicturesKept() const { return m_repeatedPicturesKept; }
    void KeepDrawingRepeatedPictures(bool keep) { m_keepDrawingRepeatedPictures = keep; }
    // Such draws made again only where the surface they put over the window changed since the frame
    // before (gl_redrawn_parts.cpp), and the pixels they were made over; the plain path above makes
    // them whole.
    uint64_t PicturesRedrawnInPart() const { return m_picturesRedrawnInPart; }
    int64_t PicturePixelsRedrawn() const { return m_picturePixelsRedrawn; }
    // For benchmarks whose raw side draws a captured frame from nothing: such draws made whole, and
    // surfaces made whole too (no surface waits to be made in part).
    void KeepRedrawingWholePictures(bool keep) { m_keepRedrawingWholePictures = keep; }
    size_t TextureCount() const { return m_textures.size(); }
    // Multi-draws into a surface are held, each with the states it was drawn under, until the
    // surface's pixels are needed (gl_held_draws.cpp); a clear of the whole surface drops the draws
    // held before it unmade. Held draws dropped so; the switch makes every draw at once, the plain
    // path.
    uint64_t HeldDrawsDropped() const { return m_heldDrawsDropped; }
    size_t HeldDrawCount() const { return m_heldDraws.size(); }
    void MakeDrawsAtOnce(bool atOnce)
    {
        MakeHeldDraws();
        m_makeDrawsAtOnce = atOnce;
    }
    // A surface cleared as the frame before and still holding what that frame drew into it is
    // redrawn only where this frame's draws differ from that frame's (gl_redrawn_surfaces.cpp):
    // the times it was so made, the pixels made, and the times it was made whole or left as it was.
    uint64_t SurfacesRedrawnInPart() const { return m_surfacesRedrawnInPart; }
    uint64_t SurfacesRedrawnWhole() const { return m_surfacesRedrawnWhole; }
    uint64_t SurfacesKept() const { return m_surfacesKept; }
    int64_t SurfacePixelsRedrawn() const { return m_surfacePixelsRedrawn; }
    // Draws that leave a pixel of alpha 1 as it was, made again in a held surface cleared opaque
    // only over the tiles that the draws before them may have made see-through
    // (gl_see_through_tiles.cpp): the draws so made, and the pixels they were made over.
    uint64_t DrawsMadeOverSeeThroughTiles() const { return m_seeThrough.draws; }
    int64_t SeeThroughTilePixels() const { return m_seeThrough.pixels; }
    void KeepDrawingOverOpaqueTiles(bool keep) { m_keepDrawingOverOpaqueTiles = keep; }

    // Each draw's vertices are streamed into one vertex buffer used as a ring: appended behind the
    // last draw's without waiting for GL, and when they no longer fit the ring starts again at the
    // front on fresh storage (the storage GL may still be drawing from is left to it). The ring grows
    // to hold a whole frame's vertices, so once warm a frame starts again at most once.
    void DrawVertices(int32_t primitive, int32_t vertexSize, const void* vertices, int32_t count) override;
    // The device's own 24-byte vertices.
    void DrawPrimitives(GlPrimitive kind, const GlVertex* vertices, int32_t count)
    {
        DrawVertices(int32_t(kind), int32_t(sizeof(GlVertex)), vertices, count);
    }
    void DrawLayoutVertices(int32_t primitive, const DeviceVertexLayout& layout, const void* vertices,
                            int32_t count) override;
    uint32_t CreateVertexBuffer(const void* bytes, size_t size, bool dynamic) override;
    void ReleaseVertexBuffer(uint32_t buffer) override;
    // Locks map the buffer's range: Discard orphans its storage, NoOverwrite maps without waiting.
    void* LockVertexBuffer(uint32_t buffer, size_t offset, size_t size, VertexBufferLock lock) override;
    bool UnlockVertexBuffer(uint32_t buffer) override;
    void DrawVertexBuffer(int32_t primitive, const DeviceVertexLayout& layout, uint32_t buffer, size_t offset,
                          int32_t count) override;
    void DrawBatchBuffer(int32_t primitive, int32_t vertexSize, uint32_t buffer, size_t offset, int32_t count) override;
    // Single-sampled, the runs reach GL as multi-draws; into the multisampled picture each is
    // prepared and drawn on its own.
    void DrawBatchBufferRuns(int32_t primitive, int32_t vertexSize, uint32_t buffer, size_t offset, const DeviceDrawRun* runs,
                             int32_t count) override;
    bool TakesUntexturedRuns() const override { return m_initialised && !m_userRecord && m_fixed.textureModulate; }
    void MarkUntexturedRuns(bool on) override { m_fixed.untexturedRuns = on; }
    void MarkOpaqueVertices(bool on) override { m_verticesMarkedOpaque = on; }
    bool ClearVerticesLeaveTargetAsIs() const override;
    int32_t PlacesVerticesToSubpixelBits() const override
    {
        return m_initialised && !m_userRecord && !BackBufferDrawsMultisampled() ? m_subpixelBits : 0;
    }
    bool PixelWrites(uint64_t& count) const override
    {
        count = GlCalls().pixelWrites;
        return m_initialised;
    }
    size_t VertexBufferCount() const { return m_vertexBuffers.size(); }
    int64_t StreamCapacity() const { return m_streamCapacity; }
    int64_t StreamOffset() const { return m_streamOffset; }
    // How often the ring started again at the front since the device was made.
    int64_t StreamRestarts() const { return m_streamRestarts; }

    // Shader programs from GLSL texts: the record's attribute names bound where the vertex feeders
    // put their elements (VertexAttribute_LocationOfName); samplers on stages from 0, cl_BaseTexture
    // on stage 0; the cl_ matrices and lights fed before each draw that needs them anew.
    // A linked program is kept as GL's binary of it and deleted, until it is first chosen: a game
    // builds every shader at load and may use few of them, and a linked program holds far more of
    // the driver's memory than its binary. Programs are named by handles of the device's own, since
    // GL hands a deleted program's name to the next program made.
    ShaderProgramBuild BuildShaderProgram(const ShaderProgramSource& source) override;
    void ReleaseShaderProgram(uint32_t program) override;
    void UseShaderProgram(uint32_t program) override;
    void ReleaseShaderCompiler() override;
    void SetShaderUniformFloats(const ShaderUniformInfo& uniform, const float* values, int32_t elements) override;
    void SetShaderUniformInts(const ShaderUniformInfo& uniform, const int32_t* values, int32_t elements) override;
    uint32_t ShaderProgramInUse() const { return m_userProgram; }
    // The GL program behind a handle; 0 while it is kept as a binary only (or for no such handle).
    GLuint ShaderProgramName(uint32_t program) const;
    // Whether built programs wait as binaries (GL offers a binary format) or stay linked.
    bool KeepsShaderProgramBinaries() const { return m_programBinaryFormats > 0; }
    // The device's own programs, one per combination of the states that change its shader.
    const GlBuiltinPrograms& BuiltinPrograms() const { return m_programs; }
    // Whether plain 2-D transforms draw through the programs' 2-D form (GlBuiltinPrograms).
    void SetPlain2DForm(bool on)
    {
        MakeHeldDraws();
        m_programs.SetPlain2DForm(on);
    }
    size_t ShaderProgramCount() const { return m_userPrograms.size(); }

    int32_t BackBufferWidth() const { return m_width; }
    int32_t BackBufferHeight() const { return m_height; }
    GLuint BackBuffer() const { return m_frameBuffer; }
    // Whether what slot 0 draws into has its depth and stencil storage yet.
    bool TargetHasDepthStencil();
    GLuint Sampler(int32_t stage) const { return m_samplers[stage]; }
    uint32_t WindowColour() const { return m_windowColour; }
    int32_t FramesPresented() const { return m_framesPresented; }

private:
    bool MakeBackBuffer(int32_t width, int32_t height);
    void FreeBackBuffer();
    // The sample count the device takes for a request: 2, 4, 8 or 16 when offered, else 0.
    int32_t AcceptedSamples(int32_t requested) const;
    // The back buffer's pixels in a framebuffer that can be read: what the samples hold is resolved
    // into the single-sampled picture first.
    GLuint ReadableBackBuffer();

    // The multisampled back buffer (gl_multisample_tiles.cpp). With samples, the back buffer's
    // picture is kept single-sampled, and only the tiles a draw reaches are taken into a
    // multisampled buffer first (each pixel's samples all set to its colour, which is what a
    // multisampled buffer holds wherever nothing was drawn with edges through a pixel), and drawn
    // there; the tiles drawn into are resolved back before the picture is read or shown. A clear
    // or a copy that replaces a tile's every pixel leaves it to the single-sampled picture again.
    // So a frame whose window only takes the application surface's copy (a blit) and nothing
    // drawn never touches the samples, while what is drawn comes out as it would in a buffer
    // multisampled throughout.
    bool EnsureMultisampleBuffer();
    void FreeMultisampleBuffer();
    // At a frame's end: the samples' storage goes once it has been idle for kIdleFramesBeforeRelease.
    void ReleaseIdleMultisampleBuffer();
    // Before a draw into the back buffer: with samples, the tiles within `bounds` (window pixels)
    // are taken into the multisampled buffer and it is bound to draw into. A draw that covers
    // whole pixels only (DrawCoversWholePixels) over tiles the samples do not hold goes to the
    // single-sampled picture instead: true when it does, and the draw is followed by
    // AfterPictureDraw.
    bool PrepareBackBufferDraw(const PixelBounds& bounds, bool wholePixels);
    void AfterPictureDraw();
    // Whether the draw is of rectangles with their sides on pixel borders, each two triangles with
    // all else the same at every corner, drawn by the device's own program without tests or
    // culling (gl_whole_pixel_draws.cpp): with samples, each pixel's samples would all get the
    // colour the pixel gets without them.
    // Attributes other than the position may differ from corner to corner where they are linear
    // over the rectangle (`linear`, of `linearCount`): both triangles then give each pixel centre
    // the same values, so every sample of a pixel gets the colour its centre gets.
    bool DrawCoversWholePixels(GLenum mode, const void* vertices, int32_t stride, int32_t positionOffset,
                               int32_t positionType, int32_t count, const VertexElement* linear = nullptr,
                               int32_t linearCount = 0) const;
    // Whether a draw of these vertices (of `layout`) through the device's own program, or through a
    // game's that writes alpha 1 (ProgramWritesOpaque), can only give fragments of alpha 1, and
    // blending is on with the source's alpha and its complement, so that blending gives each
    // fragment's colour as it is (gl_opaque_draws.cpp): such a draw is made with blending off, which
    // a software renderer does in a fraction of the time, to the same pixels.
    bool BlendingKeepsOnlyOpaqueSource() const;
    // The same rule on the blend and the program, whatever KeepBlendingForOpaqueDraws asks.
    bool BlendGivesOpaqueSourceAsIs() const;
    // The program's colour goes to the first target alone, one of 8-bit channels.
    bool OnlyAnEightBitTargetTakesColour() const;
    // Whether the program chosen gives fragments of alpha 1 wherever the vertices' colours have
    // alpha 255 (a game's program: whether it writes alpha 1 whatever the vertices hold).
    bool ProgramKeepsOpaqueVertices() const;
    // Vertices from a buffer marked opaque (MarkOpaqueVertices), with a colour to be opaque in.
    bool VerticesMarkedOpaque(const DeviceVertexLayout& layout) const;
    bool VerticesOpaque(const void* vertices, const DeviceVertexLayout& layout, int32_t count) const;
    // Blending off for the draw when it only gives opaque fragments; BlendBackAfterOpaqueDraw after.
    bool OpaqueDrawWithoutBlending(const void* vertices, const DeviceVertexLayout& layout, int32_t count);
    // The same for a draw from a buffer, whose vertices are opaque when they are marked so
    // (MarkOpaqueVertices).
    bool MarkedOpaqueDrawWithoutBlending(const DeviceVertexLayout& layout);
    bool DrawWithoutBlending();
    // Whether the device's own program may leave stage 0's texture out of this draw: it modulates
    // the colour by a texture of white texels only (gl_white_textures.cpp).
    bool StageZeroMultipliesByOne() const;
    // The colour (0xAARRGGBB) that a draw of these vertices gives every pixel of the viewport,
    // whatever the target held there: one rectangle over the viewport, of one colour through the
    // device's own program (untextured, or a texture of one colour), blended into a result that
    // the destination takes no part in (gl_draws_as_clears.cpp). False where the draw must be made.
    bool DrawClearsViewport(GLenum mode, const void* vertices, const DeviceVertexLayout& layout, int32_t count,
                            uint32_t& colour) const;
    // The part of that rule the vertices take no part in, checked before they are read back.
    bool StateLetsDrawClear(GLenum mode, int32_t count) const;
    // The one colour (bytes blue, green, red, alpha) every fragment of a draw of these vertices gets
    // from the device's own program: every vertex of the same colour, untextured or times a
    // texture of one colour whose channels are 0 or 255 (or that texture's colour as it is). False
    // where the fragments may differ or the product is one GL rounds.
    bool OneSourceColour(const void* vertices, const DeviceVertexLayout& layout, int32_t count,
                         uint8_t (&source)[4]) const;
    // Render targets known opaque, and draws that leave them as they are (gl_unchanging_draws.cpp).
    // A clear of colour: a target it covers whole is opaque when the colour's alpha is 255; one it
    // covers in part stays opaque only then.
    void NoteClearOpacity(uint32_t colour);
    // A draw into the bound targets: slot 0's target stays known opaque where the draw can only
    // leave alpha 1 over alpha 1 (`verticesOpaque()`: every vertex colour has alpha 255, asked
    // only where it counts); targets on other slots are no longer known opaque.
    template <typename VerticesOpaque>
    void NoteDrawOpacity(const VerticesOpaque& verticesOpaque)
    {
        LoseOpacityOfOtherSlots();
        if (m_targets[0] == 0) return;
        const auto target = m_textures.find(m_targets[0]);
        if (target == m_textures.end() || !target->second.opaque || DrawKeepsTargetOpaque(false)) return;
        const bool sourceOpaque = m_userRecord ? m_userRecord->writesOpaque
                                               : ProgramKeepsOpaqueVertices() && verticesOpaque();
        target->second.opaque = sourceOpaque && DrawKeepsTargetOpaque(true);
    }
    void LoseOpacityOfOtherSlots();
    // Whether a draw (its fragments all of alpha 1 when `sourceOpaque`) leaves alpha 1 wherever the
    // target had it, under the states set now.
    bool DrawKeepsTargetOpaque(bool sourceOpaque) const;
    // The part of the rule below the vertices take no part in, checked before they are read back.
    bool StateLetsDrawLeaveTarget(int32_t count) const;
    // The same but for the target's own opacity.
    bool StateLetsDrawLeaveOpaquePixels(int32_t count) const;
    // Whether every fragment of a draw of these vertices leaves its pixel, colour and alpha, as it
    // was: the target is known opaque, the source one colour (OneSourceColour), and the blend gives
    // each channel the destination's own over alpha 1 (the destination's factor exactly 1, the
    // source's term exactly 0; for alpha, the sum at least 1). Nothing else is written: no stencil,
    // no depth.
    bool DrawLeavesTargetAsIs(const void* vertices, const DeviceVertexLayout& layout, int32_t count) const;
    // The draw left out where DrawLeavesTargetAsIs allows (counted); false where it is to be made.
    // The buffer's form reads the vertices back first.
    bool LeaveOutUnchangingDraw(const void* vertices, const DeviceVertexLayout& layout, int32_t count);
    bool LeaveOutUnchangingBufferDraw(GLuint buffer, size_t offset, const DeviceVertexLayout& layout, int32_t count);
    // A buffer's vertices read into m_clearReadBack; false where the range lies outside it.
    bool ReadBackVertices(GLuint buffer, size_t offset, const DeviceVertexLayout& layout, int32_t count);
    // The clear made in place of the draw where DrawClearsViewport allows; false where the draw
    // is to be made. The buffer's form reads the vertices back first.
    bool ClearInsteadOfDraw(GLenum mode, const void* vertices, const DeviceVertexLayout& layout, int32_t count);
    bool ClearInsteadOfBufferDraw(GLenum mode, GLuint buffer, size_t offset, const DeviceVertexLayout& layout,
                                  int32_t count);
    void BlendBackAfterOpaqueDraw(bool unblended);
    void BlendFactors(GLenum& source, GLenum& destination) const;
    // The program chosen places vertices as the device's own does (the device's or a game's that
    // takes whole pixels).
    bool PlacesVerticesAsDevice() const { return !m_userRecord || m_userRecord->wholePixels; }
    // The window pixels a draw's vertices can reach: from the positions when the device's own
    // program places them, else (and for positions it cannot follow) the whole target.
    PixelBounds DrawBounds(const void* vertices, int32_t stride, int32_t positionOffset, int32_t positionType,
                           int32_t count) const;
    // The same through the transform given (UploadTransform's), for the device's own placing.
    PixelBounds DrawBoundsThrough(const float (&transform)[16], const void* vertices, int32_t stride,
                                  int32_t positionOffset, int32_t positionType, int32_t count) const;
    // The same within `whole`, the target's WholeTargetBounds (for many draws' bounds at once).
    static PixelBounds DrawBoundsWithin(const PixelBounds& whole, const int32_t (&viewport)[4], const float (&transform)[16],
                                        const void* vertices, int32_t stride, int32_t positionOffset,
                                        int32_t positionType, int32_t count);
    PixelBounds WholeTargetBounds() const;
    // The same for vertices of a layout, in memory or in a GL buffer (read back: this is only
    // asked while the bounds matter).
    PixelBounds LayoutDrawBounds(const void* vertices, const DeviceVertexLayout& layout, int32_t count) const;
    PixelBounds BufferDrawBounds(GLuint buffer, size_t offset, const DeviceVertexLayout& layout, int32_t count,
                                 bool& wholePixels, GLenum mode);
    bool BackBufferDrawsMultisampled() const { return m_samples > 0 && m_targets[0] == 0; }
    // Makes the copy the back buffer is waiting for, if any.
    void MakePendingCopy();
    // Whether the next draw into the back buffer, if it covers all of it (DrawCoversBackBuffer),
    // leaves nothing of the waiting copy to be seen (gl_back_buffer_copy.cpp). `verticesOpaque`:
    // every vertex colour has alpha 255.
    bool PendingCopyMayGoUnderDraw(bool verticesOpaque) const;
    // The same but for the copy: the draw writes every pixel it covers with what its fragments give.
    bool DrawMayHideWindow(bool verticesOpaque) const;
    // Some rectangle of the triangles (on whole pixels: DrawCoversWholePixels) reaches every pixel
    // of the back buffer, within the depth range.
    bool DrawCoversBackBuffer(const void* vertices, int32_t stride, int32_t positionOffset, int32_t count) const;
    // Forgets the waiting copy; its texture. A draw that then cannot be made makes the copy after
    // all (MakeCopyLeftOut, nothing for 0).
    uint32_t LeavePendingCopyOut();
    void MakeCopyLeftOut(uint32_t texture);
    // Before a draw: the waiting copy is made when the draw goes into the back buffer or into the
    // texture the copy is of (binding it as a target changes nothing yet), and a waiting whole copy
    // in any case.
    void BeforeBackBufferDraw()
    {
        if (m_targets[0] == 0) m_pictureKey = 0;
        MakeWaitingWholeCopy();
        if (m_pendingCopy && (m_targets[0] == 0 || IsTarget(m_pendingCopy))) MakePendingCopy();
    }
    // Makes the waiting whole copy, if any: before anything else touches pixels.
    void MakeWaitingWholeCopy()
    {
        if (m_wholeCopy.destination != 0) MakeWholeCopy();
    }
    void MakeWholeCopy();
    // The tiles the multisampled buffer holds, resolved into the single-sampled picture.
    void ResolveMultisampleTiles();
    // A clear of the viewport's colour: tiles wholly inside go back to the single-sampled picture;
    // true when tiles the multisampled buffer keeps reach into the viewport (they are cleared there too).
    bool ForgetTilesUnder(int32_t x, int32_t y, int32_t width, int32_t height);
    void FillTiles(const std::vector<PixelBounds>& rectangles);
    void ApplyBlend();
    void ApplyStencilFunction();
    void ApplyStencilOperations();
    void UploadTransform(float (&out)[16]) const;
    // The projection as GL takes it: y turned over, depth 0..1 mapped to -1..1.
    Matrix GlProjection() const;
    // Makes the program of the next draw current with what it needs; false when there is none to
    // draw with.
    bool UseProgramForDraw();
    void FeedShaderBuiltins();
    // GL's program current as the device's state has it: the game's program chosen, else its own.
    GLuint CurrentGlProgram() const;
    void ReleaseShaderPrograms();
    void Present();
    bool MakeStream();
    void FreeStream();
    // The offset in the ring for `bytes` of vertices `stride` apart (a multiple of the stride); -1
    // when the ring cannot be made large enough.
    int64_t StreamPlace(int64_t bytes, int32_t stride);
    // Copies vertices into the ring; their offset there, -1 when they do not fit.
    int64_t Stream(const void* vertices, int64_t bytes, int32_t stride);
    // Points the format vertex array at a buffer's elements from byte `offset` on, the elements the
    // layout lacks off.
    void BindLayout(GLuint buffer, const DeviceVertexLayout& layout, size_t offset);
    bool OwnsVertexBuffer(uint32_t buffer) const;
    void FreeVertexBuffers();
    // The texture limits and extensions, and the rasteriser's subpixel precision.
    void ReadTextureLimits();
    void ReadProgramBinaryFormats();
    void ReleaseAllTextures();

    // Depth and stencil storage of a back buffer or render target, made when depth or stencil
    // testing is switched on or a draw tests them there (GL touches neither buffer otherwise), or
    // by a clear of only part of it. Until then a clear of the whole target is kept as the values the storage starts with.
    struct DepthStencil {
        GLuint buffer = 0;
        double depth = 0.0;
        GLint stencil = 0;
    };
    // Slot 0's depth and stencil, with the framebuffer, size and samples its storage is made for.
    DepthStencil& TargetDepthStencil(GLuint& framebuffer, int32_t& width, int32_t& height, int32_t& samples);
    void EnsureDepthStencil();
    // Keeps a clear of slot 0's depth or stencil that has no storage yet when it covers the whole
    // target, else makes the storage; the bits the GL clear still has to do.
    GLbitfield ClearDepthStencilLater(GLbitfield bits, float depth, uint32_t stencil);
    void FreeDepthStencil(DepthStencil& store);

    struct GlTexture {
        int32_t width, height, levels;
        TextureFormat format;
        // Storage is made by the first write (from its pixels when it covers level 0) or bind.
        bool allocated;
        GLuint framebuffer = 0;    // render targets: where drawing into it goes
        DepthStencil depthStencil;
        uint64_t drawnInRound = 0;   // the drawing round in which it was last a target (see below)
        // The GL texture holding its pixels: the device's number for it, until its storage is
        // traded with the back buffer's (TradeStorageWithPendingCopy).
        GLuint name = 0;
        // Every texel of its one level has alpha 255, known from the pixels written (opacity.cpp),
        // or, for a render target, from the clears and draws made into it since (gl_unchanging_draws.cpp).
        bool opaque = false;
        // Every texel of its one level is 0xFFFFFFFF (white, alpha 255), known the same way.
        bool white = false;
        // Every texel of its one level samples as one colour, uniformTexel (0xAARRGGBB), known the
        // same way.
        bool uniform = false;
        uint32_t uniformTexel = 0;
        // What it holds, as a key (gl_repeated_pictures.cpp): the same key, the same pixels; 0 unknown.
        uint64_t contentKey = 0;
        int64_t keyedVertices = 0;   // drawn into it since the clear its key starts from
        int64_t keyedDraws = 0;
        // What the key was started from, and each draw or clear of a part folded into it since,
        // with the pixels it can reach (gl_redrawn_parts.cpp).
        uint64_t keyStart = 0;
        bool keyStartedByClear = false;
        std::vector<KeyedPart> keyedParts{};
        std::vector<KeyedTriangle> keyedTriangles{};
    };
    // A texture's opacity after `pixels` were written to level `level` at (x, y, width, height).
    static void NoteTextureWrite(GlTexture& t, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height,
                                 const uint8_t* pixels, size_t pitch);

    // The GL texture holding a device texture's pixels (0 for none).
    GLuint GlName(uint32_t texture) const;
    // A whole clear of the texture the back buffer waits for: the back buffer takes the texture's
    // storage, which holds the picture, and the texture the back buffer's old storage, which the
    // clear is about to fill. False where they cannot trade (the copy is then made).
    bool TradeStorageWithPendingCopy();
    // A copy between textures (CopyTexture's checks done).
    void BlitTexture(uint32_t destination, GlTexture& d, int32_t dx, int32_t dy, uint32_t source, GlTexture& s,
                     int32_t sx, int32_t sy, int32_t width, int32_t height);
    // A copy onto all of the destination's level 0 from another texture waits (gl_whole_copies.cpp):
    // true when it does; otherwise the caller copies now, the one waiting made first.
    bool WaitWholeCopy(uint32_t destination, GlTexture& d, uint32_t source, int32_t dx, int32_t dy, int32_t sx,
                       int32_t sy, int32_t width, int32_t height);
    // Whether the texture is a target on any slot.
    bool IsTarget(uint32_t texture) const;
    bool MakeRenderTarget(uint32_t texture, GlTexture& t);
    void FreeRenderTarget(uint32_t texture, GlTexture& t);
    // Binds the framebuffer that the target slots make as GL's draw and read framebuffer.
    void BindTargets();
    // The size of what slot 0 draws into.
    void TargetSize(int32_t& width, int32_t& height) const;
    // Whether the viewport takes in all of a target of `width` x `height`; of the bound target.
    bool ViewportCovers(int32_t width, int32_t height) const
    {
        return m_viewport[0] <= 0 && m_viewport[1] <= 0 && m_viewport[0] + m_viewport[2] >= width &&
               m_viewport[1] + m_viewport[3] >= height;
    }
    bool ViewportCoversTarget() const
    {
        int32_t width = 0, height = 0;
        TargetSize(width, height);
        return ViewportCovers(width, height);
    }
    // A framebuffer to read the texture's level 0 through; 0 when it has none.
    GLuint ReadableFramebuffer(uint32_t texture, GlTexture& t);
    // Before the CPU reads (or writes) what a target holds, the drawing into it is waited for.
    // Mesa 22's software rasteriser draws on worker threads, and a read of a texture that drawing
    // had left for another target could come back as the texture was before that drawing (a view
    // surface read empty while the same surface sampled as a texture showed the picture; after a
    // glFinish the read gave the picture). Targets are marked with the current round when bound,
    // and a finish starts a new round, so reads of textures not drawn into since cost nothing.
    void MarkTargetsDrawn();
    void FinishDrawnInThisRound(uint64_t drawnInRound);
    // Makes the storage of every level, leaving unit 0's binding as it was.
    void AllocateTexture(uint32_t texture, GlTexture& t, const uint8_t* level0);

    // Held draws (gl_held_draws.cpp). What a draw is made under: the device's states as the
    // setters left them (every one a draw of the device's own program reads).
    struct DrawStates {
        uint32_t states[kRenderStateCount];
        FixedFunctionSettings fixed;
        Matrix matrices[3];
        uint32_t textures[kSamplerStageCount];
        uint32_t samplers[kSamplerStageCount][4];
        int32_t viewport[4];
        bool clipped;
        int32_t clip[4];
        bool verticesMarkedOpaque;
    };
    // A multi-draw from a vertex buffer, its runs in m_heldRuns, and the bytes of the buffer it reads.
    struct HeldDraw {
        DrawStates states;
        GLenum mode;
        const DeviceVertexLayout* layout;
        GLuint buffer;
        GLint base;
        size_t firstRun;
        int32_t runs;
        size_t readFrom, readTo;
    };
    // Bounds on what is held at once; reaching one makes the held draws.
    static constexpr size_t kMostHeldDraws = 64;
    static constexpr int64_t kMostHeldVertices = 1 << 16;
    DrawStates CurrentDrawStates() const;
    // Sets the device's states to `to` through its own setters, each only where it differs.
    void ApplyDrawStates(const DrawStates& to);
    // Whether a multi-draw of these vertices into the bound target may wait; it is then held.
    bool HoldRunsDraw(GLenum mode, const DeviceVertexLayout& layout, GLuint buffer, GLint base,
                      const DeviceDrawRun* runs, int32_t count, int32_t vertices);
    // The multi-draw made, under the states the device has now.
    void MakeRunsDraw(GLenum mode, const DeviceVertexLayout& layout, GLuint buffer, GLint base,
                      const DeviceDrawRun* runs, int32_t count);
    // Makes every held draw, in order, and leaves the device's states as they were.
    void MakeHeldDraws()
    {
        MakeCoveredDraw();
        if (m_surfaceHold.target != 0) MakeSurfaceDraws();
        if (!m_heldDraws.empty()) MakeHeldDrawsNow();
    }
    // The same but for a surface held while no slot has it (parked, below), which waits on.
    void MakeHeldDrawsKeepingParked()
    {
        MakeCoveredDraw();
        MakeHeldTargetDraws();
    }
    // The same but for a draw waiting over the window's copy too, which keeps its program with it.
    void MakeHeldTargetDraws()
    {
        if (m_surfaceHold.target != 0 && !SurfaceHoldParked()) MakeSurfaceDraws();
        if (!m_heldDraws.empty()) MakeHeldDrawsNow();
    }
    // Before a draw that may go into a held surface's list: the held multi-draws alone; a surface
    // held elsewhere when another target is bound with it, or when parked and the draw needs it.
    void MakeHeldDrawsBeforeDraw()
    {
        MakeCoveredDraw();
        if (m_surfaceHold.target != 0 &&
            (SurfaceHoldParked() ? NeedsParkedSurface() : m_targets[0] != m_surfaceHold.target))
            MakeSurfaceDraws();
        if (!m_heldDraws.empty()) MakeHeldDrawsNow();
    }
    // Before a draw that no surface's list takes: every held draw, but a parked surface the draw
    // does not need.
    void MakeHeldDrawsForDraw()
    {
        MakeCoveredDraw();
        if (m_surfaceHold.target != 0 && (!SurfaceHoldParked() || NeedsParkedSurface())) MakeSurfaceDraws();
        if (!m_heldDraws.empty()) MakeHeldDrawsNow();
    }
    void MakeHeldDrawsNow();
    // Before a clear of colour (bits as GL's): a clear of all of the target drops the held draws,
    // any other makes them.
    void HeldDrawsBeforeClear(GLbitfield bits);
    // Before a lock of a vertex buffer: made when a held draw reads bytes the lock may change (true).
    bool HeldDrawsBeforeLock(GLuint buffer, size_t offset, size_t size, bool discard);
    // Before a lock that discards `buffer`'s storage: the held draws reading it read copies of their
    // vertices in the ring instead; false when the ring has no room for them without starting again.
    bool MoveHeldVerticesToStream(GLuint buffer);
    std::vector<uint8_t> m_heldReadBack;
    std::vector<HeldDraw> m_heldDraws;
    std::vector<DeviceDrawRun> m_heldRuns;
    int64_t m_heldVertices = 0;
    uint64_t m_heldDrawsDropped = 0;
    bool m_makeDrawsAtOnce = false;
    bool m_makingHeldDraws = false;

    // A surface redrawn only where its draws changed (gl_redrawn_surfaces.cpp). A whole clear of a
    // surface that holds what its key says (the same clear and the draws since) waits, and so does
    // every draw into it after, each with its states and a copy of its vertices, until its pixels
    // are needed; the draws are then set against the list of the frame before, and the clear and
    // the draws made within the bounds of what changed, or not at all.
    struct SurfaceDraw {
        DrawStates states;
        GLenum mode;
        const DeviceVertexLayout* layout;
        size_t firstByte;
        int32_t count;
        size_t firstRun;
        int32_t runs;         // 0: one draw of `count` vertices
        bool streamed;        // drawn from memory (the opacity read from its vertices)
    };
    struct SurfaceHold {
        uint32_t target = 0;   // 0: nothing held
        uint32_t colour = 0;
        int32_t viewport[4] = {};
        uint64_t beforeStart = 0;   // what the surface holds: the clear its key started from,
        std::vector<KeyedPart> beforeParts;   // and the draws since
        std::vector<KeyedTriangle> beforeTriangles;
        std::vector<SurfaceDraw> draws;
        std::vector<uint8_t> bytes;
        std::vector<DeviceDrawRun> runs;
    };
    // A whole clear of colour of the bound surface: true when it waits (or drops what waited).
    bool HoldSurfaceClear(GLbitfield bits, uint32_t colour);
    // After a draw's key was taken: true when the draw waits in the held surface's list; otherwise
    // what waited is made first.
    bool HoldSurfaceDraw(GLenum mode, const DeviceVertexLayout& layout, const DeviceDrawRun* runs, int32_t runCount,
                         bool streamed);
    void MakeSurfaceDraws();
    // The held clear and draws made within `part` of the surface (each within its own clip too).
    void MakeSurfaceWithin(const PixelBounds& part);
    // The held surface's tiles that its draws may have left see-through, from a clear of alpha 255
    // on: started before the held draws are made, each draw's reach marked after it (by its index
    // in the list) where it may lower alpha, and a draw that leaves opaque pixels as they are made
    // over those tiles alone (within `within`): true when it was so made or needed nowhere.
    struct SeeThroughTiles {
        bool known = false;
        ChangedTiles tiles;
        std::vector<PixelBounds> rects;
        std::vector<uint8_t> quads;
        uint64_t draws = 0;
        int64_t pixels = 0;
    };
    void StartSeeThroughTiles();
    void NoteSeeThroughReach(size_t index, const SurfaceDraw& draw, const uint8_t* vertices);
    bool DrawOverSeeThroughTiles(const SurfaceDraw& draw, const uint8_t* vertices, const PixelBounds& within);
    // Whether a draw of these vertices under the states set now leaves every pixel of alpha 1 as it
    // was (DrawLeavesTargetAsIs but for the target's own opacity).
    bool DrawLeavesOpaquePixelsAsIs(const void* vertices, const DeviceVertexLayout& layout, int32_t count) const;
    SeeThroughTiles m_seeThrough;
    bool m_keepDrawingOverOpaqueTiles = false;
    // Where the surface's list of draws differs from the one it holds the pixels of; false where
    // their shapes differ (all of it).
    bool SurfaceChangedPart(const GlTexture& target, PixelBounds& changed);
    bool SurfacePartsWanted() const { return m_targets[0] != 0 && m_targets[0] == m_surfaceHold.target; }
    // A held surface no slot has bound is parked: it waits on through other targets' draws and
    // clears and the frame's end, until its pixels are needed (a draw that samples it, a draw or
    // clear into a texture its held draws sample, or, through MakeHeldDraws, anything that reads,
    // copies, writes or releases a texture), and its own next whole clear drops what it held. A
    // picture it is put over that an opaque cover hides (gl_covered_draws.cpp) never needs it.
    bool SurfaceHoldParked() const { return m_surfaceHold.target != 0 && !IsTarget(m_surfaceHold.target); }
    // Whether the held surface is parked when bound away from: the one a covered draw over the
    // window's copy drew from the frame before.
    bool SurfaceHoldMayPark() const { return m_surfaceHold.target != 0 && m_surfaceHold.target == m_covers.parked; }
    // Whether the next draw (`sampling` the bound textures) or clear needs the parked surface made.
    bool NeedsParkedSurface(bool sampling = true) const;
    SurfaceHold m_surfaceHold;
    bool m_makingSurfaceDraws = false;
    uint64_t m_surfacesRedrawnInPart = 0, m_surfacesRedrawnWhole = 0, m_surfacesKept = 0;
    int64_t m_surfacePixelsRedrawn = 0;

    // Deleted storage the driver may still hold (gl_deleted_storage.cpp): once large storage has
    // been deleted, LetDriverDropDeletedStorage makes the driver let go of it, before storage is
    // next made and at the frame's end.
    struct SceneRun {
        GLuint frameBuffer = 0, colour = 0, program = 0, array = 0;
        GLint cover = -1;
        // How many times over the run's first scene draws its cover.
        int coverPasses = 1;
    };
    bool MakeSceneRun();
    void FreeSceneRun();
    void LetDriverDropDeletedStorage();
    // Sends one run with its cover drawn so many times; whether the cover outlasted the run.
    bool SendSceneRun(int coverPasses);
    SceneRun m_sceneRun;
    uint64_t m_sceneRunsRepeated = 0;
    bool m_largeStorageDeleted = false;
    uint64_t m_deletedStorageRuns = 0;

    bool m_initialised = false;
    bool m_inScene = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    // The back buffer's single-sampled picture (with samples, the picture wherever the samples
    // hold nothing of their own) and its colour texture.
    GLuint m_frameBuffer = 0;
    GLuint m_colourTexture = 0;
    // Slot 0's depth and stencil: on the multisampled buffer when there is one (draws go there).
    DepthStencil m_backDepthStencil;
    int32_t m_samples = 0;
    MultisampleTiles m_multisample;
    bool m_verticesMarkedOpaque = false;   // see MarkOpaqueVertices
    uint64_t m_unblendedOpaqueDraws = 0;
    bool m_keepBlendingForOpaqueDraws = false;
    bool m_drawClearVertices = false;   // see DrawClearVertices
    uint64_t m_untexturedWhiteDraws = 0;
    bool m_keepSamplingWhiteTextures = false;
    uint64_t m_texelCentredDraws = 0;
    bool m_keepFilteringTexelCentres = false;
    std::vector<uint8_t> m_centredReadBack;
    uint64_t m_drawsMadeClears = 0;
    uint64_t m_unchangingDrawsLeftOut = 0;
    bool m_keepDrawingUnchangingDraws = false;
    // Keys of what the targets hold (gl_repeated_pictures.cpp). A key of a draw: the state it is
    // drawn under, the keys of the textures it samples and its vertices; 0 where a draw depends on
    // more than that (depth, stencil, several targets) or its vertices cannot be read.
    uint64_t DrawKey(GLenum mode, const void* vertices, int32_t stride, int32_t count, const DeviceDrawRun* runs,
                     int32_t runCount, uint32_t contentLeftOut = 0) const;
    uint64_t BufferDrawKey(GLenum mode, GLuint buffer, size_t offset, const DeviceVertexLayout& layout, int32_t count,
                           const DeviceDrawRun* runs, int32_t runCount, uint32_t contentLeftOut = 0);
    // Whether a draw into the bound target keeps a key (the target's is known), and the key kept.
    bool TargetKeyed() const;
    void KeyTargetDraw(uint64_t drawKey, int32_t count, const PixelBounds& bounds);
    // The bound targets' content changed in a way no key follows.
    void ForgetTargetKeys();
    // A texture's pixels were written from outside a draw: it gets a key of its own.
    void NewContentKey(uint32_t texture);
    void KeyClear(uint32_t colour);
    // A whole colour clear of the target on slot 0 alone would give it the pixels it holds: its
    // last whole clear was to the same colour and nothing was drawn into it since.
    bool ClearLeavesTargetAsIs(uint32_t colour) const;
    // The key the window's picture has after the waiting copy and a draw of `drawKey` over it, or 0
    // when that draw may not be left out.
    uint64_t PictureKeyAfter(uint64_t drawKey) const;
    bool PictureKeyWanted() const;
    // Leaves the waiting copy and the draw out when the picture already holds what they make.
    bool KeepRepeatedPicture(uint64_t pictureKey);
    // Before a draw of `count` vertices whose key `drawKey()` gives: into the window's picture, true
    // when the draw is left out (it would make the picture again), else the key the picture will have
    // after it in `pictureKey`; into a target, the target's key takes the draw in or is forgotten.
    // `drawKey(texture)` gives the key with that texture's content left out (0: none left out); the
    // vertices the key read are in m_keyedVertices for the bounds.
    template <typename DrawKeyOf>
    bool KeyDrawOrLeaveOut(const DrawKeyOf& drawKey, int32_t count, uint64_t& pictureKey)
    {
        pictureKey = 0;
        m_keyedVertices = {};
        if (m_targets[0] == 0) {
            m_nextPicture.shape = 0;
            m_redrawnPart = {};
            if (PictureKeyWanted()) pictureKey = PictureKeyAfter(drawKey(0));
            if (KeepRepeatedPicture(pictureKey)) return true;
            return pictureKey != 0 && ChoosePartToRedraw(drawKey) && KeepPictureUnchanged();
        }
        if (TargetKeyed()) {
            const uint64_t key = drawKey(0);
            KeyTargetDraw(key, count, key != 0 ? KeyedVerticesBounds() : PixelBounds{});
        } else {
            ForgetTargetKeys();
        }
        return false;
    }
    // After a draw into the window's picture: what the picture now holds.
    void KeepPictureKey(uint64_t pictureKey)
    {
        if (m_targets[0] == 0) {
            m_pictureKey = m_multisample.heldCount == 0 ? pictureKey : 0;
            NotePictureMade();
        }
    }
    // The vertices a draw's key was taken from (streamed, or read back from a buffer).
    struct KeyedVertices {
        const void* data = nullptr;
        const DeviceVertexLayout* layout = nullptr;
        int32_t count = 0;
        GLenum mode = 0;   // 0: a multi-draw's runs
        // A multi-draw's: its runs' mode, and its runs, each first vertex counted from `data`.
        GLenum runsMode = 0;
        const DeviceDrawRun* runs = nullptr;
        int32_t runCount = 0, runsFirst = 0;
    };
    PixelBounds KeyedVerticesBounds() const;
    // Whether a draw of these vertices puts each texel of a `width` x `height` texture on one pixel,
    // every texel's place moved by the same whole pixels across and down (`shift`).
    bool VerticesMapTexelsOntoPixels(const KeyedVertices& vertices, int32_t width, int32_t height,
                                     double (&shift)[2]) const;
    // Before a draw through the program in use (gl_texel_centred_draws.cpp): when it reads stage 0
    // filtered at the centre of every texel, stage 0 is set to sample nearest (true); after the
    // draw, FilterStageZeroAgain puts the filter back. The buffer form reads its few vertices back.
    bool SampleTexelCentresNearest(const KeyedVertices& vertices);
    bool SampleTexelCentresNearest(GLenum mode, GLuint buffer, size_t offset, const DeviceVertexLayout& layout,
                                   int32_t count);
    bool MaySampleTexelCentresNearest(GLenum mode, int32_t count) const;
    // The states alone: stage 0 filtered, of 8-bit channels, read by a program at its own texel.
    bool StageZeroMayBeReadAtTexelCentres(GLenum mode) const;
    void FilterStageZeroAgain();
    // A held surface's draw as it is made again (gl_held_batch_primitives.cpp): its vertices less the
    // primitives of alpha 0 that change no pixel (`count` made the number kept), and stage 0 sampled
    // nearest when every triangle it textures reads each texel at its centre.
    const uint8_t* HeldPrimitivesThatMayChangePixels(GLenum mode, const uint8_t* vertices,
                                                     const DeviceVertexLayout& layout, int32_t& count);
    bool SampleHeldTexelCentresNearest(GLenum mode, const uint8_t* vertices, const DeviceVertexLayout& layout,
                                       int32_t count);
    std::vector<uint8_t> m_keptPrimitives;
    uint64_t m_unseenVerticesLeftOut = 0;
    // Where the picture's surface changed since the picture was made from it, when only that did and
    // the draw puts each of its texels on the pixel of the same place: the part of the picture to
    // make again (m_redrawnPart), else nothing (all of it). True when no pixel it reaches changed.
    template <typename DrawKeyOf>
    bool ChoosePartToRedraw(const DrawKeyOf& drawKey)
    {
        m_redrawnPart = {};
        m_nextPicture.source = PictureSource();
        m_nextPicture.shape = m_nextPicture.source != 0 ? PictureKeyAfter(drawKey(m_nextPicture.source)) : 0;
        const bool known = m_nextPicture.shape != 0 && PartChangedSincePicture(m_redrawnPart);
        m_redrawnCopy = m_redrawnPart.Empty() ? 0 : m_pendingCopy;
        return known && m_redrawnPart.Empty();
    }
    // The copy and the draw left out: the picture holds what they would make. What it was made
    // from stays the frame it was made in.
    bool KeepPictureUnchanged()
    {
        m_pendingCopy = 0;
        m_nextPicture.shape = 0;
        ++m_repeatedPicturesKept;
        return true;
    }
    // The render target texture a draw into the picture samples on stage 0, if its key is kept.
    uint32_t PictureSource() const;
    // False when the changed part is not known; else the part (empty: none).
    bool PartChangedSincePicture(PixelBounds& part);
    // The draw goes into the picture through the part alone (as quads over its tiles, or `draw()`
    // within each of its rectangles); after it (`drawn`: it was made), the clip as it was. A draw
    // that cannot keep to the part drops it before the copy is made.
    template <typename Draw>
    void DrawWithinRedrawnPart(const Draw& draw)
    {
        if (m_redrawnPart.Empty()) return draw();
        if (m_tileQuad.known && DrawRedrawnTiles()) return;
        for (const PixelBounds& rectangle : m_redrawnRects) {
            const PixelBounds part = WithinDrawClip(rectangle);
            if (part.Empty()) continue;
            GS_GL(glEnable(GL_SCISSOR_TEST));
            GS_GL(glScissor(part.left, part.top, part.right - part.left, part.bottom - part.top));
            draw();
        }
    }
    // `part` within the draw clip, where one is set.
    PixelBounds WithinDrawClip(PixelBounds part) const;
    void EndRedrawnPart(bool drawn);
    void DropRedrawnPart()
    {
        m_redrawnPart = {};
        m_redrawnCopy = 0;
    }
    // Keeps what the picture was made from, for the next frame's draw.
    void NotePictureMade();
    // Whether the draw of the keyed vertices puts the texel of each place of `texture` on the
    // pixel of the same place.
    bool KeyedVerticesMapTexelsOntoPixels(int32_t width, int32_t height) const;
    void NoteUniform(GLint location, const void* values, size_t bytes);
    uint64_t m_pictureKey = 0;     // what the window's picture holds, 0 unknown
    // What the picture was made from by its one draw over the waiting copy: that draw's key and the
    // copy's with the surface's content left out, the surface, and the parts its key was folded from.
    struct PictureMadeFrom {
        uint64_t shape = 0;
        uint32_t source = 0;
        uint64_t keyStart = 0;
        std::vector<KeyedPart> parts;
        std::vector<KeyedTriangle> triangles;
    };
    PictureMadeFrom m_picture;
    PictureMadeFrom m_nextPicture;   // the draw being made (parts taken after it)
    PixelBounds m_redrawnPart;     // of the draw being made; empty: all of it
    uint32_t m_redrawnCopy = 0;    // the waiting copy made in that part alone
    KeyedVertices m_keyedVertices;
    mutable uint64_t m_keyedStateKey = 0;   // the last key taken, without its vertices
    // Keeps the keys and bounds of the keyed vertices' pieces in the target's part: each triangle
    // of a list of them, each segment of lines or of line strips (a multi-draw's runs too).
    void KeyTriangles(GlTexture& target, KeyedPart& part);
    ChangedTiles m_changedTiles;   // of the picture's or the held surface's list being set against the last
    // The part as rectangles of whole tiles that changed, or the part alone.
    std::vector<PixelBounds> m_redrawnRects;
    // A draw of one quad over a rectangle of whole pixels, each texel on the pixel of its place,
    // whose vertices differ in their place and texture coordinate alone, is made again in the
    // changed tiles as one draw of a quad over each of their rectangles (gl_redrawn_tiles.cpp): the
    // place and coordinate at a pixel, and the rest of a vertex.
    struct TileQuad {
        bool known = false;
        const DeviceVertexLayout* layout = nullptr;
        std::vector<uint8_t> vertex;
        int32_t positionOffset = 0, positionSize = 0, texcoordOffset = 0;
        PixelPlaces places;
        PixelBounds covered;
        int32_t width = 0, height = 0;
    };
    // Whether the keyed vertices are such a quad over a `width` x `height` texture (kept if so).
    bool KeepTileQuad(int32_t width, int32_t height);
    // False when the quads could not be streamed (nothing drawn).
    bool DrawRedrawnTiles();
    TileQuad m_tileQuad;
    std::vector<uint8_t> m_tileQuads;
    uint64_t m_picturesRedrawnInPart = 0;
    bool m_keepRedrawingWholePictures = false;
    int64_t m_picturePixelsRedrawn = 0;
    uint64_t m_keySerial = 0;      // keys of written textures
    uint32_t m_samplerValues[kSamplerStageCount][4] = {};
    bool m_keepDrawingRepeatedPictures = false;
    uint64_t m_repeatedPicturesKept = 0;
    mutable std::vector<uint8_t> m_keyReadBack;
    std::vector<uint8_t> m_clearReadBack;   // a buffer draw's vertices (ReadBackVertices)
    bool m_keepDrawingClearingDraws = false;
    uint32_t m_pendingCopy = 0;   // see CopyOverBackBuffer
    uint64_t m_pendingCopiesLeftOut = 0;
    bool m_keepPendingCopyUnderWholeDraws = false;
    // A draw over the waiting copy, kept until the next call that could see or change what it
    // draws (gl_covered_draws.cpp): the first draw into the window after the copy, with its
    // states, its program and a copy of its vertices (the batcher's layout of `vertexSize`).
    struct CoveredDraw {
        bool waiting = false;
        DrawStates states;
        uint32_t program = 0;
        int32_t primitive = 0, vertexSize = 0, count = 0;
        std::vector<uint8_t> vertices;
    };
    // Before a draw of the batcher's vertices: a draw that waits over the copy is left out when
    // this one replaces every pixel of the window, else made; then true when this draw waits.
    bool CoverOrHoldDraw(int32_t primitive, int32_t vertexSize, const void* vertices, int32_t count);
    // The same for a buffer draw, its vertices read back when the window takes them.
    bool CoverOrHoldBufferDraw(int32_t primitive, const DeviceVertexLayout& layout, GLuint buffer, size_t offset,
                               int32_t count);
    // Before a clear: one of all of the window's colour leaves the waiting draw out, any other makes it.
    void CoverOrMakeBeforeClear(GLbitfield bits);
    // Makes the draw that waits over the copy, if any, under its own states and program.
    void MakeCoveredDraw();
    // Whether this draw into the window writes every pixel with what its fragments give, whatever
    // was under them.
    bool DrawHidesBackBuffer(GLenum mode, const void* vertices, const DeviceVertexLayout& layout, int32_t count) const;
    // Whether a draw of the batcher's layout into the window may wait over the copy.
    bool DrawMayWaitOverCopy(GLenum mode, const DeviceVertexLayout& layout, int32_t count) const;
    // A draw over the copy covered by the next: seen this frame (`sampled`: the texture it drew
    // from on stage 0), so draws over the copy wait this frame (`expected`) and the surface it drew
    // from is parked when bound away from (`parked`); the first draw over the copy this frame was
    // made at once and the next may cover it (`overCopyMade`, `overCopySampled`).
    struct Covers {
        bool thisFrame = false, expected = false, overCopyMade = false;
        uint32_t sampled = 0, parked = 0, overCopySampled = 0;
    };
    void NoteCover(uint32_t sampled);
    // At the frame's end: what the next frame expects.
    void EndCoverFrame();
    Covers m_covers;
    CoveredDraw m_coveredDraw;
    bool m_makingCoveredDraw = false;
    bool m_keepDrawingCoveredDraws = false;
    uint64_t m_coveredDrawsLeftOut = 0;
    struct WholeCopy {
        uint32_t destination = 0, source = 0;   // device textures; none waits while 0
        int32_t sx = 0, sy = 0;
    };
    WholeCopy m_wholeCopy;
    uint32_t m_multisampleSupport = 0;
    // One vertex array per vertex layout (16, 24, 36 bytes), all reading the ring.
    GLuint m_layouts[3] = {};
    GLuint m_streamBuffer = 0;
    // The vertex array of scripts' formats and the attribute locations it has on.
    GLuint m_formatLayout = 0;
    uint32_t m_formatLocations = 0;
    // What the format vertex array's attributes were last pointed at, so that a draw from the same
    // buffer with the same layout and base sends GL nothing again. Forgotten whenever a buffer is
    // deleted (GL may hand its name to a new buffer while the array still holds the old one).
    struct FormatBinding {
        static constexpr int32_t kKeptElements = 16;
        bool valid = false;
        GLuint buffer = 0;
        size_t base = 0;
        int32_t stride = 0;
        int32_t count = 0;
        struct Element {
            int32_t offset, type, location;
        } elements[kKeptElements];
        bool Same(GLuint buffer, const DeviceVertexLayout& layout, size_t base) const;
        void Keep(GLuint buffer, const DeviceVertexLayout& layout, size_t base);
    };
    FormatBinding m_formatBinding;
    std::vector<GLuint> m_vertexBuffers;
    std::vector<GLint> m_runFirsts;     // room for the multi-draws of DrawBatchBufferRuns
    std::vector<GLsizei> m_runCounts;
    int64_t m_streamCapacity = 0;
    int64_t m_streamOffset = 0;
    int64_t m_streamedThisFrame = 0;
    int64_t m_streamRestarts = 0;
    bool m_streamInvalidate = false;   // the next write starts on fresh storage
    GLuint m_samplers[kSamplerStageCount] = {};
    GlBuiltinPrograms m_programs;
    // A game shader's program and where its cl_ uniforms are, with what they last received.
    struct GlUserProgram {
        GLuint name = 0;   // the linked GL program; 0 while only its binary is kept
        GLenum binaryFormat = 0;
        std::vector<uint8_t> binary;
        // Samplers' stages, set again on a program made from its binary (its uniforms start over).
        struct SamplerStages {
            GLint location;
            int32_t firstStage, count;
        };
        std::vector<SamplerStages> samplers;
        GLint matrices = -1;
        GLint lightingEnabled = -1;
        GlLightLocations lights;
        uint64_t matrixVersion = 0;
        uint64_t lightVersion = 0;
        int32_t lighting = -1;
        // The vertex text places vertices as the device's own program does and hands its other
        // inputs on unchanged, and the fragment text is run once per pixel with samples on
        // (ProgramTakesWholePixels): its draws may skip the samples as the device's own do.
        bool wholePixels = false;
        bool writesOpaque = false;   // ProgramWritesOpaque
        bool mayDiscard = false;     // ProgramMayDiscard
        bool samplesOwnTexel = false;   // ProgramSamplesOwnTexel
        // The values the game gave its uniforms, as one key (each uniform's key folded in by xor).
        std::unordered_map<GLint, uint64_t> uniformKeys;
        uint64_t uniformKey = 0;
    };
    // Swaps a linked program for its binary.
    void KeepAsBinary(GlUserProgram& record);
    // Makes a kept program's GL program from its binary; false when GL refused it.
    bool LinkFromBinary(GlUserProgram& record);
    // By the device's handles, which are never used twice on one device.
    std::unordered_map<uint32_t, GlUserProgram> m_userPrograms;
    uint32_t m_userProgram = 0;   // a handle
    // The chosen handle's record, kept beside it so that uniform sets and draws find its GL program
    // without a look-up; its name is the one linked from the binary, as the record holds it. Null
    // exactly when no program is chosen (records are only erased once unchosen).
    GlUserProgram* m_userRecord = nullptr;
    int32_t m_subpixelBits = 0;   // GL_SUBPIXEL_BITS
    uint32_t m_nextProgramHandle = 1;
    GLint m_programBinaryFormats = 0;
    uint64_t m_matrixVersion = 1;   // moves on with every matrix sent
    std::vector<float> m_uniformFloats;
    std::vector<GLint> m_uniformInts;
    FixedFunctionSettings m_fixed;
    // Device-numbered values of the render states as last sent.
    uint32_t m_states[kRenderStateCount] = {};
    Matrix m_matrices[3] = {Matrix_Identity(), Matrix_Identity(), Matrix_Identity()};
    int32_t m_viewport[4] = {0, 0, 0, 0};
    // The rectangle drawing is limited to, while m_clipped.
    bool m_clipped = false;
    int32_t m_clip[4] = {0, 0, 0, 0};
    // GL's scissor test as drawing wants it: on with the clip while there is one.
    void ApplyDrawClip();
    uint32_t m_windowColour = 0xFFFFFF;
    bool m_keepAspect = false;   // how a back buffer of another size than the window is shown
    int32_t m_framesPresented = 0;
    std::unordered_map<uint32_t, GlTexture> m_textures;
    uint32_t m_boundTextures[kSamplerStageCount] = {};
    uint32_t m_targets[kGlTargetSlots] = {};
    GLuint m_multiTargetFramebuffer = 0;
    GLuint m_readFramebuffer = 0;   // textures that are not render targets are read through it
    GLuint m_copyFramebuffer = 0;   // and written through this one by copies
    uint64_t m_drawRound = 1;
    uint64_t m_releasesWaitedFor = 0;
    uint64_t m_backBufferDrawnInRound = 0;
    int32_t m_maxTextureSize = 0;
    std::string m_renderer;   // GL's renderer name
    bool m_takesS3tc = false;
};
