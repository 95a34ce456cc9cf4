// The texture residency rows of sprites and backgrounds: sprite_prefetch and sprite_flush make a
// sprite's frame textures resident or let them go (while textures are made on demand), one sprite
// or an array of them; background_prefetch and background_flush both make the background's texture
// resident. Answers 0 when done (also for a missing asset, after a console line), -1 otherwise.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/counted_array.h"
#include "core/value.h"
#include "draw/background_table.h"
#include "draw/sprite_table.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"
#include "runner/builtins/resource_rows.h"

namespace {

// What one row does: its name (for its console lines) and the texture operation.
struct Residency {
    const char* name;
    void (*apply)(GRTextureHandle);
};

constexpr Residency kSpritePrefetch{"sprite_prefetch", GRTexture_Prefetch};
constexpr Residency kSpriteFlush{"sprite_flush", GRTexture_Flush};
constexpr Residency kBackgroundPrefetch{"background_prefetch", GRTexture_Prefetch};

// The texture-table index; -1 and empty table entries are passed over.
void ApplyToTexture(const Residency& residency, int32_t texture)
{
    if (texture < 0)
        return;
    const GRTextureHandle handle = Texture_GetDeviceTexture(texture);
    if (handle != kNoTexture)
        residency.apply(handle);
}

enum class Outcome { Done, NotFound, Refused };

Outcome SpriteResidency(const Residency& residency, const char* name, int32_t index)
{
    const CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        DebugConsole.Output("%s: Sprite id %d not found\n", name, index);
        return Outcome::NotFound;
    }
    if (sprite->type != kSpriteTypeBitmap) {
        DebugConsole.Output("%s: not supported for vector sprites (sprite id %d)\n", name, index);
        return Outcome::Refused;
    }
    for (const TexturePageEntry& entry : sprite->pageEntries)
        ApplyToTexture(residency, entry.texture);
    return Outcome::Done;
}

Outcome BackgroundResidency(const Residency& residency, const char* name, int32_t index)
{
    const CBackgroundImage* background = Background_Get(index);
    if (background == nullptr) {
        DebugConsole.Output("%s: Background id %d not found\n", name, index);
        return Outcome::NotFound;
    }
    ApplyToTexture(residency, background->HasPage() ? background->page.texture : background->Texture());
    return Outcome::Done;
}

using AssetResidency = Outcome (*)(const Residency&, const char*, int32_t);

void Single(ScriptValue& result, const ScriptValue* args, const Residency& residency, AssetResidency apply)
{
    const Outcome outcome = apply(residency, residency.name, Arg_GetInt32(args, 0));
    result.SetReal(outcome == Outcome::Refused ? -1.0 : 0.0);
}

// The array must have one row; each real element is handled as by the single form, others are
// named by their position; a refused sprite ends the call with -1.
void Multi(ScriptValue& result, const ScriptValue* args, const Residency& residency, AssetResidency apply)
{
    const std::string name = std::string(residency.name) + "_multi";
    result.SetReal(-1.0);
    if (!args[0].Is(ValueKind::Array) || args[0].arr == nullptr) {
        DebugConsole.Output("%s: parameter should be array of sprite indices\n", name.c_str());
        return;
    }
    const CountedArray& array = *args[0].arr;
    if (array.rowCount != 1) {
        DebugConsole.Output("%s: array parameter invalid\n", name.c_str());
        return;
    }
    const CountedArrayRow& row = array.rows[0];
    for (int32_t i = 0; i < row.length; ++i) {
        const ScriptValue& element = row.values[i];
        if (!element.Is(ValueKind::Real)) {
            DebugConsole.Output("%s: array entry %d has wrong type\n", name.c_str(), i);
            continue;
        }
        if (apply(residency, name.c_str(), static_cast<int32_t>(element.real)) == Outcome::Refused)
            return;
    }
    result.SetReal(0.0);
}

GS_BUILTIN_HANDLER(sprite_prefetch) { Single(result, args, kSpritePrefetch, SpriteResidency); }
GS_BUILTIN_HANDLER(sprite_flush) { Single(result, args, kSpriteFlush, SpriteResidency); }
GS_BUILTIN_HANDLER(sprite_prefetch_multi) { Multi(result, args, kSpritePrefetch, SpriteResidency); }
GS_BUILTIN_HANDLER(sprite_flush_multi) { Multi(result, args, kSpriteFlush, SpriteResidency); }
GS_BUILTIN_HANDLER(background_prefetch) { Single(result, args, kBackgroundPrefetch, BackgroundResidency); }
GS_BUILTIN_HANDLER(background_prefetch_multi) { Multi(result, args, kBackgroundPrefetch, BackgroundResidency); }

constexpr BuiltinRow kSpriteTextureRows[] = {
    {"sprite_prefetch", Builtin_sprite_prefetch, 1},
    {"sprite_flush", Builtin_sprite_flush, 1},
    {"sprite_prefetch_multi", Builtin_sprite_prefetch_multi, 1},
    {"sprite_flush_multi", Builtin_sprite_flush_multi, 1},
};

constexpr BuiltinRow kBackgroundTextureRows[] = {
    {"background_prefetch", Builtin_background_prefetch, 1},
    {"background_flush", Builtin_background_prefetch, 1},
    {"background_prefetch_multi", Builtin_background_prefetch_multi, 1},
    {"background_flush_multi", Builtin_background_prefetch_multi, 1},
};

}  // namespace

void ResourceSpriteTexture_RegisterBuiltins() { Code_Function_RegisterRows(kSpriteTextureRows); }
void ResourceBackgroundTexture_RegisterBuiltins() { Code_Function_RegisterRows(kBackgroundTextureRows); }
