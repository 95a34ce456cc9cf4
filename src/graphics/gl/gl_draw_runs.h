#pragma once
// glDrawArrays for long lists of separate primitives, in runs of whole primitives.
#include <vector>

#include "graphics/gl/gl_calls.h"
#include "graphics/graphics_device.h"

// The most vertices one GL draw of a list of separate triangles, lines or points is given: a
// longer list is drawn as several draws of whole primitives, one after another, which give the
// same pixels. Mesa's software rasteriser spends time that grows with the square of a draw's
// length on a draw with any vertex to clip (it marks all of the draw's vertices afresh each time
// its output buffer fills), and a frame of a thousand texts is such a draw. Strips and fans are
// drawn whole.
constexpr GLsizei kGlDrawRunVertices = 768;

// Draws `count` vertices from `first` as glDrawArrays(mode, first, count) does; answers the
// number of glDrawArrays calls made (the device still counts one draw in GlCalls().draws).
int32_t GlDrawArraysInRuns(GLenum mode, GLint first, GLsizei count);

// Draws the runs (their first vertices from `base`, each a draw of its own) as glMultiDrawArrays
// does, in calls of at most kGlDrawRunVertices vertices (a longer run alone); `firsts` and `counts`
// are room for them. Answers the number of GL calls made.
int32_t GlMultiDrawRuns(GLenum mode, GLint base, const DeviceDrawRun* runs, int32_t count, std::vector<GLint>& firsts,
                        std::vector<GLsizei>& counts);
