#pragma once
// Instance records for the core tests: made with the record's own constructor and deleted at the
// end of the test. The runner's bookkeeping (object lists, change lists, sprites) is not here.
#include <cstdint>
#include <memory>

#include "core/instance.h"

namespace instance_test {

using InstancePtr = std::unique_ptr<CInstance>;
inline InstancePtr MakeInstance(float x, float y, int32_t id = 100001, int32_t object = -1)
{
    return InstancePtr(new CInstance(x, y, id, object));
}

}  // namespace instance_test
