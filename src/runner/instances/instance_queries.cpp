/*
 * Answers questions about which instances are at a place, and destroys or changes those at a
 * point. A target is all instances, one instance id or an object index. Candidates come either
 * from a walk over lists (FirstTarget) or from the collision tree (SearchTree), and the same shape
 * test then decides, the first hit ending the search. Queries about self at another position move
 * it there for the test and put it back. With several hits, the walk returns the first in list
 * order and the tree the first it visits, which need not be the same instance.
 */
#include "runner/instances/collision_tree_service.h"
#include "runner/instances/instance_queries.h"

#include <algorithm>

#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_collision.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "runner/objects/game_object.h"
#include "runner/load/game_options.h"
#include "runner/instances/instance_changes.h"
#include "runner/instances/instance_commands.h"
#include "runner/instances/instance_geometry.h"
#include "runner/objects/object_table.h"

namespace {

// The running best squared distance of instance_nearest (the largest float) and instance_furthest.
constexpr double kNearestStart = 3.4028235e38;
// Below the smallest possible squared distance, so even a candidate at distance 0 wins over it.
constexpr double kFurthestStart = -1.0;

bool TreeOptionOn()
{
    return GameOptions_Get().Has(kOptionCollisionTree) && CollisionTree().Present();
}

// Calls found(instance) for each live target instance in target order, except `excluded`, until it
// answers true; returns that instance, or null.
template <typename Found>
CInstance* FirstTarget(int32_t obj, const CInstance* excluded, Found found)
{
    // The null test covers an id that Instance_FindById does not know. `found` runs last, so
    // callers that use it to count or compare see only live instances that are not excluded.
    const auto accepts = [&](CInstance* instance) {
        return instance != nullptr && instance != excluded && instance->IsLive() && found(instance);
    };
    if (obj == kTargetAll) {
        InstanceList* active = RoomInstances_CurrentList();
        if (active == nullptr)
            return nullptr;
        CInstance* next = nullptr;
        for (CInstance* instance = active->first; instance != nullptr; instance = next) {
            // Read before the test runs, so the walk does not depend on this instance's link
            // afterwards.
            next = instance->next;
            if (accepts(instance))
                return instance;
        }
        return nullptr;
    }
    // From kFirstInstanceId upwards the number is an instance id, so there is at most one
    // candidate and no list to walk.
    if (obj >= kFirstInstanceId) {
        CInstance* instance = Instance_FindById(obj);
        return accepts(instance) ? instance : nullptr;
    }
    const CGameObject* object = Object_Get(obj);
    if (object == nullptr)
        return nullptr;
    const ObjectInstanceList::Node* next = nullptr;
    for (const ObjectInstanceList::Node* node = object->AllInstances().First(); node != nullptr; node = next) {
        next = node->next;
        if (accepts(node->instance))
            return node->instance;
    }
    return nullptr;
}

// A tree search's visit: the candidate filters of the queries, then the shape test; the first hit
// ends the search.
struct TreeVisit {
    int32_t obj = kTargetAll;
    const CInstance* excluded = nullptr;
    bool solidOnly = false;
    // A plain function with a context pointer, since the visit itself is handed to the tree as a
    // `void*`. The context is a callable in the caller's frame, so a TreeVisit must not outlive
    // the search it was made for.
    bool (*test)(CInstance* candidate, void* context) = nullptr;
    void* testContext = nullptr;
    CInstance* hit = nullptr;
};

// A tree search is given only a box or a segment and can meet instances of other objects, so the
// target is checked for each candidate. An instance of a descendant object counts as one of `obj`.
bool MatchesTarget(const CInstance* instance, int32_t obj)
{
    if (obj == kTargetAll)
        return true;
    if (obj >= kFirstInstanceId)
        return instance->id == obj;
    return instance->objectIndex == obj || (instance->object != nullptr && instance->object->IsDescendantOf(obj));
}

bool VisitCandidate(CInstance* instance, void* context)
{
    auto& visit = *static_cast<TreeVisit*>(context);
    // Returning true lets the search go on, and false ends it. These cheap filters come before the
    // shape test, which may have to read masks.
    if (!instance->IsLive() || instance->ObjectKind != ObjectKindCode::Instance || !MatchesTarget(instance, visit.obj) ||
        instance == visit.excluded || (visit.solidOnly && !instance->solid))
        return true;
    if (!visit.test(instance, visit.testContext))
        return true;
    visit.hit = instance;
    return false;
}

template <typename Test>
CInstance* SearchTree(const InstanceBox& box, int32_t obj, const CInstance* excluded, bool solidOnly, Test& test)
{
    // Refreshed before each search; Command_CollisionLine, which does not come through here, does
    // the same for itself.
    CollisionTree().Refresh();
    // The lambda captures nothing, so it converts to a plain function pointer and gets the real
    // test back from the context.
    TreeVisit visit{obj, excluded, solidOnly,
                    [](CInstance* candidate, void* context) { return (*static_cast<Test*>(context))(candidate); },
                    &test, nullptr};
    CollisionTree().Search(box, VisitCandidate, &visit);
    return visit.hit;
}

// Self's box at its current (trial) position.
InstanceBox TrialBox(CInstance& self)
{
    // TrialPosition has just moved self, so the box must be prepared before it is read.
    Instance_PrepareBox(self);
    return self.bbox;
}

// Moves self to (x, y) for the length of a test and back afterwards.
class TrialPosition {
public:
    // The old position is saved in the initialiser list, before the body moves self. The
    // destructor restores it on whichever return ends the test. Copying is forbidden because a
    // copy would restore the position a second time.
    TrialPosition(CInstance& self, float x, float y) : m_self(self), m_x(self.x), m_y(self.y)
    {
        Instance_SetPosition(self, x, y);
    }
    ~TrialPosition() { Instance_SetPosition(m_self, m_x, m_y); }
    TrialPosition(const TrialPosition&) = delete;
    TrialPosition& operator=(const TrialPosition&) = delete;

private:
    CInstance& m_self;
    float m_x;
    float m_y;
};

// Self at (x, y) meets some live instance of the room (a solid one when `solidOnly`).
bool MeetsAny(CInstance& self, float x, float y, bool solidOnly)
{
    // Must be a named variable: an unnamed temporary would put self back before the test begins.
    TrialPosition trial(self, x, y);
    // The solid flag is checked first to spare the collision test for the others.
    auto meets = [&](CInstance* other) { return (!solidOnly || other->solid) && Collision_Instance(self, *other, true); };
    if (TreeOptionOn())
        return SearchTree(TrialBox(self), kTargetAll, &self, solidOnly, meets) != nullptr;
    // The walk still counts an instance deactivated earlier in this stage: it stays in the active
    // list until the stage ends. Only instances marked for destruction are left out.
    InstanceList* active = RoomInstances_CurrentList();
    if (active == nullptr)
        return false;
    CInstance* next = nullptr;
    for (CInstance* instance = active->first; instance != nullptr; instance = next) {
        next = instance->next;
        if (instance != &self && !instance->markedForDestruction && meets(instance))
            return true;
    }
    return false;
}

// The candidate strictly better than the running best, which starts at `startDistance`: a
// distance that is no number, or one past the start, never wins.
template <typename Compare>
CInstance* ByDistance(float x, float y, int32_t obj, double startDistance, Compare better)
{
    // Ids are refused: nearest and furthest compare the instances of an object or of the whole
    // room.
    if (obj >= kFirstInstanceId)
        return nullptr;
    CInstance* best = nullptr;
    double bestDistance = startDistance;
    // The callback answers false throughout, so FirstTarget visits all candidates; its own result
    // is not used.
    FirstTarget(obj, nullptr, [&](CInstance* instance) {
        const double dx = static_cast<double>(instance->x) - x;
        const double dy = static_cast<double>(instance->y) - y;
        // Squared distances sort like real ones without a root: an instance at (3, 4) seen from
        // (0, 0) scores 25. The strict comparison lets the earlier of two equally distant
        // instances win.
        const double distance = dx * dx + dy * dy;
        if (better(distance, bestDistance)) {
            best = instance;
            bestDistance = distance;
        }
        return false;
    });
    return best;
}

struct CountContext {
    int32_t objectIndex;
    int32_t count;
};

}  // namespace

