#pragma once
// Drawing that comes out the same frame after frame, kept as the picture it left: when a block of
// drawing begins over the very pixels it began over the last time, with the same key (standing
// for everything its drawing follows from), the target's pixels as the block left them are put
// back by one copy instead of drawing it again.
//
// What the target holds is followed from a clear: a clear of a whole render target with a colour
// makes its pixels known (they stand for the colour and the target's size), and a block begun over
// known pixels leaves them known (they then stand for what they stood for before and the block's
// key). Anything else the device draws, clears, copies or uploads, into any target or texture,
// makes them unknown, and over unknown pixels a block is drawn as it is: the picture is the one
// drawing gives, bit for bit.
//
// A block whose drawing changed only within an area (an edit of a few cells), or that begins over
// pixels that changed only within an area since its picture was kept (a block before it drawn
// again within one), is drawn again only there: its kept picture is put back outside the area and
// drawing is limited to the area, where it draws over the pixels under it as they are now. A
// pixel's colour follows from the pixel under it and the drawing that touches it alone, so outside
// the area the picture is the one drawing all of it gives.
#include <cstddef>
#include <cstdint>

#include "core/pass_slot.h"
#include "graphics/pixel_cover.h"
#include "graphics/texture_objects.h"

constexpr int32_t kKeptPixelsBlocks = 16;

// Pixels [left, right) x [top, bottom) of the target, counted from its top-left corner.
struct KeptPixelsArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

struct KeptPixelsState {
    // What the current target holds, while known.
    bool known = false;
    uint64_t content = 0;         // stands for the target's pixels
    uint64_t writes = 0;          // the device's pixel-write count when they were last known
    GRTextureHandle target = kNoTexture;
    // While known: whether they differ from the pixels `before` stands for only within `changed`.
    bool changedWithin = false;
    uint64_t before = 0;
    KeptPixelsArea changed;
    // A block's kept picture: the whole target as the block left it.
    struct Kept {
        GRTextureHandle texture = kNoTexture;
        int32_t width = 0, height = 0;
        uint64_t deviceEpoch = 0;
        uint64_t under = 0, key = 0;   // what the target held before the block, and the block's key
        bool valid = false;
    };
    Kept blocks[kKeptPixelsBlocks];
    uint64_t putBack = 0;   // blocks put back so far
    // The block begun and drawing, -1 for none, with what it began over.
    int32_t open = -1;
    bool openKnown = false;
    uint64_t openUnder = 0, openKey = 0;
    // While the block begun is drawn again within an area: the area, and what its kept picture
    // stood for.
    bool openWithin = false;
    KeptPixelsArea openArea;
    uint64_t openBefore = 0;
    uint64_t drawnWithin = 0;   // blocks drawn again within an area so far
};
extern constinit PassSlot<KeptPixelsState> KeptPixelsPass;
inline KeptPixelsState& KeptPixels_State() { return KeptPixelsPass.Get(); }


// A key with a value or bytes mixed in.
uint64_t KeptPixels_Mix(uint64_t key, uint64_t value);
uint64_t KeptPixels_MixDouble(uint64_t key, double value);
// A key for the states that drawing follows from beside what it is given: the render and sampler
// states, the world, view and projection, the viewport and its half-pixel shift, the shader, the
// draw colour and alpha and the shapes' offsets.
uint64_t KeptPixels_StateKey();

// After the viewport of the current target was cleared (flags 1 target, 2 depth, 4 stencil, the
// colour 0xAARRGGBB): a clear of a whole render target's colour makes its pixels known.
void KeptPixels_NoteClear(uint32_t colour, uint32_t flags);

// Begins block `block` (0..15) of drawing that follows from `key` and the pixels under it alone,
// with depth and stencil tests off (it then writes neither). True when the target's pixels were
// put back as the same drawing over the same pixels left them: the block's drawing is not to be
// done and the block is over. False: the caller draws, then calls KeptPixels_End.
bool KeptPixels_Begin(int32_t block, uint64_t key);
// Ends the block begun, after its drawing: its picture is kept when what it began over was known.
void KeptPixels_End(int32_t block);

enum class KeptPixelsStart { Draw, PutBack, DrawWithin };
// As KeptPixels_Begin, for a block whose drawing now (`key`) differs from the drawing `keyBefore`
// stands for only in pixels within `changed` (null when that is not known). DrawWithin: the block's
// picture was put back outside `within`, and drawing is limited to `within` until KeptPixels_End;
// the caller draws at least everything that touches it, in order. Draw: the caller draws all of it.
KeptPixelsStart KeptPixels_BeginChanged(int32_t block, uint64_t key, uint64_t keyBefore, const KeptPixelsArea* changed,
                                        KeptPixelsArea& within);

// The pixels of the current target a rectangle in world coordinates could touch drawn through the
// map, widened by a pixel on each side; false when a coordinate is not finite.
bool KeptPixels_AreaOf(const PixelMap& map, float left, float top, float right, float bottom, KeptPixelsArea& area);
// The map's viewport limited to the area (empty when they do not meet).
PixelMap KeptPixels_MapWithin(const PixelMap& map, const KeptPixelsArea& area);
// The smallest area holding both (an empty one adds nothing).
void KeptPixels_Unite(KeptPixelsArea& area, const KeptPixelsArea& other);
// True when the two areas share a pixel.
inline bool KeptPixels_Meet(const KeptPixelsArea& a, const KeptPixelsArea& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
