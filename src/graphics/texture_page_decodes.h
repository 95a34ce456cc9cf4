#pragma once
// Texture pages decoded ahead of their first draw. When the runner knows that several pages whose
// images are still to be decoded are about to be drawn (a room starting, a frame about to be drawn),
// it hands their texture-table indices over, and a few worker threads decode them while the game
// goes on. The drawing thread still makes each device texture at the page's first bind, taking the
// decoded pixels (waiting for a decode that is running, decoding one that has not started itself)
// and letting them go once the device has them, as it does for a page decoded there.
//
// Only whole PNG images for a device that keeps pixels are decoded ahead, so a headless run and the
// null device decode nothing. A decode that fails or on which the image library had something to
// say is not used: the first bind decodes the image again, which says what it says there.
// At most a few decodes are in flight (queued, running or done and not yet taken), and a page is
// asked for at most once until the decodes are stopped: at every room start, at a reset of the
// texture objects and at the program's end, which wait for running decodes and end the threads.
#include <cstddef>
#include <cstdint>

#include "graphics/images/decoded_image.h"
#include "graphics/texture_objects.h"

// Hands over the texture-table indices (repeats and pages not waiting for a decode are passed over)
// when two or more pages are waiting for theirs, counting those already being decoded. With
// `drawFollows` a draw comes next: what it has not taken by the next call is let go then; without
// it, the decodes are kept for the draw after the next call as well.
void TexturePages_DecodeAhead(const int32_t* textureIndices, size_t count, bool drawFollows);

// Waits for every running decode, drops every result and ends the worker threads; pages may be
// asked for again afterwards.
void TexturePages_StopDecodes();

// For the texture objects: the decoded pixels of the texture's image at `scale`, when a decode of it
// was asked for (waited for while it runs, the waiting thread decoding other queued pages
// meanwhile; none when it was still queued, which the caller then decodes itself). False when there
// is nothing usable: the caller decodes the image itself.
bool TexturePages_TakeDecoded(GRTextureHandle texture, int32_t scale, PixelBlock& out);
// The texture is freed or its image is gone: a decode of it is dropped.
void TexturePages_ForgetDecode(GRTextureHandle texture);

struct PageDecodeCounts {
    uint64_t decodedAhead = 0;    // decodes finished on the workers with usable pixels
    uint64_t taken = 0;           // of those, taken by a first bind
    uint64_t waited = 0;          // first binds that waited for a running decode
    uint64_t takenBeforeStart = 0;  // queued decodes the drawing thread did itself
    uint64_t dropped = 0;         // decodes let go untaken
    uint64_t threadsStarted = 0;
};
// Counts since the process started; for tests and benchmarks.
PageDecodeCounts TexturePages_DecodeCounts();
// Worker threads alive now.
int32_t TexturePages_DecodeThreads();

// For tests: called on the worker thread just before each decode starts, with the texture.
using PageDecodeStartHook = void (*)(GRTextureHandle texture);
void TexturePages_SetDecodeStartHook(PageDecodeStartHook hook);
// For tests: waits until no decode is queued or running.
void TexturePages_WaitForDecodes();
