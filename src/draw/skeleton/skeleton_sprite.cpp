// Skeleton sprites: loading from the game data or from files, posing by image index, drawing the
// attachments as textured triangles, and the bounding-polygon collision tests.
#include "draw/skeleton/skeleton_sprite.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/console.h"
#include "core/instance.h"
#include "draw/image_files.h"
#include "draw/skeleton/skeleton_events.h"
#include "graphics/frame_rate_service.h"
#include "graphics/graphics_device.h"
#include "graphics/images/png_decoder.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"

namespace {

// Loads skeleton sprites, poses them by image index, draws them and tests them for collisions.
// CSkeletonSprite holds what its instances share: the skeleton data, the atlas and the page
// pixels, from which a draw makes the textures once the graphics device is up. A SkeletonInstance
// keeps one pose, its tracks and the attachments made at run time, and refers back to its sprite,
// which must outlive it. Drawing and collision tests go through SkeletonInstance::Pose, which
// moves the animation, places the root and then refreshes world transforms and bounds, in that
// order. A collision test therefore leaves the instance posed at the placement it was given.
std::string Or(const char* text) { return text ? text : ""; }

bool ReadWhole(const std::string& path, std::string& text)
{
    std::vector<uint8_t> bytes;
    if (!ImageFile_Read(path.c_str(), bytes))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// Truncated to a whole number, saturating (skeleton values may be huge; NaN gives 0).
int32_t Whole(float value)
{
    // NaN fails this comparison and the next one, which is how it comes to 0. The limit is the
    // largest float below 2^31; converting a value beyond the int32_t range would be undefined.
    if (!(value > -2147483520.0f))
        return value < 0 ? INT32_MIN : 0;
    return value < 2147483520.0f ? int32_t(value) : INT32_MAX;
}

uint32_t ColourByte(float value)
{
    // Clamped first, as a factor above 1 would spill into the neighbouring byte of the packed
    // colour; 0.5 gives 127.
    return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

int32_t Skeleton_ImagesPerLoop(float duration)
{
    // Rounds to the nearest image: at 30 images a second 1.01 seconds give 30.8, so 30. A very
    // short animation gives 0, so callers have to check before dividing by it.
    return Whole(float(FrameRates().AnimationFps()) * duration + 0.5f);
}

bool CSkeletonSprite::LoadFromContainer(const uint8_t* block, uint32_t skeletonLength, uint32_t atlasLength,
                                        uint32_t pngLength, int32_t pageWidth, int32_t pageHeight, std::string& error)
{
    // The block holds the skeleton text, the atlas text and the PNG back to back. The texts are
    // copied because unscrambling works in place and the block is const.
    std::vector<uint8_t> skeletonText(block, block + skeletonLength);
    std::vector<uint8_t> atlasText(block + skeletonLength, block + skeletonLength + atlasLength);
    SkeletonText_Unscramble(skeletonText.data(), skeletonText.size(), kSkeletonTextKey);
    SkeletonText_Unscramble(atlasText.data(), atlasText.size(), kSkeletonAtlasKey);
    // The atlas goes first: the skeleton text is read against it.
    if (const char* damage = SkeletonAtlas_Read(reinterpret_cast<const char*>(atlasText.data()), atlasText.size(), atlas)) {
        error = damage;
        return false;
    }
    m_pagePixels.assign(atlas.pages.size(), {});
    m_pageSizes.assign(atlas.pages.size(), {0, 0});
    // The record holds one picture: every page of its atlas shows it, at the record's page size.
    DecodedImage page = Png_Decode(block + skeletonLength + atlasLength, pngLength);
    // A picture that cannot be decoded does not fail the load. Its pages keep no pixels and get no
    // texture, while the skeleton can still be posed and tested for collisions.
    if (page.Ok()) {
        for (size_t k = 0; k < atlas.pages.size(); ++k) {
            m_pagePixels[k] = page.pixels;
            m_pageSizes[k] = {page.width, page.height};
            atlas.pages[k].width = pageWidth;
            atlas.pages[k].height = pageHeight;
        }
    }
    std::string readError;
    if (SkeletonData_Read(reinterpret_cast<const char*>(skeletonText.data()), skeletonText.size(), atlas, data,
                          readError)) {
        DebugConsole.Output("Error: %s\n", readError.c_str());
        error = readError;
        return false;
    }
    m_loaded = true;
    return true;
}

bool CSkeletonSprite::LoadFromPath(const std::string& path)
{
    // Only the stem matters: `dir/hero.json` gives the directory `dir/` and the name `hero`, and
    // the .atlas and .json files are looked for under those. Without a dot, rfind gives npos and
    // substr takes the whole path.
    const size_t dot = path.rfind('.');
    const std::string stem = path.substr(0, dot);
    const size_t separator = stem.find_last_of("/\\");
    // Without a separator the name is the whole stem and the directory empty.
    const std::string directory = separator == std::string::npos ? "" : stem.substr(0, separator + 1);
    const std::string name = separator == std::string::npos ? stem : stem.substr(separator + 1);
    std::string atlasText;
    if (!ReadWhole(directory + name + ".atlas", atlasText))
        return false;
    if (const char* damage = SkeletonAtlas_Read(atlasText.data(), atlasText.size(), atlas)) {
        DebugConsole.Output("Skeleton atlas %s%s.atlas is damaged: %s\n", directory.c_str(), name.c_str(), damage);
        return false;
    }
    if (!atlas.regions.empty())
        DebugConsole.Output("First region name: %s, x: %d, y: %d\n", atlas.regions[0].name.c_str(), atlas.regions[0].x,
                            atlas.regions[0].y);
    DebugConsole.Output("First page name: %s, size: %d, %d\n", atlas.pages[0].name.c_str(), atlas.pages[0].width,
                        atlas.pages[0].height);
    m_pagePixels.assign(atlas.pages.size(), {});
    m_pageSizes.assign(atlas.pages.size(), {0, 0});
    for (size_t k = 0; k < atlas.pages.size(); ++k) {
        std::vector<uint8_t> png;
        // A missing page picture is passed over, so the skeleton can still be posed and tested for
        // collisions.
        if (!ImageFile_Read((directory + atlas.pages[k].name).c_str(), png))
            continue;
        DecodedImage image = Png_Decode(png.data(), png.size());
        if (image.Ok()) {
            m_pageSizes[k] = {image.width, image.height};
            m_pagePixels[k] = std::move(image.pixels);
        }
    }
    const std::string skeletonPath = directory + name + ".json";
    std::string skeletonText;
    std::string error;
    if (!ReadWhole(skeletonPath, skeletonText)) {
        // A skeleton text that cannot be read is the reader's failure too, and says so as any other.
        DebugConsole.Output("Error: Unable to read skeleton file: %s\n", skeletonPath.c_str());
        return false;
    }
    if (SkeletonData_Read(skeletonText.data(), skeletonText.size(), atlas, data, error)) {
        DebugConsole.Output("Error: %s\n", error.c_str());
        return false;
    }
    if (data.defaultSkin >= 0)
        DebugConsole.Output("Default skin name: %s\n", data.skins[size_t(data.defaultSkin)].name.c_str());
    m_loaded = true;
    return true;
}

void CSkeletonSprite::MakeTextures()
{
    // DrawSlots calls this each time. Loading needs no graphics device, so the textures wait for a
    // draw that finds it ready.
    if (m_texturesMade || !Graphics_Device().IsInitialised())
        return;
    // Set before the loop, so a page that gets no texture is not tried again on each draw;
    // FreeTextures clears it.
    m_texturesMade = true;
    for (size_t k = 0; k < atlas.pages.size(); ++k) {
        const std::vector<uint32_t>& pixels = m_pagePixels[k];
        if (!pixels.empty())
            atlas.pages[k].texture = Texture_CreateFromPixels(m_pageSizes[k].first, m_pageSizes[k].second,
                                                              reinterpret_cast<const uint8_t*>(pixels.data()),
                                                              pixels.size() * 4);
    }
}

void CSkeletonSprite::FreeTextures()
{
    for (AtlasPage& page : atlas.pages) {
        if (page.texture > 0)
            Texture_Free(page.texture);
        page.texture = -1;
    }
    // The pixels are still held, so the next draw makes the textures anew.
    m_texturesMade = false;
}

void CSkeletonSprite::Draw(CInstance* drawn, int32_t frame, float x, float y, float xScale, float yScale,
                           float angle, uint32_t colour, float alpha)
{
    // An instance may carry the state of another sprite, or none; the state fits only when it was
    // made for this sprite.
    auto* own = drawn ? dynamic_cast<SkeletonInstance*>(drawn->skeleton) : nullptr;
    if (own && &own->sprite == this) {
        // Passing the instance makes Pose announce the update even when nothing moved.
        own->Pose(frame, x, y, xScale, yScale, angle, drawn);
        DrawSlots(own->skeleton, colour, alpha);
        if (own->drawBounds)
            DrawBounds(own->bounds);
        return;
    }
    DrawInstance(nullptr, nullptr, frame, x, y, xScale, yScale, angle, colour, alpha, nullptr);
}

void CSkeletonSprite::Prepare(SkeletonInstance& state, const char* animation, const char* skin)
{
    if (animation) {
        // Setting the same name again would restart the track at image 0 and begin any mix anew,
        // so a running animation is left alone.
        if (state.GetAnimationName(0) != animation)
            state.SetAnimationByName(animation);
    } else {
        state.SetAnimation(nullptr, 0);
    }
    if (skin) {
        // SetSkin also puts the slots back to their set-up attachments, which would undo changed
        // attachments though the skin stays the same.
        if (state.GetSkinName() != skin)
            state.SetSkin(skin);
    } else {
        state.SetSkin(nullptr);
    }
}

void CSkeletonSprite::DrawInstance(const char* animation, const char* skin, int32_t frame, float x, float y,
                                   float xScale, float yScale, float angle, uint32_t colour, float alpha,
                                   InstanceSkeleton* instanceState)
{
    auto* own = dynamic_cast<SkeletonInstance*>(instanceState);
    std::unique_ptr<SkeletonInstance> temporary;
    // A fitting state is used as it is, so the animation and skin set here stay on it after the
    // draw. Otherwise `temporary` keeps a fresh one alive until the slots are drawn.
    if (!own || &own->sprite != this) {
        temporary = std::make_unique<SkeletonInstance>(*this);
        own = temporary.get();
    }
    Prepare(*own, animation, skin);
    own->Pose(frame, x, y, xScale, yScale, angle);
    DrawSlots(own->skeleton, colour, alpha);
}

void CSkeletonSprite::DrawTime(const char* animation, const char* skin, float time, float x, float y, float xScale,
                               float yScale, float angle, uint32_t colour, float alpha)
{
    SkeletonInstance temporary(*this);
    // A new state already plays the first animation, which stays when no name is given.
    if (animation && temporary.GetAnimationName(0) != animation)
        temporary.SetAnimationByName(animation);
    temporary.SetSkin(skin);
    temporary.PoseAtTime(time, x, y, xScale, yScale, angle);
    DrawSlots(temporary.skeleton, colour, alpha);
}

void CSkeletonSprite::DrawCollision(const char* animation, int32_t frame, float x, float y, float xScale,
                                    float yScale, float angle)
{
    SkeletonInstance temporary(*this);
    Prepare(temporary, animation, nullptr);
    temporary.Pose(frame, x, y, xScale, yScale, angle);
    DrawBounds(temporary.bounds);
}

void CSkeletonSprite::DrawBounds(const SkeletonBounds& bounds)
{
    Draw_Line(bounds.minX, bounds.minY, bounds.minX, bounds.maxY);
    Draw_Line(bounds.minX, bounds.maxY, bounds.maxX, bounds.maxY);
    Draw_Line(bounds.maxX, bounds.maxY, bounds.maxX, bounds.minY);
    Draw_Line(bounds.maxX, bounds.minY, bounds.minX, bounds.minY);
    for (const std::vector<float>& polygon : bounds.polygons) {
        const size_t n = polygon.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            Draw_Line(polygon[i * 2], polygon[i * 2 + 1], polygon[j * 2], polygon[j * 2 + 1]);
        }
    }
}

void CSkeletonSprite::DrawSlots(const Skeleton& skeleton, uint32_t colour, float alpha)
{
    MakeTextures();
    const float depth = Transform_State().depth;
    for (int32_t slotIndex : skeleton.drawOrder) {
        const Slot& slot = skeleton.slots[size_t(slotIndex)];
        const SkeletonAttachment* attachment = slot.attachment;
        if (!attachment || attachment->type == AttachmentType::BoundingBox)
            continue;
        int32_t texture = attachment->texture;
        // Run-time attachments bring their own texture; the others go through their atlas page,
        // whose index may be -1.
        if (!attachment->ownPage) {
            if (attachment->page < 0 || size_t(attachment->page) >= atlas.pages.size())
                continue;
            texture = atlas.pages[size_t(attachment->page)].texture;
        }
        // m_vertices is refilled for each slot, so it must be copied into the batch before the
        // next turn of the loop.
        if (!Texture_Exists(texture) || !skeleton.ComputeVertices(slotIndex, m_vertices))
            continue;
        const uint32_t a = ColourByte(slot.a * skeleton.a * alpha);
        // The given colour has red in its lowest byte, the packed one in its third lowest: with
        // white tints and an alpha of 1, 0x0000FF becomes 0xFFFF0000.
        const uint32_t r = ColourByte(slot.r * skeleton.r * float(colour & 0xFF) / 255.0f);
        const uint32_t g = ColourByte(slot.g * skeleton.g * float((colour >> 8) & 0xFF) / 255.0f);
        const uint32_t b = ColourByte(slot.b * skeleton.b * float((colour >> 16) & 0xFF) / 255.0f);
        const uint32_t packed = a << 24 | r << 16 | g << 8 | b;
        const BatchTexture device = Texture_GetDeviceTexture(texture);
        const auto vertex = [&](int32_t k, float u, float v) {
            return BatchVertex24{m_vertices[size_t(k) * 2], m_vertices[size_t(k) * 2 + 1], depth, packed, u, v};
        };
        if (attachment->type == AttachmentType::Region) {
            auto* out = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, device, 24, 6));
            if (!out)
                continue;
            // Two triangles that share the diagonal from corner 1 to corner 3.
            static constexpr int32_t kOrder[6] = {1, 2, 3, 3, 0, 1};
            for (int32_t k = 0; k < 6; ++k)
                out[k] = vertex(kOrder[k], attachment->uvs[kOrder[k] * 2], attachment->uvs[kOrder[k] * 2 + 1]);
            continue;
        }
        const int32_t count = int32_t(attachment->triangles.size());
        // A mesh is put in the batch whole or left out; it is not split.
        if (count == 0 || count > kBatchMaxVertices)
            continue;
        auto* out = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, device, 24, count));
        if (!out)
            continue;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t index = attachment->triangles[size_t(k)];
            out[k] = vertex(index, attachment->meshUvs[size_t(index) * 2], attachment->meshUvs[size_t(index) * 2 + 1]);
        }
    }
}

