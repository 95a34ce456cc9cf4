#pragma once
// What the runner asks of the script-object runtime of a game that uses the object model: its
// built-in objects while the header is read, the "resource" object once the chunks are loaded,
// the built-in variables of each new instance as accessor properties, and the collection of
// unreachable script objects at the start of each frame. The runtime installs itself here; without
// it no script object is made, so none is collected.
#include "platform/service_slot.h"
class CInstance;

class ObjectModelService {
public:
    virtual ~ObjectModelService() = default;
    virtual void CreateBuiltinObjects() = 0;
    virtual void BuildResourceObject() = 0;
    virtual void AddBuiltinAccessors(CInstance& instance) = 0;
    virtual void CollectGarbage() = 0;
};

// The installed runtime, or the one of a game without script objects.
// Installing null puts back the one without script objects.
extern constinit ServiceSlot<ObjectModelService> ObjectModel;
