#pragma once
// Skeletal animation, our own runtime: the shared data of a skeleton (bones, slots, skins with their
// attachments, animations with their timelines) read from skeleton text, the texture atlas its
// attachments take their pictures from, and the posed skeleton of one instance with its animation
// tracks and mixes. Bone space is y-up; the posed skeleton turns it y-down on the screen.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Attachment types as the program sees them.
enum class AttachmentType : int32_t { Region = 0, BoundingBox = 1, Mesh = 2, SkinnedMesh = 3 };

struct AtlasRegion {
    std::string name;
    int32_t page = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    float u = 0, v = 0, u2 = 1, v2 = 1;
};

struct AtlasPage {
    std::string name;
    int32_t width = 0, height = 0;
    int32_t texture = -1;   // texture-table index, -1 none
};

struct SkeletonAtlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    const AtlasRegion* Find(const std::string& name) const;
};

// Reads atlas text (README: "Skeleton atlas text"). Null when whole, else what is wrong.
const char* SkeletonAtlas_Read(const char* text, size_t length, SkeletonAtlas& out);

struct SkeletonAttachment {
    std::string name;
    AttachmentType type = AttachmentType::Region;
    // Region: placement on its bone and size; the region's corners and texture coordinates.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    int32_t page = -1;            // atlas page, -1 none
    float uvs[8] = {};            // region: corners 1..4; meshes: per vertex below
    float offset[8] = {};         // region corners in bone space, from UpdateOffset
    // Meshes and bounding boxes: bone-space vertices (x, y pairs); skinned meshes: per vertex a bone
    // count, then that many {bone index, x, y, weight}.
    std::vector<float> vertices;
    std::vector<float> meshUvs;   // per vertex, on the page (given 0..1 over the region)
    std::vector<uint16_t> triangles;
    int32_t vertexCount = 0;
    // Region attachments made at run time draw from a texture-table index of their own.
    bool ownPage = false;
    int32_t texture = -1;

    // The region's corners in bone space from its placement and size.
    void UpdateOffset();
};

struct SkeletonSkin {
    std::string name;
    // (slot index, attachment name) -> attachment
    std::map<std::pair<int32_t, std::string>, SkeletonAttachment> attachments;
    const SkeletonAttachment* Get(int32_t slot, const std::string& name) const;
};

struct BoneData {
    std::string name;
    int32_t parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int32_t bone = 0;
    float r = 1, g = 1, b = 1, a = 1;
    std::string attachment;   // set-up attachment, empty none
};

// How a key's values go over to the next key's: in a straight line, held until the next key, or
// along a cubic bezier from (0, 0) to (1, 1) through two control points given as x, y pairs.
enum class CurveKind : int32_t { Linear, Stepped, Bezier };

// A key of a timeline: its time and up to four values (angle; x, y; r, g, b, a), a name, or a
// draw order (slot indices, back to front).
struct TimelineKey {
    float time = 0;
    float values[4] = {};
    std::string name;
    std::vector<int32_t> order;
    CurveKind curve = CurveKind::Linear;
    float bezier[4] = {};
};

// How far along the span to the next key the values are, for a fraction t of its time.
float Curve_Apply(const TimelineKey& key, float t);

enum class TimelineKind : int32_t { Rotate, Translate, Scale, Attachment, Colour, DrawOrder };

// A named event an animation fires when its time passes the key's.
struct EventKey {
    float time = 0;
    std::string name;
    int32_t intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Timeline {
    TimelineKind kind = TimelineKind::Rotate;
    int32_t target = 0;   // bone or slot index
    std::vector<TimelineKey> keys;   // by time
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
    std::vector<EventKey> events;   // by time
};

// Inverse kinematics: one bone turned to point at the target bone, or a parent and its child bent
// so that the child's tip reaches it; `mix` 0..1 weighs the result against the animated pose.
struct IkConstraintData {
    std::string name;
    std::vector<int32_t> bones;   // one bone, or a parent and its direct child
    int32_t target = 0;
    bool bendPositive = true;
    float mix = 1;
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkeletonSkin> skins;
    int32_t defaultSkin = -1;
    std::vector<SkeletonAnimation> animations;
    std::vector<IkConstraintData> ikConstraints;

