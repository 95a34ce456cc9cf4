// Skeleton text: one JSON object with the arrays "bones", "ik", "slots", "skins" and "animations"
// (README: "Skeleton text"). Names refer to what came before them (a bone's parent is an earlier
// bone), and every index and count is checked, so damaged text is refused with an error text.
#include <json-c/json.h>

#include <algorithm>
#include <cmath>

#include "draw/skeleton/skeleton_model.h"

namespace {

// Carries the error text through all the Read functions. Each false they return comes from a Fail
// call, so an empty error at the end means the whole text was accepted.
struct Reader {
    std::string error;

    // Keeps the first reason only, and returns false so that a caller can report and leave in one
    // statement.
    bool Fail(const std::string& why)
    {
        if (error.empty())
            error = why;
        return false;
    }
};

// Looks up a member without taking a reference: the value belongs to the tree and lives only as
// long as the root does. json-c holds a JSON null as a null pointer, so a member set to null
// counts as absent, as does any member of something that is not an object.
json_object* Field(json_object* object, const char* key)
{
    json_object* value = nullptr;
    return json_object_is_type(object, json_type_object) && json_object_object_get_ex(object, key, &value) ? value
                                                                                                         : nullptr;
}

// Leaves out untouched when the field is absent, so callers put the default there first. An
// integer is accepted as well as a decimal number.
bool Number(Reader& reader, json_object* object, const char* key, float& out)
{
    json_object* value = Field(object, key);
    if (!value)
        return true;   // absent: the default stays
    if (!json_object_is_type(value, json_type_double) && !json_object_is_type(value, json_type_int))
        return reader.Fail(std::string("\"") + key + "\" is not a number");
    const double number = json_object_get_double(value);
    // Besides infinities and NaN, this refuses magnitudes above 1e9, which keeps later casts of
    // these values to int32_t in range.
    if (!std::isfinite(number) || std::fabs(number) > 1e9)
        return reader.Fail(std::string("\"") + key + "\" is out of range");
    out = float(number);
    return true;
}

// An absent optional field leaves out as it was. An empty string counts as present, so it
// satisfies required; callers that care test for it themselves.
bool Text(Reader& reader, json_object* object, const char* key, std::string& out, bool required)
{
    json_object* value = Field(object, key);
    if (!value)
        return required ? reader.Fail(std::string("\"") + key + "\" is missing") : true;
    if (!json_object_is_type(value, json_type_string))
        return reader.Fail(std::string("\"") + key + "\" is not a string");
    out = json_object_get_string(value);
    return true;
}

bool Flag(Reader& reader, json_object* object, const char* key, bool& out)
{
    json_object* value = Field(object, key);
    if (!value)
        return true;
    if (!json_object_is_type(value, json_type_boolean))
        return reader.Fail(std::string("\"") + key + "\" is not true or false");
    out = json_object_get_boolean(value) != 0;
    return true;
}

// An array field (absent: empty); false when it is there but no array.
bool Array(Reader& reader, json_object* object, const char* key, json_object*& out)
{
    out = Field(object, key);
    if (out && !json_object_is_type(out, json_type_array))
        return reader.Fail(std::string("\"") + key + "\" is not an array");
    return true;
}

// Lets the loops below treat an absent array, which Array hands back as null, like an empty one.
size_t Length(json_object* array) { return array ? json_object_array_length(array) : 0; }

// Appends to out without clearing it, so callers pass an empty vector. An absent field succeeds
// and adds nothing; where a certain count is needed, the caller checks it afterwards.
bool Floats(Reader& reader, json_object* object, const char* key, std::vector<float>& out)
{
    json_object* array = nullptr;
    if (!Array(reader, object, key, array))
        return false;
    for (size_t k = 0; k < Length(array); ++k) {
        json_object* item = json_object_array_get_idx(array, k);
        if (!json_object_is_type(item, json_type_double) && !json_object_is_type(item, json_type_int))
            return reader.Fail(std::string("\"") + key + "\" holds something that is not a number");
        const double number = json_object_get_double(item);
        if (!std::isfinite(number) || std::fabs(number) > 1e9)
            return reader.Fail(std::string("\"") + key + "\" holds a number out of range");
        out.push_back(float(number));
    }
    return true;
}

// Fills data.bones, which the ik, slot, skin and animation readers all search by name or check
// indices against, so it has to run first.
bool ReadBones(Reader& reader, json_object* root, SkeletonData& data)
{
    json_object* bones = nullptr;
    if (!Array(reader, root, "bones", bones))
        return false;
    if (Length(bones) == 0)
        return reader.Fail("the skeleton has no bones");
    for (size_t k = 0; k < Length(bones); ++k) {
        json_object* item = json_object_array_get_idx(bones, k);
        BoneData bone;
        std::string parent;
        if (!Text(reader, item, "name", bone.name, true) || !Text(reader, item, "parent", parent, false) ||
            !Number(reader, item, "length", bone.length) || !Number(reader, item, "x", bone.x) ||
            !Number(reader, item, "y", bone.y) || !Number(reader, item, "rotation", bone.rotation) ||
            !Number(reader, item, "scaleX", bone.scaleX) || !Number(reader, item, "scaleY", bone.scaleY))
            return false;
        if (!parent.empty()) {
            // The bone is not in data.bones yet, so only earlier bones can be found. That rules
            // out cycles and a bone being its own parent, and every parent index is lower than its
            // child's, so a single forward pass meets parents first.
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0)
                return reader.Fail("parent bone not found: " + parent);
        } else if (k > 0) {
            // Together with the lookup above, this leaves a single root, the first bone. An empty
            // "parent" string counts as no parent.
            return reader.Fail("only the first bone may lack a parent: " + bone.name);
        }
        data.bones.push_back(std::move(bone));
    }
    return true;
}