std::vector<std::string> CSkeletonSprite::AnimationNames() const
{
    std::vector<std::string> names;
    for (const SkeletonAnimation& animation : data.animations)
        names.push_back(animation.name);
    return names;
}

std::vector<std::string> CSkeletonSprite::SkinNames() const
{
    std::vector<std::string> names;
    for (const SkeletonSkin& skin : data.skins)
        names.push_back(skin.name);
    return names;
}

SkeletonInstance::SkeletonInstance(CSkeletonSprite& owner) : sprite(owner), skeleton(owner.data)
{
    // Taken now, while the root still has its set-up scale; Pose overwrites it, and needs these to
    // turn instance scales into root scales.
    if (!skeleton.bones.empty()) {
        baseScaleX = skeleton.bones[0].scaleX;
        baseScaleY = skeleton.bones[0].scaleY;
    }
    if (!owner.data.animations.empty()) {
        current = &owner.data.animations[0];
        state.SetAnimation(0, current, true);
    }
    skeleton.SetSlotsToSetupPose();
    skeleton.UpdateWorldTransform();
    // The bounds stay empty until the first pose that places the skeleton.
}

SkeletonInstance::SkeletonInstance(const SkeletonInstance& other) : SkeletonInstance(other.sprite)
{
    // What plays on the other's track 0 (nothing once that track was cleared), not its current one.
    const SkeletonAnimation* animation = other.state.tracks.empty() ? nullptr : other.state.tracks[0].animation;
    if (!animation && !sprite.data.animations.empty())
        animation = &sprite.data.animations[0];
    if (animation) {
        current = animation;
        state.SetAnimation(0, animation, true);
    }
    if (other.skeleton.skin)
        skeleton.SetSkin(other.skeleton.skin->name);
    skeleton.SetSlotsToSetupPose();
    // The copy needs attachments of its own, since pointers into the other's list would dangle
    // once that instance is gone. They must be there before the loop below, where SetAttachment
    // finds them by name.
    for (const std::unique_ptr<SkeletonAttachment>& made : other.added)
        added.push_back(std::make_unique<SkeletonAttachment>(*made));
    for (size_t k = 0; k < other.skeleton.slots.size(); ++k) {
        const SkeletonAttachment* theirs = other.skeleton.slots[k].attachment;
        if (theirs && !theirs->name.empty())
            SetAttachment(sprite.data.slots[k].name.c_str(), theirs->name.c_str());
    }
    // Copied only after the animation was set, so that starting it cannot begin a mix.
    state.mixes = other.state.mixes;
    drawBounds = other.drawBounds;
    skeleton.x = -other.skeleton.x;   // so that the pose below counts as changed
    // The root's scales are the instance's scales times the base ones, without their signs.
    const Bone* root = other.skeleton.bones.empty() ? nullptr : &other.skeleton.bones[0];
    const auto scale = [](float rootScale, float base, bool flip) {
        // Undoes what Pose did with the scale. With a base of -2, a root scale of 3 and no flip
        // the size is 1.5 and the sign negative: -1.5, and Pose turns -1.5 * -2 back into 3
        // without a flip.
        const float size = base != 0 ? rootScale / std::fabs(base) : rootScale;
        return (flip != (base < 0)) ? -size : size;
    };
    Pose(other.frame, other.skeleton.x, other.skeleton.y, root ? scale(root->scaleX, baseScaleX, other.skeleton.flipX) : 1,
         root ? scale(root->scaleY, baseScaleY, other.skeleton.flipY) : 1, root ? root->rotation : 0);
}

