/*
 * Turns script calls about skeletal sprites into calls on one of two targets: the calling
 * instance's own skeleton state, found by StateOf, or any loaded skeleton sprite, found by
 * SkeletonSpriteOf. The animation, skin, attachment and bone handlers use the first; the direct
 * drawing and listing handlers use the second. Bone handlers run through WithBone, which checks
 * state, bone and map before a lambda moves fields between bone and map by string key. Listing
 * handlers append to a script list that ListTarget has looked up. The table at the end binds
 * script names to handlers.
 */
#include "runner/builtins/skeleton_builtins.h"

#include <cstdint>
#include <string>

#include "core/argument_getters.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "core/value_string.h"
#include "draw/skeleton/skeleton_sprite.h"
#include "draw/sprite_table.h"
#include "graphics/texture_table.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_native.h"
#include "library/ds_state.h"
#include "core/builtin_registry.h"
#include "runner/instances/instance_geometry.h"

namespace {

// The calling instance's own skeleton state, made on first use; null when its sprite is not a
// skeleton sprite.
SkeletonInstance* StateOf(CInstance* self)
{
    // Three cases end as null here: no calling instance, an instance without a skeleton object,
    // and one whose object is of another class, which the dynamic_cast turns into null. Handlers
    // therefore need a single test.
    return self ? dynamic_cast<SkeletonInstance*>(Instance_Skeleton(*self)) : nullptr;
}

// The skeleton of a loaded skeleton sprite, or null.
CSkeletonSprite* SkeletonSpriteOf(int32_t index)
{
    CSprite* sprite = Sprite_Get(index);
    // The order matters: the type and the pointer are tested before IsLoaded is called through
    // that pointer. Drawing and listing code may read the sprite's data without further checks
    // once this has returned non-null.
    return sprite && sprite->type == kSpriteTypeSkeleton && sprite->skeleton && sprite->skeleton->IsLoaded()
               ? sprite->skeleton.get()
               : nullptr;
}

// For text that exists, even if empty. Handlers that find no skeleton pass a null string to
// ScriptValue_SetString directly instead.
void SetText(ScriptValue& result, const std::string& text) { ScriptValue_SetString(result, text.c_str()); }

GS_BUILTIN_HANDLER(skeleton_animation_set)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        result.SetReal(0.0);
        return;
    }
    state->SetAnimationByName(Arg_GetString(args, 0));
    // Puts the instance's frame position back to the start along with the new animation. The _ext
    // handler below leaves imageIndex as it is.
    self->imageIndex = 0.0f;
    result.SetReal(1.0);
}

// Argument 1 chooses the track. Without a skeleton the result is -1, whereas
// skeleton_animation_set gives 0, so a script must not test both in the same way.
GS_BUILTIN_HANDLER(skeleton_animation_set_ext)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        result.SetReal(-1.0);
        return;
    }
    state->SetAnimation(Arg_GetString(args, 0), Arg_GetInt32(args, 1));
    result.SetReal(1.0);
}

// Also skeleton_animation_get_ext: exactly one argument names the track.
GS_BUILTIN_HANDLER(skeleton_animation_get)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        ScriptValue_SetString(result, nullptr);
        return;
    }
    // With one argument, say 2, the name comes from track 2. Any other argument count means track
    // 0, and args is then not read at all.
    SetText(result, state->GetAnimationName(argc == 1 ? Arg_GetInt32(args, 0) : 0));
}

GS_BUILTIN_HANDLER(skeleton_animation_get_duration)
{
    SkeletonInstance* state = StateOf(self);
    // A result of 0 can also mean that the caller has no skeleton; the animation name is then
    // never read.
    result.SetReal(state ? double(state->GetAnimationDuration(Arg_GetString(args, 0))) : 0.0);
}

GS_BUILTIN_HANDLER(skeleton_animation_clear)
{
    if (SkeletonInstance* state = StateOf(self))
        state->ClearTrack(Arg_GetInt32(args, 0));
    // The result is 0 whether or not there was a skeleton to clear a track on, so it tells the
    // script nothing.
    result.SetReal(0.0);
}

GS_BUILTIN_HANDLER(skeleton_animation_mix)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        result.SetReal(-1.0);
        return;
    }
    state->SetMix(Arg_GetString(args, 0), Arg_GetString(args, 1), Arg_GetFloat(args, 2));
    result.SetReal(1.0);
}

GS_BUILTIN_HANDLER(skeleton_skin_set)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        result.SetReal(-1.0);
        return;
    }
    state->SetSkin(Arg_GetString(args, 0));
    result.SetReal(1.0);
}

