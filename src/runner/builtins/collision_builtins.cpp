/*
 * Answers script questions about which instances exist, which ones lie at a place or in a shape,
 * and how far away they are. Position and shape tests go to the Command_ queries, and the handlers
 * turn the outcome into an id, a truth value or a distance. FindNth chooses which list to walk
 * from the kind of target, and both instance_find and instance_exists rely on it. Distances are
 * measured between bounding boxes, axis by axis. No results are kept between calls, so each answer
 * reflects the lists as they stand at that moment.
 */
#include "runner/builtins/collision_builtins.h"

#include <cmath>
#include <cstdint>

#include "core/argument_getters.h"
#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "core/instance_id_map.h"
#include "core/core_settings.h"
#include "core/value.h"
#include "runner/instances/activation_changes.h"
#include "core/game_state.h"
#include "runner/builtins/instance_targets.h"
#include "runner/objects/game_object.h"
#include "runner/instances/instance_queries.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room.h"

namespace {

// Stands for "no distance" and is also the starting value of the search for the smallest one, so a
// real gap of 1000000 or more is never taken as nearer.
constexpr float kFarAway = 1000000.0f;

void ReturnInstance(ScriptValue& result, const CInstance* instance)
{
    result.SetReal(instance != nullptr ? instance->id : kTargetNoone);
}

void ReturnTruth(ScriptValue& result, bool truth) { result.SetReal(truth ? 1.0 : 0.0); }

// Arguments are read in order, so that the first wrong one is the one reported.
struct Point {
    float x;
    float y;
};
Point ReadPoint(const ScriptValue* args)
{
    const float x = Arg_GetFloat(args, 0);
    return {x, Arg_GetFloat(args, 1)};
}

// Four numbers in argument order. The corners are not sorted here; x1 may exceed x2 when it
// reaches a query.
struct Rectangle {
    float x1, y1, x2, y2;
};
Rectangle ReadRectangle(const ScriptValue* args)
{
    Rectangle r{};
    r.x1 = Arg_GetFloat(args, 0);
    r.y1 = Arg_GetFloat(args, 1);
    r.x2 = Arg_GetFloat(args, 2);
    r.y2 = Arg_GetFloat(args, 3);
    return r;
}

// obj, prec and notme of a shape query, from argument `first` on.
struct ShapeTarget {
    int32_t obj;
    bool precise;
    bool notMe;
};
// `first` is the number of shape arguments before the target: 2 for a point, 3 for a circle, 4 for
// a rectangle, ellipse or line. For a circle, obj, prec and notme are arguments 3, 4 and 5.
ShapeTarget ReadShapeTarget(const ScriptValue* args, int first)
{
    ShapeTarget target{};
    target.obj = Arg_GetInt32(args, first);
    target.precise = Arg_GetBool(args, first + 1);
    target.notMe = Arg_GetBool(args, first + 2);
    return target;
}

// -1 and -2 as the ids of self and other (when there is one); other targets unchanged.
int32_t ResolveSelfOther(int32_t obj, const CInstance* self, const CInstance* other)
{
    if (obj == kTargetSelf && self != nullptr)
        return self->id;
    if (obj == kTargetOther && other != nullptr)
        return other->id;
    return obj;
}

// The n-th live instance (from 0) of the list that starts at `first`, walked by `next`.
template <typename Node, typename InstanceOf, typename Next>
CInstance* NthLive(Node* first, int32_t n, InstanceOf instanceOf, Next next)
{
    int32_t count = 0;
    for (Node* node = first; node != nullptr; node = next(node)) {
        CInstance* instance = instanceOf(node);
        // Skipped instances do not use up an index. In a list of live, destroyed, live, n = 1
        // returns the third entry.
        if (!Instance_IsLive(instance))
            continue;
        if (count == n)
            return instance;
        ++count;
    }
    return nullptr;
}

// Targets below 0 other than "all" find nothing here, self and other included; callers that accept
// those resolve them first. A negative n finds nothing for any target.
CInstance* FindNth(int32_t obj, int32_t n)
{
    if (n < 0)
        return nullptr;
    if (obj == kTargetAll) {
        CGameRoom* room = Room_Current();
        if (room == nullptr)
            return nullptr;
        return NthLive(
            room->activeInstances.first, n, [](CInstance* instance) { return instance; },
            [](CInstance* instance) { return instance->next; });
    }
    if (obj >= kFirstInstanceId) {
        CInstance* instance = Instance_FindById(obj);
        // An instance id names a list of one, so only n = 0 can succeed.
        return n == 0 && Instance_IsLive(instance) ? instance : nullptr;
    }
    const CGameObject* object = obj >= 0 ? Object_Get(obj) : nullptr;
    if (object == nullptr)
        return nullptr;
    using Node = const ObjectInstanceList::Node;
    return NthLive(
        object->AllInstances().First(), n, [](Node* node) { return node->instance; },
        [](Node* node) { return node->next; });
}

// The callback receives nothing but a context pointer, so the question and its answer travel
// together in one struct.
struct ActivatedSearch {
    int32_t objectIndex;
    bool found;
};

// An instance activated earlier in this stage is not on its object's lists yet.
bool ActivatedThisStage(int32_t objectIndex)
{
    ActivatedSearch search{objectIndex, false};
    ActivationChanged_ForEach(
        [](void* context, CInstance* instance) {
            auto& s = *static_cast<ActivatedSearch*>(context);
            // The walk is not stopped after a match; testing `found` first spares the remaining
            // instances the other two tests.
            if (!s.found && Instance_IsLive(instance) && Instance_IsOfObject(instance, s.objectIndex))
                s.found = true;
        },
        &search);
    return search.found;
}

// The gap between two closed ranges, 0 when they share a value. The sign depends on which lies
// first: 0..10 against 15..20 gives -5, the reverse gives 5. The caller squares it, so the sign
// drops out.
int32_t AxisGap(int32_t aLow, int32_t aHigh, int32_t bLow, int32_t bHigh)
{
    if (aHigh < bLow)
        return aHigh - bLow;
    if (bHigh < aLow)
        return aLow - bHigh;
    return 0;
}

}  // namespace

