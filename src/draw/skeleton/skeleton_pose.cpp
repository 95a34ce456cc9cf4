// Posing skeletons: bones in the set-up pose or animated by timelines (keys interpolated along
// their curves, mixed in by weight), world transforms from the root down with the inverse-kinematics
// constraints, attachment vertices on the screen, the events animations fire, and the bounding-box
// polygons with their point and segment tests.
#include <algorithm>
#include <cmath>

#include "draw/skeleton/skeleton_model.h"

namespace {

// Turns timeline keys into local bone, slot and draw-order values, and those into screen geometry.
// AnimationState moves the track times and fires events in Update, and Apply writes the pose.
// Skeleton::UpdateWorldTransform must run after that, because ToScreen, ComputeVertices and
// SkeletonBounds::Update read the world matrices as they were last left. Apply resets bones and
// draw order but not the slots, so attachments and colours carry over between calls. A Skeleton
// refers to its SkeletonData and points at attachments inside it, so that data must outlive the
// pose and stay where it is.
constexpr float kRadians = 3.14159265f / 180.0f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Index of the last key at or before `time` (0 when before the first), and how far toward the next.
size_t KeyAt(const std::vector<TimelineKey>& keys, float time, float& t)
{
    // The scan stops at the first key later than `time`, so of several keys with the same time the
    // last one counts. With keys at 0, 1 and 3 and a time of 1.5 it stops at k = 1, and t becomes
    // (1.5 - 1) / 2 = 0.25.
    size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].time <= time)
        ++k;
    t = 0;
    if (k + 1 < keys.size() && time > keys[k].time) {
        const float span = keys[k + 1].time - keys[k].time;
        t = span > 0 ? std::clamp((time - keys[k].time) / span, 0.0f, 1.0f) : 0.0f;
    }
    return k;
}

float KeyValue(const std::vector<TimelineKey>& keys, size_t k, float t, int value)
{
    const float a = keys[k].values[value];
    return k + 1 < keys.size() ? Lerp(a, keys[k + 1].values[value], Curve_Apply(keys[k], t)) : a;
}

// An angle difference brought into -180..180 degrees, so a mix turns the short way.
float Wrap(float degrees)
{
    // fmod keeps the sign and leaves less than a full turn, so one correction by 360 is enough:
    // 350 becomes -10 and -190 becomes 170.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180)
        degrees -= 360;
    else if (degrees < -180)
        degrees += 360;
    return degrees;
}

// A point of skeleton space in the bone's own space.
void WorldToLocal(const Bone& bone, float wx, float wy, float& lx, float& ly)
{
    const float dx = wx - bone.worldX, dy = wy - bone.worldY;
    const float det = bone.a * bone.d - bone.b * bone.c;
    // A bone scaled to 0 on one axis has no inverse; the origin is given instead of dividing by
    // zero.
    if (det == 0) {
        lx = ly = 0;
        return;
    }
    lx = (dx * bone.d - dy * bone.b) / det;
    ly = (dy * bone.a - dx * bone.c) / det;
}

float Cubic(float p1, float p2, float s)
{
    // The curve starts at 0 and ends at 1, so the r * r * r term drops out.
    const float r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

}  // namespace

float Curve_Apply(const TimelineKey& key, float t)
{
    switch (key.curve) {
    case CurveKind::Linear:
        return t;
    case CurveKind::Stepped:
        // With 0 the interpolation stays on this key's value until KeyAt moves on to the next key.
        return 0;
    case CurveKind::Bezier:
        break;
    }
    // x(s) rises from 0 to 1 as s does (control x values lie in 0..1): find s by halving, then y(s).
    float low = 0, high = 1;
    // 24 halvings narrow s to about 0.00000006, close to what a float can tell apart near 1.
    for (int step = 0; step < 24; ++step) {
        const float middle = (low + high) / 2;
        if (Cubic(key.bezier[0], key.bezier[2], middle) < t)
            low = middle;
        else
            high = middle;
    }
    return Cubic(key.bezier[1], key.bezier[3], (low + high) / 2);
}

