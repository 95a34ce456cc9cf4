/*
 * Drives OpenGL 3.3 for the device layer: it opens and closes the context, owns the back buffer,
 * and turns numbered render and sampler states into GL calls or fixed-function settings. Init has
 * to succeed before drawing; a frame then runs from BeginFrame through Clear and DrawVertices to
 * EndFrame, which presents it. Vertices go through one ring buffer that Stream fills and
 * DrawVertices draws from. m_states keeps the values last asked for, so code that changes GL state
 * for its own work can put it back afterwards. Draws, clears and copies may be held or left
 * waiting, so methods that read or replace the picture settle those first.
 */
#include "graphics/gl/gl_device.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/console.h"
#include "core/error_report.h"
#include "graphics/display_modes.h"
#include "graphics/gl/gl_draw_runs.h"
#include "graphics/presentation.h"
#include "graphics/vertex_attributes.h"
#include "graphics/vertex_formats.h"
#include "platform/gl_context.h"
#include "platform/environment.h"
#include "platform/main_window.h"
#include "platform/window_library.h"

namespace {

// The value is an index into the table: 5 gives GL_SRC_ALPHA and 2 gives GL_ONE. Entry 0 repeats
// entry 1, so an unset state of 0 means zero, as does any value past the end. Entries 12 and 13
// stand for a pair of factors, which BlendFactors completes.
GLenum BlendFactor(uint32_t value)
{
    static constexpr GLenum kFactors[] = {GL_ZERO, GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                          GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                          GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA_SATURATE,
                                          GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_CONSTANT_COLOR,
                                          GL_ONE_MINUS_CONSTANT_COLOR, GL_SRC1_COLOR, GL_ONE_MINUS_SRC1_COLOR};
    return value < std::size(kFactors) ? kFactors[value] : GL_ZERO;
}

// Comparisons 1..8: never, less, equal, less or equal, greater, not equal, greater or equal, always.
GLenum Comparison(uint32_t value) { return value >= 1 && value <= 8 ? GL_NEVER + (value - 1) : GL_ALWAYS; }

// Indexed like the blend table, with entry 0 doubling entry 1, so 0 and out-of-range values keep
// the stencil. Values 4 and 5 stop at the ends of the stencil's range, while 7 and 8 wrap round.
GLenum StencilOperation(uint32_t value)
{
    static constexpr GLenum kOperations[] = {GL_KEEP, GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR,
                                             GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return value < std::size(kOperations) ? kOperations[value] : GL_KEEP;
}

GLenum PrimitiveMode(GlPrimitive kind)
{
    switch (kind) {
    case GlPrimitive::Points: return GL_POINTS;
    case GlPrimitive::Lines: return GL_LINES;
    case GlPrimitive::LineStrip: return GL_LINE_STRIP;
    case GlPrimitive::Triangles: return GL_TRIANGLES;
    case GlPrimitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    case GlPrimitive::TriangleFan: return GL_TRIANGLE_FAN;
    }
    // Reached only by a number cast to the enumeration that matches none of its names;
    // DrawVertices lets through 1 to 6 and no others.
    return GL_TRIANGLES;
}

void Enable(GLenum capability, bool on)
{
    if (on) GS_GL(glEnable(capability));
    else GS_GL(glDisable(capability));
}

// Where each vertex layout keeps its fields (the position is always first); -1 none.
struct VertexLayout {
    int32_t stride;
    // Index into m_layouts and the kLayoutElements tables, so the order of those tables has to
    // follow it.
    int32_t slot;
    int32_t colour;
    int32_t texcoord;
    int32_t normal;
};
// Offsets are in bytes after a 12-byte position. The 36-byte vertex, for one, has its normal at
// 12, colour at 24 and texture coordinates at 28. The three strides must differ, because the
// stride alone tells LayoutOfSize which layout a caller means.
constexpr VertexLayout kLayouts[] = {{16, 0, 12, -1, -1}, {24, 1, 12, 16, -1}, {36, 2, 24, 28, 12}};

// The attributes of each layout that the device's program interpolates as they are, for the
// whole-pixel test; the normal is lit per vertex, so it must be the same at every corner.
VertexElement LinearElement(int32_t offset, int32_t type)
{
    VertexElement e;
    e.offset = offset;
    e.type = type;
    return e;
}
const VertexElement kColourOnly[] = {LinearElement(12, kVertexColour)};
const VertexElement kColourTexcoord[] = {LinearElement(12, kVertexColour), LinearElement(16, kVertexFloat2)};
const VertexElement kNormalColourTexcoord[] = {LinearElement(24, kVertexColour), LinearElement(28, kVertexFloat2)};
const VertexElement* const kLayoutElements[] = {kColourOnly, kColourTexcoord, kNormalColourTexcoord};
// Each count must equal the length of the array at the same index in kLayoutElements, since the
// pointers there carry no length.
constexpr int32_t kLayoutElementCounts[] = {1, 2, 2};

const VertexLayout* LayoutOfSize(int32_t size)
{
    for (const VertexLayout& layout : kLayouts)
        if (layout.stride == size) return &layout;
    return nullptr;
}

// The ring starts at a frame of a few hundred sprites and grows to a frame's worth: its storage is
// the driver's memory, written all over as the ring goes round, for the rest of the run.
constexpr int64_t kInitialStreamBytes = 1 << 16;
// StreamPlace refuses a single write that would need a ring larger than this, and the draw is then
// dropped.
constexpr int64_t kMaxStreamBytes = int64_t(1) << 30;

}  // namespace

// True comes back on every path, even when no window could be made: the failure is only logged.
// Success here therefore does not tell a caller that a window exists.
bool GlGraphicsDevice::CreateMainWindow(int32_t width, int32_t height, uint32_t headerFlags)
{
    // Without a display the device draws offscreen at the size it is given.
    if (MainWindow_CanCreate()) {
        if (!MainWindow_Create(MainWindow_RequestFromFlags(width, height, headerFlags)))
            DebugConsole.Output("Failed to create mainwindow\n");
        return true;
    }
    if (Platform_HasDisplay()) {
        // A display without the window library: say why the game draws offscreen.
        const std::string missing = WindowLibrary_Error();
        if (!missing.empty()) DebugConsole.Output("Failed to create mainwindow: %s\n", missing.c_str());
    }
    // A game that nobody asked to run unseen tells its player, who would otherwise see nothing at all.
    const std::string noWindow = MainWindow_NoWindowLine();
    if (!noWindow.empty()) std::fputs(noWindow.c_str(), stderr);
    return true;
}

void GlGraphicsDevice::DestroyMainWindow()
{
    // Quit makes GL calls of its own, so it has to run while the window still exists.
    if (m_initialised) Quit();
    MainWindow_Destroy();
}

bool GlGraphicsDevice::SetDisplayMode(int32_t width, int32_t height, int32_t frequency, int32_t bits)
{
    return Display_SetAll(width, height, frequency, bits);
}

// Steps depend on those before them: the context must be current before GL functions are loaded,
// and the functions loaded before anything is asked of GL. A failure undoes what was acquired so
// far and leaves m_initialised false, so Init can be called again. Called on a running device, it
// shuts that down first.
bool GlGraphicsDevice::Init(const DevicePresentation& presentation)
{
    if (m_initialised) Quit();
    if (!Platform_GlAcquire()) {
        DebugConsole.Output("No OpenGL 3.3 device: %s\n", Platform_GlError().c_str());
        return false;
    }
    std::string missing;
    if (!GlCalls_Load(Platform_GlProcAddress, missing)) {
        DebugConsole.Output("No OpenGL 3.3 device: %s\n", missing.c_str());
        Platform_GlRelease();
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_renderer = renderer ? renderer : "";
    DebugConsole.Output("OpenGL %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                        m_renderer.c_str());
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    m_multisampleSupport = 0;
    // Each sample count is a power of two and serves as its own bit. A driver with a maximum of 8
    // gives 2 + 4 + 8 = 14.
    for (uint32_t samples : {2u, 4u, 8u, 16u})
        if (GLint(samples) <= maxSamples) m_multisampleSupport |= samples;
    // AcceptedSamples reads the support mask, so this has to follow the loop above.
    m_samples = AcceptedSamples(presentation.samples);
    m_keepAspect = presentation.keepAspect;
    if (!m_programs.Create() || !MakeBackBuffer(presentation.width, presentation.height)) {
        m_programs.Destroy();
        FreeBackBuffer();
        Platform_GlRelease();
        return false;
    }
    if (!MakeStream()) {
        m_programs.Destroy();
        FreeBackBuffer();
        Platform_GlRelease();
        return false;
    }
    GS_GL(glGenSamplers(kSamplerStageCount, m_samplers));
    // A sampler object bound to a unit overrides the filter and wrap settings of the texture
    // there, so one binding per stage lasts while textures come and go.
    for (GLuint stage = 0; stage < kSamplerStageCount; ++stage) GS_GL(glBindSampler(stage, m_samplers[stage]));
    // Flat shading takes the first vertex's colour; front faces are the ones the device layer calls
    // clockwise, which turning y over makes counter-clockwise here.
    GS_GL(glProvokingVertex(GL_FIRST_VERTEX_CONVENTION));
    GS_GL(glFrontFace(GL_CCW));
    Platform_GlSetSwapInterval(presentation.swapInterval);
    ReadTextureLimits();
    ReadProgramBinaryFormats();
    NewEpoch();
    // Settings and matrices go back to their defaults here, so those sent before Init, or to an
    // earlier context, do not carry over.
    m_fixed = FixedFunctionSettings{};
    for (Matrix& matrix : m_matrices) matrix = Matrix_Identity();
    m_inScene = false;
    for (uint32_t& target : m_targets) target = 0;
    // Set before SetViewport, which does nothing while the device is uninitialised.
    m_initialised = true;
    SetViewport(0, 0, m_width, m_height);
    return true;
}

// Held draws are thrown away, not drawn, since their picture is going too. Everything that deletes
// a GL object has to come before Platform_GlRelease, because the names mean nothing without the
// context. A second call returns at once.
void GlGraphicsDevice::Quit()
{
    if (!m_initialised) return;
    m_heldDraws.clear();
    m_heldRuns.clear();
    m_heldVertices = 0;
    ReleaseAllTextures();
    if (m_multiTargetFramebuffer) GS_GL(glDeleteFramebuffers(1, &m_multiTargetFramebuffer));
    if (m_readFramebuffer) GS_GL(glDeleteFramebuffers(1, &m_readFramebuffer));
    if (m_copyFramebuffer) GS_GL(glDeleteFramebuffers(1, &m_copyFramebuffer));
    m_multiTargetFramebuffer = m_readFramebuffer = m_copyFramebuffer = 0;
    for (uint32_t& target : m_targets) target = 0;
    ReleaseShaderPrograms();
    m_programs.Destroy();
    GS_GL(glDeleteSamplers(kSamplerStageCount, m_samplers));
    FreeVertexBuffers();
    FreeStream();
    for (GLuint& sampler : m_samplers) sampler = 0;
    FreeBackBuffer();
    FreeSceneRun();
    // FreeBackBuffer has just set this flag. The context goes with its storage, so no scene run is
    // owed, and a later Init must not start with one pending.
    m_largeStorageDeleted = false;
    Platform_GlRelease();
    m_initialised = false;
    m_inScene = false;
}

// Answers the count to use, 0 meaning no multisampling. The test for an exact level is needed
// beside the mask: with support 14, a request for 6 would share bits with it and pass, though 6 is
// no level that was offered.
int32_t GlGraphicsDevice::AcceptedSamples(int32_t requested) const
{
    const bool level = requested == 2 || requested == 4 || requested == 8 || requested == 16;
    return level && (m_multisampleSupport & uint32_t(requested)) != 0 ? requested : 0;
}

// The old back buffer goes before the new one is made, so the two are never held at once. Depth and
// stencil storage and the multisampled buffer are made when first needed.
bool GlGraphicsDevice::MakeBackBuffer(int32_t width, int32_t height)
{
    // Checked before anything is freed, so an impossible size leaves the present back buffer as it
    // was.
    if (width < 1 || height < 1) return false;
    FreeBackBuffer();
    // Comes between freeing and allocating, so that the driver can let go of the old picture's
    // memory before the new one is added to it. During Init it does nothing, as the device is not
    // yet marked initialised.
    LetDriverDropDeletedStorage();
    GLuint frameBuffer = 0, colour = 0;
    GS_GL(glGenTextures(1, &colour));
    GS_GL(glBindTexture(GL_TEXTURE_2D, colour));
    // Stored as the 32-bit textures are, in the window's order (gl_textures.cpp).
    GS_GL(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr));
    // One level, read a texel at a time where the samples take the picture in.
    GS_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    // With no further levels to look for, the texture counts as complete with the single level it
    // has.
    GS_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0));
    // The texture unit's binding was borrowed for the set-up above, so the texture the device
    // believes to be bound there is bound again.
    GS_GL(glBindTexture(GL_TEXTURE_2D, GlName(m_boundTextures[0])));
    GS_GL(glGenFramebuffers(1, &frameBuffer));
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer));
    GS_GL(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0));
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        BindTargets();
        GS_GL(glDeleteFramebuffers(1, &frameBuffer));
        GS_GL(glDeleteTextures(1, &colour));
        return false;
    }
    // The members take the new names only once the framebuffer has proved complete. After a
    // failure they stay at the 0 that FreeBackBuffer left, so nothing refers to the deleted
    // objects.
    m_frameBuffer = frameBuffer;
    m_colourTexture = colour;
    m_width = width;
    m_height = height;
    const int32_t tile = MultisampleTiles::kTile;
    // Rounds up, so a width one pixel beyond a whole number of tiles gets one more column and the
    // edge pixels still belong to a tile.
    m_multisample.columns = (width + tile - 1) / tile;
    m_multisample.rows = (height + tile - 1) / tile;
    // One entry for each tile, all zero: no tile of the new picture is held in the samples, in
    // step with heldCount below.
    m_multisample.held.assign(size_t(m_multisample.columns) * size_t(m_multisample.rows), 0);
    m_multisample.heldCount = 0;
    m_multisample.ahead = false;
    BindTargets();
    return true;
}