// Turns each slot's bone name into an index into data.bones. The order of the array matters, as
// the slot indices are what skins, timelines and draw orders store.
bool ReadSlots(Reader& reader, json_object* root, SkeletonData& data)
{
    json_object* slots = nullptr;
    if (!Array(reader, root, "slots", slots))
        return false;
    for (size_t k = 0; k < Length(slots); ++k) {
        json_object* item = json_object_array_get_idx(slots, k);
        SlotData slot;
        std::string bone;
        std::vector<float> colour;
        if (!Text(reader, item, "name", slot.name, true) || !Text(reader, item, "bone", bone, true) ||
            !Text(reader, item, "attachment", slot.attachment, false) || !Floats(reader, item, "color", colour))
            return false;
        slot.bone = data.FindBone(bone);
        if (slot.bone < 0)
            return reader.Fail("slot bone not found: " + bone);
        // With no colour, or an empty array, the slot keeps the defaults of SlotData; otherwise
        // all four channels must be given.
        if (!colour.empty()) {
            if (colour.size() != 4)
                return reader.Fail("a slot colour is not four numbers: " + slot.name);
            slot.r = colour[0], slot.g = colour[1], slot.b = colour[2], slot.a = colour[3];
        }
        data.slots.push_back(std::move(slot));
    }
    return true;
}

