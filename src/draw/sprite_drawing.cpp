// The sprite's draw operations: frame selection, view culling by the cull radius, and the quad
// drawers of the texture pages.
#include <algorithm>
#include <cmath>

#include "core/console.h"
#include "core/instance.h"
#include "draw/draw_flags.h"
#include "draw/draw_sections.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"

namespace {

// Worked out in double and narrowed once at the end; 90 degrees gives about 1.5708.
float Radians(float degrees) { return static_cast<float>(static_cast<double>(degrees) * 3.1415927 / 180.0); }

// Whether a camera-mode game draws through a camera that is not a 2-D one: it may show what lies
// outside the view rectangle.
bool CameraLooksPastTheView()
{
    // Having no active camera counts as not looking past the view, and the null test has to stand
    // before Is2D is called.
    const CViewCamera* camera = Cameras().GetActiveCamera();
    return Camera_Mode() && camera && !camera->Is2D();
}

// Whether a sprite reaching `extentX`, `extentY` from (x, y) shows in the view. Culling is off under
// an orthographic sprite projection and, when `exemptIn3D`, in 3D mode.
bool InView(float x, float y, float extentX, float extentY, bool exemptIn3D)
{
    const TransformState& transform = Transform_State();
    if (transform.spriteOrthographic || (exemptIn3D && transform.mode3D))
        return true;
    // Has to come before cullBounds is read, so that the test below uses refreshed bounds.
    GR_D3D_UpdateCullBounds();
    const IntRect& view = DeviceLayer_State().cullBounds;
    // The extents reach out to both sides of (x, y), and touching an edge counts as visible. With
    // a view from 0 to 640 and an extent of 32, x = -32 still shows and x = -33 does not. Extents
    // must not be negative, which is why callers take fabs of scaled ones.
    if (x + extentX >= float(view.left) && x - extentX <= float(view.right) && y + extentY >= float(view.top) &&
        y - extentY <= float(view.bottom))
        return true;
    // Asked only once the rectangle test has missed, so a sprite inside the view never depends on
    // the camera.
    return CameraLooksPastTheView();
}

// The frame an image index shows: reduced into 0 .. count - 1, a negative remainder counted back
// from the end. A skeleton's count is INT32_MAX, so only its negative indexes change.
int32_t FrameOf(int32_t image, int32_t count)
{
    // The remainder takes the sign of the image index: with 4 frames, 9 gives 1, -4 gives 0, and
    // -1 gives -1, which becomes 3. The count must be at least 1, as zero would divide by zero;
    // callers check frameCount first.
    int32_t frame = image % count;
    if (frame < 0)
        frame += count;
    return frame;
}

}  // namespace

// Tells two kinds of null apart. With hasFrames false the drawers return silently; with hasFrames
// true the frame exists but pageEntries does not reach it, and the drawers still go on to the page
// call. The pointer leads into pageEntries, so it must not be kept across a change to that vector.
TexturePageEntry* CSprite::FrameFor(int32_t image, bool& hasFrames)
{
    hasFrames = frameCount >= 1 && type == kSpriteTypeBitmap;
    if (!hasFrames)
        return nullptr;
    const int32_t frame = FrameOf(image, frameCount);
    return static_cast<size_t>(frame) < pageEntries.size() ? &pageEntries[static_cast<size_t>(frame)] : nullptr;
}

void CSprite::ReportDrawFailure() const
{
    DebugConsole.Output("Error attempting to draw sprite %s\n", Sprite_GetName(index));
}

