#pragma once
// Variables by id and instances by target number: the switchboard between compiled code (and the
// interpreter) and the variable stores.
//
// Variable ids: 0 to the built-in table's count - 1 a built-in variable's row; 100000 + k the game
// variable in slot k of the object it is applied to. Any other id names nothing and is refused with
// a runtime error.
// Target numbers: -3 every instance of the current room's active list; any other negative number
// none; 0 to 99999 an object index (the instances of that object and of its descendants); 100000
// and up an instance id. An instance is live for a target when it is neither marked for destruction
// nor deactivated; an instance addressed by its id is reached even while deactivated.
#include <cstdint>

#include "core/access_result.h"
#include "core/instance_targets.h"
#include "core/object_instances.h"
#include "core/value.h"

class CInstance;
class QMObjectBase;

// The instances of an object and the pending lists are reached through ObjectInstances()
// (object_instances.h); the current room's active list through RoomInstances_CurrentList()
// (room_instances.h).

// On one object. A built-in row's getter and setter receive the object when it is an instance, else
// null; a getter or setter answering false is Failed. Reads fill out; writes to a row without setter
// fail and change nothing. An element index out of range answers IndexOutOfRange.
AccessResult Variable_GetById(QMObjectBase* object, int32_t id, int32_t packedIndex, ScriptValue* out);
AccessResult Variable_SetById(QMObjectBase* object, int32_t id, int32_t packedIndex, const ScriptValue* value);

// Reads from the first live instance a target reaches: by id (built-in or game variable), or by
// slot number (no 100000 offset). MissingTarget when the target reaches no instance (out is then
// left as it was).
AccessResult Variable_GetOnTarget(int32_t target, int32_t id, int32_t packedIndex, ScriptValue* out);
AccessResult Variable_GetSlotOnTarget(int32_t target, int32_t slot, int32_t packedIndex, ScriptValue* out);
// The halves of the two reads for an object index and for an instance id.
AccessResult Variable_GetOnObject(int32_t target, int32_t id, int32_t packedIndex, ScriptValue* out);
AccessResult Variable_GetOnInstanceId(int32_t target, int32_t id, int32_t packedIndex, ScriptValue* out);
AccessResult Variable_GetSlotOnObject(int32_t target, int32_t slot, int32_t packedIndex, ScriptValue* out);
AccessResult Variable_GetSlotOnInstanceId(int32_t target, int32_t slot, int32_t packedIndex, ScriptValue* out);

// Writes to every live instance a target reaches (an instance id: that instance unless it is marked
// for destruction). By id the result is that of the last write, or IndexOutOfRange when any write
// had an index out of range; a target that reaches no instance is the runtime error "Unable to
// find any instance for object index '%d'" (with " name '%s'" for an existing object) and
// MissingTarget; other negative targets fail quietly. By slot no runtime error is reported: the
// answer is done (or IndexOutOfRange) for every target but the negative ones other than -3.
AccessResult Variable_SetOnTarget(int32_t target, int32_t id, int32_t packedIndex, const ScriptValue* value);
AccessResult Variable_SetSlotOnTarget(int32_t target, int32_t slot, int32_t packedIndex, const ScriptValue* value);

// The name of the object a target stands for, for error texts ("<unknown_object>" when none).
const char* Variable_TargetObjectName(int32_t target);
