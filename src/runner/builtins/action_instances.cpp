// The actions that create, change and destroy instances, set an instance's sprite state, its
// alarms and its timeline.
#include "core/argument_getters.h"
#include "core/instance.h"
#include "core/random.h"
#include "runner/builtins/action_builtins.h"
#include "runner/builtins/action_support.h"
#include "runner/instances/instance_commands.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_queries.h"
#include "runner/objects/object_table.h"

namespace {

// Sizes the candidate array and bounds the random draw. The candidates fill arguments 0 to 3,
// which is why the position is read from 4 and 5.
constexpr int32_t kRandomChoices = 4;
constexpr int32_t kMirrorX = 1, kMirrorY = 2, kMirrorBoth = 3;

// Shared by the start, pause and stop actions. Only stop rewinds: a timeline paused at 12 starts
// again from 12, a stopped one from 0. The timeline's index, speed and loop setting stay as they
// are.
void SetTimelineRunning(CInstance* self, bool running, bool rewind)
{
    if (self == nullptr) return;
    self->timelineRunning = running;
    if (rewind) self->timelinePosition = 0.0f;
}

}  // namespace

namespace action {

GS_ACTION_HANDLER(kill_object) { action_kill_object_typed(self); }

GS_ACTION_HANDLER(create_object)
{
    if (argc < 3) return;
    const int32_t object = Arg_GetInt32(args, 0);
    Command_CreateInstance(object, Action_X(self, Arg_GetReal(args, 1)), Action_Y(self, Arg_GetReal(args, 2)));
}

GS_ACTION_HANDLER(create_object_motion)
{
    if (argc < 5) return;
    const int32_t object = Arg_GetInt32(args, 0);
    const float x = Action_X(self, Arg_GetReal(args, 1));
    const float y = Action_Y(self, Arg_GetReal(args, 2));
    // Only the position goes through the relative conversion here; the last two arguments are
    // passed on as given.
    Command_CreateMovingInstance(object, x, y, Arg_GetFloat(args, 3), Arg_GetFloat(args, 4));
}

// One of the four objects drawn until an existing one comes up; nothing when none exists.
GS_ACTION_HANDLER(create_object_random)
{
    if (argc < 6) return;
    int32_t objects[kRandomChoices];
    // Guards the loop below, which would never end if none of the four objects existed.
    bool any = false;
    for (int32_t i = 0; i < kRandomChoices; ++i) {
        objects[i] = Arg_GetInt32(args, i);
        any = any || Object_Exists(objects[i]);
    }
    const float x = Action_X(self, Arg_GetReal(args, 4));
    const float y = Action_Y(self, Arg_GetReal(args, 5));
    if (!any) return;
    int32_t chosen = 0;
    // Drawing again on a missing object leaves the choice among the existing entries. An object
    // listed twice counts twice: with 5, 5, 7 and a missing one, even draws pick 5 two times in
    // three.
    do chosen = objects[Random_Int(kRandomChoices)];
    while (!Object_Exists(chosen));
    Command_CreateInstance(chosen, x, y);
}

GS_ACTION_HANDLER(change_object)
{
    if (self != nullptr && argc >= 2) Command_ChangeInstance(self, Arg_GetInt32(args, 0), Arg_GetBool(args, 1));
}

GS_ACTION_HANDLER(kill_position)
{
    if (argc >= 2) Command_PositionDestroy(Action_X(self, Arg_GetReal(args, 0)), Action_Y(self, Arg_GetReal(args, 1)));
}

// A subimage below 0 keeps image_index; the speed is always set.
GS_ACTION_HANDLER(sprite_set)
{
    if (self == nullptr || argc < 3) return;
    // The sprite is changed first, so the image index and speed written below are the values that
    // stand.
    Command_SetSprite(self, Arg_GetInt32(args, 0));
    const float subimage = Arg_GetFloat(args, 1);
    if (subimage >= 0.0f) self->imageIndex = subimage;
    self->imageSpeed = Arg_GetFloat(args, 2);
}

GS_ACTION_HANDLER(sprite_transform)
{
    if (self == nullptr || argc < 4) return;
    const float xscale = Arg_GetFloat(args, 0);
    const float yscale = Arg_GetFloat(args, 1);
    // The scales replace the current ones; they are not multiplied into them.
    Instance_SetXScale(*self, xscale);
    Instance_SetYScale(*self, yscale);
    Instance_SetAngle(*self, Arg_GetFloat(args, 2));
    const int32_t mirror = Arg_GetInt32(args, 3);
    // Mirroring negates the scale from the argument, not the instance's earlier scale, so
    // repeating the action gives the same result instead of flipping back. An xscale of -2 with
    // mirror 1 ends as 2. Value 3 passes both tests; values outside 1 to 3 pass neither.
    if (mirror == kMirrorX || mirror == kMirrorBoth) Instance_SetXScale(*self, -xscale);
    if (mirror == kMirrorY || mirror == kMirrorBoth) Instance_SetYScale(*self, -yscale);
}

GS_ACTION_HANDLER(sprite_color)
{
    if (self == nullptr || argc < 2) return;
    self->imageBlend = static_cast<uint32_t>(Arg_GetInt32(args, 0));
    self->imageAlpha = Arg_GetFloat(args, 1);
}

// A stopped alarm (-1) is set to the steps even when relative.
GS_ACTION_HANDLER(set_alarm)
{
    if (self == nullptr || argc < 2) return;
    const int32_t steps = Arg_GetInt32(args, 0);
    const int32_t alarm = Arg_GetInt32(args, 1);
    // Must come before the reference below is taken, since the alarm number indexes a fixed array.
    if (alarm < 0 || alarm >= kInstanceAlarmCount) return;
    int32_t& counter = self->alarm[alarm];
    // With 5 relative steps, a counter at 10 becomes 15 and one at 0 becomes 5. One at -1 also
    // becomes 5, where plain adding would give 4.
    counter = Action_Relative() && counter >= 0 ? counter + steps : steps;
}

GS_ACTION_HANDLER(set_timeline)
{
    if (self == nullptr || argc < 2) return;
    // Index and position are both replaced, whatever the relative flag says, and the timeline runs
    // at once. Speed and looping keep their earlier settings.
    self->timelineIndex = Arg_GetInt32(args, 0);
    self->timelinePosition = Arg_GetFloat(args, 1);
    self->timelineRunning = true;
}

GS_ACTION_HANDLER(set_timeline_position)
{
    if (self != nullptr && argc >= 1) self->timelinePosition = Action_Amount(self->timelinePosition, Arg_GetReal(args, 0));
}

GS_ACTION_HANDLER(set_timeline_speed)
{
    if (self != nullptr && argc >= 1) self->timelineSpeed = Action_Amount(self->timelineSpeed, Arg_GetReal(args, 0));
}

// Start 0 runs the timeline at once; loop 1 (and no other value) repeats it.
GS_ACTION_HANDLER(timeline_set)
{
    if (self == nullptr || argc < 4) return;
    self->timelineIndex = Arg_GetInt32(args, 0);
    self->timelinePosition = Arg_GetFloat(args, 1);
    // The sense is inverted: 0 means run, and any other value leaves the timeline stopped at the
    // given position.
    self->timelineRunning = Arg_GetInt32(args, 2) == 0;
    self->timelineLoop = Arg_GetInt32(args, 3) == 1;
}

GS_ACTION_HANDLER(timeline_start) { SetTimelineRunning(self, true, false); }
GS_ACTION_HANDLER(timeline_pause) { SetTimelineRunning(self, false, false); }
GS_ACTION_HANDLER(timeline_stop) { SetTimelineRunning(self, false, true); }

}  // namespace action

// Holds the null test for the kill_object handler, which passes its caller on unchecked.
void action_kill_object_typed(CInstance* self)
{
    if (self != nullptr) Command_DestroyInstance(self);
}