InstanceSkeleton* SkeletonInstance::Clone() const { return new SkeletonInstance(*this); }

int32_t SkeletonInstance::FrameCount() const
{
    // At least 1, so an image index can be divided by it.
    return current ? std::max(Skeleton_ImagesPerLoop(current->duration), 1) : 1;
}

bool SkeletonInstance::Pose(int32_t newFrame, float x, float y, float xScale, float yScale, float angle,
                            CInstance* instance)
{
    // The root takes sizes only; the signs go into the skeleton's flips below.
    const float sx = std::fabs(xScale * baseScaleX), sy = std::fabs(baseScaleY * yScale);
    Bone* root = skeleton.bones.empty() ? nullptr : &skeleton.bones[0];
    const bool changed = newFrame != frame || skeleton.x != x || skeleton.y != y ||
                         (root && (root->scaleX != sx || root->scaleY != sy || root->rotation != angle));
    if (changed) {
        if (current) {
            const int32_t n = Skeleton_ImagesPerLoop(current->duration);
            if (n > 0) {
                // Time is only moved forward. With 10 images, going from 8 to 2 gives -6, made 4,
                // so the animation runs on through its end by 4/10 of its duration and the events
                // on the way fire.
                int32_t d = newFrame % n - frame % n;
                if (d < 0)
                    d += n;
                state.Update(float(d) / float(n) * current->duration);
                // Apply puts every bone back to its set-up pose first, the root included, so the
                // placement below has to come after it.
                state.Apply(skeleton);
            }
        }
        frame = newFrame;
        skeleton.x = x, skeleton.y = y;
        skeleton.flipX = xScale * baseScaleX < 0;
        skeleton.flipY = baseScaleY * yScale < 0;
        if (root)
            root->scaleX = sx, root->scaleY = sy, root->rotation = angle;
    } else if (!instance) {
        // Nothing moved and there is no instance to announce: the transforms and bounds of the
        // last pose are kept.
        return false;
    }
    // Announced after the animation and before the world transforms, so a change made to the bones
    // here shows in this very pose.
    if (instance)
        SkeletonEvents().AnimationUpdate(instance);
    skeleton.UpdateWorldTransform();
    bounds.Update(skeleton);
    return changed;
}

