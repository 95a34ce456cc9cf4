/*
 * Finds the pairs of instances that collide and runs their collision events. Depending on a game
 * option, pairs come from the object table's list of colliding object pairs or from a search of
 * the collision tree with the instances updated since the last pass. Both ways end in
 * Collision_ProcessPair, which tests the pair itself, so the searches need only supply likely
 * partners. The tree way gathers all its candidates before the first event runs; the list way runs
 * events while it walks.
 */
#include "runner/instances/collision_events.h"

#include <utility>
#include <vector>

#include "core/instance.h"
#include "runner/load/game_options.h"
#include "runner/instances/collision_tree.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_collision.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_path.h"
#include "runner/instances/sprite_service.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_list_walk.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"

namespace {

// The path position goes back together with the place, so that a later Instance_AdvancePath starts
// from where this step began.
void MoveBack(CInstance& instance)
{
    Instance_SetPosition(instance, instance.xPrevious, instance.yPrevious);
    instance.SetPathPosition(instance.pathPositionPrevious);
}

// An event on either side is enough, since a processed pair performs the event for both. An object
// that is not found counts as having none.
bool SeesCollision(const CInstance& a, const CInstance& b)
{
    const CGameObject* objectA = Object_Get(a.objectIndex);
    const CGameObject* objectB = Object_Get(b.objectIndex);
    return (objectA && objectA->HasEvent(EventType::Collision, b.objectIndex)) ||
           (objectB && objectB->HasEvent(EventType::Collision, a.objectIndex));
}

// Own instances of an object, the next node read before each visit.
template <typename Visit>
void ForEachOwnInstance(const CGameObject& object, Visit visit)
{
    const ObjectInstanceList::Node* next = nullptr;
    for (const ObjectInstanceList::Node* node = object.Instances().First(); node && node->instance; node = next) {
        next = node->next;
        visit(*node->instance);
    }
}

void HandleCollisionList()
{
    for (int32_t i = 0; i < Object_Lists_CollisionPairCount(); ++i) {
        // Copied out, and the count is asked again each round, because the events run below may
        // change the table.
        const CollisionPair pair = Object_Lists_CollisionPairs()[i];
        const CGameObject* first = Object_Get(pair.first);
        const CGameObject* second = Object_Get(pair.second);
        if (!pair.active || !first || !second || !first->Instances().First())
            continue;
        const uint64_t stamp = EventPass_Begin();
        ForEachOwnInstance(*first, [&](CInstance& a) {
            if (EventPass_Skips(&a, stamp))
                return;
            // The first instance is tested again before each partner, as the event of an earlier
            // pair may have changed whether it is to be skipped.
            ForEachOwnInstance(*second, [&](CInstance& b) {
                if (!EventPass_Skips(&b, stamp) && !EventPass_Skips(&a, stamp))
                    Collision_ProcessPair(a, b, false);
            });
        });
    }
}

// Whether the instance's collision sprite is animated with precise masks.
bool SearchesEveryPass(const CInstance& instance)
{
    InstanceSpriteInfo sprite;
    return instance.preciseMask && Sprites().Find(instance.MaskSpriteIndex(), sprite) && sprite.frameCount > 1;
}

struct CandidateSearch {
    CInstance* self;
    std::vector<std::pair<CInstance*, CInstance*>>* candidates;
    int32_t pass;
};

// An instance that already searched in this pass carries its number and is passed over. If A and B
// were both updated and A searches first, A records the pair and B then skips A, so it is
// processed once.
bool AddCandidate(CInstance* found, void* context)
{
    auto& search = *static_cast<CandidateSearch*>(context);
    if (found != search.self && found->collisionStamp != search.pass && SeesCollision(*search.self, *found))
        search.candidates->emplace_back(search.self, found);
    return true;
}

void HandleCollisionTree()
{
    CollisionTreeState& state = CollisionTreeState_Get();
    std::vector<std::pair<CInstance*, CInstance*>>& candidates = state.candidates;
    candidates.clear();
    if (state.tree) {
        CollisionTree().Refresh();
        std::vector<CInstance*>& again = state.searchAgain;
        again.clear();
        Collision_ForEachUpdated([&](CInstance& a) {
            Collision_Unlink(a.collisionLinks[1]);
            // An object with collisions off is never filed, and never looks for partners either.
            if (!a.IsLive() || !Collision_Enabled(a))
                return;
            CandidateSearch search{&a, &candidates, state.passNumber};
            state.tree->Search(a.bbox, AddCandidate, &search);
            if (SearchesEveryPass(a))
                again.push_back(&a);
            // Stamped after its own search, so that those searching later leave it out.
            a.collisionStamp = state.passNumber;
        });
        // Moves on so that the stamps just given no longer match in the next pass.
        ++state.passNumber;
        // An animated precise mask can change without the instance moving, so it is marked for the
        // next pass too. This waits until the walk over the updated instances is over.
        for (CInstance* instance : again)
            Collision_MarkTreeDirty(*instance);
    }
    // Indexed: an event may destroy instances but not touch the candidates.
    for (size_t i = 0; i < candidates.size(); ++i)
        Collision_ProcessPair(*candidates[i].first, *candidates[i].second, true);
}

class RunnerCollisionEvents final : public CollisionEventStage {
public:
    void Run() override { HandleCollision(); }
};

RunnerCollisionEvents g_stage;

}  // namespace

// The overlap is tested here even for tree candidates, which were gathered by bounding box and may
// have been moved by the events of earlier pairs.
void Collision_ProcessPair(CInstance& a, CInstance& b, bool treeMode)
{
    if (!Collision_Instance(a, b, true))
        return;
    if (treeMode)
        Collision_MarkTreeDirty(b);
    // With a solid partner both are back at their previous positions before the events run, so the
    // handlers see them there.
    if (a.solid || b.solid) {
        MoveBack(a);
        MoveBack(b);
    }
    Event_Perform(&a, &b, EventType::Collision, b.objectIndex);
    // The object index is read after the first event, so a change made there decides which event
    // runs here.
    Event_Perform(&b, &a, EventType::Collision, a.objectIndex);
    // Solid is asked again, since the events may have changed it. Both then take their step anew
    // with the speeds the events left: from x 100 with hspeed 4 to 104, or staying at 100 if a
    // handler set it to 0. If they still overlap, both go back.
    if (a.solid || b.solid) {
        Instance_AdvancePath(a);
        Instance_AdvancePath(b);
        Instance_SetPosition(a, a.x + a.hspeed, a.y + a.vspeed);
        Instance_SetPosition(b, b.x + b.hspeed, b.y + b.vspeed);
        if (Collision_Instance(a, b, true)) {
            MoveBack(a);
            MoveBack(b);
        }
    }
}

void HandleCollision()
{
    if (GameOptions_Get().Has(kOptionCollisionTree))
        HandleCollisionTree();
    else
        HandleCollisionList();
}

// The stage object lives as long as the program, so the reference may be kept.
CollisionEventStage& CollisionEvents_Runner() { return g_stage; }
