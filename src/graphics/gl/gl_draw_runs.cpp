/*
 * Both functions work to one vertex limit from opposite sides: the first cuts a long list into
 * several draws, the second gathers whole runs into shared calls and never cuts one.
 */
#include "graphics/gl/gl_draw_runs.h"

#include <algorithm>

int32_t GlDrawArraysInRuns(GLenum mode, GLint first, GLsizei count)
{
    GLsizei whole = 0;
    if (mode == GL_TRIANGLES) whole = 3;
    else if (mode == GL_LINES) whole = 2;
    else if (mode == GL_POINTS) whole = 1;
    // Other modes keep `whole` at 0, since their primitives share vertices across any cut.
    if (whole == 0 || count <= kGlDrawRunVertices) {
        GS_GL(glDrawArrays(mode, first, count));
        return 1;
    }
    // Rounded down so that no cut splits a primitive; 1800 triangle vertices go as 768, 768 and
    // 264.
    const GLsizei run = kGlDrawRunVertices / whole * whole;
    int32_t draws = 0;
    for (GLsizei done = 0; done < count; done += run, ++draws) GS_GL(glDrawArrays(mode, first + done, std::min(run, count - done)));
    return draws;
}

int32_t GlMultiDrawRuns(GLenum mode, GLint base, const DeviceDrawRun* runs, int32_t count, std::vector<GLint>& firsts,
                        std::vector<GLsizei>& counts)
{
    int32_t calls = 0;
    for (int32_t i = 0; i < count;) {
        firsts.clear();
        counts.clear();
        GLsizei vertices = 0;
        // The first run is taken untested, so an oversized one still advances `i`. Runs of 500,
        // 200 and 100 make two calls, as 800 would pass 768.
        do {
            firsts.push_back(base + runs[i].first);
            counts.push_back(runs[i].count);
            vertices += runs[i].count;
            ++i;
        } while (i < count && vertices + runs[i].count <= kGlDrawRunVertices);
        GS_GL(glMultiDrawArrays(mode, firsts.data(), counts.data(), GLsizei(firsts.size())));
        ++calls;
    }
    return calls;
}
