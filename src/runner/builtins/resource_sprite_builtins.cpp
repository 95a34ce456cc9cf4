// sprite_*: sprites queried, made from files, the screen and surfaces, copied, merged, deleted,
// and their origin, box and collision masks changed. Changes that move a sprite's box mark the
// boxes of the room's instances that show it.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "core/value.h"
#include "core/value_string.h"
#include "draw/sprite_table.h"
#include "runner/builtins/resource_rows.h"
#include "runner/instances/collision_tree_service.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace {

CSprite* SpriteArg(const ScriptValue* args, int index = 0) { return Sprite_Get(Arg_GetInt32(args, index)); }

bool IsVector(const CSprite& sprite) { return sprite.type == kSpriteTypeVector; }

bool IsSkeleton(const CSprite& sprite) { return sprite.type == kSpriteTypeSkeleton; }

// The frame built-ins' refusals name vector sprites but cover every kind that holds no bitmaps.
bool IsBitmap(const CSprite& sprite) { return sprite.type == kSpriteTypeBitmap; }

// Flags given as numbers count when above 0.
bool FlagArg(const ScriptValue* args, int index) { return Arg_GetReal(args, index) > 0.0; }

// Every instance of the room, active or deactivated, that shows the sprite gets its box marked
// dirty and is queued for the collision tree's update.
void RefreshInstances(int32_t sprite)
{
    CGameRoom* room = Room_Current();
    if (room == nullptr)
        return;
    for (InstanceList* list : {&room->activeInstances, &room->deactivatedInstances}) {
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->next) {
            if (instance->spriteIndex != sprite)
                continue;
            instance->bboxDirty = true;
            CollisionTree().MarkDirty(instance);
        }
    }
}

// A number of the sprite, -1 when it is missing.
template <typename Read>
void AnswerSprite(ScriptValue& result, const ScriptValue* args, Read read)
{
    const CSprite* sprite = SpriteArg(args);
    result.SetReal(sprite != nullptr ? static_cast<double>(read(*sprite)) : -1.0);
}

template <int32_t CSprite::*Field>
void GetNumber(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    AnswerSprite(result, args, [](const CSprite& s) { return s.*Field; });
}

template <int32_t InstanceBox::*Side>
void GetBoxSide(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    AnswerSprite(result, args, [](const CSprite& s) { return s.box.*Side; });
}

template <bool CSprite::*Flag>
void GetFlag(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    AnswerSprite(result, args, [](const CSprite& s) { return s.*Flag ? 1 : 0; });
}

GS_BUILTIN_HANDLER(sprite_exists) { result.SetReal(SpriteArg(args) != nullptr ? 1.0 : 0.0); }

GS_BUILTIN_HANDLER(sprite_get_name) { ScriptValue_SetString(result, Sprite_GetName(Arg_GetInt32(args, 0))); }

// The image flags of the file forms: the image keeps its own alpha unless its background is removed.
SpriteImageSettings FileSettings(int32_t frames, bool precise, bool removeBackground, bool smooth, int32_t originX,
                                 int32_t originY)
{
    SpriteImageSettings settings;
    settings.imageCount = frames;
    settings.precise = precise;
    settings.removeBackground = removeBackground;
    settings.smooth = smooth;
    settings.keepAlpha = !removeBackground;
    settings.originX = originX;
    settings.originY = originY;
    return settings;
}

// The older argument lists of the file forms: the precise flag given after the frame count, and the
// preload flag after smooth (loading from a file has no use for it).
constexpr int32_t kOlderSpriteAddCount = 8;
constexpr int32_t kSpriteReplaceCount = 7;
constexpr int32_t kOlderSpriteReplaceCount = 9;

// The file form's settings from its arguments, the frame count at `first`: (frames, remove
// background, smooth, x origin, y origin) with `precise`, or in the older list (frames, precise,
// remove background, smooth, preload, x origin, y origin).
SpriteImageSettings FileArguments(const ScriptValue* args, int first, bool older, bool precise)
{
    if (older)
        return FileSettings(Arg_GetInt32(args, first), FlagArg(args, first + 1), FlagArg(args, first + 2),
                            FlagArg(args, first + 3), Arg_GetInt32(args, first + 5), Arg_GetInt32(args, first + 6));
    return FileSettings(Arg_GetInt32(args, first), precise, FlagArg(args, first + 1), FlagArg(args, first + 2),
                        Arg_GetInt32(args, first + 3), Arg_GetInt32(args, first + 4));
}