    int32_t FindBone(const std::string& name) const;
    int32_t FindSlot(const std::string& name) const;
    int32_t FindSkin(const std::string& name) const;
    const SkeletonAnimation* FindAnimation(const std::string& name) const;
};

// Reads skeleton text (README: "Skeleton text") against the atlas. Null when whole, else the
// error text.
const char* SkeletonData_Read(const char* text, size_t length, const SkeletonAtlas& atlas, SkeletonData& out,
                              std::string& error);

// Skeleton texts in the game data are stored scrambled: each byte is the plain byte plus a running
// key (mod 256), the key starting at `start` and updated after every byte as key = key * 5 + 17 +
// the plain byte. Unscrambles in place; Scramble is its inverse (the container writer's).
constexpr uint8_t kSkeletonTextKey = 0x5A;
constexpr uint8_t kSkeletonAtlasKey = 0xA7;
void SkeletonText_Unscramble(uint8_t* bytes, size_t length, uint8_t start);
void SkeletonText_Scramble(uint8_t* bytes, size_t length, uint8_t start);

struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // The rotation the world transform uses: the pose's, turned by inverse kinematics.
    float appliedRotation = 0;
    // Bone space to skeleton space (y-up): x' = a x + b y + worldX, y' = c x + d y + worldY.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    float worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
};

struct Slot {
    float r = 1, g = 1, b = 1, a = 1;
    const SkeletonAttachment* attachment = nullptr;
};

struct TrackEntry {
    const SkeletonAnimation* animation = nullptr;
    float time = 0;
    bool loop = true;
    const SkeletonAnimation* previous = nullptr;   // mixed out of
    float previousTime = 0;
    float mixTime = 0;
    float mixDuration = 0;
};

struct AnimationMix {
    std::string from, to;
    float duration = 0;
};

// A posed skeleton: its bones, slots, skin, draw order and tracks.
class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // False when there is no such skin; the slots that had no attachment take the new skin's.
    bool SetSkin(const std::string& name);
    // Bone world values (skeleton space, y-up), then the inverse-kinematics constraints in order,
    // each followed by the world values again. The screen places them at (x, y) with the flips.
    void UpdateWorldTransform();
    // Draw order back to the slots' order.
    void SetDrawOrderToSetupPose();
    // A bone-space point of a bone on the screen.
    void ToScreen(int32_t bone, float bx, float by, float& sx, float& sy) const;
    // The attachment's screen vertices (x, y pairs); false for none.
    bool ComputeVertices(int32_t slot, std::vector<float>& out) const;
    // Looks in the skin, then the default skin.
    const SkeletonAttachment* FindAttachment(int32_t slot, const std::string& name) const;

    const SkeletonData& data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<int32_t> drawOrder;
    const SkeletonSkin* skin = nullptr;
    float x = 0, y = 0;
    bool flipX = false, flipY = false;
    float r = 1, g = 1, b = 1, a = 1;

private:
    void UpdateBones();
    void ApplyIk(const IkConstraintData& constraint);
};

// Who hears the events of the animations a state plays.
class AnimationListener {
public:
    virtual ~AnimationListener() = default;
    virtual void Event(int32_t track, const EventKey& event) = 0;
};

// Animation tracks with mixing between the animations set on a track. Update fires the events
// whose times the tracks pass (a looping track passes the end and starts again) to the listener.
class AnimationState {
public:
    void SetMix(const std::string& from, const std::string& to, float duration);
    float Mix(const SkeletonAnimation* from, const SkeletonAnimation* to) const;
    void SetAnimation(int32_t track, const SkeletonAnimation* animation, bool loop);
    void ClearTrack(int32_t track);
    void Update(float seconds);
    // Bones to the set-up pose, then each track's animation (mixed in over its mix time).
    void Apply(Skeleton& skeleton) const;

    std::vector<TrackEntry> tracks;
    std::vector<AnimationMix> mixes;
    AnimationListener* listener = nullptr;

private:
    void FireEvents(int32_t track, const SkeletonAnimation& animation, float from, float to, bool loop) const;
};

// Applies an animation at a time (looping wraps it) with a weight 0..1 onto the pose.
void Animation_Apply(const SkeletonAnimation& animation, Skeleton& skeleton, float time, bool loop, float alpha);

// The bounding-box polygons of a posed skeleton, on the screen, with their box.
struct SkeletonBounds {
    std::vector<std::vector<float>> polygons;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    void Update(const Skeleton& skeleton);
    bool ContainsPoint(float x, float y) const;
    bool IntersectsSegment(float x1, float y1, float x2, float y2) const;
};
