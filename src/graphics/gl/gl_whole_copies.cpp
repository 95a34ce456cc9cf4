// Copies onto the whole of a texture wait. Kept pictures of blocks of drawing are put back one over
// another (each block's picture holds the blocks before it), so a frame whose blocks are all kept
// asks for a window-size copy into the application surface per block, of which only the last is
// ever seen. A copy that writes every texel of its destination's level 0 is held back instead: a
// later such copy into the same texture replaces it, and anything else the device does with pixels
// (a draw, a clear, a read, a write, another copy, a release) makes it first, so nothing can see
// the copies that were left out.
#include "graphics/gl/gl_device.h"

bool GlGraphicsDevice::WaitWholeCopy(uint32_t destination, GlTexture& d, uint32_t source, int32_t dx, int32_t dy,
                                     int32_t sx, int32_t sy, int32_t width, int32_t height)
{
    const bool whole = dx == 0 && dy == 0 && width == d.width && height == d.height && destination != source;
    // A copy waiting into another texture may be read by this one, or have its source written.
    if (!whole || m_wholeCopy.destination != destination) MakeWaitingWholeCopy();
    if (!whole) return false;
    m_wholeCopy = {destination, source, sx, sy};
    // The write is counted as it is asked for: what follows the count sees the texture changed.
    ++GlCalls().pixelWrites;
    d.drawnInRound = m_drawRound;
    return true;
}

void GlGraphicsDevice::MakeWholeCopy()
{
    const WholeCopy copy = m_wholeCopy;
    m_wholeCopy = {};
    if (copy.destination == 0) return;
    const auto to = m_textures.find(copy.destination), from = m_textures.find(copy.source);
    if (to == m_textures.end() || from == m_textures.end()) return;
    BlitTexture(copy.destination, to->second, 0, 0, copy.source, from->second, copy.sx, copy.sy, to->second.width,
                to->second.height);
    --GlCalls().pixelWrites;
}