// Reads one attachment in the form its type asks for. Bones must be loaded already, since skinned
// vertices name them by index; out should be fresh, as the number arrays are appended to.
bool ReadAttachment(Reader& reader, json_object* item, const SkeletonData& data, const SkeletonAtlas& atlas,
                    SkeletonAttachment& out)
{
    std::string type = "region", path;
    if (!Text(reader, item, "name", out.name, true) || !Text(reader, item, "type", type, false) ||
        !Text(reader, item, "path", path, false))
        return false;
    // The path is the name looked up in the atlas. Without one the attachment's own name serves,
    // so an image needs a path only when the two differ.
    if (path.empty())
        path = out.name;
    // Handled before the atlas lookup because a bounding box has no image, so it must not fail for
    // want of a region.
    if (type == "boundingbox") {
        out.type = AttachmentType::BoundingBox;
        if (!Floats(reader, item, "vertices", out.vertices))
            return false;
        if (out.vertices.size() % 2 != 0 || out.vertices.size() < 6)
            return reader.Fail("a bounding box needs three or more x, y pairs: " + out.name);
        out.vertexCount = int32_t(out.vertices.size() / 2);
        return true;
    }
    const AtlasRegion* region = atlas.Find(path);
    if (!region)
        return reader.Fail("region not found in atlas: " + path);
    out.page = region->page;
    if (type == "region") {
        out.type = AttachmentType::Region;
        if (!Number(reader, item, "x", out.x) || !Number(reader, item, "y", out.y) ||
            !Number(reader, item, "rotation", out.rotation) || !Number(reader, item, "scaleX", out.scaleX) ||
            !Number(reader, item, "scaleY", out.scaleY))
            return false;
        // The region's pixel size is the default, set before the optional "width" and "height" are
        // read so that either can replace it alone.
        out.width = float(region->width), out.height = float(region->height);
        if (!Number(reader, item, "width", out.width) || !Number(reader, item, "height", out.height))
            return false;
        // Corners bottom-left, top-left, top-right, bottom-right (bone space is y-up).
        const float uvs[8] = {region->u, region->v2, region->u, region->v, region->u2, region->v, region->u2, region->v2};
        std::copy(uvs, uvs + 8, out.uvs);
        // Must come after the position, rotation, scale and size are final, as the corner offsets
        // are worked out from them once here.
        out.UpdateOffset();
        return true;
    }
    const bool skinned = type == "skinnedmesh";
    if (!skinned && type != "mesh")
        return reader.Fail("unknown attachment type: " + type);
    out.type = skinned ? AttachmentType::SkinnedMesh : AttachmentType::Mesh;
    std::vector<float> triangles;
    if (!Floats(reader, item, "vertices", out.vertices) || !Floats(reader, item, "uvs", out.meshUvs) ||
        !Floats(reader, item, "triangles", triangles))
        return false;
    if (out.meshUvs.size() % 2 != 0 || out.meshUvs.empty())
        return reader.Fail("a mesh has no whole uv pairs: " + out.name);
    // The uvs decide the vertex count for both kinds of mesh, because a skinned mesh's vertices
    // array varies in length with its weights.
    out.vertexCount = int32_t(out.meshUvs.size() / 2);
    // Mesh uvs are given over the region: onto the page.
    for (size_t k = 0; k < out.meshUvs.size(); k += 2) {
        // Linear mapping from the region's 0..1 to its part of the page: with region u 0.5 and u2
        // 0.75, a mesh u of 0.5 becomes 0.5 + 0.5 * 0.25 = 0.625.
        out.meshUvs[k] = region->u + out.meshUvs[k] * (region->u2 - region->u);
        out.meshUvs[k + 1] = region->v + out.meshUvs[k + 1] * (region->v2 - region->v);
    }
    // A plain mesh has one x, y pair for each u, v pair, so both arrays hold the same count of
    // numbers.
    if (!skinned && out.vertices.size() != out.meshUvs.size())
        return reader.Fail("a mesh's vertices and uvs differ in count: " + out.name);
    if (skinned) {
        // Per vertex: a bone count, then {bone, x, y, weight} for each.
        size_t at = 0;
        for (int32_t v = 0; v < out.vertexCount; ++v) {
            if (at >= out.vertices.size())
                return reader.Fail("a skinned mesh has fewer weights than vertices: " + out.name);
            const float count = out.vertices[at++];
            // The count must be whole, from 1 to 8, and its entries must fit in what is left. A
            // vertex with two bones takes 1 + 2 * 4 = 9 numbers. The range is tested before the
            // cast, so a negative count never reaches size_t.
            if (count < 1 || count > 8 || count != std::floor(count) || at + size_t(count) * 4 > out.vertices.size())
                return reader.Fail("a skinned mesh has a bad bone count: " + out.name);
            for (int32_t w = 0; w < int32_t(count); ++w, at += 4) {
                const float bone = out.vertices[at];
                // Bone indices arrive as floats, so fractions are refused along with numbers
                // outside data.bones.
                if (bone < 0 || bone >= float(data.bones.size()) || bone != std::floor(bone))
                    return reader.Fail("a skinned mesh names a bone that does not exist: " + out.name);
            }
        }
        // The walk has to end exactly at the end of the array; leftover numbers mean that the
        // weights and the uvs disagree about the vertex count.
        if (at != out.vertices.size())
            return reader.Fail("a skinned mesh has more weights than vertices: " + out.name);
    }
    if (triangles.size() % 3 != 0)
        return reader.Fail("a mesh's triangles are not whole: " + out.name);
    // Indices are checked as floats before the cast, so that each corner of a triangle names an
    // existing vertex by a whole number.
    for (float index : triangles) {
        if (index < 0 || index >= float(out.vertexCount) || index != std::floor(index))
            return reader.Fail("a mesh triangle names a vertex it does not have: " + out.name);
        out.triangles.push_back(uint16_t(index));
    }
    return true;
}