void SkeletonInstance::PoseAtTime(float seconds, float x, float y, float xScale, float yScale, float angle)
{
    int32_t target = frame;
    if (current && current->duration > 0) {
        const int32_t n = Skeleton_ImagesPerLoop(current->duration);
        // The time is rounded to an image: with 30 images in 1 second, 0.52 seconds give 16.1, so
        // image 16.
        target = Whole(float(n) * (seconds / current->duration) + 0.5f);
    }
    Pose(target, x, y, xScale, yScale, angle);
}

void SkeletonInstance::SetAnimation(const char* name, int32_t track)
{
    const SkeletonAnimation* animation = nullptr;
    // No name means the first animation, but on track 0 only; on other tracks it does nothing, and
    // neither does an unknown name.
    if (!name && track == 0)
        animation = sprite.data.animations.empty() ? nullptr : &sprite.data.animations[0];
    else if (name)
        animation = sprite.data.FindAnimation(name);
    if (!animation)
        return;
    // `current` and `frame` follow track 0, as Pose works out the step from them. The new track
    // starts at time 0, so the image must be 0 too or the next Pose would move it by the wrong
    // amount.
    if (track == 0) {
        current = animation;
        frame = 0;
    }
    state.SetAnimation(track, animation, true);
}

void SkeletonInstance::ClearTrack(int32_t track)
{
    // After clearing track 0, `current` stays, so the image count and the speed of the other
    // tracks remain those of the cleared animation.
    if (track >= 0 && size_t(track) < state.tracks.size())
        state.ClearTrack(track);
}

