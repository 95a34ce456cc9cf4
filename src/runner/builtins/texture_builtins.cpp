/*
 * Turns a script's sprite, background, font or raw argument into one int32 handle, then either
 * returns that handle or converts it into texture coordinates or size fractions.
 * GS_BUILTIN_HANDLER defines each handler under a Builtin_ prefix, with result, self and args in
 * scope. The resource helpers report a missing resource themselves, and the handler then stops, so
 * the result keeps whatever it held before. The remaining handlers pass their arguments on to the
 * texture table or the GPU state setters. Nothing is remembered here between calls; scripts reach
 * the handlers through kTextureRows.
 */
#include "runner/builtins/texture_builtins.h"

#include <cmath>
#include <cstdint>

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "draw/background_table.h"
#include "draw/font_table.h"
#include "draw/sprite_table.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/texture_handles.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "core/builtin_registry.h"

namespace {

// How many leading elements of the SetUvs array a built-in returns: four stop after the edges,
// eight add the offset and the kept fractions.
constexpr int32_t kFourUvs = 4;
constexpr int32_t kEightUvs = 8;

void SetHandle(ScriptValue& result, int32_t handle)
{
    // The number is widened to pointer size before the cast, sign included, so -1 is still -1 when
    // the pointer is read back as an integer. The pointer must never be dereferenced.
    result.SetPointer(reinterpret_cast<void*>(static_cast<intptr_t>(handle)));
}

// The texture coordinates of a handle's image on its page: left, top, right, bottom, the trimmed
// image's offset in the whole frame, and the kept fraction of the frame's width and height. A
// texture index (or a handle naming no kept entry) covers its whole texture.
void SetUvs(ScriptValue& result, int32_t handle, int32_t count)
{
    // These defaults are the answer for a handle without a page entry: the full 0 to 1 range, no
    // offset, nothing trimmed.
    double uvs[kEightUvs] = {0, 0, 1, 1, 0, 0, 1, 1};
    if (const TexturePageEntry* e = TextureHandle_PageEntry(handle)) {
        float iw = 1.0f, ih = 1.0f;
        // If the device texture cannot be had, both factors stay 1 and the edges come out in page
        // pixels instead of fractions.
        if (const GRTexture* texture = GRTexture_Get(Texture_GetDeviceTexture(e->texture))) {
            iw = 1.0f / static_cast<float>(texture->width);
            ih = 1.0f / static_cast<float>(texture->height);
        }
        // With sourceX 64 on a page 256 wide, iw is 1/256 and the left edge is 0.25. The edges are
        // computed in float and only then widened to double.
        uvs[0] = static_cast<float>(e->sourceX) * iw;
        uvs[1] = static_cast<float>(e->sourceY) * ih;
        uvs[2] = static_cast<float>(e->sourceX + e->targetWidth) * iw;
        uvs[3] = static_cast<float>(e->sourceY + e->targetHeight) * ih;
        uvs[4] = e->targetX;
        uvs[5] = e->targetY;
        // An entry without a frame size counts as uncropped.
        if (e->frameWidth != 0) uvs[6] = static_cast<double>(e->sourceWidth) / static_cast<double>(e->frameWidth);
        // A sourceHeight of 48 in a frameHeight of 64 gives 0.75. The zero test keeps the default
        // 1 and avoids a division by zero.
        if (e->frameHeight != 0) uvs[7] = static_cast<double>(e->sourceHeight) / static_cast<double>(e->frameHeight);
    }
    ScriptValue_SetRealArray(result, uvs, count);
}

// The subimage argument: below 0 it is the instance's own frame, image_index floored.
int32_t SubimageArg(const CInstance* self, const ScriptValue* args)
{
    const int32_t subimage = Arg_GetInt32(args, 1);
    // Without an instance there is no frame to fall back on, so a negative subimage is passed on
    // as it is.
    if (subimage >= 0 || self == nullptr) return subimage;
    const double frame = std::floor(static_cast<double>(self->imageIndex));
    // Converting a double outside the int range is undefined, so such a frame becomes 0; NaN fails
    // the comparison and ends there too. An image_index of 2.7 gives 2, and -0.5 gives -1.
    return std::fabs(frame) < 2147483647.0 ? static_cast<int32_t>(frame) : 0;
}

// The sprite of argument 0, or null after the report.
CSprite* SpriteArg(const ScriptValue* args)
{
    CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 0));
    if (sprite == nullptr) Error_ReportRuntime("Trying to get texture from non-existing sprite.", false);
    return sprite;
}