void CSprite::Draw(int32_t image, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                   float alpha)
{
    // Lives until the function returns, so the early returns below are still inside the section.
    const DrawSectionScope section(DrawSection::Sprite);
    // Skeleton sprites are never culled; the instance being drawn poses its own skeleton.
    if (type == kSpriteTypeSkeleton) {
        if (skeleton && skeleton->IsLoaded() && frameCount >= 1) {
            CInstance* drawn = DrawFlags_Get().instanceDrawn;
            skeleton->Draw(drawn, FrameOf(image, frameCount), x, y, xScale, yScale, angle, colour, alpha);
        }
        return;
    }
    // A vector sprite without frames falls through to FrameFor, which refuses every type but
    // bitmap, so nothing is drawn.
    if (type == kSpriteTypeVector && frameCount >= 1) {
        // The larger scaled radius serves both axes because a turn can swing the longer side onto
        // the other axis: radius 10 at scales 3 and 1 gives 30 each way. The fabs keeps mirrored
        // (negative) scales from shrinking the range.
        const float extent = std::max(std::fabs(float(cullRadius) * xScale), std::fabs(float(cullRadius) * yScale));
        if (InView(x, y, extent, extent, true))
            DrawVector(image, float(originX), float(originY), x, y, xScale, yScale, angle, colour, alpha);
        return;
    }
    bool hasFrames = false;
    TexturePageEntry* entry = FrameFor(image, hasFrames);
    if (!hasFrames)
        return;
    const float radius = static_cast<float>(cullRadius);
    const float extent = std::max(std::fabs(radius * xScale), std::fabs(radius * yScale));
    if (!InView(x, y, extent, extent, true))
        return;
    // The angle is turned into radians for the page drawer, while the skeleton and vector drawers
    // above get it in degrees. The entry can still be null here.
    if (!TexturePage_DrawExt(entry, float(originX), float(originY), x, y, xScale, yScale, Radians(angle), colour,
                             alpha))
        ReportDrawFailure();
}

