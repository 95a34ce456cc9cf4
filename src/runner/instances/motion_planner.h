#pragma once
// Moving an instance towards a goal around obstacles: one straight-line or potential-field step
// per call, or the whole walk simulated into a path (the instance ends where it started).
//
// The obstacle `object`: kTargetAll (-3) means every instance, and then `checkAll` chooses between
// place_empty (any instance blocks) and place_free (only solid ones block); any other value is an
// object index or instance id that must not be met (place_meeting), whatever `checkAll` says.
#include <cstdint>

#include "runner/load/runner_process.h"

class CInstance;
class CMotionPath;

// The potential-field settings (PotentialSettings, runner_process.h) are process-wide: neither a
// game's restart nor another pass of the restart loop puts them back.
// mp_potential_settings: stores the four settings, numbers below 1 (and NaN) raised to 1.
void Motion_PotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool rotateOnTheSpot);
const PotentialSettings& Motion_GetPotentialSettings();

// Whether the instance may stand at (x, y).
bool Motion_IsFree(CInstance& instance, float x, float y, int32_t object, bool checkAll);
// The direction in degrees from the first point to the second: counter-clockwise with y growing
// downwards, 0 for the same point.
double Motion_PointDirection(double x1, double y1, double x2, double y2);
// The difference of two angles, 0..180 degrees.
double Motion_AngleDifference(double a, double b);

// One step of at most `stepSize` straight towards (x, y), taken only where free; true when the
// goal was within the step (even when that last step was blocked).
bool Motion_LinearStep(CInstance& instance, float x, float y, float stepSize, int32_t object, bool checkAll);
// One potential-field step: straight when free, else the nearest free direction to either side
// within the turning limit; true only when the goal was within the step.
bool Motion_PotentialStep(CInstance& instance, float x, float y, float stepSize, int32_t object, bool checkAll);

// The walk of repeated steps recorded into the path (cleared, straight and open, points at speed
// 100: the start, every position reached, the goal); true when the goal was reached. False at once
// without a path or with a step size that is not above 0 (and, for the potential walk, a factor
// below 1). The linear walk fails when a step makes no progress; the potential walk when the path
// grows longer than factor x the straight distance or stays the same length for more than 100
// steps. Both stop on a position or length that is no longer a finite number.
bool Motion_LinearPath(CInstance& instance, CMotionPath* path, float x, float y, float stepSize, int32_t object,
                       bool checkAll);
bool Motion_PotentialPath(CInstance& instance, CMotionPath* path, float x, float y, float stepSize, float factor,
                          int32_t object, bool checkAll);
