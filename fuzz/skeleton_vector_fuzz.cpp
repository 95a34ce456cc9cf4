// Fuzzes the readers of vector sprite data, skeleton atlas text and skeleton text: the first byte
// picks the reader, the rest is its input. Anything reads without a crash or a read past the data;
// whatever a reader accepts is used as drawing and collision would use it (vector masks and bounds,
// a skeleton posed over an animation loop with its constraints, events and bounding polygons, and
// copied).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/draw/skeleton/skeleton_sprite.h"
#include "src/draw/vector_sprite.h"
#include "src/graphics/frame_rate_service.h"

namespace {

class FixedRate : public FrameRateService {
public:
    int32_t FrameRate() override { return 30; }
    int32_t AnimationFps() override { return 30; }
};

class CountEvents final : public AnimationListener {
public:
    void Event(int32_t, const EventKey&) override { ++count; }
    size_t count = 0;
};

const char kAtlas[] = "page.png\nsize: 64, 64\nbody\n  xy: 0, 0\n  size: 16, 16\nhand\n  xy: 16, 0\n  size: 8, 8\n";

void Vector(const uint8_t* data, size_t size)
{
    VectorSpriteData shapes;
    if (VectorSprite_Read(ByteSpan{data, size}, 0, shapes))
        return;
    size_t solid = 0;
    for (const std::vector<uint8_t>& mask : shapes.masks)
        for (uint8_t value : mask) solid += value;
    for (const VectorFrame& frame : shapes.frames)
        for (const VectorPlaced& placed : frame.placed)
            if (placed.item < 0 || size_t(placed.item) >= shapes.items.size()) __builtin_trap();
    (void)solid;
}

void Pose(CSkeletonSprite& sprite)
{
    SkeletonInstance instance(sprite);
    CountEvents events;
    instance.state.listener = &events;
    InstancePlacement place;
    place.x = 50, place.y = 40;
    for (int32_t frame = 0; frame < 40; frame += 7) {
        place.frame = frame;
        instance.CollidePoint(place, 50, 40);
        instance.CollideLine(place, 0, 0, 100, 80);
    }
    for (const SkeletonAnimation& animation : sprite.data.animations) {
        instance.SetAnimation(animation.name.c_str(), 1);
        instance.state.Update(0.1f);
        instance.state.Apply(instance.skeleton);
    }
    instance.skeleton.UpdateWorldTransform();
    for (size_t slot = 0; slot < instance.skeleton.slots.size(); ++slot) {
        std::vector<float> vertices;
        instance.skeleton.ComputeVertices(int32_t(slot), vertices);
    }
    for (int32_t order : instance.skeleton.drawOrder)
        if (order < 0 || size_t(order) >= instance.skeleton.slots.size()) __builtin_trap();
    for (size_t bone = 0; bone < instance.skeleton.bones.size(); ++bone)
        instance.GetBoneWorld(int32_t(bone));
    instance.state.listener = nullptr;
    SkeletonInstance copy(instance);
    place.frame = 3;
    copy.CollidePoint(place, 50, 40);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FixedRate rate;
    FrameRates.Install(&rate);
    if (size == 0)
        return 0;
    const uint8_t choice = data[0] % 3;
    ++data, --size;
    if (choice == 0) {
        Vector(data, size);
    } else if (choice == 1) {
        SkeletonAtlas atlas;
        SkeletonAtlas_Read(reinterpret_cast<const char*>(data), size, atlas);
    } else {
        CSkeletonSprite sprite;
        if (SkeletonAtlas_Read(kAtlas, sizeof(kAtlas) - 1, sprite.atlas))
            __builtin_trap();
        std::string error;
        if (!SkeletonData_Read(reinterpret_cast<const char*>(data), size, sprite.atlas, sprite.data, error))
            Pose(sprite);
    }
    return 0;
}
