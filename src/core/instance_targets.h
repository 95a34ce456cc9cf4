#pragma once
// The two values that split a query's or a with-block's target: kTargetAll stands for every
// instance; below kFirstInstanceId a target is an object index, from it up an instance id.
#include <cstdint>

constexpr int32_t kTargetAll = -3;
constexpr int32_t kFirstInstanceId = 100000;