// Builds each skin's table of attachments, keyed by slot index and attachment name. Slots must be
// loaded first, since an entry naming an unknown slot is refused.
bool ReadSkins(Reader& reader, json_object* root, const SkeletonAtlas& atlas, SkeletonData& data)
{
    json_object* skins = nullptr;
    if (!Array(reader, root, "skins", skins))
        return false;
    for (size_t k = 0; k < Length(skins); ++k) {
        json_object* item = json_object_array_get_idx(skins, k);
        SkeletonSkin skin;
        json_object* attachments = nullptr;
        if (!Text(reader, item, "name", skin.name, true) || !Array(reader, item, "attachments", attachments))
            return false;
        for (size_t a = 0; a < Length(attachments); ++a) {
            json_object* entry = json_object_array_get_idx(attachments, a);
            std::string slotName;
            if (!Text(reader, entry, "slot", slotName, true))
                return false;
            const int32_t slot = data.FindSlot(slotName);
            if (slot < 0)
                return reader.Fail("attachment slot not found: " + slotName);
            SkeletonAttachment attachment;
            if (!ReadAttachment(reader, entry, data, atlas, attachment))
                return false;
            // The key copies the name before the move assignment empties the attachment. A second
            // entry with the same slot and name replaces the first.
            skin.attachments[{slot, attachment.name}] = std::move(attachment);
        }
        if (skin.name == "default")
            data.defaultSkin = int32_t(data.skins.size());
        data.skins.push_back(std::move(skin));
    }
    return true;
}

// "curve": "linear", "stepped", or [x1, y1, x2, y2], the bezier's control points with x in 0..1.
bool ReadCurve(Reader& reader, json_object* entry, TimelineKey& key)
{
    json_object* curve = Field(entry, "curve");
    if (!curve)
        return true;
    if (json_object_is_type(curve, json_type_string)) {
        const std::string name = json_object_get_string(curve);
        if (name == "stepped")
            key.curve = CurveKind::Stepped;
        else if (name != "linear")
            return reader.Fail("unknown curve: " + name);
        return true;
    }
    std::vector<float> points;
    if (!Floats(reader, entry, "curve", points))
        return false;
    // Only the x values, at positions 0 and 2, are limited, which keeps time from running
    // backwards along the curve; y may pass 0 or 1 to overshoot. The count is checked first
    // because the copy below fills key.bezier from all the points.
    if (points.size() != 4 || points[0] < 0 || points[0] > 1 || points[2] < 0 || points[2] > 1)
        return reader.Fail("a bezier curve is not four numbers with x in 0..1");
    key.curve = CurveKind::Bezier;
    std::copy(points.begin(), points.end(), key.bezier);
    return true;
}

// "order": every slot's name once, back to front; absent or empty gives the slots' own order.
bool ReadDrawOrder(Reader& reader, json_object* entry, const SkeletonData& data, std::vector<int32_t>& order)
{
    json_object* names = nullptr;
    if (!Array(reader, entry, "order", names))
        return false;
    if (Length(names) == 0)
        return true;
    if (Length(names) != data.slots.size())
        return reader.Fail("a draw order does not name every slot once");
    std::vector<bool> seen(data.slots.size(), false);
    for (size_t k = 0; k < Length(names); ++k) {
        json_object* name = json_object_array_get_idx(names, k);
        const int32_t slot =
            json_object_is_type(name, json_type_string) ? data.FindSlot(json_object_get_string(name)) : -1;
        // With the count equal to the number of slots, refusing unknown and repeated names is
        // enough to prove that no slot is left out.
        if (slot < 0 || seen[size_t(slot)])
            return reader.Fail("a draw order does not name every slot once");
        seen[size_t(slot)] = true;
        order.push_back(slot);
    }
    return true;
}