void SkeletonInstance::SetMix(const char* from, const char* to, float seconds)
{
    state.SetMix(Or(from), Or(to), seconds);
}

void SkeletonInstance::SetSkin(const char* name)
{
    std::string wanted = Or(name);
    if (!name && sprite.data.defaultSkin >= 0)
        wanted = sprite.data.skins[size_t(sprite.data.defaultSkin)].name;
    if (!wanted.empty())
        skeleton.SetSkin(wanted);
    // Needed even after a change of skin: Skeleton::SetSkin fills only empty slots, and this swaps
    // the rest to the new skin.
    skeleton.SetSlotsToSetupPose();
}

void SkeletonInstance::SetAttachment(const char* slotName, const char* name)
{
    const int32_t slot = sprite.data.FindSlot(Or(slotName));
    if (slot < 0)
        return;
    if (!name) {
        skeleton.slots[size_t(slot)].attachment = nullptr;
        return;
    }
    // Looks through all skins in order, not just the one worn, and the first match wins.
    for (const SkeletonSkin& skin : sprite.data.skins) {
        if (const SkeletonAttachment* found = skin.Get(slot, name)) {
            skeleton.slots[size_t(slot)].attachment = found;
            return;
        }
    }
    // Attachments made at run time come last, so a skin's attachment of the same name hides them.
    // A name found nowhere leaves the slot as it was.
    for (const std::unique_ptr<SkeletonAttachment>& made : added) {
        if (made->name == name) {
            skeleton.slots[size_t(slot)].attachment = made.get();
            return;
        }
    }
}