Skeleton::Skeleton(const SkeletonData& skeletonData) : data(skeletonData)
{
    bones.resize(data.bones.size());
    slots.resize(data.slots.size());
    // The skin has to be in place before the set-up pose, whose slots look their attachments up
    // through it.
    if (data.defaultSkin >= 0)
        skin = &data.skins[size_t(data.defaultSkin)];
    SetToSetupPose();
}

void Skeleton::SetToSetupPose()
{
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose()
{
    // Only the local values go back; the world matrices stay stale until UpdateWorldTransform. The
    // root is reset too, so a caller that places the skeleton through the root has to do it again
    // afterwards.
    for (size_t k = 0; k < bones.size(); ++k) {
        const BoneData& setup = data.bones[k];
        Bone& bone = bones[k];
        bone.x = setup.x, bone.y = setup.y, bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX, bone.scaleY = setup.scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose()
{
    for (size_t k = 0; k < slots.size(); ++k) {
        const SlotData& setup = data.slots[k];
        Slot& slot = slots[k];
        slot.r = setup.r, slot.g = setup.g, slot.b = setup.b, slot.a = setup.a;
        slot.attachment = setup.attachment.empty() ? nullptr : FindAttachment(int32_t(k), setup.attachment);
    }
    SetDrawOrderToSetupPose();
}

void Skeleton::SetDrawOrderToSetupPose()
{
    drawOrder.resize(slots.size());
    for (size_t k = 0; k < slots.size(); ++k)
        drawOrder[k] = int32_t(k);
}

bool Skeleton::SetSkin(const std::string& name)
{
    const int32_t index = data.FindSkin(name);
    if (index < 0)
        return false;
    const SkeletonSkin* next = &data.skins[size_t(index)];
    for (size_t k = 0; k < slots.size(); ++k) {
        // A filled slot keeps the attachment it has, even one from the old skin. To change the
        // whole look the caller follows with SetSlotsToSetupPose, as SkeletonInstance::SetSkin
        // does.
        if (slots[k].attachment)
            continue;
        const std::string& setupName = data.slots[k].attachment;
        if (!setupName.empty())
            slots[k].attachment = next->Get(int32_t(k), setupName);
    }
    skin = next;
    return true;
}

const SkeletonAttachment* Skeleton::FindAttachment(int32_t slot, const std::string& name) const
{
    if (skin)
        if (const SkeletonAttachment* found = skin->Get(slot, name))
            return found;
    if (data.defaultSkin >= 0)
        return data.skins[size_t(data.defaultSkin)].Get(slot, name);
    return nullptr;
}

void Skeleton::UpdateBones()
{
    // Relies on parents standing before their children: a parent's matrix must be from this pass
    // when its child multiplies by it.
    for (size_t k = 0; k < bones.size(); ++k) {
        Bone& bone = bones[k];
        const float radians = bone.appliedRotation * kRadians;
        const float cosine = std::cos(radians), sine = std::sin(radians);
        // Scale first, then rotation. At 90 degrees with scaleX 2 and scaleY 1 this gives la = 0,
        // lb = -1, lc = 2, ld = 0, so the point (1, 0) lands on (0, 2).
        const float la = cosine * bone.scaleX, lb = -sine * bone.scaleY;
        const float lc = sine * bone.scaleX, ld = cosine * bone.scaleY;
        const int32_t parentIndex = data.bones[k].parent;
        if (parentIndex < 0) {
            bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
            bone.worldX = bone.x, bone.worldY = bone.y;
        } else {
            const Bone& parent = bones[size_t(parentIndex)];
            bone.a = parent.a * la + parent.b * lc;
            bone.b = parent.a * lb + parent.b * ld;
            bone.c = parent.c * la + parent.d * lc;
            bone.d = parent.c * lb + parent.d * ld;
            bone.worldX = parent.a * bone.x + parent.b * bone.y + parent.worldX;
            bone.worldY = parent.c * bone.x + parent.d * bone.y + parent.worldY;
        }
        // Rotation is read off the x axis. The scales are axis lengths and never negative, so the
        // sign of a mirrored scale is lost in them.
        bone.worldRotation = std::atan2(bone.c, bone.a) / kRadians;
        bone.worldScaleX = std::hypot(bone.a, bone.c);
        bone.worldScaleY = std::hypot(bone.b, bone.d);
    }
}

void Skeleton::UpdateWorldTransform()
{
    // Starting again from the posed rotation keeps the last call's inverse kinematics out of the
    // places that targets and parents take now.
    for (Bone& bone : bones)
        bone.appliedRotation = bone.rotation;
    UpdateBones();
    for (const IkConstraintData& constraint : data.ikConstraints) {
        ApplyIk(constraint);
        UpdateBones();
    }
}

// The target's place is taken into the space the first bone's position lives in (its parent's, or
// skeleton space for the root); the rotations found there are mixed with the posed ones.
void Skeleton::ApplyIk(const IkConstraintData& constraint)
{
    const Bone& target = bones[size_t(constraint.target)];
    const int32_t first = constraint.bones[0];
    Bone& bone = bones[size_t(first)];
    const int32_t parentIndex = data.bones[size_t(first)].parent;
    float tx = target.worldX, ty = target.worldY;
    if (parentIndex >= 0)
        WorldToLocal(bones[size_t(parentIndex)], target.worldX, target.worldY, tx, ty);
    tx -= bone.x, ty -= bone.y;
    const auto mixTo = [&](Bone& turned, float radians) {
        // Turns the short way by the mix's share: from 170 toward -170 with a mix of 0.5 the
        // difference -340 wraps to 20, and the result is 180. The posed rotation itself is left
        // alone.
        turned.appliedRotation = turned.rotation + Wrap(radians / kRadians - turned.rotation) * constraint.mix;
    };
    if (constraint.bones.size() == 1) {
        mixTo(bone, std::atan2(ty, tx));
        return;
    }
    Bone& child = bones[size_t(constraint.bones[1])];
    const float childX = child.x * bone.scaleX, childY = child.y * bone.scaleY;
    // The child need not sit on the parent's x axis. The triangle below is solved for the straight
    // lines between joints, and this angle converts its result to bone rotations.
    const float offset = std::atan2(childY, childX);
    const float length1 = std::hypot(childX, childY);
    const float length2 = data.bones[size_t(constraint.bones[1])].length * child.scaleX * bone.scaleX;
    const float denominator = 2 * length1 * length2;
    // A zero length, or a negative one from a mirrored scale, gives no triangle to solve: the
    // parent alone aims the child's joint at the target.
    if (denominator < 0.0001f) {
        mixTo(bone, std::atan2(ty, tx) - offset);
        return;
    }
    // Law of cosines for the bend at the child. With lengths 3 and 4 and the target 5 away it is
    // (25 - 9 - 16) / 24 = 0, a right angle. A target out of reach gives more than 1, one too near
    // less than -1; the clamp then leaves the chain straight or folded where acos would return
    // NaN.
    const float cosine = std::clamp((tx * tx + ty * ty - length1 * length1 - length2 * length2) / denominator, -1.0f, 1.0f);
    const float childAngle = std::acos(cosine) * (constraint.bendPositive ? 1.0f : -1.0f);
    // With the parent unturned the tip would lie at (adjacent, opposite); the parent's angle is
    // the target's direction minus that point's, taken in one atan2. For lengths 3 and 4, a
    // positive right-angle bend and the target at (5, 0) it is atan2(-20, 15), about -53 degrees.
    const float adjacent = length1 + length2 * cosine, opposite = length2 * std::sin(childAngle);
    const float parentAngle = std::atan2(ty * adjacent - tx * opposite, tx * adjacent + ty * opposite);
    mixTo(bone, parentAngle - offset);
    mixTo(child, childAngle + offset);
}

void Skeleton::ToScreen(int32_t boneIndex, float bx, float by, float& sx, float& sy) const
{
    const Bone& bone = bones[size_t(boneIndex)];
    const float mx = bone.a * bx + bone.b * by + bone.worldX;
    const float my = bone.c * bx + bone.d * by + bone.worldY;
    // Skeleton space is y-up; the screen is y-down.
    sx = x + (flipX ? -mx : mx);
    sy = y - (flipY ? -my : my);
}

bool Skeleton::ComputeVertices(int32_t slotIndex, std::vector<float>& out) const
{
    const SkeletonAttachment* attachment = slots[size_t(slotIndex)].attachment;
    if (!attachment)
        return false;
    const int32_t bone = data.slots[size_t(slotIndex)].bone;
    out.clear();
    if (attachment->type == AttachmentType::Region) {
        for (int k = 0; k < 4; ++k) {
            float sx, sy;
            ToScreen(bone, attachment->offset[k * 2], attachment->offset[k * 2 + 1], sx, sy);
            out.push_back(sx), out.push_back(sy);
        }
        return true;
    }
    if (attachment->type == AttachmentType::SkinnedMesh) {
        size_t at = 0;
        for (int32_t v = 0; v < attachment->vertexCount; ++v) {
            // Entries vary in length, so `at` walks the array: a vertex held by two bones takes 1
            // + 2 * 4 = 9 floats.
            const int32_t count = int32_t(attachment->vertices[at++]);
            float wx = 0, wy = 0;
            for (int32_t w = 0; w < count; ++w, at += 4) {
                float sx, sy;
                ToScreen(int32_t(attachment->vertices[at]), attachment->vertices[at + 1], attachment->vertices[at + 2], sx, sy);
                // Weights apply to finished screen positions, with the skeleton's x and y already
                // in them, so they must add up to 1 or the vertex drifts off the skeleton.
                wx += sx * attachment->vertices[at + 3];
                wy += sy * attachment->vertices[at + 3];
            }
            out.push_back(wx), out.push_back(wy);
        }
        return true;
    }
    for (int32_t v = 0; v < attachment->vertexCount; ++v) {
        float sx, sy;
        ToScreen(bone, attachment->vertices[size_t(v) * 2], attachment->vertices[size_t(v) * 2 + 1], sx, sy);
        out.push_back(sx), out.push_back(sy);
    }
    return true;
}

void Animation_Apply(const SkeletonAnimation& animation, Skeleton& skeleton, float time, bool loop, float alpha)
{
    // A looping time equal to the duration wraps to 0. Without looping, a time past the end holds
    // the last keys.
    if (loop && animation.duration > 0)
        time = std::fmod(time, animation.duration);
    for (const Timeline& timeline : animation.timelines) {
        if (timeline.keys.empty() || time < timeline.keys.front().time)
            continue;
        float t = 0;
        const size_t k = KeyAt(timeline.keys, time, t);
        switch (timeline.kind) {
        case TimelineKind::Rotate: {
            Bone& bone = skeleton.bones[size_t(timeline.target)];
            // Rotation keys are turns added to the set-up angle: with set-up 30 and a key of 20
            // the target is 50, and an alpha of 0.5 from 30 gives 40.
            const float target = skeleton.data.bones[size_t(timeline.target)].rotation + KeyValue(timeline.keys, k, t, 0);
            bone.rotation = Lerp(bone.rotation, target, alpha);
            break;
        }
        case TimelineKind::Translate: {
            Bone& bone = skeleton.bones[size_t(timeline.target)];
            const BoneData& setup = skeleton.data.bones[size_t(timeline.target)];
            bone.x = Lerp(bone.x, setup.x + KeyValue(timeline.keys, k, t, 0), alpha);
            bone.y = Lerp(bone.y, setup.y + KeyValue(timeline.keys, k, t, 1), alpha);
            break;
        }
        case TimelineKind::Scale: {
            Bone& bone = skeleton.bones[size_t(timeline.target)];
            const BoneData& setup = skeleton.data.bones[size_t(timeline.target)];
            bone.scaleX = Lerp(bone.scaleX, setup.scaleX * KeyValue(timeline.keys, k, t, 0), alpha);
            bone.scaleY = Lerp(bone.scaleY, setup.scaleY * KeyValue(timeline.keys, k, t, 1), alpha);
            break;
        }
        case TimelineKind::Attachment: {
            // Names cannot be blended, so the attachment changes at once whatever the alpha is.
            const std::string& name = timeline.keys[k].name;
            skeleton.slots[size_t(timeline.target)].attachment =
                name.empty() ? nullptr : skeleton.FindAttachment(timeline.target, name);
            break;
        }
        case TimelineKind::Colour: {
            Slot& slot = skeleton.slots[size_t(timeline.target)];
            slot.r = Lerp(slot.r, KeyValue(timeline.keys, k, t, 0), alpha);
            slot.g = Lerp(slot.g, KeyValue(timeline.keys, k, t, 1), alpha);
            slot.b = Lerp(slot.b, KeyValue(timeline.keys, k, t, 2), alpha);
            slot.a = Lerp(slot.a, KeyValue(timeline.keys, k, t, 3), alpha);
            break;
        }
        case TimelineKind::DrawOrder: {
            const std::vector<int32_t>& order = timeline.keys[k].order;
            if (order.empty())
                skeleton.SetDrawOrderToSetupPose();
            else
                skeleton.drawOrder.assign(order.begin(), order.end());
            break;
        }
        }
    }
}

void AnimationState::SetMix(const std::string& from, const std::string& to, float duration)
{
    for (AnimationMix& mix : mixes) {
        if (mix.from == from && mix.to == to) {
            mix.duration = duration;
            return;
        }
    }
    mixes.push_back({from, to, duration});
}

float AnimationState::Mix(const SkeletonAnimation* from, const SkeletonAnimation* to) const
{
    if (!from || !to)
        return 0;
    for (const AnimationMix& mix : mixes)
        if (mix.from == from->name && mix.to == to->name)
            return mix.duration;
    return 0;
}

void AnimationState::SetAnimation(int32_t track, const SkeletonAnimation* animation, bool loop)
{
    if (track < 0)
        return;
    if (size_t(track) >= tracks.size())
        tracks.resize(size_t(track) + 1);
    TrackEntry& entry = tracks[size_t(track)];
    TrackEntry next;
    next.animation = animation;
    next.loop = loop;
    next.mixDuration = Mix(entry.animation, animation);
    // Only the animation now playing is mixed out; one it was itself still replacing is dropped.
    // Its time goes along so that it moves on without a jump.
    if (next.mixDuration > 0) {
        next.previous = entry.animation;
        next.previousTime = entry.time;
    }
    entry = next;
}

void AnimationState::ClearTrack(int32_t track)
{
    if (track >= 0 && size_t(track) < tracks.size())
        tracks[size_t(track)] = TrackEntry{};
}

void AnimationState::FireEvents(int32_t track, const SkeletonAnimation& animation, float from, float to,
                                bool loop) const
{
    const float duration = animation.duration;
    if (!loop || duration <= 0) {
        // The span includes `from` but not `to`, so an event lying just where two updates meet
        // fires once, in the later one.
        for (const EventKey& event : animation.events)
            if (event.time >= from && event.time < to)
                listener->Event(track, event);
        return;
    }
    // Through the end of the loop and on from its start: the rest of this loop and then at most two
    // loops, however long the pass.
    float local = std::fmod(from, duration), remaining = to - from;
    // With a duration of 2, a pass from 1.5 to 4.5 covers 1.5 to 2, then 0 to 2, then 0 to 0.5.
    for (int pass = 0; pass < 3 && remaining > 0; ++pass) {
        const float end = std::min(local + remaining, duration);
        for (const EventKey& event : animation.events)
            if (event.time >= local && event.time < end)
                listener->Event(track, event);
        remaining -= end - local;
        local = 0;
    }
}

void AnimationState::Update(float seconds)
{
    for (size_t track = 0; track < tracks.size(); ++track) {
        TrackEntry& entry = tracks[track];
        if (!entry.animation)
            continue;
        // FireEvents uses the listener without a check, so the test belongs here; the span starts
        // at the time before it moves.
        if (listener && seconds > 0 && !entry.animation->events.empty())
            FireEvents(int32_t(track), *entry.animation, entry.time, entry.time + seconds, entry.loop);
        entry.time += seconds;
        entry.previousTime += seconds;
        entry.mixTime += seconds;
        if (entry.previous && entry.mixTime >= entry.mixDuration)
            entry.previous = nullptr;
    }
}

void AnimationState::Apply(Skeleton& skeleton) const
{
    // Animation_Apply blends from the values it finds, and a timeline touches just its own target,
    // so leftovers of the last pose would show through without this.
    skeleton.SetBonesToSetupPose();
    skeleton.SetDrawOrderToSetupPose();
    for (const TrackEntry& entry : tracks) {
        if (!entry.animation)
            continue;
        float alpha = 1;
        if (entry.previous) {
            // The outgoing animation is laid down in full and the new one blended over it: 0.1
            // seconds into a mix of 0.4 the alpha is 0.25.
            Animation_Apply(*entry.previous, skeleton, entry.previousTime, entry.loop, 1);
            alpha = entry.mixDuration > 0 ? std::min(entry.mixTime / entry.mixDuration, 1.0f) : 1.0f;
        }
        Animation_Apply(*entry.animation, skeleton, entry.time, entry.loop, alpha);
    }
}

void SkeletonBounds::Update(const Skeleton& skeleton)
{
    polygons.clear();
    minX = minY = 0, maxX = maxY = 0;
    bool first = true;
    for (size_t k = 0; k < skeleton.slots.size(); ++k) {
        const SkeletonAttachment* attachment = skeleton.slots[k].attachment;
        if (!attachment || attachment->type != AttachmentType::BoundingBox)
            continue;
        std::vector<float> polygon;
        skeleton.ComputeVertices(int32_t(k), polygon);
        for (size_t v = 0; v < polygon.size(); v += 2) {
            const float px = polygon[v], py = polygon[v + 1];
            if (first) {
                minX = maxX = px, minY = maxY = py, first = false;
            }
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
        polygons.push_back(std::move(polygon));
    }
}

bool SkeletonBounds::ContainsPoint(float px, float py) const
{
    for (const std::vector<float>& polygon : polygons) {
        bool inside = false;
        const size_t n = polygon.size() / 2;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = polygon[i * 2], yi = polygon[i * 2 + 1], xj = polygon[j * 2], yj = polygon[j * 2 + 1];
            // Counts the edges that a ray to the right crosses; an odd number means inside. In a
            // square from 0 to 10 the point (5, 5) crosses the right edge alone. The first test
            // also ensures that yi and yj differ, so the division is never by zero.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        if (inside)
            return true;
    }
    return false;
}

bool SkeletonBounds::IntersectsSegment(float x1, float y1, float x2, float y2) const
{
    const auto cross = [](float ax, float ay, float bx, float by) { return ax * by - ay * bx; };
    for (const std::vector<float>& polygon : polygons) {
        const size_t n = polygon.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            const float x3 = polygon[i * 2], y3 = polygon[i * 2 + 1], x4 = polygon[j * 2], y4 = polygon[j * 2 + 1];
            // t runs along the given segment and u along the edge, and both must lie in 0..1. For
            // (0, 5) to (10, 5) against the edge (5, 0) to (5, 10), d is 100 and both come to 0.5.
            const float d = cross(x2 - x1, y2 - y1, x4 - x3, y4 - y3);
            // Parallel lines, and segments without length, never count as crossing.
            if (d == 0)
                continue;
            const float t = cross(x3 - x1, y3 - y1, x4 - x3, y4 - y3) / d;
            const float u = cross(x3 - x1, y3 - y1, x2 - x1, y2 - y1) / d;
            if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
                return true;
        }
    }
    return false;
}