void GlGraphicsDevice::FreeBackBuffer()
{
    // The key, the waiting copy and the covered draw all refer to the picture about to go, so they
    // are forgotten before its storage is. Work left waiting would otherwise be carried out on the
    // next back buffer.
    m_pictureKey = 0;
    m_pendingCopy = 0;
    m_coveredDraw.waiting = false;
    FreeDepthStencil(m_backDepthStencil);
    FreeMultisampleBuffer();
    if (!m_frameBuffer) return;
    GS_GL(glDeleteFramebuffers(1, &m_frameBuffer));
    GS_GL(glDeleteTextures(1, &m_colourTexture));
    m_frameBuffer = m_colourTexture = 0;
    // Only records that storage went; the next LetDriverDropDeletedStorage does the work. Calls
    // that found no back buffer return above without setting it.
    m_largeStorageDeleted = true;
}

// Calling it again inside a frame is allowed: held draws are made, but the targets are not bound a
// second time.
bool GlGraphicsDevice::BeginFrame()
{
    if (!m_initialised) return false;
    MakeHeldDrawsKeepingParked();
    if (m_inScene) return true;
    BindTargets();
    m_inScene = true;
    return true;
}

// Without a matching BeginFrame this does nothing, so nothing is shown. Held draws are made first,
// because they belong to the picture that Present is about to show.
void GlGraphicsDevice::EndFrame(bool present)
{
    if (!m_initialised || !m_inScene) return;
    MakeHeldDrawsKeepingParked();
    EndCoverFrame();
    m_inScene = false;
    // The clip must be off before Present: the scissor test would cut the copy to the window as
    // well. It also means that a clip does not last into the next frame.
    if (m_clipped) SetDrawClip(nullptr);
    // A frame that streamed more than the ring holds makes the ring large enough for the next.
    if (m_streamedThisFrame > m_streamCapacity) {
        // Doubles until the frame would have fitted: a ring of 65536 bytes after a frame of 150000
        // becomes 262144. The new storage is empty and unused by the GPU, so writing starts at 0
        // with nothing to invalidate.
        int64_t capacity = m_streamCapacity;
        while (capacity < m_streamedThisFrame) capacity *= 2;
        GS_GL(glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer));
        GS_GL(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW));
        m_streamCapacity = capacity;
        m_streamOffset = 0;
        m_streamInvalidate = false;
    }
    m_streamedThisFrame = 0;
    if (present) Present();
    ReleaseIdleMultisampleBuffer();
    // Comes after Present, so that the wait for the GPU inside it does not delay showing this
    // frame.
    LetDriverDropDeletedStorage();
}

