#pragma once
// What the audio debug overlays draw on: the debug overlay's filled rectangles and outlined text,
// with its text measure and line height. Colours are 0xAABBGGRR. The runner installs the real one;
// without it the overlays draw nothing.
#include <cstdint>

#include "platform/service_slot.h"

class AudioOverlayCanvas {
public:
    virtual ~AudioOverlayCanvas() = default;
    virtual void FillRect(float x, float y, float width, float height, uint32_t colour) = 0;
    virtual void PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* text) = 0;
    virtual float TextWidth(const char* text) = 0;
    virtual float LineHeight() = 0;
};

// Installing null puts back the one that draws nothing.
extern constinit ServiceSlot<AudioOverlayCanvas> AudioOverlay;