GS_BUILTIN_HANDLER(sprite_get_texture)
{
    const int32_t subimage = SubimageArg(self, args);
    const CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr) return;
    if (sprite->type == kSpriteTypeVector || sprite->type == kSpriteTypeSkeleton) {
        Error_ReportRuntime(sprite->type == kSpriteTypeVector
                                ? "sprite_get_texture: not supported for vector sprites"
                                : "sprite_get_texture: not supported for skeleton based sprites",
                            false);
        // An unsupported sprite type answers the handle -1, while a missing sprite leaves the
        // result untouched.
        SetHandle(result, -1);
        return;
    }
    SetHandle(result, sprite->GetTexture(subimage));
}

GS_BUILTIN_HANDLER(sprite_get_uvs)
{
    const int32_t subimage = SubimageArg(self, args);
    const CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr) return;
    // Only bitmap sprites go on. Every other type is reported and, unlike in sprite_get_texture,
    // leaves the result untouched.
    if (sprite->type != kSpriteTypeBitmap) {
        Error_ReportRuntime("sprite_get_uvs: not supported for vector sprites", false);
        return;
    }
    SetUvs(result, sprite->GetTexture(subimage), kEightUvs);
}

// A background's handle: its page entry when it has one, else its own texture.
bool BackgroundHandle(const ScriptValue* args, int32_t& handle)
{
    const CBackgroundImage* background = Background_Get(Arg_GetInt32(args, 0));
    if (background == nullptr) {
        Error_ReportRuntime("Trying to get texture from non-existing background.", false);
        return false;
    }
    // The two kinds of handle share one int32, and SetUvs tells them apart later by asking
    // TextureHandle_PageEntry.
    handle = background->HasPage() ? TextureHandle_FromPageEntry(background->page) : background->Texture();
    return true;
}

GS_BUILTIN_HANDLER(background_get_texture)
{
    if (int32_t handle = -1; BackgroundHandle(args, handle)) SetHandle(result, handle);
}

GS_BUILTIN_HANDLER(background_get_uvs)
{
    if (int32_t handle = -1; BackgroundHandle(args, handle)) SetUvs(result, handle, kFourUvs);
}

// A font's handle: its page entry when it has one, else its own texture.
bool FontHandle(const ScriptValue* args, int32_t& handle)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Font_Get is called only for an index that Font_Exists accepts; any other index becomes null
    // and takes the report below.
    CFontCL* font = Font_Exists(index) ? Font_Get(index) : nullptr;
    if (font == nullptr) {
        Error_ReportRuntime("trying to get texture from non-existing font", false);
        return false;
    }
    const TexturePageEntry* entry = font->PageEntry();
    handle = entry != nullptr ? TextureHandle_FromPageEntry(*entry) : font->texture;
    return true;
}

GS_BUILTIN_HANDLER(font_get_texture)
{
    if (int32_t handle = -1; FontHandle(args, handle)) SetHandle(result, handle);
}

GS_BUILTIN_HANDLER(font_get_uvs)
{
    // Set first, so that a missing font answers 0; background_get_uvs has no such default.
    result.SetReal(0.0);
    if (int32_t handle = -1; FontHandle(args, handle)) SetUvs(result, handle, kFourUvs);
}

// Accepts a plain number as well as the pointer kind that SetHandle produces, so scripts can pass
// either a texture index or a handle they were given.
int32_t HandleArg(const ScriptValue* args) { return Arg_GetNumberOrPointer(args, 0); }

GS_BUILTIN_HANDLER(texture_get_uvs) { SetUvs(result, HandleArg(args), kEightUvs); }

// The handle is read as a texture index: a page-entry handle, above every index, names no texture.
GS_BUILTIN_HANDLER(texture_exists) { result.SetReal(Texture_Exists(HandleArg(args)) ? 1.0 : 0.0); }