// The back buffer goes to the window turned the right way up; offscreen there is nothing to show.
// A window of the back buffer's size shows it pixel for pixel. Any other (full screen on a display
// of another shape, a window the user is dragging to a new size) shows it over the whole window, or,
// keeping the aspect ratio, over the largest centred part with its shape and the window colour
// around it.
void GlGraphicsDevice::Present()
{
    MainWindow_Show();
    ++m_framesPresented;
    // Offscreen frames are still counted above, so m_framesPresented moves on without a window.
    if (Platform_GlKind() != GlContextKind::Window) return;
    int32_t windowWidth = 0, windowHeight = 0;
    // When the window gives no usable size, the one last recorded for it is used.
    if (!MainWindow_GetClientSize(windowWidth, windowHeight) || windowWidth < 1 || windowHeight < 1) {
        windowWidth = MainWindow_State().clientWidth;
        windowHeight = MainWindow_State().clientHeight;
    }
    // At equal sizes the picture needs no bars and no filtering, so keeping the aspect ratio is
    // skipped and the copy uses GL_NEAREST.
    const bool sameSize = windowWidth == m_width && windowHeight == m_height;
    const PicturePlacement place =
        Picture_Place(float(m_width), float(m_height), float(windowWidth), float(windowHeight), m_keepAspect && !sameSize);
    const GLint left = GLint(place.left), top = GLint(place.top);
    const GLint right = GLint(place.right), bottom = GLint(place.bottom);
    // A waiting copy is shown from its texture, which holds the back buffer's picture as it is.
    const auto pending = m_textures.find(m_pendingCopy);
    // ReadableBackBuffer would first have to carry out the waiting copy; reading the copy's own
    // texture spares that and leaves it waiting.
    const GLuint shown =
        pending != m_textures.end() ? ReadableFramebuffer(pending->first, pending->second) : ReadableBackBuffer();
    GS_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, shown));
    GS_GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0));
    // True when the picture leaves part of the window bare. A 1280 x 720 picture in a 1920 x 1200
    // window, keeping its shape, covers rows 60 to 1140, so the bands above and below are cleared.
    // Scissor and colour mask both limit glClear, hence they are opened first.
    if (left > 0 || top > 0 || right < windowWidth || bottom < windowHeight) {
        GS_GL(glDisable(GL_SCISSOR_TEST));
        GS_GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
        // The window colour has red in its lowest byte, unlike the colour given to Clear, which
        // has blue there.
        GS_GL(glClearColor(float(m_windowColour & 0xFF) / 255.0f, float((m_windowColour >> 8) & 0xFF) / 255.0f,
                           float((m_windowColour >> 16) & 0xFF) / 255.0f, 1.0f));
        GS_GL(glClear(GL_COLOR_BUFFER_BIT));
        const uint32_t mask = m_states[kRsColourWriteMask];
        GS_GL(glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1));
    }
    // The first row in the back buffer is the top of the picture, while GL counts window rows from
    // the bottom. Giving the destination's top edge first turns it over: with rows 60 to 1140 of a
    // 1200-high window, y runs from 1140 down to 60.
    GS_GL(glBlitFramebuffer(0, 0, m_width, m_height, left, windowHeight - top, right, windowHeight - bottom,
                            GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR));
    Platform_GlSwap();
    BindTargets();
}