GS_BUILTIN_HANDLER(sprite_add)
{
    result.SetReal(Sprite_Add(Arg_GetString(args, 0), FileArguments(args, 1, argc == kOlderSpriteAddCount, false)));
}

GS_BUILTIN_HANDLER(sprite_replace)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if ((argc != kSpriteReplaceCount && argc != kOlderSpriteReplaceCount) || Sprite_Get(index) == nullptr) {
        result.SetReal(-1.0);
        return;
    }
    const SpriteImageSettings settings = FileArguments(args, 2, argc == kOlderSpriteReplaceCount, true);
    result.SetReal(Sprite_Replace(index, Arg_GetString(args, 1), settings) ? 1.0 : 0.0);
}

// The captured forms: one frame from the rectangle, the flags from the arguments after it. The
// current list gives (remove background, smooth, x origin, y origin): precise, the image keeping
// its alpha unless its background is removed, and the form's own preload. The older list gives
// (precise, remove background, smooth, preload, x origin, y origin) and the form's own keep-alpha.
// The new index is the answer even when nothing was captured.
constexpr int32_t kOlderCaptureFlags = 6;

struct CaptureFlags {
    SpriteImageSettings settings;
    bool preload = false;
};

CaptureFlags CaptureArguments(const ScriptValue* args, int32_t argc, int first, bool currentPreload,
                              bool olderKeepAlpha)
{
    CaptureFlags flags;
    if (argc - first == kOlderCaptureFlags) {
        flags.settings = FileSettings(1, FlagArg(args, first), FlagArg(args, first + 1), FlagArg(args, first + 2),
                                      Arg_GetInt32(args, first + 4), Arg_GetInt32(args, first + 5));
        flags.settings.keepAlpha = olderKeepAlpha;
        flags.preload = FlagArg(args, first + 3);
    } else {
        flags.settings = FileSettings(1, true, FlagArg(args, first), FlagArg(args, first + 1),
                                      Arg_GetInt32(args, first + 2), Arg_GetInt32(args, first + 3));
        flags.preload = currentPreload;
    }
    return flags;
}

GS_BUILTIN_HANDLER(sprite_create_from_screen)
{
    const CaptureFlags flags = CaptureArguments(args, argc, 4, true, false);
    result.SetReal(Sprite_CreateFromScreen(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                           Arg_GetInt32(args, 3), flags.settings, flags.preload));
}

GS_BUILTIN_HANDLER(sprite_create_from_surface)
{
    const CaptureFlags flags = CaptureArguments(args, argc, 5, false, true);
    result.SetReal(Sprite_CreateFromSurface(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                            Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), flags.settings,
                                            flags.preload));
}

GS_BUILTIN_HANDLER(sprite_add_from_screen)
{
    const CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr)
        return;
    if (!IsBitmap(*sprite)) {
        Error_ReportRuntime("sprite_add_from_screen: not supported with vector sprites", false);
        return;
    }
    Sprite_AddFromScreen(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                         Arg_GetInt32(args, 4), FlagArg(args, 5), FlagArg(args, 6));
}

GS_BUILTIN_HANDLER(sprite_add_from_surface)
{
    const CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr)
        return;
    if (!IsBitmap(*sprite)) {
        Error_ReportRuntime("sprite_add_from_surface: not supported with vector sprites", false);
        return;
    }
    Sprite_AddFromSurface(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                          Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), FlagArg(args, 6), FlagArg(args, 7));
}

GS_BUILTIN_HANDLER(sprite_duplicate)
{
    const CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr) {
        result.SetReal(-1.0);
        return;
    }
    if (IsVector(*sprite)) {
        Error_ReportRuntime("sprite_duplicate: not supported for vector sprites", false);
        return;
    }
    if (IsSkeleton(*sprite)) {
        Error_ReportRuntime("sprite_duplicate: not supported for skeleton based sprites", false);
        return;
    }
    result.SetReal(Sprite_Duplicate(Arg_GetInt32(args, 0)));
}

