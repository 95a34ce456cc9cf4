// Storage the driver still holds after the textures it belonged to were deleted. Mesa 22's software
// rasteriser keeps its recent frames' work (scenes) with a reference to every texture and target
// they drew with until it takes that scene up again for new drawing, and it takes up the first
// scene that is done before any other: a scene used only while the one before it was still being
// drawn (a busy frame, several targets in one frame) keeps what it drew with for as long as no such
// moment comes again. A room's pages and surfaces, deleted at its end, stayed in memory beside the
// next room's (a level select's 28 to 36 MB at 1920 x 1080) until the level's frames happened to
// take those scenes up. So once large storage has been deleted, when asked, before storage is next
// made and at the frame's end, the drawing under way is waited for and a run of scenes follows,
// each flushed without waiting, into a private target: the first covers the target, long enough
// for the others, a point each, to find the ones before them still queued and take up the next,
// letting go of what that one held. How long the cover takes against how long sending takes
// depends on the machine's load, so the run checks that the cover outlasted it.
#include "graphics/gl/gl_builtin_program.h"
#include "graphics/gl/gl_device.h"

namespace {

// Scenes in a run: more than the rasteriser was seen to keep. After the game's menus a run of 16
// let go of everything (one CPU and one rasteriser thread, and four of each); after 32 changes of
// target in a row, one of 32 did so 17 times in 20 and one of 64 every time in 40.
constexpr int kScenesInRun = 64;
// The private target's side: the first scene's cover of it takes the rasteriser longer than
// sending the rest of the run takes.
constexpr GLsizei kRunTargetSide = 512;
// A run is good only if the cover is still being drawn when its last scene has been sent (the
// cover's fence, polled then, tells). Otherwise it is sent again, its cover drawn so many times as
// often as the time before, up to the most; the count that sufficed is kept.
constexpr int kCoverGrowth = 2;
constexpr int kMostCoverPasses = 64;

// Vertex 0..2 of a triangle over the whole target; a point at its centre for any other count.
constexpr const char* kRunVertex = R"(
uniform int u_cover;
void main()
{
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(u_cover != 0 ? corner * 2.0 - 1.0 : vec2(0.0), 0.0, 1.0);
}
)";
constexpr const char* kRunFragment = "out vec4 o_colour;\nvoid main() { o_colour = vec4(0.0); }\n";

}  // namespace

bool GlGraphicsDevice::MakeSceneRun()
{
    SceneRun& run = m_sceneRun;
    if (run.frameBuffer) return true;
    if (!run.program) {
        run.program = GlProgram_Link("#version 330 core\n", kRunVertex, kRunFragment);
        if (!run.program) return false;
        run.cover = glGetUniformLocation(run.program, "u_cover");
    }
    if (!run.array) GS_GL(glGenVertexArrays(1, &run.array));
    GLuint frameBuffer = 0, colour = 0;
    GS_GL(glGenRenderbuffers(1, &colour));
    GS_GL(glBindRenderbuffer(GL_RENDERBUFFER, colour));
    GS_GL(glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kRunTargetSide, kRunTargetSide));
    GS_GL(glGenFramebuffers(1, &frameBuffer));
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer));
    GS_GL(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour));
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        run.frameBuffer = frameBuffer;
        run.colour = colour;
    } else {
        GS_GL(glDeleteFramebuffers(1, &frameBuffer));
        GS_GL(glDeleteRenderbuffers(1, &colour));
    }
    BindTargets();
    return complete;
}

void GlGraphicsDevice::FreeSceneRun()
{
    SceneRun& run = m_sceneRun;
    if (run.frameBuffer) GS_GL(glDeleteFramebuffers(1, &run.frameBuffer));
    if (run.colour) GS_GL(glDeleteRenderbuffers(1, &run.colour));
    if (run.program) GS_GL(glDeleteProgram(run.program));
    if (run.array) GS_GL(glDeleteVertexArrays(1, &run.array));
    run = SceneRun{};
}

bool GlGraphicsDevice::SendSceneRun(int coverPasses)
{
    GS_GL(glUniform1i(m_sceneRun.cover, 1));
    for (int pass = 0; pass < coverPasses; ++pass) GS_GL(glDrawArrays(GL_TRIANGLES, 0, 3));
    GS_GL(glFlush());
    // The fence of the scene just queued: the cover's.
    const GLsync coverDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    GS_GL(glUniform1i(m_sceneRun.cover, 0));
    for (int scene = 1; scene < kScenesInRun; ++scene) {
        GS_GL(glDrawArrays(GL_POINTS, 0, 1));
        GS_GL(glFlush());
    }
    if (!coverDone) return true;
    const GLenum state = glClientWaitSync(coverDone, 0, 0);
    GS_GL(glDeleteSync(coverDone));
    return state == GL_TIMEOUT_EXPIRED;
}

void GlGraphicsDevice::LetDriverDropDeletedStorage()
{
    if (!m_largeStorageDeleted || !m_initialised) return;
    m_largeStorageDeleted = false;
    if (!MakeSceneRun()) return;
    GS_GL(glFinish());
    ++m_drawRound;
    MarkTargetsDrawn();
    GLint array = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &array);
    GS_GL(glBindFramebuffer(GL_FRAMEBUFFER, m_sceneRun.frameBuffer));
    GS_GL(glViewport(0, 0, kRunTargetSide, kRunTargetSide));
    GS_GL(glDisable(GL_SCISSOR_TEST));
    GS_GL(glDisable(GL_CULL_FACE));
    GS_GL(glUseProgram(m_sceneRun.program));
    GS_GL(glBindVertexArray(m_sceneRun.array));
    // The rasteriser finished the cover before the run was sent (a slow or busy machine): the
    // later scenes may have taken up the cover's again and left the last ones untouched. Again,
    // with a cover that lasts longer, kept for the runs after.
    while (!SendSceneRun(m_sceneRun.coverPasses) && m_sceneRun.coverPasses < kMostCoverPasses) {
        GS_GL(glFinish());
        m_sceneRun.coverPasses *= kCoverGrowth;
        ++m_sceneRunsRepeated;
    }
    GS_GL(glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]));
    if (m_clipped) ApplyDrawClip();
    if (m_states[kRsCullMode] == 2 || m_states[kRsCullMode] == 3) GS_GL(glEnable(GL_CULL_FACE));
    GS_GL(glUseProgram(CurrentGlProgram()));
    GS_GL(glBindVertexArray(GLuint(array)));
    BindTargets();
    ++m_deletedStorageRuns;
}