bool instance_exists_typed(CInstance* self, CInstance* other, int32_t obj)
{
    if (obj == kTargetSelf)
        return Instance_IsLive(self);
    if (obj == kTargetOther)
        return Instance_IsLive(other);
    if (obj == kTargetAll)
        return FindNth(kTargetAll, 0) != nullptr;
    // The special targets must be handled above this line; what remains below 0, such as noone,
    // does not exist.
    if (obj < 0)
        return false;
    if (obj >= kFirstInstanceId)
        return Instance_IsLive(Instance_FindById(obj));
    if (!Object_Exists(obj))
        return false;
    // The lists are tried first. The walk over activation changes is needed only when they hold no
    // live instance, and it covers one that was activated moments ago.
    return FindNth(obj, 0) != nullptr || ActivatedThisStage(obj);
}

int32_t instance_number_typed(CInstance* self, CInstance* other, int32_t obj)
{
    if (obj == kTargetSelf)
        return Instance_IsLive(self) ? 1 : 0;
    if (obj == kTargetOther)
        return Instance_IsLive(other) ? 1 : 0;
    return Command_InstanceNumber(obj);
}

float Instance_BoxDistance(CInstance* a, CInstance* b)
{
    // The test is one-sided: `a` must be live, while `b` only has to be present. Swapping the
    // arguments can therefore change the answer.
    if (!Instance_IsLive(a) || b == nullptr || a == b)
        return kFarAway;
    const InstanceBox& boxA = Instance_FreshBox(*a);
    const InstanceBox& boxB = Instance_FreshBox(*b);
    const int32_t dx = AxisGap(boxA.left, boxA.right, boxB.left, boxB.right);
    const int32_t dy = AxisGap(boxA.top, boxA.bottom, boxB.top, boxB.bottom);
    // The squares are summed in 64 bits: a 32-bit sum overflows for gaps beyond about 46,000 pixels.
    const int64_t sum = int64_t{dx} * dx + int64_t{dy} * dy;
    // Gaps of 3 and 4 pixels give 5. If the boxes overlap on one axis, the result is the plain gap
    // on the other.
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

GS_BUILTIN_HANDLER(instance_find)
{
    const int32_t obj = Arg_GetInt32(args, 0);
    const int32_t n = Arg_GetInt32(args, 1);
    CInstance* found = FindNth(obj, n);
    // In object model mode the script gets an object reference, null included; otherwise an id or
    // -4. The other finders here return ids in both modes.
    if (CoreSettings_Get().objectModelMode)
        result.SetObject(found);
    else
        ReturnInstance(result, found);
}

GS_BUILTIN_HANDLER(instance_exists)
{
    ReturnTruth(result, instance_exists_typed(self, other, Arg_GetInt32(args, 0)));
}

GS_BUILTIN_HANDLER(instance_number)
{
    result.SetReal(instance_number_typed(self, other, Arg_GetInt32(args, 0)));
}

GS_BUILTIN_HANDLER(instance_position)
{
    const Point at = ReadPoint(args);
    ReturnInstance(result, Command_InstancePosition(at.x, at.y, Arg_GetInt32(args, 2)));
}

GS_BUILTIN_HANDLER(instance_nearest)
{
    const Point at = ReadPoint(args);
    ReturnInstance(result, Command_InstanceNearest(at.x, at.y, Arg_GetInt32(args, 2)));
}

GS_BUILTIN_HANDLER(instance_furthest)
{
    const Point at = ReadPoint(args);
    ReturnInstance(result, Command_InstanceFurthest(at.x, at.y, Arg_GetInt32(args, 2)));
}

GS_BUILTIN_HANDLER(instance_place)
{
    const Point at = ReadPoint(args);
    ReturnInstance(result, Command_InstancePlace(self, at.x, at.y, Arg_GetInt32(args, 2)));
}

GS_BUILTIN_HANDLER(instance_id_get)
{
    const int32_t n = Arg_GetInt32(args, 0);
    CGameRoom* room = Room_Current();
    CInstance* instance = room != nullptr && n >= 0 ? room->activeInstances.first : nullptr;
    // Takes n steps along the room's list. If the list ends first, `instance` becomes null and the
    // result is -4. Entries are counted without a live test, so n need not match the n of
    // instance_find.
    for (int32_t i = 0; instance != nullptr && i < n; ++i)
        instance = instance->next;
    ReturnInstance(result, instance);
}

GS_BUILTIN_HANDLER(place_free)
{
    const Point at = ReadPoint(args);
    ReturnTruth(result, Command_PlaceFree(self, at.x, at.y));
}

GS_BUILTIN_HANDLER(place_empty)
{
    const Point at = ReadPoint(args);
    ReturnTruth(result, Command_PlaceEmpty(self, at.x, at.y));
}

GS_BUILTIN_HANDLER(place_meeting)
{
    const float x = Arg_GetFloat(args, 0);
    const float y = Arg_GetFloat(args, 1);
    // The query gets an instance id in place of self or other. If that instance is missing, the
    // special target is passed on unchanged.
    const int32_t obj = ResolveSelfOther(Arg_GetInt32(args, 2), self, other);
    ReturnTruth(result, obj != kTargetNoone && Command_PlaceMeeting(self, obj, x, y));
}

// Empty means that no instance at all is met at the point, hence the negated test against "all".
GS_BUILTIN_HANDLER(position_empty)
{
    const Point at = ReadPoint(args);
    ReturnTruth(result, !Command_PositionMeeting(at.x, at.y, kTargetAll));
}

GS_BUILTIN_HANDLER(position_meeting)
{
    // Set first because the NoObject path returns without another write. This handler yields a
    // boolean, where place_meeting and the others yield the real 1 or 0.
    result.SetBool(false);
    // The target is read before the point, because it decides whether the coordinates are taken as
    // whole pixels or as floats. "All" takes the walk without asking for a method.
    const int32_t obj = ResolveSelfOther(Arg_GetInt32(args, 2), self, other);
    const int32_t method = obj == kTargetAll ? QueryMethod::Walk : Command_ChooseQueryMethod(obj);
    if (method == QueryMethod::NoObject)
        return;
    if (method == QueryMethod::Tree) {
        // The tree form reads the point as whole pixels (truncated).
        const int32_t x = Arg_GetInt32(args, 0);
        result.SetBool(Command_PositionMeetingInTree(x, Arg_GetInt32(args, 1), obj));
        return;
    }
    const Point at = ReadPoint(args);
    result.SetBool(Command_PositionMeeting(at.x, at.y, obj));
}

GS_BUILTIN_HANDLER(collision_point)
{
    const Point at = ReadPoint(args);
    const ShapeTarget target = ReadShapeTarget(args, 2);
    ReturnInstance(result, Command_CollisionPoint(self, at.x, at.y, target.obj, target.precise, target.notMe));
}

GS_BUILTIN_HANDLER(collision_rectangle)
{
    const Rectangle r = ReadRectangle(args);
    const ShapeTarget target = ReadShapeTarget(args, 4);
    ReturnInstance(result,
                   Command_CollisionRectangle(self, r.x1, r.y1, r.x2, r.y2, target.obj, target.precise, target.notMe));
}

GS_BUILTIN_HANDLER(collision_circle)
{
    const Point at = ReadPoint(args);
    const float r = Arg_GetFloat(args, 2);
    const ShapeTarget target = ReadShapeTarget(args, 3);
    // A circle is passed as an ellipse in its bounding square: centre 100,50 with radius 10
    // becomes 90,40 to 110,60.
    ReturnInstance(result, Command_CollisionEllipse(self, at.x - r, at.y - r, at.x + r, at.y + r, target.obj,
                                                    target.precise, target.notMe));
}

GS_BUILTIN_HANDLER(collision_ellipse)
{
    const Rectangle r = ReadRectangle(args);
    const ShapeTarget target = ReadShapeTarget(args, 4);
    ReturnInstance(result,
                   Command_CollisionEllipse(self, r.x1, r.y1, r.x2, r.y2, target.obj, target.precise, target.notMe));
}

GS_BUILTIN_HANDLER(collision_line)
{
    // Rectangle serves only as a reader of four numbers here; they are the two ends of the line.
    const Rectangle r = ReadRectangle(args);
    const ShapeTarget target = ReadShapeTarget(args, 4);
    ReturnInstance(result,
                   Command_CollisionLine(self, r.x1, r.y1, r.x2, r.y2, target.obj, target.precise, target.notMe));
}

GS_BUILTIN_HANDLER(distance_to_point)
{
    const double x = Arg_GetReal(args, 0);
    const double y = Arg_GetReal(args, 1);
    if (self == nullptr)
        return;
    const InstanceBox& box = Instance_FreshBox(*self);
    // The offset from the nearest edge, or 0 inside the box. With edges 10 and 20, x = 5 gives -5,
    // x = 26 gives 6 and x = 15 gives 0; squaring removes the sign.
    const double dx = x < box.left ? x - box.left : (x > box.right ? x - box.right : 0.0);
    const double dy = y < box.top ? y - box.top : (y > box.bottom ? y - box.bottom : 0.0);
    result.SetReal(std::sqrt(dx * dx + dy * dy));
}

GS_BUILTIN_HANDLER(distance_to_object)
{
    const int32_t obj = Arg_GetInt32(args, 0);
    float best = kFarAway;
    // Without self there is no box to measure from. Self, dead instances and a missing other all
    // measure kFarAway, so the walk need not leave them out.
    if (self != nullptr)
        ForEachTargetInstance(self, other, obj, [&](CInstance& candidate) {
            // The candidate goes first so that the live test falls on it and not on self.
            const float distance = Instance_BoxDistance(&candidate, self);
            if (distance < best)
                best = distance;
        });
    result.SetReal(best);
}
