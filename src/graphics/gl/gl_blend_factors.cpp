// Blend factors worked out where they come to exactly 0 or 1. A fragment's channel of 0 or 255 is
// exactly 0 or 1 to the blend; over a destination whose alpha is 1 the factors of the destination's
// alpha are too, and the source's alpha saturated, min(source alpha, 1 - destination alpha), is 0
// for colour (it is 1 for alpha whatever lies under it).
#include "graphics/gl/gl_device.h"

namespace {

constexpr int32_t kFull = 0xFF;
constexpr int32_t kAlphaChannel = 3;

GlFactor OfValue(int32_t value) { return value == 0 ? GlFactor::Zero : value == kFull ? GlFactor::One : GlFactor::Other; }

GlFactor OfComplement(int32_t value)
{
    return value == kFull ? GlFactor::Zero : value == 0 ? GlFactor::One : GlFactor::Other;
}

}  // namespace

GlFactor GlBlendFactorFor(GLenum factor, int32_t sourceChannel, int32_t sourceAlpha, int32_t channel,
                          bool destinationOpaque)
{
    const bool alpha = channel == kAlphaChannel;
    switch (factor) {
    case GL_ZERO: return GlFactor::Zero;
    case GL_ONE: return GlFactor::One;
    case GL_SRC_COLOR: return OfValue(sourceChannel);
    case GL_ONE_MINUS_SRC_COLOR: return OfComplement(sourceChannel);
    case GL_SRC_ALPHA: return OfValue(sourceAlpha);
    case GL_ONE_MINUS_SRC_ALPHA: return OfComplement(sourceAlpha);
    case GL_DST_ALPHA: return destinationOpaque ? GlFactor::One : GlFactor::Other;
    case GL_ONE_MINUS_DST_ALPHA: return destinationOpaque ? GlFactor::Zero : GlFactor::Other;
    // The destination's colour is known only in its alpha.
    case GL_DST_COLOR: return alpha && destinationOpaque ? GlFactor::One : GlFactor::Other;
    case GL_ONE_MINUS_DST_COLOR: return alpha && destinationOpaque ? GlFactor::Zero : GlFactor::Other;
    case GL_SRC_ALPHA_SATURATE: return alpha ? GlFactor::One : destinationOpaque ? GlFactor::Zero : GlFactor::Other;
    default: return GlFactor::Other;
    }
}