int32_t Command_ChooseQueryMethod(int32_t obj)
{
    // An id needs one lookup, so the tree would gain nothing.
    if (obj >= kFirstInstanceId || !TreeOptionOn())
        return QueryMethod::Walk;
    const CGameObject* object = Object_Get(obj);
    if (object == nullptr)
        return QueryMethod::NoObject;
    const int32_t rootLevel = CollisionTree().RootLevel();
    // Few instances are walked, many are searched for in the tree: with root level 3, an object
    // with 2 instances is walked and one with 3 uses the tree. The callers here send a result
    // other than Tree to FirstTarget.
    return object->AllInstances().Count() >= rootLevel ? QueryMethod::Tree : QueryMethod::Walk;
}

// Uses the list walk whatever the number of instances. With `notMe` and a null self nothing is
// excluded.
CInstance* Command_CollisionPoint(CInstance* self, float x, float y, int32_t obj, bool precise, bool notMe)
{
    return FirstTarget(obj, notMe ? self : nullptr,
                       [&](CInstance* instance) { return Instance_CollidePoint(*instance, x, y, precise); });
}

CInstance* Command_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t obj, bool precise,
                                    bool notMe)
{
    return FirstTarget(obj, notMe ? self : nullptr,
                       [&](CInstance* instance) { return Instance_CollideEllipse(*instance, x1, y1, x2, y2, precise); });
}