// A page-entry handle answers the fraction of its page that its image spans.
double UsedFraction(int32_t handle, bool width)
{
    // A sourceWidth of 128 on a page 512 wide answers 0.25. Without a page entry the texture table
    // answers for the whole texture, and an entry whose page is not in the table counts as 1.
    const TexturePageEntry* entry = TextureHandle_PageEntry(handle);
    if (entry == nullptr) return width ? Texture_GetWidth(handle) : Texture_GetHeight(handle);
    const TextureTableEntry* page = Texture_Entry(entry->texture);
    if (page == nullptr) return 1.0;
    return width ? static_cast<float>(entry->sourceWidth) * page->inverseWidth
                 : static_cast<float>(entry->sourceHeight) * page->inverseHeight;
}

GS_BUILTIN_HANDLER(texture_get_width) { result.SetReal(UsedFraction(HandleArg(args), true)); }
GS_BUILTIN_HANDLER(texture_get_height) { result.SetReal(UsedFraction(HandleArg(args), false)); }
// The handle is first reduced to a texture index, so a page-entry handle affects the texture it
// lies on, not just its own image.
GS_BUILTIN_HANDLER(texture_preload) { Texture_Preload(TextureHandle_TextureIndex(HandleArg(args))); }
GS_BUILTIN_HANDLER(texture_set_priority)
{
    // The cast wraps a negative priority to a large unsigned one: -1 becomes 4294967295.
    Texture_SetPriority(TextureHandle_TextureIndex(HandleArg(args)), static_cast<uint32_t>(Arg_GetInt32(args, 1)));
}
GS_BUILTIN_HANDLER(texture_set_interpolation) { GR_D3D_SetTextureInterpolation(Arg_GetBool(args, 0)); }
GS_BUILTIN_HANDLER(texture_set_interpolation_ext)
{
    GR_D3D_SetTextureInterpolationExt(Arg_GetInt32(args, 0), Arg_GetBool(args, 1));
}
GS_BUILTIN_HANDLER(texture_set_repeat) { GR_D3D_SetTextureRepeat(Arg_GetBool(args, 0)); }
GS_BUILTIN_HANDLER(texture_set_repeat_ext) { GR_D3D_SetTextureRepeatExt(Arg_GetInt32(args, 0), Arg_GetBool(args, 1)); }
GS_BUILTIN_HANDLER(texture_set_blending) { GR_D3D_SetTextureBlending(Arg_GetBool(args, 0)); }

// Anything but a positive power of two is fatal.
GS_BUILTIN_HANDLER(texture_global_scale)
{
    const int32_t scale = Arg_GetInt32(args, 0);
    // A power of two has a single bit set, so 8 & 7 is 0, while 6 & 5 is 4 and is refused. The
    // sign test must come first: 0 would pass the bit test, and subtracting 1 from the lowest int
    // would overflow.
    if (scale <= 0 || (scale & (scale - 1)) != 0)
        VM_Error("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    Texture_SetGlobalScale(scale);
}

// The last column is the argument count. The handlers index args without looking at argc, so a
// count must cover the highest argument its handler reads.
constexpr BuiltinRow kTextureRows[] = {
    {"sprite_get_texture", Builtin_sprite_get_texture, 2},
    {"sprite_get_uvs", Builtin_sprite_get_uvs, 2},
    {"background_get_texture", Builtin_background_get_texture, 1},
    {"background_get_uvs", Builtin_background_get_uvs, 2},
    {"font_get_texture", Builtin_font_get_texture, 1},
    {"font_get_uvs", Builtin_font_get_uvs, 2},
    {"texture_get_uvs", Builtin_texture_get_uvs, 1},
    {"texture_exists", Builtin_texture_exists, 1},
    {"texture_get_width", Builtin_texture_get_width, 1},
    {"texture_get_height", Builtin_texture_get_height, 1},
    {"texture_preload", Builtin_texture_preload, 1},
    {"texture_set_priority", Builtin_texture_set_priority, 2},
    {"texture_set_interpolation", Builtin_texture_set_interpolation, 1},
    {"texture_set_interpolation_ext", Builtin_texture_set_interpolation_ext, 2},
    {"texture_set_repeat", Builtin_texture_set_repeat, 1},
    {"texture_set_repeat_ext", Builtin_texture_set_repeat_ext, 2},
    {"texture_set_blending", Builtin_texture_set_blending, 1},
    {"texture_global_scale", Builtin_texture_global_scale, 1},
};

}  // namespace

void TextureSurface_RegisterBuiltins()
{
    Code_Function_RegisterRows(kTextureRows);
    Code_Function_RegisterRows(Surface_BuiltinRows());
}
