/*
 * Advances timeline positions and runs the moments passed on the way. HandleTimelines walks the
 * active list and hands each eligible instance to Timeline_Advance, which turns the old and new
 * positions into a range of moment indices, runs it, and only then stores the new position and
 * wraps it. Moments are events that can change the instance or the timeline, so values needed
 * afterwards are copied first or looked up again.
 */
#include "runner/objects/timeline_run.h"

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/timeline.h"
#include "runner/objects/timeline_table.h"

namespace {

// Moments run by index; the timeline is looked up afresh for every moment because a moment may
// change or delete it (an index past its end then runs nothing).
void RunAscending(CInstance& instance, int32_t timelineIndex, int32_t from, int32_t to)
{
    // The range excludes `to`, so a moment exactly at the new position waits for the next step.
    // With a moment at 10 and speed 1, going from 9 to 10 runs nothing and going from 10 to 11
    // runs it.
    for (int32_t i = from; i < to; ++i)
        Event_PerformTimelineMoment(&instance, &instance, timelineIndex, i);
}

// From the last moment at or before `position` down through every moment after `end`.
void RunDescending(CInstance& instance, int32_t timelineIndex, int32_t from, float end)
{
    for (int32_t i = from; i >= 0; --i) {
        const CTimeLine* timeline = TimeLine_Get(timelineIndex);
        // The strict comparison leaves a moment exactly at `end` to the next step, which starts
        // there; otherwise it would run twice.
        if (timeline == nullptr || !(static_cast<double>(timeline->GetMomentTime(i)) > end))
            return;
        Event_PerformTimelineMoment(&instance, &instance, timelineIndex, i);
    }
}

// A position equal to the last step is not wrapped, because the moment there has yet to run. The
// overshoot is dropped: with the last step at 20, a position of 22 becomes 0, not 2.
void WrapLoopedPosition(CInstance& instance, int32_t timelineIndex, float speed)
{
    const CTimeLine* timeline = TimeLine_Get(timelineIndex);
    if (timeline == nullptr || timeline->GetMomentCount() == 0)
        return;
    const double lastStep = timeline->GetMomentTime(timeline->GetMomentCount() - 1);
    if (speed >= 0.0f && instance.timelinePosition > lastStep)
        instance.timelinePosition = 0.0f;
    else if (speed < 0.0f && instance.timelinePosition < 0.0f)
        instance.timelinePosition = static_cast<float>(lastStep);
}

}  // namespace

void Timeline_Advance(CInstance& instance)
{
    const int32_t timelineIndex = instance.timelineIndex;
    if (!instance.timelineRunning || timelineIndex < 0)
        return;
    const CTimeLine* timeline = TimeLine_Get(timelineIndex);
    if (timeline == nullptr || timeline->GetMomentCount() == 0)
        return;

    // Both are copied before any moment runs, so a moment that changes them does not alter the
    // step in progress.
    const float speed = instance.timelineSpeed;
    const float position = instance.timelinePosition;
    float newPosition = position;
    // With a previous position of 5 and a current one of 15, a moment at 10 runs. A jump backwards
    // gives an empty range and runs nothing.
    if (speed == 0.0f) {
        // Only the moments that a script's change of the position jumped over.
        RunAscending(instance, timelineIndex, timeline->FirstAtOrAfter(instance.timelinePositionPrevious),
                     timeline->FirstAtOrAfter(position));
    } else if (speed > 0.0f) {
        newPosition = position + speed;
        RunAscending(instance, timelineIndex, timeline->FirstAtOrAfter(position),
                     timeline->FirstAtOrAfter(newPosition));
    } else {
        newPosition = position + speed;
        RunDescending(instance, timelineIndex, timeline->LastAtOrBefore(position), newPosition);
    }

    // An unchanged position means that no moment moved it; a changed one is kept in place of the
    // step's result.
    if (instance.timelinePosition == position)
        instance.timelinePosition = newPosition;
    instance.timelinePositionPrevious = position;
    if (instance.timelineLoop)
        WrapLoopedPosition(instance, timelineIndex, speed);
}

void HandleTimelines()
{
    InstanceList* active = RoomInstances_CurrentList();
    if (active == nullptr)
        return;
    const uint64_t stamp = EventPass_Begin();
    CInstance* next = nullptr;
    for (CInstance* instance = active->first; instance != nullptr; instance = next) {
        // The link is read before the moments run, so the walk does not need the instance's own
        // link afterwards.
        next = instance->next;
        if (!instance->IsLive() || static_cast<uint64_t>(instance->creationStamp) > stamp)
            continue;
        Timeline_Advance(*instance);
    }
}