void SkeletonInstance::CreateAttachment(const char* name, const char*, int32_t texture, float width, float height,
                                        const float rectangle[4], float x, float y, float xScale, float yScale,
                                        float rotation)
{
    auto attachment = std::make_unique<SkeletonAttachment>();
    attachment->name = Or(name);
    attachment->type = AttachmentType::Region;
    attachment->ownPage = true;
    attachment->texture = texture;
    attachment->x = x, attachment->y = y, attachment->rotation = rotation;
    attachment->scaleX = xScale, attachment->scaleY = yScale;
    attachment->width = width, attachment->height = height;
    // Corners bottom-left, top-left, top-right, bottom-right as the atlas regions have them.
    const float left = rectangle[0], top = rectangle[1], right = rectangle[2], bottom = rectangle[3];
    const float uvs[8] = {left, bottom, left, top, right, top, right, bottom};
    std::copy(uvs, uvs + 8, attachment->uvs);
    // Works from the placement and size, so these have to be set before.
    attachment->UpdateOffset();
    // It is not shown yet: SetAttachment puts it on a slot by name. The list holds pointers, so
    // slots stay right when it grows.
    added.push_back(std::move(attachment));
}

std::string SkeletonInstance::GetSkinName() const { return skeleton.skin ? skeleton.skin->name : ""; }

std::string SkeletonInstance::GetAnimationName(int32_t track) const
{
    if (track < 0 || size_t(track) >= state.tracks.size() || !state.tracks[size_t(track)].animation)
        return "";
    return state.tracks[size_t(track)].animation->name;
}