GS_BUILTIN_HANDLER(skeleton_skin_get)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        ScriptValue_SetString(result, nullptr);
        return;
    }
    SetText(result, state->GetSkinName());
}

// A real names a sprite: its name is the attachment's, and a sprite that does not exist clears
// the slot. Anything else is taken as the attachment's name.
GS_BUILTIN_HANDLER(skeleton_attachment_set)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        result.SetReal(-1.0);
        return;
    }
    // Stays null when a real argument names no existing sprite; SetAttachment receives that null
    // as the request to clear the slot.
    const char* name = nullptr;
    if (args[1].Is(ValueKind::Real)) {
        const int32_t sprite = Arg_GetInt32(args, 1);
        // Existence is tested first, so Sprite_GetName is only asked about a sprite that is there.
        name = Sprite_Get(sprite) ? Sprite_GetName(sprite) : nullptr;
    } else {
        name = Arg_GetString(args, 1);
    }
    state->SetAttachment(Arg_GetString(args, 0), name);
    result.SetReal(1.0);
}

GS_BUILTIN_HANDLER(skeleton_attachment_get)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        ScriptValue_SetString(result, nullptr);
        return;
    }
    SetText(result, state->GetAttachmentName(Arg_GetString(args, 0)));
}

// A region attachment showing one frame of a sprite: the frame's rectangle on its texture page.
void CreateAttachmentFromSprite(SkeletonInstance& state, const char* name, int32_t spriteIndex, int32_t frame,
                                float x, float y, float xScale, float yScale, float rotation)
{
    // The pointer is used without a test: the caller must have made sure that the sprite exists
    // and that the frame is not negative, as skeleton_attachment_create does.
    const CSprite* sprite = Sprite_Get(spriteIndex);
    if (sprite->pageEntries.empty()) {
        DebugConsole.Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", Sprite_GetName(spriteIndex));
        return;
    }
    // Frames past the end wrap round: with 3 page entries, frame 7 takes entry 1. The empty case
    // has to be turned away above, since a modulo by zero is undefined, and a negative frame would
    // become a huge size_t and pick an arbitrary entry.
    const TexturePageEntry& entry = sprite->pageEntries[size_t(frame) % sprite->pageEntries.size()];
    const TextureTableEntry* texture = Texture_Entry(entry.texture);
    // Without a texture entry the factors are 1, so the rectangle below stays in page pixels.
    const float inverseWidth = texture ? texture->inverseWidth : 1.0f;
    const float inverseHeight = texture ? texture->inverseHeight : 1.0f;
    // Left, top, right and bottom, scaled from pixels to fractions of the page. With an
    // inverseWidth of 1/1024, a sourceX of 256 and a sourceWidth of 64 give 0.25 and 0.3125 as
    // left and right.
    const float rectangle[4] = {float(entry.sourceX) * inverseWidth, float(entry.sourceY) * inverseHeight,
                                float(entry.sourceX + entry.sourceWidth) * inverseWidth,
                                float(entry.sourceY + entry.sourceHeight) * inverseHeight};
    // The attachment's size is the sprite's full width and height, not the size of the page
    // rectangle. The sprite's name goes along as the second name, next to the one the script
    // chose.
    state.CreateAttachment(name, Sprite_GetName(spriteIndex), entry.texture, float(sprite->width),
                           float(sprite->height), rectangle, x, y, xScale, yScale, rotation);
}

GS_BUILTIN_HANDLER(skeleton_attachment_create)
{
    // Set first so that each early return below leaves -1 as the answer.
    result.SetReal(-1.0);
    SkeletonInstance* state = StateOf(self);
    if (!state)
        return;
    const int32_t sprite = Arg_GetInt32(args, 1), frame = Arg_GetInt32(args, 2);
    // Both tests guard CreateAttachmentFromSprite, which dereferences the sprite and converts the
    // frame to an unsigned index.
    if (!Sprite_Get(sprite) || frame < 0)
        return;
    CreateAttachmentFromSprite(*state, Arg_GetString(args, 0), sprite, frame, Arg_GetFloat(args, 3),
                               Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6),
                               Arg_GetFloat(args, 7));
    result.SetReal(1.0);
}

GS_BUILTIN_HANDLER(skeleton_collision_draw_set)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        result.SetReal(-1.0);
        return;
    }
    // Only stores the flag in the instance's state; nothing is drawn here, and the setting stays
    // until the next call changes it.
    state->drawBounds = Arg_GetBool(args, 0);
    result.SetReal(1.0);
}

