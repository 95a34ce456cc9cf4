#pragma once
// A list of frames made from decoded pixels; sprites and backgrounds ask it for frames. It holds one
// 32-bit frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/images/bitmap.h"

class BitmapLoader {
public:
    // Copies width x height pixels of the decoded layout into the loader's one frame.
    BitmapLoader(const uint32_t* pixels, int width, int height);

    bool IsAnimated() const { return false; }
    int GetFrameCount() const { return 1; }
    // An independent copy of the frame, or null when the index is not a frame.
    std::unique_ptr<TBitmap> GetFrame(int index) const;

private:
    std::vector<uint8_t> m_block;
};