// The checks of assign and merge, vectors before skeletons and each destination first; true when
// one reported.
bool RefuseKinds(const char* name, const CSprite& destination, const CSprite& source)
{
    const char* message = nullptr;
    if (IsVector(destination))
        message = "not supported for vector sprites - destination sprite is a vector sprite";
    else if (IsVector(source))
        message = "not supported for vector sprites - source sprite is a vector sprite";
    else if (IsSkeleton(destination))
        message = "not supported for skeleton based sprites - destination sprite is a skeleton sprite";
    else if (IsSkeleton(source))
        message = "not supported for skeleton based sprites - source sprite is a skeleton sprite";
    if (message == nullptr)
        return false;
    Error_ReportRuntime((std::string(name) + ": " + message).c_str(), false);
    return true;
}

GS_BUILTIN_HANDLER(sprite_assign)
{
    const CSprite* destination = SpriteArg(args, 0);
    const CSprite* source = SpriteArg(args, 1);
    if (destination == nullptr || source == nullptr) {
        Error_ReportRuntime("Cannot assign to or from non-existing sprite", false);
        return;
    }
    if (RefuseKinds("sprite_assign", *destination, *source))
        return;
    if (!Sprite_Assign(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)))
        Error_ReportRuntime("Error assigning a sprite.", false);
}

GS_BUILTIN_HANDLER(sprite_merge)
{
    CSprite* destination = SpriteArg(args, 0);
    const CSprite* source = SpriteArg(args, 1);
    if (destination == nullptr || source == nullptr) {
        Error_ReportRuntime("Cannot merge to or from non-existing sprite", false);
        return;
    }
    if (RefuseKinds("sprite_merge", *destination, *source))
        return;
    if (const char* refusal = destination->Merge(*source))
        Error_ReportRuntime(refusal, false);
}

GS_BUILTIN_HANDLER(sprite_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    result.SetReal(Sprite_Get(index) != nullptr ? (Sprite_Delete(index) ? 1.0 : 0.0) : -1.0);
}

GS_BUILTIN_HANDLER(sprite_set_alpha_from_sprite)
{
    CSprite* destination = SpriteArg(args, 0);
    const CSprite* source = SpriteArg(args, 1);
    if (destination == nullptr || source == nullptr)
        return;
    if (!IsBitmap(*destination)) {
        Error_ReportRuntime("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a "
                            "vector sprite",
                            false);
        return;
    }
    if (!IsBitmap(*source)) {
        Error_ReportRuntime("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                            "transparency from is a vector sprite",
                            false);
        return;
    }
    if (const char* refusal = destination->SetAlphaFromSprite(*source))
        Error_ReportRuntime(refusal, false);
}

GS_BUILTIN_HANDLER(sprite_set_offset)
{
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr)
        return;
    sprite->originX = Arg_GetInt32(args, 1);
    sprite->originY = Arg_GetInt32(args, 2);
    sprite->ComputeCullRadius();
    RefreshInstances(Arg_GetInt32(args, 0));
}

GS_BUILTIN_HANDLER(sprite_set_bbox_mode)
{
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr)
        return;
    sprite->SetBoundingBoxMode(Arg_GetInt32(args, 1));
    RefreshInstances(Arg_GetInt32(args, 0));
}

GS_BUILTIN_HANDLER(sprite_set_bbox)
{
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr)
        return;
    sprite->SetBoundingBox(
        InstanceBox{Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4)});
    RefreshInstances(Arg_GetInt32(args, 0));
}

GS_BUILTIN_HANDLER(sprite_set_precise)
{
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr)
        return;
    const bool precise = FlagArg(args, 1);
    if (precise && sprite->type != kSpriteTypeBitmap && sprite->MaskCount() == 0 && !sprite->HasPackedMasks()) {
        Error_ReportRuntime(
            "sprite_set_precise: can't set precise collision on vector sprite with no collision masks generated", false);
        return;
    }
    sprite->SetPrecise(precise);
    RefreshInstances(Arg_GetInt32(args, 0));
}

GS_BUILTIN_HANDLER(sprite_collision_mask)
{
    CSprite* sprite = SpriteArg(args);
    if (sprite == nullptr || sprite->frameCount <= 0)
        return;
    if (IsVector(*sprite)) {
        Error_ReportRuntime("sprite_collision_mask: not supported for vector sprites", false);
        return;
    }
    sprite->precise = true;
    const InstanceBox box{Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), Arg_GetInt32(args, 6)};
    sprite->SetCollisionMask(Arg_GetBool(args, 1), Arg_GetInt32(args, 2), box,
                             static_cast<MaskShape>(Arg_GetInt32(args, 7)), Arg_GetUInt32(args, 8));
}