// Map keys are strings; a value written replaces the key's old one.
void MapSet(CDS_Map& map, const char* key, const ScriptValue& value)
{
    // The key is a temporary string value owned by this function, hence the Release once Set has
    // returned. The caller keeps ownership of `value` in the same way, as MapSetText shows.
    ScriptValue keyValue = ScriptValue::MakeUndefined();
    ScriptValue_InitString(keyValue, key);
    map.Set(keyValue, value, nullptr);
    keyValue.Release();
}

void MapSetReal(CDS_Map& map, const char* key, double value) { MapSet(map, key, ScriptValue::MakeReal(value)); }

// Makes a second temporary for the text and releases it after MapSet; both values have to live
// until the map has taken the entry.
void MapSetText(CDS_Map& map, const char* key, const char* text)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    ScriptValue_InitString(value, text);
    MapSet(map, key, value);
    value.Release();
}

// Reads the key's value as a real into `out` when the map has the key.
void MapRead(const CDS_Map& map, const char* key, float& out)
{
    ScriptValue keyValue = ScriptValue::MakeUndefined();
    ScriptValue_InitString(keyValue, key);
    // A missing key leaves `out` untouched, so a script can pass a map holding just the fields it
    // wants to change. The value is narrowed from double to float. The key is released on both
    // paths.
    if (DsMapPair* pair = map.Find(keyValue))
        out = float(ScriptValue_ToReal(&pair->value));
    keyValue.Release();
}

// The bone named by argument 0 and the map of argument 1, both existing; else 0 as the result.
template <typename Act>
void WithBone(ScriptValue& result, CInstance* self, const ScriptValue* args, Act act)
{
    SkeletonInstance* state = StateOf(self);
    if (!state) {
        result.SetReal(-1.0);
        return;
    }
    const char* name = Arg_GetString(args, 0);
    // A null name is never passed to FindBone; it counts as not found, like any negative index.
    const int32_t bone = name ? state->sprite.data.FindBone(name) : -1;
    CDS_Map* map = DsMap_Get(Arg_GetInt32(args, 1));
    if (bone < 0 || !map) {
        result.SetReal(0.0);
        return;
    }
    act(*state, bone, *map);
    result.SetReal(1.0);
}

void WriteParent(const SkeletonData& data, int32_t bone, CDS_Map& map)
{
    // Parents are stored as indices into the same bone array, and a negative one marks a bone
    // without a parent. For such a bone no "parent" key is written, so scripts should test for the
    // key before reading it.
    const int32_t parent = data.bones[size_t(bone)].parent;
    if (parent >= 0)
        MapSetText(map, "parent", data.bones[size_t(parent)].name.c_str());
}

GS_BUILTIN_HANDLER(skeleton_bone_data_get)
{
    // Reads the set-up values held in the sprite's data, not the current pose;
    // skeleton_bone_state_get gives the latter.
    WithBone(result, self, args, [](SkeletonInstance& state, int32_t bone, CDS_Map& map) {
        const BoneData& setup = state.sprite.data.bones[size_t(bone)];
        MapSetReal(map, "length", setup.length);
        MapSetReal(map, "x", setup.x);
        MapSetReal(map, "y", setup.y);
        MapSetReal(map, "angle", setup.rotation);
        MapSetReal(map, "xscale", setup.scaleX);
        MapSetReal(map, "yscale", setup.scaleY);
        WriteParent(state.sprite.data, bone, map);
    });
}

// The set-up pose is the sprite's: every instance of it sees the change.
GS_BUILTIN_HANDLER(skeleton_bone_data_set)
{
    WithBone(result, self, args, [](SkeletonInstance& state, int32_t bone, CDS_Map& map) {
        // The reference is what makes this work: MapRead writes straight into the shared bone
        // data. "parent" is not read back, so a map filled by skeleton_bone_data_get can be edited
        // and returned without altering the hierarchy.
        BoneData& setup = state.sprite.data.bones[size_t(bone)];
        MapRead(map, "length", setup.length);
        MapRead(map, "x", setup.x);
        MapRead(map, "y", setup.y);
        MapRead(map, "angle", setup.rotation);
        MapRead(map, "xscale", setup.scaleX);
        MapRead(map, "yscale", setup.scaleY);
    });
}

