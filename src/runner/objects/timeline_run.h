#pragma once
// Running timelines: each frame an instance whose timeline runs moves along it by its speed, and
// the moments it passes run in the order of travel (ascending forwards, descending backwards).
class CInstance;

// One step of the instance's timeline. Nothing when the timeline is not running, the index is
// negative, or the timeline is missing or has no moments. A moment that sets the position wins
// over the step; with the loop flag the position wraps past either end.
void Timeline_Advance(CInstance& instance);

// The timeline pass (HandleTimelines): one pass stamp, then every live instance of the current
// room's active list that existed when the pass began, in list order.
void HandleTimelines();