// The value is stored before the switch, as the Apply methods read m_states and not the argument.
// Some states go straight to GL; others only change m_fixed, which UseProgramForDraw hands to the
// program at the next draw.
void GlGraphicsDevice::SendRenderState(int32_t index, uint32_t value)
{
    if (!m_initialised || index < 0 || index >= kRenderStateCount) return;
    m_states[index] = value;
    switch (index) {
    case kRsDepthTest:
        // The storage has to exist before testing starts, since GL treats a test without a buffer
        // as passed.
        if (value) EnsureDepthStencil();
        Enable(GL_DEPTH_TEST, value != 0);
        break;
    case kRsFillMode: GS_GL(glPolygonMode(GL_FRONT_AND_BACK, value == 1 ? GL_POINT : value == 2 ? GL_LINE : GL_FILL)); break;
    case kRsShading: m_fixed.flatShading = value == 1; break;
    case kRsLighting: m_fixed.lighting = value != 0; break;
    case kRsDepthWrite: GS_GL(glDepthMask(value ? GL_TRUE : GL_FALSE)); break;
    case kRsAlphaTest: m_fixed.alphaTest = value != 0; break;
    case kRsSourceBlend:
    case kRsDestBlend: ApplyBlend(); break;
    case kRsCullMode:
        // 2 culls the faces the device layer calls clockwise (GL's front faces here), 3 the others.
        Enable(GL_CULL_FACE, value == 2 || value == 3);
        if (value == 2 || value == 3) GS_GL(glCullFace(value == 2 ? GL_FRONT : GL_BACK));
        break;
    case kRsDepthFunction: GS_GL(glDepthFunc(Comparison(value))); break;
    case kRsAlphaReference: m_fixed.alphaReference = value; break;
    case kRsAlphaFunction: m_fixed.alphaFunction = value; break;
    case kRsAlphaBlending: Enable(GL_BLEND, value != 0); break;
    case kRsFog: m_fixed.fog = value != 0; break;
    case kRsFogColour: m_fixed.fogColour = value; break;
    case kRsFogTableMode: m_fixed.fogTableMode = value; break;
    // The state's 32 bits are a float's own bits, not a number to convert: 0x3F800000 means 1.0.
    case kRsFogStart: m_fixed.fogStart = std::bit_cast<float>(value); break;
    case kRsFogEnd: m_fixed.fogEnd = std::bit_cast<float>(value); break;
    case kRsFogVertexMode: m_fixed.fogVertexMode = value; break;
    // Bits 0 to 3 open red, green, blue and alpha, so 7 writes colour and leaves the target's
    // alpha alone.
    case kRsColourWriteMask: GS_GL(glColorMask(value & 1, (value >> 1) & 1, (value >> 2) & 1, (value >> 3) & 1)); break;
    case kRsStencilTest:
        if (value) EnsureDepthStencil();
        Enable(GL_STENCIL_TEST, value != 0);
        break;
    case kRsStencilFail:
    case kRsStencilDepthFail:
    case kRsStencilPass: ApplyStencilOperations(); break;
    case kRsStencilFunction:
    case kRsStencilReference:
    case kRsStencilReadMask: ApplyStencilFunction(); break;
    case kRsStencilWriteMask: GS_GL(glStencilMask(value)); break;
    default: break;   // range fog has no effect on this device's drawing
    }
}

// Blend factors 12 and 13 set both factors from the source one (the destination is ignored).
void GlGraphicsDevice::BlendFactors(GLenum& sourceFactor, GLenum& destinationFactor) const
{
    const uint32_t source = m_states[kRsSourceBlend];
    sourceFactor = BlendFactor(source);
    destinationFactor = BlendFactor(m_states[kRsDestBlend]);
    // A source of 12 gives source alpha and one minus source alpha, whatever the destination state
    // says. ApplyBlend works both factors out anew when either state changes, so the order in
    // which they are sent does not matter.
    if (source == 12) destinationFactor = GL_ONE_MINUS_SRC_ALPHA;
    if (source == 13) {
        sourceFactor = GL_ONE_MINUS_SRC_ALPHA;
        destinationFactor = GL_SRC_ALPHA;
    }
}