GS_BUILTIN_HANDLER(skeleton_bone_state_get)
{
    WithBone(result, self, args, [](SkeletonInstance& state, int32_t bone, CDS_Map& map) {
        // The posed values are the bone's own, read from this instance's skeleton, while the world
        // values come from GetBoneWorld. Both go into one map under separate keys: "x" beside
        // "worldX", "angle" beside "worldAngle".
        const Bone& posed = state.skeleton.bones[size_t(bone)];
        const BoneWorld world = state.GetBoneWorld(bone);
        MapSetReal(map, "x", posed.x);
        MapSetReal(map, "y", posed.y);
        MapSetReal(map, "angle", posed.rotation);
        MapSetReal(map, "xscale", posed.scaleX);
        MapSetReal(map, "yscale", posed.scaleY);
        MapSetReal(map, "worldX", world.x);
        MapSetReal(map, "worldY", world.y);
        MapSetReal(map, "worldAngle", world.angle);
        MapSetReal(map, "worldScaleX", world.scaleX);
        MapSetReal(map, "worldScaleY", world.scaleY);
        WriteParent(state.sprite.data, bone, map);
    });
}

GS_BUILTIN_HANDLER(skeleton_bone_state_set)
{
    WithBone(result, self, args, [](SkeletonInstance& state, int32_t bone, CDS_Map& map) {
        // Changes this instance's pose only, not the sprite's set-up data. The world keys and
        // "parent" are ignored, so a world position cannot be set this way. For example, a map
        // with only "angle" turns the bone and keeps its position and scale.
        Bone& posed = state.skeleton.bones[size_t(bone)];
        MapRead(map, "x", posed.x);
        MapRead(map, "y", posed.y);
        MapRead(map, "angle", posed.rotation);
        MapRead(map, "xscale", posed.scaleX);
        MapRead(map, "yscale", posed.scaleY);
    });
}

GS_BUILTIN_HANDLER(draw_skeleton)
{
    // The result stays -1 even when something is drawn, so it is no sign of failure; the two
    // drawing handlers below do the same.
    result.SetReal(-1.0);
    // The sprite comes from argument 0 and need not be the caller's. The caller's skeleton object
    // is passed along as the last argument, or null when there is no calling instance.
    if (CSkeletonSprite* skeleton = SkeletonSpriteOf(Arg_GetInt32(args, 0)))
        skeleton->DrawInstance(Arg_GetString(args, 1), Arg_GetString(args, 2), Arg_GetInt32(args, 3),
                               Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6),
                               Arg_GetFloat(args, 7), Arg_GetFloat(args, 8), Arg_GetUInt32(args, 9),
                               Arg_GetFloat(args, 10), self ? Instance_Skeleton(*self) : nullptr);
}

GS_BUILTIN_HANDLER(draw_skeleton_time)
{
    result.SetReal(-1.0);
    // Argument 3 is read as a float here, where draw_skeleton reads an integer, and no instance
    // state is handed over.
    if (CSkeletonSprite* skeleton = SkeletonSpriteOf(Arg_GetInt32(args, 0)))
        skeleton->DrawTime(Arg_GetString(args, 1), Arg_GetString(args, 2), Arg_GetFloat(args, 3),
                           Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6),
                           Arg_GetFloat(args, 7), Arg_GetFloat(args, 8), Arg_GetUInt32(args, 9),
                           Arg_GetFloat(args, 10));
}

// The colour argument is read past: the polygons go in the current draw colour.
GS_BUILTIN_HANDLER(draw_skeleton_collision)
{
    result.SetReal(-1.0);
    if (CSkeletonSprite* skeleton = SkeletonSpriteOf(Arg_GetInt32(args, 0)))
        skeleton->DrawCollision(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetFloat(args, 3),
                                Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6),
                                Arg_GetFloat(args, 7));
}

// The skeleton sprite of argument 0 and the live list of argument 1, or a report and null.
CSkeletonSprite* ListTarget(const ScriptValue* args, const char* notSkeleton, CDS_List*& list)
{
    // The sprite is checked before the list, so a wrong sprite is reported and `list` keeps the
    // caller's value. A non-null return promises that both the sprite and `list` are usable, which
    // lets callers test one pointer only.
    CSkeletonSprite* skeleton = SkeletonSpriteOf(Arg_GetInt32(args, 0));
    if (!skeleton) {
        Error_ReportRuntime(notSkeleton, false);
        return nullptr;
    }
    list = DS_ArgLive(DataStructures_Get().listPool, args, 1);
    return list ? skeleton : nullptr;
}

void AppendText(CDS_List& list, const std::string& text)
{
    // The temporary string belongs to this function and is released after Add has returned.
    ScriptValue value = ScriptValue::MakeUndefined();
    ScriptValue_InitString(value, text.c_str());
    list.Add(value);
    value.Release();
}