std::string SkeletonInstance::GetAttachmentName(const char* slotName) const
{
    const int32_t slot = sprite.data.FindSlot(Or(slotName));
    if (slot < 0 || !skeleton.slots[size_t(slot)].attachment)
        return "";
    return skeleton.slots[size_t(slot)].attachment->name;
}

float SkeletonInstance::GetAnimationDuration(const char* name) const
{
    const SkeletonAnimation* animation = sprite.data.FindAnimation(Or(name));
    if (!animation) {
        DebugConsole.Output("WARNING: Could not find animation \"%s\"\n", Or(name).c_str());
        return 0;
    }
    return animation->duration;
}

BoneWorld SkeletonInstance::GetBoneWorld(int32_t index) const
{
    const Bone& bone = skeleton.bones[size_t(index)];
    BoneWorld world;
    // As ToScreen does it, but without adding the skeleton's place, so the result is relative to
    // it.
    world.x = skeleton.flipX ? -bone.worldX : bone.worldX;
    world.y = skeleton.flipY ? bone.worldY : -bone.worldY;
    // One mirroring reverses the turn and two cancel out: 30 degrees become -30 with a single
    // flip.
    world.angle = skeleton.flipX != skeleton.flipY ? -bone.worldRotation : bone.worldRotation;
    world.scaleX = bone.worldScaleX, world.scaleY = bone.worldScaleY;
    return world;
}

void SkeletonInstance::PoseFor(const InstancePlacement& place)
{
    // Without an instance no update is announced, and an unchanged placement costs no new
    // transforms.
    Pose(place.frame, float(place.x), float(place.y), place.xscale, place.yscale, place.angle);
}

bool SkeletonInstance::ComputeBoundingBox(InstanceBox& box, int32_t newFrame, float x, float y, float xscale,
                                          float yscale, float angle)
{
    // Without polygons from an earlier pose there is no box to give, and nothing is posed.
    if (bounds.polygons.empty())
        return false;
    Pose(newFrame, x, y, xscale, yscale, angle);
    box = {Whole(bounds.minX + 0.5f), Whole(bounds.minY + 0.5f), Whole(bounds.maxX + 0.5f), Whole(bounds.maxY + 0.5f)};
    return true;
}

bool SkeletonInstance::CollidePoint(const InstancePlacement& self, int32_t px, int32_t py)
{
    PoseFor(self);
    return bounds.ContainsPoint(float(px), float(py));
}

bool SkeletonInstance::CollideLine(const InstancePlacement& self, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    PoseFor(self);
    return bounds.IntersectsSegment(float(x1), float(y1), float(x2), float(y2));
}

bool SkeletonInstance::CollideRectangle(const InstancePlacement& self, const InstanceBox& r)
{
    PoseFor(self);
    const float x1 = float(r.left), y1 = float(r.top), x2 = float(r.right), y2 = float(r.bottom);
    // The diagonal goes first and also finds polygons inside the rectangle that it passes through;
    // then come the four sides.
    return bounds.IntersectsSegment(x1, y1, x2, y2) || bounds.IntersectsSegment(x1, y1, x2, y1) ||
           bounds.IntersectsSegment(x2, y1, x2, y2) || bounds.IntersectsSegment(x2, y2, x1, y2) ||
           bounds.IntersectsSegment(x1, y2, x1, y1);
}