void GlGraphicsDevice::ApplyBlend()
{
    GLenum sourceFactor = GL_ONE, destinationFactor = GL_ZERO;
    BlendFactors(sourceFactor, destinationFactor);
    GS_GL(glBlendFunc(sourceFactor, destinationFactor));
}

// GL takes comparison, reference and read mask in a single call, so a change to one of them sends
// all three again from m_states.
void GlGraphicsDevice::ApplyStencilFunction()
{
    GS_GL(glStencilFunc(Comparison(m_states[kRsStencilFunction]), GLint(m_states[kRsStencilReference]),
                        m_states[kRsStencilReadMask]));
}

void GlGraphicsDevice::ApplyStencilOperations()
{
    GS_GL(glStencilOp(StencilOperation(m_states[kRsStencilFail]), StencilOperation(m_states[kRsStencilDepthFail]),
                      StencilOperation(m_states[kRsStencilPass])));
}

void GlGraphicsDevice::SendSamplerState(int32_t stage, int32_t kind, uint32_t value)
{
    if (!m_initialised || stage < 0 || stage >= kSamplerStageCount) return;
    const GLuint sampler = m_samplers[stage];
    // The range check also guards the array, since kind is used as an index. Values of other kinds
    // are neither stored nor sent.
    if (kind >= kSamplerMagFilter && kind <= kSamplerAddressV) m_samplerValues[stage][kind] = value;
    switch (kind) {
    case kSamplerMagFilter: GS_GL(glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, value == 2 ? GL_LINEAR : GL_NEAREST)); break;
    // Neither choice is a mipmap filter, so sampling through these objects reads the texture's
    // base level alone.
    case kSamplerMinFilter: GS_GL(glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, value == 2 ? GL_LINEAR : GL_NEAREST)); break;
    case kSamplerAddressU: GS_GL(glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, value == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE)); break;
    case kSamplerAddressV: GS_GL(glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, value == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE)); break;
    default: break;
    }
}

// Index 0 is the view, 1 the projection and 2 the world matrix, as UploadTransform multiplies
// them. The version goes up on each accepted call, even when the matrix is the same as before.
void GlGraphicsDevice::SendMatrix(int32_t which, const Matrix& matrix)
{
    if (which < 0 || which >= 3) return;
    m_matrices[which] = matrix;
    ++m_matrixVersion;
}

// Changes the projection's y and z columns so that the result suits GL's clip space. With w = 1, a
// depth of 0 becomes -1, 0.25 becomes -0.5 and 1 stays 1. Turning y over puts the top of the
// picture in row 0 of a target, which is why viewport, clip and ReadPixels can pass their y to GL
// as it is.
Matrix GlGraphicsDevice::GlProjection() const
{
    Matrix out = m_matrices[1];
    for (int row = 0; row < 4; ++row) {
        out.At(row, 1) = -out.At(row, 1);
        out.At(row, 2) = 2 * out.At(row, 2) - out.At(row, 3);
    }
    return out;
}

// world x view x projection, then y turned over and the depth range 0..1 mapped to GL's -1..1:
// (x, y, z, w) becomes (x, -y, 2z - w, w).
void GlGraphicsDevice::UploadTransform(float (&out)[16]) const
{
    Matrix worldView, full;
    Matrix_Multiply(worldView, m_matrices[2], m_matrices[0]);
    Matrix_Multiply(full, worldView, GlProjection());
    std::memcpy(out, full.m, sizeof(out));
}

// The rectangle is remembered as well as sent, because Clear confines itself to it and the scene
// run puts it back after using its own.
void GlGraphicsDevice::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!m_initialised) return;
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    GS_GL(glViewport(x, y, width, height));
}

bool GlGraphicsDevice::SetDrawClip(const int32_t* rectangle)
{
    if (!m_initialised) return false;
    m_clipped = rectangle != nullptr;
    // The order is x, y, width, height. Negative sizes become 0, since glScissor rejects them and
    // would leave the former rectangle in force; a size of 0 clips everything away.
    if (rectangle)
        for (int32_t i = 0; i < 4; ++i) m_clip[i] = i >= 2 ? std::max(rectangle[i], 0) : rectangle[i];
    ApplyDrawClip();
    return true;
}

void GlGraphicsDevice::ApplyDrawClip()
{
    if (!m_clipped) {
        GS_GL(glDisable(GL_SCISSOR_TEST));
        return;
    }
    GS_GL(glEnable(GL_SCISSOR_TEST));
    GS_GL(glScissor(m_clip[0], m_clip[1], m_clip[2], m_clip[3]));
}