// Reads one timeline and its keys, resolving the target name to a slot or bone index according to
// the type. duration is shared by the animation's timelines and is only ever raised.
bool ReadTimeline(Reader& reader, json_object* item, const SkeletonData& data, Timeline& out, float& duration)
{
    std::string type, target;
    json_object* keys = nullptr;
    if (!Text(reader, item, "type", type, true) || !Array(reader, item, "keys", keys))
        return false;
    const bool onSlot = type == "attachment" || type == "color";
    if (type == "rotate") out.kind = TimelineKind::Rotate;
    else if (type == "translate") out.kind = TimelineKind::Translate;
    else if (type == "scale") out.kind = TimelineKind::Scale;
    else if (type == "attachment") out.kind = TimelineKind::Attachment;
    else if (type == "color") out.kind = TimelineKind::Colour;
    else if (type == "draworder") out.kind = TimelineKind::DrawOrder;
    else return reader.Fail("unknown timeline type: " + type);
    if (out.kind == TimelineKind::DrawOrder) {
        // A draw order concerns all slots at once, so it has no target to look up.
        out.target = -1;
    } else {
        if (!Text(reader, item, onSlot ? "slot" : "bone", target, true))
            return false;
        out.target = onSlot ? data.FindSlot(target) : data.FindBone(target);
        if (out.target < 0)
            return reader.Fail(std::string(onSlot ? "timeline slot not found: " : "timeline bone not found: ") + target);
    }
    // Starts below zero so that a first key at time 0 passes. Later keys may share a time with the
    // one before but not precede it.
    float last = -1;
    for (size_t k = 0; k < Length(keys); ++k) {
        json_object* entry = json_object_array_get_idx(keys, k);
        TimelineKey key;
        if (out.kind == TimelineKind::Scale)
            key.values[0] = key.values[1] = 1;
        if (!Number(reader, entry, "time", key.time))
            return false;
        if (key.time < 0 || key.time < last)
            return reader.Fail("timeline keys are not in time order");
        last = key.time;
        if (!ReadCurve(reader, entry, key))
            return false;
        bool ok = true;
        switch (out.kind) {
        case TimelineKind::Rotate:
            ok = Number(reader, entry, "angle", key.values[0]);
            break;
        case TimelineKind::Translate:
        case TimelineKind::Scale:
            ok = Number(reader, entry, "x", key.values[0]) && Number(reader, entry, "y", key.values[1]);
            break;
        case TimelineKind::Attachment:
            // The name is optional here: a key without one is accepted and keeps an empty name.
            ok = Text(reader, entry, "name", key.name, false);
            break;
        case TimelineKind::Colour: {
            std::vector<float> colour;
            ok = Floats(reader, entry, "color", colour);
            // Checked before the copy, which writes as many values as the array holds into
            // key.values.
            if (ok && colour.size() != 4)
                return reader.Fail("a colour key is not four numbers");
            if (ok)
                std::copy(colour.begin(), colour.end(), key.values);
            break;
        }
        case TimelineKind::DrawOrder:
            ok = ReadDrawOrder(reader, entry, data, key.order);
            break;
        }
        if (!ok)
            return false;
        out.keys.push_back(std::move(key));
    }
    // The keys are in time order, so the last one has the latest time.
    if (!out.keys.empty())
        duration = std::max(duration, out.keys.back().time);
    return true;
}

