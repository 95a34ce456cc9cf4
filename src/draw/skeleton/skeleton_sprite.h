#pragma once
// Skeleton sprites: the skeleton data and atlas a sprite of type 2 shares with every instance that
// shows it, and the per-instance skeleton state (posed skeleton, animation tracks, bounds) that the
// image index drives and the collision tests read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/instance_skeleton.h"
#include "draw/skeleton/skeleton_model.h"

class CInstance;
class SkeletonInstance;

class CSkeletonSprite {
public:
    CSkeletonSprite() = default;
    ~CSkeletonSprite() { FreeTextures(); }
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // From the game data's block: the scrambled skeleton text (S bytes), the scrambled atlas text
    // (A bytes) and the page's PNG (P bytes) back to back. False with the error text when damaged.
    bool LoadFromContainer(const uint8_t* block, uint32_t skeletonLength, uint32_t atlasLength, uint32_t pngLength,
                           int32_t pageWidth, int32_t pageHeight, std::string& error);
    // A ".json" file with its ".atlas" beside it and the atlas's page images. False when either is
    // missing or damaged ("Error: %s\n" on the console for damaged skeleton text).
    bool LoadFromPath(const std::string& path);
    bool IsLoaded() const { return m_loaded; }

    // With the drawn instance's own skeleton state when it has one (posed with the instance, so its
    // "Animation Update" event runs, and its bounding polygons drawn when it asks for them), else
    // with a temporary one.
    void Draw(CInstance* drawn, int32_t frame, float x, float y, float xScale, float yScale, float angle,
              uint32_t colour, float alpha);
    void DrawInstance(const char* animation, const char* skin, int32_t frame, float x, float y, float xScale,
                      float yScale, float angle, uint32_t colour, float alpha, InstanceSkeleton* instanceState);
    void DrawTime(const char* animation, const char* skin, float time, float x, float y, float xScale, float yScale,
                  float angle, uint32_t colour, float alpha);
    // Only the bounding polygons of a temporary skeleton posed as DrawInstance poses it.
    void DrawCollision(const char* animation, int32_t frame, float x, float y, float xScale, float yScale,
                       float angle);
    // The attachments of the skeleton's slots in draw order as textured triangles.
    void DrawSlots(const Skeleton& skeleton, uint32_t colour, float alpha);
    // Lines in the draw colour around the bounds' box, then along every polygon's edges.
    static void DrawBounds(const SkeletonBounds& bounds);

    std::vector<std::string> AnimationNames() const;
    std::vector<std::string> SkinNames() const;

    SkeletonAtlas atlas;
    SkeletonData data;

private:
    void MakeTextures();
    void FreeTextures();
    // Sets the named animation (or the first) on track 0 and the named skin (or the default).
    static void Prepare(SkeletonInstance& state, const char* animation, const char* skin);

    bool m_loaded = false;
    bool m_texturesMade = false;
    // Decoded page pixels (0xAARRGGBB) waiting for a device, per page.
    std::vector<std::vector<uint32_t>> m_pagePixels;
    std::vector<std::pair<int32_t, int32_t>> m_pageSizes;
    std::vector<float> m_vertices;   // scratch: screen vertices of one attachment
};

// A bone's world values as scripts see them: relative to the skeleton's position, y-down on the
// screen, with the flips; the angle counter-clockwise in degrees.
struct BoneWorld {
    float x = 0, y = 0, angle = 0, scaleX = 1, scaleY = 1;
};

// The skeleton state of one instance (or of one draw call).
class SkeletonInstance final : public InstanceSkeleton {
public:
    explicit SkeletonInstance(CSkeletonSprite& sprite);
    // A copy made afresh from the other's sprite: its track-0 animation, skin, attachments made at
    // run time, slot attachments, mixes and draw-bounds flag, posed as the other is.
    SkeletonInstance(const SkeletonInstance& other);
    SkeletonInstance& operator=(const SkeletonInstance&) = delete;

    InstanceSkeleton* Clone() const override;
    int32_t FrameCount() const override;
    bool ComputeBoundingBox(InstanceBox& box, int32_t frame, float x, float y, float xscale, float yscale,
                            float angle) override;
    bool CollidePoint(const InstancePlacement& self, int32_t px, int32_t py) override;
    bool CollideRectangle(const InstancePlacement& self, const InstanceBox& rectangle) override;
    bool CollideEllipse(const InstancePlacement& self, const InstanceBox& rectangle) override;
    bool CollideLine(const InstancePlacement& self, int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    bool CollideSkeleton(const InstancePlacement& self, InstanceSkeleton& other,
                         const InstancePlacement& otherPlace) override;
    bool CollideSprite(const InstancePlacement& self, const InstanceSpriteInfo& sprite,
                       const InstancePlacement& spritePlace) override;

    // Advances the animation by the change of image index (wrapped into one loop) and places the
    // skeleton; the world transform and bounds follow when the pose changed or an instance is given,
    // and that instance first gets its "Animation Update" event. Returns whether the pose changed.
    bool Pose(int32_t frame, float x, float y, float xScale, float yScale, float angle, CInstance* instance = nullptr);
    void PoseAtTime(float seconds, float x, float y, float xScale, float yScale, float angle);
    // Scripted state.
    void SetAnimation(const char* name, int32_t track);
    void SetAnimationByName(const char* name) { SetAnimation(name, 0); }
    void ClearTrack(int32_t track);
    void SetMix(const char* from, const char* to, float seconds);
    void SetSkin(const char* name);
    void SetAttachment(const char* slot, const char* name);
    // A region attachment drawn from part of a texture (u, v over the texture), kept by this state
    // under its name for SetAttachment; on the sprite's name's own one-page atlas.
    void CreateAttachment(const char* name, const char* spriteName, int32_t texture, float width, float height,
                          const float rectangle[4], float x, float y, float xScale, float yScale, float rotation);
    std::string GetSkinName() const;
    std::string GetAnimationName(int32_t track) const;
    std::string GetAttachmentName(const char* slot) const;
    float GetAnimationDuration(const char* name) const;
    BoneWorld GetBoneWorld(int32_t bone) const;

    CSkeletonSprite& sprite;
    Skeleton skeleton;
    AnimationState state;
    SkeletonBounds bounds;
    const SkeletonAnimation* current = nullptr;
    int32_t frame = 0;
    bool drawBounds = false;
    float baseScaleX = 1, baseScaleY = 1;
    std::vector<std::unique_ptr<SkeletonAttachment>> added;

private:
    void PoseFor(const InstancePlacement& place);
};

// Images per loop of an animation at the game's frame rate.
int32_t Skeleton_ImagesPerLoop(float duration);