CInstance* Command_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t obj,
                                      bool precise, bool notMe)
{
    const CInstance* excluded = notMe ? self : nullptr;
    auto hits = [&](CInstance* instance) { return Instance_CollideRectangle(*instance, x1, y1, x2, y2, precise); };
    if (Command_ChooseQueryMethod(obj) == QueryMethod::Tree) {
        // The corners may come in either order, so they are sorted first. The truncated box only
        // selects candidates; the test itself gets the original coordinates.
        const InstanceBox box{Float_ToInt32Trunc(std::min(x1, x2)), Float_ToInt32Trunc(std::min(y1, y2)),
                              Float_ToInt32Trunc(std::max(x1, x2)), Float_ToInt32Trunc(std::max(y1, y2))};
        return SearchTree(box, obj, excluded, false, hits);
    }
    return FirstTarget(obj, excluded, hits);
}

CInstance* Command_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t obj, bool precise,
                                 bool notMe)
{
    const CInstance* excluded = notMe ? self : nullptr;
    auto hits = [&](CInstance* instance) { return Instance_CollideLine(*instance, x1, y1, x2, y2, precise); };
    if (Command_ChooseQueryMethod(obj) == QueryMethod::Tree) {
        // Searches along the segment instead of through SearchTree, because the box around a long
        // slanted line would bring in many instances far from it.
        CollisionTree().Refresh();
        TreeVisit visit{obj, excluded, false,
                        [](CInstance* candidate, void* context) { return (*static_cast<decltype(hits)*>(context))(candidate); },
                        &hits, nullptr};
        CollisionTree().SearchSegment(Float_ToInt32Trunc(x1), Float_ToInt32Trunc(y1), Float_ToInt32Trunc(x2),
                                      Float_ToInt32Trunc(y2), VisitCandidate, &visit);
        return visit.hit;
    }
    return FirstTarget(obj, excluded, hits);
}

CInstance* Command_InstancePosition(float x, float y, int32_t obj)
{
    // Nothing is excluded, so the instance that asks can itself be the answer.
    return FirstTarget(obj, nullptr, [&](CInstance* instance) { return Instance_CollidePoint(*instance, x, y, true); });
}

bool Command_PositionMeeting(float x, float y, int32_t obj) { return Command_InstancePosition(x, y, obj) != nullptr; }

// Searches the tree without asking TreeOptionOn or Command_ChooseQueryMethod; that choice is the
// caller's. The box is a single pixel.
bool Command_PositionMeetingInTree(int32_t x, int32_t y, int32_t obj)
{
    auto covers = [&](CInstance* instance) {
        return Instance_CollidePoint(*instance, static_cast<float>(x), static_cast<float>(y), true);
    };
    return SearchTree(InstanceBox{x, y, x, y}, obj, nullptr, false, covers) != nullptr;
}

