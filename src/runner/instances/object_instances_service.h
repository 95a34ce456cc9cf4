#pragma once
// The object table and the frame's pending lists as the variable access and the with-iterators
// see them (core/object_instances.h). Runner_Wire installs it.
#include "core/object_instances.h"

ObjectInstanceService& ObjectInstances_Runner();
