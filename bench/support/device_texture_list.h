// The device textures a process running the game holds, one line each, for the logs of the programs
// that play it (bench/processes/level_play with GS_PLAY_TEXTURES=1): its handle, size, how the
// device keeps it (ARGB, grey and alpha, render target), its bytes, and what lies on it (the
// sprites with a frame there, the fonts whose glyphs are there). Tells which page a screen holds
// for what. Header-only.
#pragma once

#include <cstdio>
#include <string>

#include "draw/font.h"
#include "draw/font_table.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"

namespace bench {

// Names listed at most per texture; the count says how many there are.
constexpr int kNamesListed = 12;

inline bool OnPage(const TexturePageEntry* entry, GRTextureHandle texture)
{
    return entry && entry->texture >= 0 && Texture_GetDeviceTexture(entry->texture) == texture;
}

inline std::string DeviceTextureLines(const char* where)
{
    constexpr double kBytesPerMib = 1024.0 * 1024.0;
    std::string lines;
    const auto& objects = TextureObjects_State().objects;
    for (size_t index = 0; index < objects.size(); ++index) {
        const GRTexture& o = objects[index];
        if (!o.inUse || !o.deviceTexture) continue;
        const auto texture = GRTextureHandle(index + 1);
        int sprites = 0;
        std::string names;
        for (int32_t s = 0; s < Sprite_Count(); ++s) {
            CSprite* sprite = Sprite_Get(s);
            if (!sprite) continue;
            bool there = false;
            for (int32_t frame = 0; frame < sprite->frameCount && !there; ++frame) {
                float box[4];
                const TexturePageEntry* entry = nullptr;
                there = sprite->SimpleQuad(frame, 0, 0, box, entry) && OnPage(entry, texture);
            }
            if (!there) continue;
            if (sprites++ < kNamesListed) names += std::string(" ") + Sprite_GetName(s);
        }
        for (int32_t f = 0; f < Font_Count(); ++f)
            if (CFontCL* font = Font_Get(f); font && OnPage(font->PageEntry(), texture))
                names += std::string(" font ") + Font_GetName(f);
        const int bytesPerTexel = o.deviceGrey ? 2 : 4;
        char line[256];
        std::snprintf(line, sizeof(line), "texture %s: %u, %d x %d %s, %.1f MiB, %d sprites:", where, texture,
                      o.width, o.height, o.renderTarget ? "render target" : (o.deviceGrey ? "grey-alpha" : "ARGB"),
                      double(o.width) * o.height * bytesPerTexel / kBytesPerMib, sprites);
        lines += line + names + "\n";
    }
    return lines;
}

}  // namespace bench