int32_t Command_InstanceNumber(int32_t obj)
{
    int32_t count = 0;
    FirstTarget(obj, nullptr, [&](CInstance*) {
        ++count;
        return false;
    });
    // An instance changed to this object during the stage joins the object's list only at the
    // stage's end, so it is counted from the change list: 3 in the list and 1 just changed give 4.
    // Only an exact object match counts here. The other targets do not go through an object's list
    // and need no such addition.
    if (obj != kTargetAll && obj < kFirstInstanceId && Object_Exists(obj)) {
        CountContext context{obj, 0};
        InstanceChanges_ForEachObjectChanged(
            [](void* data, CInstance* instance) {
                auto& counting = *static_cast<CountContext*>(data);
                if (instance->IsLive() && instance->objectIndex == counting.objectIndex)
                    ++counting.count;
            },
            &context);
        count += context.count;
    }
    return count;
}

CInstance* Command_InstanceNearest(float x, float y, int32_t obj)
{
    return ByDistance(x, y, obj, kNearestStart, [](double distance, double best) { return distance < best; });
}

CInstance* Command_InstanceFurthest(float x, float y, int32_t obj)
{
    return ByDistance(x, y, obj, kFurthestStart, [](double distance, double best) { return distance > best; });
}

CInstance* Command_InstancePlace(CInstance* self, float x, float y, int32_t obj)
{
    if (self == nullptr)
        return nullptr;
    // Lives until the function returns, so both searches below see self at (x, y).
    TrialPosition trial(*self, x, y);
    auto meets = [&](CInstance* other) { return Collision_Instance(*self, *other, true); };
    if (Command_ChooseQueryMethod(obj) == QueryMethod::Tree)
        return SearchTree(TrialBox(*self), obj, self, false, meets);
    return FirstTarget(obj, self, meets);
}

// Takes `obj` before x and y, the reverse of Command_InstancePlace.
bool Command_PlaceMeeting(CInstance* self, int32_t obj, float x, float y)
{
    return Command_InstancePlace(self, x, y, obj) != nullptr;
}

// Without a self there is nothing to collide, so the place counts as empty, and for
// Command_PlaceFree as free.
bool Command_PlaceEmpty(CInstance* self, float x, float y) { return self == nullptr || !MeetsAny(*self, x, y, false); }

bool Command_PlaceFree(CInstance* self, float x, float y) { return self == nullptr || !MeetsAny(*self, x, y, true); }

void Command_PositionDestroy(float x, float y)
{
    InstanceList* active = RoomInstances_CurrentList();
    if (active == nullptr)
        return;
    CInstance* next = nullptr;
    for (CInstance* instance = active->first; instance != nullptr; instance = next) {
        // Read first, because the call below may take the instance out of the walk. Unlike the
        // queries, this loop goes on after a hit and handles all instances at the point.
        next = instance->next;
        // The `destroyEventPerformed` test leaves out an instance whose destruction is already
        // under way, for example when its own destroy event calls this command.
        if (instance->IsLive() && !instance->destroyEventPerformed && Instance_CollidePoint(*instance, x, y, true))
            Command_DestroyInstance(instance);
    }
}

void Command_PositionChange(float x, float y, int32_t object, bool performEvents)
{
    // Checked once before the walk, so a missing object is reported a single time even when no
    // instance is at the point.
    if (!Object_Exists(object)) {
        // Command_ChangeInstance gives the message.
        Command_ChangeInstance(nullptr, object, performEvents);
        return;
    }
    InstanceList* active = RoomInstances_CurrentList();
    if (active == nullptr)
        return;
    CInstance* next = nullptr;
    for (CInstance* instance = active->first; instance != nullptr; instance = next) {
        next = instance->next;
        if (instance->IsLive() && Instance_CollidePoint(*instance, x, y, true))
            Command_ChangeInstance(instance, object, performEvents);
    }
}
