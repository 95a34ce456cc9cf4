#pragma once
// The runner's side of skeleton drawing: the "Animation Update" event of a posed instance runs
// through the event dispatch.
class SkeletonEventService;
SkeletonEventService& SkeletonEvents_Runner();