GS_BUILTIN_HANDLER(skeleton_animation_list)
{
    // The result is -1 on success as well; the script gets its answer through the list. Names are
    // appended in the sprite's stored order after whatever the list already holds, since nothing
    // clears it.
    result.SetReal(-1.0);
    CDS_List* list = nullptr;
    if (CSkeletonSprite* skeleton = ListTarget(args, "skeleton_animation_list: Sprite is not a Skeleton", list))
        for (const SkeletonAnimation& animation : skeleton->data.animations)
            AppendText(*list, animation.name);
}

GS_BUILTIN_HANDLER(skeleton_skin_list)
{
    result.SetReal(-1.0);
    CDS_List* list = nullptr;
    if (CSkeletonSprite* skeleton = ListTarget(args, "skeleton_skin_list: Sprite is not a Skeleton", list))
        for (const SkeletonSkin& skin : skeleton->data.skins)
            AppendText(*list, skin.name);
}

// One new map per slot: its name, its bone's name and its set-up attachment's name or "(none)".
GS_BUILTIN_HANDLER(skeleton_slot_data)
{
    result.SetReal(-1.0);
    CDS_List* list = nullptr;
    CSkeletonSprite* skeleton = ListTarget(args, "skeleton_slot_map: Sprite is not a Skeleton", list);
    if (!skeleton)
        return;
    for (const SlotData& slot : skeleton->data.slots) {
        // The entries only point at text owned by the sprite's data, which outlives the iteration.
        // `slot.bone` indexes the bone array without a test, so it must be a valid bone index.
        const DsMapEntry entries[] = {
            {"name", 0.0, slot.name.c_str()},
            {"bone", 0.0, skeleton->data.bones[size_t(slot.bone)].name.c_str()},
            {"attachment", 0.0, slot.attachment.empty() ? "(none)" : slot.attachment.c_str()},
        };
        // The list receives the new map's id as a real. Nothing here destroys these maps, and each
        // further call makes another set of them.
        list->Add(ScriptValue::MakeReal(DsMap_CreateFromList(3, entries)));
    }
}

// skeleton_animation_get and skeleton_animation_get_ext share one handler, which tells them apart
// by argc alone.
constexpr BuiltinRow kSkeletonRows[] = {
    {"skeleton_animation_set", Builtin_skeleton_animation_set, 1},
    {"skeleton_animation_set_ext", Builtin_skeleton_animation_set_ext, 2},
    {"skeleton_animation_get", Builtin_skeleton_animation_get, 0},
    {"skeleton_animation_get_ext", Builtin_skeleton_animation_get, 1},
    {"skeleton_animation_get_duration", Builtin_skeleton_animation_get_duration, 1},
    {"skeleton_animation_clear", Builtin_skeleton_animation_clear, 1},
    {"skeleton_animation_mix", Builtin_skeleton_animation_mix, 3},
    {"skeleton_skin_set", Builtin_skeleton_skin_set, 2},
    {"skeleton_skin_get", Builtin_skeleton_skin_get, 2},
    {"skeleton_attachment_set", Builtin_skeleton_attachment_set, 2},
    {"skeleton_attachment_get", Builtin_skeleton_attachment_get, 2},
    {"skeleton_attachment_create", Builtin_skeleton_attachment_create, 8},
    {"skeleton_collision_draw_set", Builtin_skeleton_collision_draw_set, 1},
    {"skeleton_bone_data_get", Builtin_skeleton_bone_data_get, 2},
    {"skeleton_bone_data_set", Builtin_skeleton_bone_data_set, 2},
    {"skeleton_bone_state_get", Builtin_skeleton_bone_state_get, 2},
    {"skeleton_bone_state_set", Builtin_skeleton_bone_state_set, 2},
    {"draw_skeleton", Builtin_draw_skeleton, 11},
    {"draw_skeleton_time", Builtin_draw_skeleton_time, 11},
    {"draw_skeleton_collision", Builtin_draw_skeleton_collision, 9},
    {"skeleton_animation_list", Builtin_skeleton_animation_list, 2},
    {"skeleton_skin_list", Builtin_skeleton_skin_list, 2},
    {"skeleton_slot_data", Builtin_skeleton_slot_data, 2},
};

}  // namespace

// The span points into a table with static lifetime, so callers may keep it.
std::span<const BuiltinRow> Skeleton_BuiltinRows() { return kSkeletonRows; }

void Skeleton_RegisterBuiltins() { Code_Function_RegisterRows(kSkeletonRows); }