void CSprite::DrawSimple(int32_t image, float x, float y)
{
    const DrawSectionScope section(DrawSection::SpriteSimple);
    if (type == kSpriteTypeSkeleton) {
        if (skeleton && skeleton->IsLoaded() && frameCount >= 1) {
            CInstance* drawn = DrawFlags_Get().instanceDrawn;
            skeleton->Draw(drawn, FrameOf(image, frameCount), x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
        }
        return;
    }
    if (type == kSpriteTypeVector && frameCount >= 1) {
        // Passing false keeps culling on in 3D mode, unlike Draw. At scale 1 the plain radius is
        // the extent.
        if (InView(x, y, float(cullRadius), float(cullRadius), false))
            DrawVector(image, float(originX), float(originY), x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFF, 1.0f);
        return;
    }
    bool hasFrames = false;
    TexturePageEntry* entry = FrameFor(image, hasFrames);
    if (!hasFrames)
        return;
    const float radius = static_cast<float>(cullRadius);
    if (!InView(x, y, radius, radius, false))
        return;
    // No origin is passed to this call, so it is taken off the position first.
    if (!TexturePage_Draw(entry, x - float(originX), y - float(originY)))
        ReportDrawFailure();
}

// Writes box and entry only on success; after false the caller's values are as they were.
bool CSprite::SimpleQuad(int32_t image, float x, float y, float (&box)[4], const TexturePageEntry*& entry)
{
    if (type != kSpriteTypeBitmap) return false;
    bool hasFrames = false;
    TexturePageEntry* frame = FrameFor(image, hasFrames);
    // The null test also covers hasFrames being false, since FrameFor returns null then, and it
    // has to come before the frame is read.
    if (!frame || frame->targetWidth == 0 || frame->targetHeight == 0 || !Texture_Entry(frame->texture)) return false;
    const float radius = static_cast<float>(cullRadius);
    // Must stay the same test as in DrawSimple, or the two would disagree on which sprites are
    // culled.
    if (!InView(x, y, radius, radius, false)) return false;
    // As TexturePage_Draw places the corners.
    const float anchorX = x - float(originX), anchorY = y - float(originY);
    const float left = float(frame->targetX), top = float(frame->targetY);
    box[0] = anchorX + left;
    box[1] = anchorY + top;
    // With x = 100, originX = 16, targetX = 2 and targetWidth = 28 the anchor is 84, the left edge
    // 86 and the right edge 114. The offset and size are added before the anchor; another grouping
    // could round differently in float.
    box[2] = anchorX + (left + float(frame->targetWidth));
    box[3] = anchorY + (top + float(frame->targetHeight));
    // Points into pageEntries, so it holds only until that vector changes.
    entry = frame;
    return true;
}

void CSprite::DrawPart(int32_t image, float left, float top, float partWidth, float partHeight, float x, float y,
                       float xScale, float yScale, uint32_t colour, float alpha)
{
    bool hasFrames = false;
    TexturePageEntry* entry = FrameFor(image, hasFrames);
    // Vector and skeleton sprites leave here too, because FrameFor reports frames for bitmap
    // sprites only.
    if (!hasFrames)
        return;
    if (!TexturePage_DrawPart(entry, left, top, partWidth, partHeight, x, y, xScale, yScale, 0.0f, colour, alpha))
        ReportDrawFailure();
}

void CSprite::DrawGeneral(int32_t image, float left, float top, float partWidth, float partHeight, float x, float y,
                          float xScale, float yScale, float angle, uint32_t colourTopLeft, uint32_t colourTopRight,
                          uint32_t colourBottomRight, uint32_t colourBottomLeft, float alpha)
{
    bool hasFrames = false;
    TexturePageEntry* entry = FrameFor(image, hasFrames);
    if (!hasFrames)
        return;
    const float radius = static_cast<float>(cullRadius);
    if (!InView(x, y, std::fabs(radius * xScale), std::fabs(radius * yScale), false))
        return;
    if (!TexturePage_DrawGeneral(entry, left, top, partWidth, partHeight, x, y, xScale, yScale, Radians(angle),
                                 colourTopLeft, colourTopRight, colourBottomRight, colourBottomLeft, alpha))
        ReportDrawFailure();
}

void CSprite::DrawStretched(int32_t image, float x, float y, float targetWidth, float targetHeight, uint32_t colour,
                            float alpha)
{
    // The size tests also keep the divisions below from dividing by zero.
    if (frameCount < 1 || targetWidth <= 0.0f || targetHeight <= 0.0f || width <= 0 || height <= 0)
        return;
    // A 64-pixel-wide sprite stretched to 160 gets a scale of 2.5.
    const float xScale = targetWidth / float(width);
    const float yScale = targetHeight / float(height);
    if (type == kSpriteTypeVector) {
        // Zero origins put the frame's top-left corner, not its origin, at (x, y).
        DrawVector(image, 0.0f, 0.0f, x, y, xScale, yScale, 0.0f, colour, alpha);
        return;
    }
    bool hasFrames = false;
    TexturePageEntry* entry = FrameFor(image, hasFrames);
    if (!hasFrames)
        return;
    if (!TexturePage_DrawExt(entry, 0.0f, 0.0f, x, y, xScale, yScale, 0.0f, colour, alpha))
        ReportDrawFailure();
}

void CSprite::DrawTiled(int32_t image, float x, float y, float xScale, float yScale, bool tileHorizontally,
                        bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                        uint32_t colour, float alpha)
{
    // Only this branch uses the area arguments; the bitmap path below ignores them.
    if (type == kSpriteTypeVector && frameCount >= 1) {
        DrawVectorTiled(image, x, y, xScale, yScale, tileHorizontally, tileVertically, areaLeft, areaTop, areaWidth,
                        areaHeight, colour, alpha);
        return;
    }
    bool hasFrames = false;
    TexturePageEntry* entry = FrameFor(image, hasFrames);
    if (!hasFrames)
        return;
    if (!TexturePage_DrawTiled(entry, float(originX), float(originY), x, y, xScale, yScale, tileHorizontally,
                               tileVertically, colour, alpha))
        ReportDrawFailure();
}

void CSprite::DrawPos(int32_t image, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      uint32_t colour, float alpha)
{
    bool hasFrames = false;
    TexturePageEntry* entry = FrameFor(image, hasFrames);
    if (!hasFrames)
        return;
    // The corners go through unchanged, with no origin, scale or cull test applied.
    if (!TexturePage_DrawPos(entry, x1, y1, x2, y2, x3, y3, x4, y4, colour, alpha))
        ReportDrawFailure();
}
