/*
 * Builds a 32-bit block once, then attaches it to a new TBitmap per request, giving null if that
 * fails.
 */
#include "graphics/images/bitmap_loader.h"

BitmapLoader::BitmapLoader(const uint32_t* pixels, int width, int height)
    : m_block(Bitmap_MakeBlock32(pixels, width, height))
{
}

std::unique_ptr<TBitmap> BitmapLoader::GetFrame(int index) const
{
    if (index < 0 || index >= GetFrameCount())
        return nullptr;
    auto frame = std::make_unique<TBitmap>();
    if (!frame->Attach(m_block))
        return nullptr;
    return frame;
}