// Flags 1, 2 and 4 choose colour, depth and stencil. The area cleared is the viewport, not the
// draw clip. Work that is held or waiting is dealt with before GL is touched, and each step may
// shorten the job or end it.
void GlGraphicsDevice::Clear(uint32_t colour, float depth, uint32_t stencil, uint32_t flags)
{
    if (!m_initialised) return;
    GLbitfield bits = 0;
    if (flags & 1) bits |= GL_COLOR_BUFFER_BIT;
    if (flags & 2) bits |= GL_DEPTH_BUFFER_BIT;
    if (flags & 4) bits |= GL_STENCIL_BUFFER_BIT;
    // If the target has no depth and stencil storage yet and the viewport covers it, the values
    // are only remembered and both bits come off. A clear with flags 6 then ends at the next line
    // without creating any storage.
    if (bits & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) bits = ClearDepthStencilLater(bits, depth, stencil);
    if (!bits) return;
    CoverOrMakeBeforeClear(bits);
    if (bits & GL_COLOR_BUFFER_BIT) NoteClearOpacity(colour);
    if (HoldSurfaceClear(bits, colour)) return;
    HeldDrawsBeforeClear(bits);
    MakeWaitingWholeCopy();
    if ((bits & GL_COLOR_BUFFER_BIT) && m_pendingCopy && m_targets[0] == 0) {
        // A clear of the whole back buffer leaves nothing of the waiting copy; of a part, the rest.
        if (ViewportCovers(m_width, m_height)) m_pendingCopy = 0;
        else MakePendingCopy();
    } else if ((bits & GL_COLOR_BUFFER_BIT) && m_pendingCopy && IsTarget(m_pendingCopy)) {
        // A clear of all of the copy's texture, alone on slot 0, trades storage with the back
        // buffer; any other clear of it makes the copy first. A clear that leaves the texture's
        // pixels as they are leaves the copy waiting on them: a surface cleared alike frame after
        // frame (nothing drawn into it) keeps its storage, where trading would have each frame
        // clear and show the other storage, which the memory caches keep the less of.
        const bool whole = m_targets[0] == m_pendingCopy && !m_targets[1] && !m_targets[2] && !m_targets[3] &&
                           ViewportCoversTarget();
        const bool keepsPixels = whole && ClearLeavesTargetAsIs(colour);
        if (!keepsPixels && (!whole || !TradeStorageWithPendingCopy())) MakePendingCopy();
    }
    // GL's clear takes no notice of the viewport, so the scissor has to confine it. It does obey
    // the write masks, so those are opened for the clear and put back at the end.
    GS_GL(glEnable(GL_SCISSOR_TEST));
    GS_GL(glScissor(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]));
    GS_GL(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    GS_GL(glDepthMask(GL_TRUE));
    GS_GL(glStencilMask(0xFFFFFFFF));
    // The colour is laid out as alpha, red, green, blue from the top byte down: 0xFF804000 gives
    // red 0.502, green 0.251, blue 0 and alpha 1.
    GS_GL(glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                       float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f));
    GS_GL(glClearDepth(depth));
    GS_GL(glClearStencil(GLint(stencil)));
    if (BackBufferDrawsMultisampled()) {
        // The colour goes to the picture, and to the samples only where tiles they hold reach into
        // the viewport; depth and stencil live beside the samples.
        GLbitfield samples = bits & ~GLbitfield(GL_COLOR_BUFFER_BIT);
        if (bits & GL_COLOR_BUFFER_BIT) {
            GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer));
            GS_GL(glClear(GL_COLOR_BUFFER_BIT));
            if (ForgetTilesUnder(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3])) {
                samples |= GL_COLOR_BUFFER_BIT;
                m_multisample.ahead = true;
            }
        }
        // A clear of colour alone that met no held tiles leaves nothing to do here, so the
        // multisampled buffer is not created for it.
        if (samples && EnsureMultisampleBuffer()) {
            GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_multisample.frameBuffer));
            GS_GL(glClear(samples));
        }
        BindTargets();
    } else {
        GS_GL(glClear(bits));
    }
    if (bits & GL_COLOR_BUFFER_BIT) KeyClear(colour);
    const uint32_t mask = m_states[kRsColourWriteMask];
    GS_GL(glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1));
    GS_GL(glDepthMask(m_states[kRsDepthWrite] ? GL_TRUE : GL_FALSE));
    GS_GL(glStencilMask(m_states[kRsStencilWriteMask]));
    // The scissor still holds the viewport's rectangle; this restores the caller's clip or turns
    // the test off.
    ApplyDrawClip();
}

// Changes window and back buffer without giving up the context, so textures and programs stay.
// Held draws are made first, while the storage they were meant for still exists.
bool GlGraphicsDevice::ResetDevice(const DevicePresentation& presentation)
{
    if (!m_initialised) return false;
    MakeHeldDraws();
    if (MainWindow_Exists()) {
        MainWindow_SetFullScreen(presentation.fullScreen);
        if (!presentation.fullScreen) MainWindow_SetClientSize(presentation.width, presentation.height, presentation.centre);
    }
    const int32_t samples = AcceptedSamples(presentation.samples), previousSamples = m_samples;
    // With the same size and sample count the back buffer is kept along with its picture; only the
    // window, swap interval, aspect setting and viewport are brought up to date.
    if (presentation.width != m_width || presentation.height != m_height || samples != m_samples) {
        const int32_t previousWidth = m_width, previousHeight = m_height;
        m_samples = samples;
        // MakeBackBuffer frees the old buffer before trying the new size, so after a failure there
        // is usually nothing left to fall back on. The old sample count has to return before the
        // old size is made again, so that the two match.
        if (!MakeBackBuffer(presentation.width, presentation.height)) {
            // The device keeps drawing into a back buffer of the size it had.
            m_samples = previousSamples;
            MakeBackBuffer(previousWidth, previousHeight);
            return false;
        }
    }
    Platform_GlSetSwapInterval(presentation.swapInterval);
    m_keepAspect = presentation.keepAspect;
    SetViewport(0, 0, m_width, m_height);
    return true;
}

// Reads from the texture on target slot 0, or from the back buffer when there is none. The
// rectangle must lie wholly inside the target, and out needs room for width x height values, top
// row first.
bool GlGraphicsDevice::ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out)
{
    MakeHeldDraws();
    int32_t targetWidth = 0, targetHeight = 0;
    TargetSize(targetWidth, targetHeight);
    // Compares x with targetWidth - width instead of adding x and width, which could overflow. On
    // a target 640 wide, a width of 100 is accepted up to x = 540.
    if (!m_initialised || !out || x < 0 || y < 0 || width < 1 || height < 1 || x > targetWidth - width ||
        y > targetHeight - height)
        return false;
    MakeWaitingWholeCopy();
    const auto target = m_textures.find(m_targets[0]);
    const GLuint read = target != m_textures.end() ? target->second.framebuffer : ReadableBackBuffer();
    FinishDrawnInThisRound(target != m_textures.end() ? target->second.drawnInRound : m_backBufferDrawnInRound);
    GS_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, read));
    GS_GL(glPixelStorei(GL_PACK_ALIGNMENT, 4));
    // On return each value is 0xAARRGGBB, the order Clear takes its colour in. Pixels of four
    // bytes meet the pack alignment of 4 at any width, so the rows follow each other without gaps.
    GS_GL(glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out));
    BindTargets();
    return true;
}