GS_BUILTIN_HANDLER(sprite_unsupported)
{
    DebugConsole.Output("unsupported function\n");
    result.SetReal(-1.0);
}

// Texture pages stay on the device for the whole game and a sprite's frames are its pages' parts:
// there is no cache whose size could change and no page entry to hand out.
GS_BUILTIN_HANDLER(sprite_no_cache) { result.SetReal(0.0); }

constexpr BuiltinRow kSpriteRows[] = {
    {"sprite_exists", Builtin_sprite_exists, 1},
    {"sprite_get_name", Builtin_sprite_get_name, 1},
    {"sprite_name", Builtin_sprite_get_name, 1},
    {"sprite_get_number", GetNumber<&CSprite::frameCount>, 1},
    {"sprite_get_width", GetNumber<&CSprite::width>, 1},
    {"sprite_get_height", GetNumber<&CSprite::height>, 1},
    {"sprite_get_xoffset", GetNumber<&CSprite::originX>, 1},
    {"sprite_get_yoffset", GetNumber<&CSprite::originY>, 1},
    {"sprite_get_bbox_mode", GetNumber<&CSprite::boxMode>, 1},
    {"sprite_get_bbox_left", GetBoxSide<&InstanceBox::left>, 1},
    {"sprite_get_bbox_right", GetBoxSide<&InstanceBox::right>, 1},
    {"sprite_get_bbox_top", GetBoxSide<&InstanceBox::top>, 1},
    {"sprite_get_bbox_bottom", GetBoxSide<&InstanceBox::bottom>, 1},
    {"sprite_get_transparent", GetFlag<&CSprite::transparent>, 1},
    {"sprite_get_smooth", GetFlag<&CSprite::smooth>, 1},
    {"sprite_get_preload", GetFlag<&CSprite::preload>, 1},
    {"sprite_get_precise", GetFlag<&CSprite::precise>, 1},
    {"sprite_add", Builtin_sprite_add, 6},
    {"sprite_replace", Builtin_sprite_replace, 7},
    {"sprite_create_from_screen", Builtin_sprite_create_from_screen, 8},
    {"sprite_add_from_screen", Builtin_sprite_add_from_screen, 7},
    {"sprite_create_from_surface", Builtin_sprite_create_from_surface, 9},
    {"sprite_add_from_surface", Builtin_sprite_add_from_surface, 8},
    {"sprite_duplicate", Builtin_sprite_duplicate, 1},
    {"sprite_assign", Builtin_sprite_assign, 2},
    {"sprite_merge", Builtin_sprite_merge, 2},
    {"sprite_delete", Builtin_sprite_delete, 1},
    {"sprite_set_alpha_from_sprite", Builtin_sprite_set_alpha_from_sprite, 2},
    {"sprite_set_offset", Builtin_sprite_set_offset, 3},
    {"sprite_set_bbox_mode", Builtin_sprite_set_bbox_mode, 2},
    {"sprite_set_bbox", Builtin_sprite_set_bbox, 5},
    {"sprite_set_precise", Builtin_sprite_set_precise, 2},
    {"sprite_collision_mask", Builtin_sprite_collision_mask, 9},
};

// After the save and texture residency rows.
constexpr BuiltinRow kSpriteUnsupportedRows[] = {
    {"sprite_add_sprite", Builtin_sprite_unsupported, 1},
    {"sprite_replace_sprite", Builtin_sprite_unsupported, 2},
    {"sprite_set_cache_size", Builtin_sprite_no_cache, 2},
    {"sprite_set_cache_size_ext", Builtin_sprite_no_cache, 3},
    {"sprite_get_tpe", Builtin_sprite_no_cache, 2},
};

}  // namespace

void ResourceSprite_RegisterBuiltins()
{
    Code_Function_RegisterRows(kSpriteRows);
    ResourceSpriteSave_RegisterBuiltins();
    ResourceSpriteTexture_RegisterBuiltins();
    Code_Function_RegisterRows(kSpriteUnsupportedRows);
}