// "events": [{"time", "name", "int", "float", "string"}] in time order.
bool ReadEvents(Reader& reader, json_object* item, SkeletonAnimation& animation)
{
    json_object* events = nullptr;
    if (!Array(reader, item, "events", events))
        return false;
    for (size_t k = 0; k < Length(events); ++k) {
        json_object* entry = json_object_array_get_idx(events, k);
        EventKey event;
        float whole = 0;
        if (!Number(reader, entry, "time", event.time) || !Text(reader, entry, "name", event.name, true) ||
            !Number(reader, entry, "int", whole) || !Number(reader, entry, "float", event.floatValue) ||
            !Text(reader, entry, "string", event.stringValue, false))
            return false;
        if (event.time < 0 || (!animation.events.empty() && event.time < animation.events.back().time))
            return reader.Fail("events are not in time order");
        // The number is read as a float and loses any fraction towards zero: 2.7 gives 2. The
        // limit in Number keeps the cast in range.
        event.intValue = int32_t(whole);
        animation.duration = std::max(animation.duration, event.time);
        animation.events.push_back(std::move(event));
    }
    return true;
}

// "ik": [{"name", "bones": [one bone, or a parent and its child], "target", "bendPositive", "mix"}].
bool ReadIk(Reader& reader, json_object* root, SkeletonData& data)
{
    json_object* constraints = nullptr;
    if (!Array(reader, root, "ik", constraints))
        return false;
    for (size_t k = 0; k < Length(constraints); ++k) {
        json_object* item = json_object_array_get_idx(constraints, k);
        IkConstraintData constraint;
        json_object* bones = nullptr;
        std::string target;
        if (!Text(reader, item, "name", constraint.name, true) || !Array(reader, item, "bones", bones) ||
            !Text(reader, item, "target", target, true) || !Flag(reader, item, "bendPositive", constraint.bendPositive) ||
            !Number(reader, item, "mix", constraint.mix))
            return false;
        // An absent "bones" array has length 0 and is refused here too.
        if (Length(bones) < 1 || Length(bones) > 2)
            return reader.Fail("an ik constraint needs one or two bones: " + constraint.name);
        for (size_t b = 0; b < Length(bones); ++b) {
            json_object* name = json_object_array_get_idx(bones, b);
            const int32_t bone =
                json_object_is_type(name, json_type_string) ? data.FindBone(json_object_get_string(name)) : -1;
            if (bone < 0)
                return reader.Fail("ik bone not found in " + constraint.name);
            constraint.bones.push_back(bone);
        }
        // The order in the array matters: parent first, then its direct child. A grandchild is
        // refused, since the pair must share a joint.
        if (constraint.bones.size() == 2 && data.bones[size_t(constraint.bones[1])].parent != constraint.bones[0])
            return reader.Fail("an ik constraint's second bone is not the first one's child: " + constraint.name);
        constraint.target = data.FindBone(target);
        if (constraint.target < 0)
            return reader.Fail("ik target not found: " + target);
        // A bone cannot reach for itself, as its target would move along with it.
        if (std::find(constraint.bones.begin(), constraint.bones.end(), constraint.target) != constraint.bones.end())
            return reader.Fail("an ik constraint targets its own bone: " + constraint.name);
        if (constraint.mix < 0 || constraint.mix > 1)
            return reader.Fail("an ik mix lies outside 0..1: " + constraint.name);
        data.ikConstraints.push_back(std::move(constraint));
    }
    return true;
}

// Runs last because its timelines name both bones and slots. Each animation's duration ends up as
// the latest time among its timeline keys and events.
bool ReadAnimations(Reader& reader, json_object* root, SkeletonData& data)
{
    json_object* animations = nullptr;
    if (!Array(reader, root, "animations", animations))
        return false;
    for (size_t k = 0; k < Length(animations); ++k) {
        json_object* item = json_object_array_get_idx(animations, k);
        SkeletonAnimation animation;
        json_object* timelines = nullptr;
        if (!Text(reader, item, "name", animation.name, true) || !Array(reader, item, "timelines", timelines))
            return false;
        for (size_t t = 0; t < Length(timelines); ++t) {
            Timeline timeline;
            // Passing animation.duration by reference lets each timeline raise the same maximum.
            if (!ReadTimeline(reader, json_object_array_get_idx(timelines, t), data, timeline, animation.duration))
                return false;
            animation.timelines.push_back(std::move(timeline));
        }
        if (!ReadEvents(reader, item, animation))
            return false;
        data.animations.push_back(std::move(animation));
    }
    return true;
}

}  // namespace