bool GlGraphicsDevice::MakeStream()
{
    GS_GL(glGenBuffers(1, &m_streamBuffer));
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so the
    // ring must be bound before the layouts are set up. Later growth gives the same buffer name
    // new storage, which keeps these layouts valid.
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer));
    GS_GL(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kInitialStreamBytes), nullptr, GL_STREAM_DRAW));
    m_streamCapacity = kInitialStreamBytes;
    m_streamOffset = 0;
    m_streamedThisFrame = 0;
    m_streamRestarts = 0;
    m_streamInvalidate = false;
    GS_GL(glGenVertexArrays(3, m_layouts));
    for (const VertexLayout& layout : kLayouts) {
        GS_GL(glBindVertexArray(m_layouts[layout.slot]));
        const GLsizei stride = layout.stride;
        const GLuint position = GLuint(VertexAttribute_Location(VertexUsage::Position, 0));
        const GLuint colour = GLuint(VertexAttribute_Location(VertexUsage::Colour, 0));
        GS_GL(glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, stride, nullptr));
        // GL_BGRA as the size makes GL read the bytes of a 32-bit colour as blue, green, red,
        // alpha; GL allows it only with normalised values, hence GL_TRUE.
        GS_GL(glVertexAttribPointer(colour, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                    reinterpret_cast<void*>(uintptr_t(layout.colour))));
        GS_GL(glEnableVertexAttribArray(position));
        GS_GL(glEnableVertexAttribArray(colour));
        if (layout.texcoord >= 0) {
            const GLuint texcoord = GLuint(VertexAttribute_Location(VertexUsage::TexCoord, 0));
            GS_GL(glVertexAttribPointer(texcoord, 2, GL_FLOAT, GL_FALSE, stride,
                                        reinterpret_cast<void*>(uintptr_t(layout.texcoord))));
            GS_GL(glEnableVertexAttribArray(texcoord));
        }
        if (layout.normal >= 0) {
            const GLuint normal = GLuint(VertexAttribute_Location(VertexUsage::Normal, 0));
            GS_GL(glVertexAttribPointer(normal, 3, GL_FLOAT, GL_FALSE, stride,
                                        reinterpret_cast<void*>(uintptr_t(layout.normal))));
            GS_GL(glEnableVertexAttribArray(normal));
        }
    }
    GS_GL(glGenVertexArrays(1, &m_formatLayout));
    m_formatLocations = 0;
    m_formatBinding.valid = false;
    // A format without colours draws white, as vertices without a colour do.
    GS_GL(glVertexAttrib4f(GLuint(VertexAttribute_Location(VertexUsage::Colour, 0)), 1.0f, 1.0f, 1.0f, 1.0f));
    return true;
}

void GlGraphicsDevice::FreeStream()
{
    GS_GL(glDeleteVertexArrays(3, m_layouts));
    GS_GL(glDeleteVertexArrays(1, &m_formatLayout));
    m_formatLayout = 0;
    m_formatBinding.valid = false;
    GS_GL(glDeleteBuffers(1, &m_streamBuffer));
    for (GLuint& layout : m_layouts) layout = 0;
    m_streamBuffer = 0;
    m_streamCapacity = m_streamOffset = m_streamedThisFrame = 0;
}

// Chooses the byte offset for the next write, or answers -1 if the ring would have to pass its
// limit. The ring must be bound to GL_ARRAY_BUFFER, as growing acts on that binding.
// m_streamOffset does not move past the write here; Stream does that once the write has succeeded.
int64_t GlGraphicsDevice::StreamPlace(int64_t bytes, int32_t stride)
{
    if (bytes > m_streamCapacity) {
        int64_t capacity = m_streamCapacity;
        while (capacity < bytes) capacity *= 2;
        if (capacity > kMaxStreamBytes) return -1;
        GS_GL(glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW));
        m_streamCapacity = capacity;
        m_streamOffset = 0;
        m_streamInvalidate = false;
        return 0;
    }
    // Rounds up to a multiple of the stride, because the draw names its first vertex by index and
    // not by byte. Offset 100 with a stride of 24 gives 120, which is vertex 5.
    const int64_t place = (m_streamOffset + stride - 1) / stride * stride;
    if (place + bytes <= m_streamCapacity) return place;
    // No room is left before the end: at offset 65000 of 65536, 960 bytes of stride 24 would run
    // from 65016 to 65976. Writing goes back to 0, where queued draws may still be reading, so the
    // next map must ask for fresh storage.
    m_streamInvalidate = true;
    ++m_streamRestarts;
    return 0;
}

// Copies the vertices into the ring and returns their byte offset, or -1 if they could not be
// stored, in which case the caller must not draw.
int64_t GlGraphicsDevice::Stream(const void* vertices, int64_t bytes, int32_t stride)
{
    GS_GL(glBindBuffer(GL_ARRAY_BUFFER, m_streamBuffer));
    const int64_t place = StreamPlace(bytes, stride);
    if (place < 0) return -1;
    // Unsynchronised mapping keeps the driver from waiting for earlier draws. That holds because
    // each write lands beyond those made since the storage was last fresh, and a restart at 0
    // invalidates the old contents.
    const GLbitfield access =
        GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | (m_streamInvalidate ? GL_MAP_INVALIDATE_BUFFER_BIT : 0);
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, GLintptr(place), GLsizeiptr(bytes), access);
    ++GlCalls().calls;
    GlCalls_Check("glMapBufferRange", __FILE__, __LINE__);
    if (!target) return -1;
    std::memcpy(target, vertices, size_t(bytes));
    GLboolean kept = GL_FALSE;
    GS_GL(kept = glUnmapBuffer(GL_ARRAY_BUFFER));
    if (kept != GL_TRUE) {
        // The ring's store was lost while it was written: these vertices are not drawn, and the next
        // write starts on fresh storage.
        Error_ReportRuntime("Error: Could not unlock vertex buffer", false);
        m_streamInvalidate = true;
        return -1;
    }
    m_streamInvalidate = false;
    // Moved on only after a good unmap, so a failed write uses up no room and does not count
    // towards the frame's total, from which EndFrame sizes the ring.
    m_streamOffset = place + bytes;
    m_streamedThisFrame += bytes;
    return place;
}