bool SkeletonInstance::CollideEllipse(const InstancePlacement& self, const InstanceBox& r)
{
    PoseFor(self);
    // The ellipse's centre and half-axes are whole pixels, as a sprite mask's ellipse test has them.
    // A half-axis of 0 divides by zero: the centre line's pixels give NaN and count, the others
    // give infinity and are left out.
    const int64_t ex = (int64_t{r.left} + r.right) / 2, ey = (int64_t{r.top} + r.bottom) / 2;
    const double rx = double((int64_t{r.right} - r.left) / 2), ry = double((int64_t{r.bottom} - r.top) / 2);
    // Only pixels in the overlap of the two boxes are walked, cut to whole numbers.
    const int32_t left = Whole(std::max(bounds.minX, float(r.left))), right = Whole(std::min(bounds.maxX, float(r.right)));
    const int32_t top = Whole(std::max(bounds.minY, float(r.top))), bottom = Whole(std::min(bounds.maxY, float(r.bottom)));
    // Unscaled and unturned, a pixel must also lie in the box's own pixel grid, which leaves out its
    // last column and row. A scaled or turned skeleton's box is in room space already: turning its
    // pixels back about the instance and unscaling them against that box would place the grid past
    // the polygon (at twice the width no ellipse would ever meet it, while a point inside does), so
    // no such test applies to them.
    constexpr float kUnturned = 0.0001f;
    const bool plain = self.xscale == 1.0f && self.yscale == 1.0f && std::fabs(self.angle) < kUnturned;
    const int32_t gridLeft = Whole(bounds.minX - 0.5f), gridTop = Whole(bounds.minY - 0.5f);
    const float boxWidth = bounds.maxX - bounds.minX, boxHeight = bounds.maxY - bounds.minY;
    const auto inGrid = [&](int32_t i, int32_t j) {
        const float gi = float(i - gridLeft), gj = float(j - gridTop);
        // For a box from 10 to 20 the grid starts at 9 and its width is 10, so columns 9 to 18
        // pass.
        return gi >= 0 && gi < boxWidth && gj >= 0 && gj < boxHeight;
    };
    for (int32_t j = top; j <= bottom; ++j) {
        for (int32_t i = left; i <= right; ++i) {
            const double u = double(i - ex) / rx, v = double(j - ey) / ry;
            // Written as not greater than 1 so that NaN passes, which a plain <= would refuse. The
            // polygon test walks every edge and comes last.
            if (!(u * u + v * v > 1.0) && (!plain || inGrid(i, j)) && bounds.ContainsPoint(float(i), float(j)))
                return true;
        }
    }
    return false;
}

bool SkeletonInstance::CollideSprite(const InstancePlacement& self, const InstanceSpriteInfo& info,
                                     const InstancePlacement& place)
{
    PoseFor(self);
    if (info.frameCount <= 0)
        return false;
    const int32_t left = std::max(Whole(bounds.minX), place.box.left);
    const int32_t right = std::min(Whole(bounds.maxX), place.box.right);
    const int32_t top = std::max(Whole(bounds.minY), place.box.top);
    const int32_t bottom = std::min(Whole(bounds.maxY), place.box.bottom);
    // The angle is reversed because pixels are turned back from the room into the sprite's
    // unturned image.
    const float theta = -place.angle * 0.017453292f;
    const float sine = std::sin(theta), cosine = std::cos(theta);
    const uint8_t* mask = nullptr;
    if (info.maskCount > 0) {
        int32_t k = place.frame % info.maskCount;
        // % keeps the sign: image -1 of 4 masks gives -1, made 3.
        if (k < 0)
            k += info.maskCount;
        mask = info.masks[k];
    }
    for (int32_t py = top; py <= bottom; ++py) {
        for (int32_t px = left; px <= right; ++px) {
            const float dx = float(px - place.x), dy = float(py - place.y);
            // Unturned, unscaled and moved by the origin: at angle 0, with a scale of 2, an origin
            // of 8 and dx = 20 this is column 18.
            const int32_t u = Whole((dy * sine + dx * cosine) * (1.0f / place.xscale) + float(info.originX));
            const int32_t v = Whole((dy * cosine - dx * sine) * (1.0f / place.yscale) + float(info.originY));
            if (u < 0 || v < 0 || u >= info.width || v >= info.height)
                continue;
            // One byte per pixel, row by row, 0 being a hole; without a mask the image's whole
            // rectangle counts.
            if (mask && mask[size_t(v) * size_t(info.width) + size_t(u)] == 0)
                continue;
            if (bounds.ContainsPoint(float(px), float(py)))
                return true;
        }
    }
    return false;
}

bool SkeletonInstance::CollideSkeleton(const InstancePlacement& self, InstanceSkeleton& other,
                                       const InstancePlacement& otherPlace)
{
    PoseFor(self);
    auto* theirs = dynamic_cast<SkeletonInstance*>(&other);
    if (!theirs)
        return false;
    theirs->PoseFor(otherPlace);
    for (const std::vector<float>& polygon : theirs->bounds.polygons) {
        const size_t n = polygon.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            // Each edge of the other skeleton is tested against the edges of this one, so what
            // counts is outlines crossing.
            if (bounds.IntersectsSegment(polygon[i * 2], polygon[i * 2 + 1], polygon[j * 2], polygon[j * 2 + 1]))
                return true;
        }
    }
    return false;
}