// Computes the four corners of a region attachment in its bone's space: scale about the centre,
// rotate, then move by x, y. It must be called again whenever one of those fields or the size
// changes.
void SkeletonAttachment::UpdateOffset()
{
    const float radians = rotation * 3.14159265f / 180.0f;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const float halfW = width * scaleX / 2, halfH = height * scaleY / 2;
    const float corners[8] = {-halfW, -halfH, -halfW, halfH, halfW, halfH, halfW, -halfH};
    for (int k = 0; k < 4; ++k) {
        const float cx = corners[k * 2], cy = corners[k * 2 + 1];
        // A 20 x 10 region at scale 1, turned 90 degrees and placed at 5, 0, has its bottom-left
        // corner -10, -5 moved to 5 + 5 = 10 and -10 + 0 = -10.
        offset[k * 2] = cx * cosine - cy * sine + x;
        offset[k * 2 + 1] = cx * sine + cy * cosine + y;
    }
}

// Uses find so that a miss gives null and leaves the table unchanged, where operator[] would add
// an empty attachment.
const SkeletonAttachment* SkeletonSkin::Get(int32_t slot, const std::string& name) const
{
    const auto found = attachments.find({slot, name});
    return found != attachments.end() ? &found->second : nullptr;
}

// Returns the first match or -1. While ReadBones runs it sees only the bones added so far, and the
// parent check relies on that.
int32_t SkeletonData::FindBone(const std::string& name) const
{
    for (size_t k = 0; k < bones.size(); ++k)
        if (bones[k].name == name)
            return int32_t(k);
    return -1;
}

// Returns the first slot of that name, or -1; callers must test for -1 before using the result as
// an index.
int32_t SkeletonData::FindSlot(const std::string& name) const
{
    for (size_t k = 0; k < slots.size(); ++k)
        if (slots[k].name == name)
            return int32_t(k);
    return -1;
}

int32_t SkeletonData::FindSkin(const std::string& name) const
{
    for (size_t k = 0; k < skins.size(); ++k)
        if (skins[k].name == name)
            return int32_t(k);
    return -1;
}

// The pointer reaches into animations, so adding or removing animations can leave it dangling.
const SkeletonAnimation* SkeletonData::FindAnimation(const std::string& name) const
{
    for (const SkeletonAnimation& animation : animations)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

// Returns null on success and otherwise a pointer into error, which stays valid only while the
// caller keeps that string unchanged. out is filled as reading goes on, so after a failure it may
// hold part of a skeleton.
const char* SkeletonData_Read(const char* text, size_t length, const SkeletonAtlas& atlas, SkeletonData& out,
                              std::string& error)
{
    Reader reader;
    json_tokener* tokener = json_tokener_new();
    // The parser takes its length as an int, so a longer size is cut to the largest int instead of
    // wrapping to a negative one.
    json_object* root = tokener ? json_tokener_parse_ex(tokener, text, int(std::min<size_t>(length, INT32_MAX))) : nullptr;
    if (!root) {
        error = tokener ? std::string("bad JSON: ") + json_tokener_error_desc(json_tokener_get_error(tokener))
                        : "out of memory";
        if (tokener)
            json_tokener_free(tokener);
        return error.c_str();
    }
    // The parsed tree holds its own reference, so the tokener can go before the tree is read.
    json_tokener_free(tokener);
    if (!json_object_is_type(root, json_type_object))
        reader.Fail("the skeleton text is not an object");
    else if (ReadBones(reader, root, out) && ReadIk(reader, root, out) && ReadSlots(reader, root, out) &&
             ReadSkins(reader, root, atlas, out))
        ReadAnimations(reader, root, out);
    // Frees the whole tree, so it has to wait until all readers are done with the values borrowed
    // through Field. The skeleton keeps its own copies of the strings and numbers.
    json_object_put(root);
    if (reader.error.empty())
        return nullptr;
    error = reader.error;
    return error.c_str();
}