// Tries the cheap outcomes first: a draw may be held, left out as changing nothing, or turned into
// a clear before any vertex is streamed. What remains is streamed, prepared for the back buffer if
// need be, and drawn with the user's shader or the built-in program. Unknown vertex sizes and
// primitives outside 1 to 6 are ignored.
void GlGraphicsDevice::DrawVertices(int32_t primitive, int32_t vertexSize, const void* vertices, int32_t count)
{
    const VertexLayout* layout = LayoutOfSize(vertexSize);
    if (!m_initialised || !vertices || count < 1 || !layout || primitive < 1 || primitive > 6) return;
    if (CoverOrHoldDraw(primitive, vertexSize, vertices, count)) return;
    const GLenum mode = PrimitiveMode(GlPrimitive(primitive));
    const DeviceVertexLayout& batchLayout = *GlBatchLayout(vertexSize);
    if (LeaveOutUnchangingDraw(vertices, batchLayout, count)) return;
    NoteDrawOpacity([&] { return VerticesOpaque(vertices, batchLayout, count); });
    if (ClearInsteadOfDraw(mode, vertices, batchLayout, count)) return;
    MakeHeldDrawsBeforeDraw();
    uint64_t pictureKey = 0;
    const auto drawKey = [&](uint32_t contentLeftOut) {
        // The vertices are noted by pointer, not copied, so this record is good only while the
        // caller's array is.
        m_keyedVertices = {vertices, GlBatchLayout(vertexSize), count, mode};
        return DrawKey(mode, vertices, vertexSize, count, nullptr, 0, contentLeftOut);
    };
    if (KeyDrawOrLeaveOut(drawKey, count, pictureKey)) return;
    if (HoldSurfaceDraw(mode, *GlBatchLayout(vertexSize), nullptr, 0, true)) return;
    const int64_t place = Stream(vertices, int64_t(count) * vertexSize, vertexSize);
    if (place < 0) {
        // Nothing will be drawn, so the target's keys no longer describe what it holds and are
        // dropped instead of being updated.
        EndRedrawnPart(false);
        return ForgetTargetKeys();
    }
    const bool multisampled = BackBufferDrawsMultisampled();
    const bool mayCoverCopy =
        m_pendingCopy != 0 && PendingCopyMayGoUnderDraw(VerticesOpaque(vertices, *GlBatchLayout(vertexSize), count));
    // Testing each shape against the pixel grid takes time, so it is done only if the answer
    // matters: for a multisampled back buffer, or for a waiting copy this draw might hide.
    const bool wholePixels = (multisampled || mayCoverCopy) &&
                             DrawCoversWholePixels(mode, vertices, vertexSize, 0, kVertexFloat3, count,
                                                   kLayoutElements[layout->slot], kLayoutElementCounts[layout->slot]);
    // A waiting copy that this draw would cover completely need not be made. What was left out is
    // remembered, since the draw can still fail below.
    const uint32_t leftOut =
        mayCoverCopy && wholePixels && DrawCoversBackBuffer(vertices, vertexSize, 0, count) ? LeavePendingCopyOut() : 0;
    if (multisampled && !wholePixels) DropRedrawnPart();
    BeforeBackBufferDraw();
    const bool intoPicture =
        multisampled && PrepareBackBufferDraw(DrawBounds(vertices, vertexSize, 0, kVertexFloat3, count), wholePixels);
    const bool drawn = UseProgramForDraw();
    if (drawn) {
        const bool unblended = OpaqueDrawWithoutBlending(vertices, *GlBatchLayout(vertexSize), count);
        const bool nearest = SampleTexelCentresNearest({vertices, &batchLayout, count, mode});
        GS_GL(glBindVertexArray(m_layouts[layout->slot]));
        // The division is exact, because StreamPlace aligned the offset to this vertex size.
        DrawWithinRedrawnPart([&] { GlDrawArraysInRuns(mode, GLint(place / vertexSize), count); });
        BlendBackAfterOpaqueDraw(unblended);
        if (nearest) FilterStageZeroAgain();
        ++GlCalls().draws;
    } else {
        // The copy was skipped on the strength of a draw that did not happen, so its pixels are
        // still needed and it is made after all. With the key at 0, the picture is not recorded as
        // holding this draw.
        MakeCopyLeftOut(leftOut);
        ForgetTargetKeys();
        pictureKey = 0;
    }
    EndRedrawnPart(drawn);
    if (intoPicture) AfterPictureDraw();
    KeepPictureKey(pictureKey);
}

bool GlGraphicsDevice::UseProgramForDraw()
{
    // SendRenderState made storage for the target of that moment; another target may have been set
    // since, so it is checked again for each draw.
    if (m_states[kRsDepthTest] || m_states[kRsStencilTest]) EnsureDepthStencil();
    if (m_userRecord) {
        FeedShaderBuiltins();
        return true;
    }
    float transform[16];
    UploadTransform(transform);
    // A perspective projection has 0 in this corner and takes w from the depth; an orthographic
    // one has 1 there.
    const bool perspective = m_matrices[1].At(3, 3) == 0.0f;
    // When the texture stage would multiply by one, the lookup changes nothing, so a program
    // without it gives the same picture. The change is made to a copy, leaving m_fixed as it is
    // for the next draw.
    if (StageZeroMultipliesByOne()) {
        FixedFunctionSettings untextured = m_fixed;
        untextured.textured = false;
        untextured.untexturedRuns = false;
        ++m_untexturedWhiteDraws;
        return m_programs.Use(untextured, transform, perspective, m_matrices[2].m);
    }
    return m_programs.Use(m_fixed, transform, perspective, m_matrices[2].m);
}

// Returns the single-sampled framebuffer once its picture is whole. That can mean carrying out a
// waiting copy and resolving tiles still held in the samples, so it may draw and change bindings;
// callers bind their own framebuffers after it and call BindTargets when done.
GLuint GlGraphicsDevice::ReadableBackBuffer()
{
    if (m_pendingCopy) MakePendingCopy();
    if (m_samples > 0) ResolveMultisampleTiles();
    return m_frameBuffer;
}
