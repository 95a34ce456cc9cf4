/*
 * Writes script values, variable lists and whole instances into a debugger reply. Values go out as
 * a kind word followed by a payload whose form depends on the kind, and the variable lists are
 * built from them. An instance is a run of fixed-size fields closed by its variable list. No field
 * names travel with it, so the order of the writes is the format the debugger reads. Arrays,
 * objects and pointers go through the reference tables, so writing a reply also changes what the
 * debugger may ask for next.
 */
#include "debugger/debug_values.h"

#include "core/builtin_variables.h"
#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/script_object.h"
#include "core/slot_map.h"
#include "core/value.h"
#include "debugger/debug_game_view.h"
#include "debugger/debug_references.h"
#include "debugger/debug_wire.h"
#include "library/math_typed.h"

namespace {

// The bases keep the kinds of variable apart by number: slot 5 is sent as 5 for a global, 100005
// for an instance variable and 200005 for a local.
constexpr int32_t kInstanceVariableBase = 100000;
constexpr int32_t kLocalBase = 200000;
// Must equal the number of fields written for an instance with a body, or the two forms of the
// record would differ in length.
constexpr int32_t kPhysicsFields = 18;
constexpr float kPi = static_cast<float>(kMathPiFloat);

uint32_t Flag(bool on) { return on ? 1u : 0u; }

// Every set slot of an object as (base + slot, value), counted as it goes.
void WriteSlots(DebugReply& reply, QMObjectBase* object, int32_t base)
{
    // The count is only known after the walk, so its place is kept and filled in at the end. A
    // null object leaves a count of 0.
    const size_t count = reply.Placeholder();
    uint32_t written = 0;
    if (object) {
        if (object->HasDenseSlots()) {
            ScriptValue* slots = object->DenseSlots();
            for (uint32_t i = 0; i < object->SlotCount(); ++i) {
                // Unset slots are left out, which is why each value carries its number: globals
                // with only slots 0 and 3 set give a count of 2 and the numbers 0 and 3.
                if (slots[i].kindWord == ValueKind::Unset)
                    continue;
                reply.S32(base + static_cast<int32_t>(i));
                Debug_WriteValue(reply, slots[i]);
                ++written;
            }
        } else if (SlotMap* map = object->GetSlotMap()) {
            // The cursor starts before the first entry. It moves on in the loop condition, so
            // skipping an unset entry cannot stall the walk.
            int32_t cursor = -1;
            int32_t key = 0;
            while (ScriptValue* value = map->NextEntry(cursor, key)) {
                if (value->kindWord == ValueKind::Unset)
                    continue;
                reply.S32(base + key);
                Debug_WriteValue(reply, *value);
                ++written;
            }
        }
    }
    reply.Patch(count, written);
}

// For example, a quarter turn of pi / 2 radians gives 90.
float Degrees(float radians) { return radians * 180.0f / kPi; }

// The value of the built-in variable of that name for the instance, as a float; 0 when there is no
// such variable or its getter fails.
float BuiltinVariableValue(CInstance& instance, const char* name)
{
    const BuiltinVariable* row = BuiltinVariable_Row(BuiltinVariable_Find(name));
    ScriptValue value = ScriptValue::MakeReal(0.0);
    if (!row || !row->getter || !row->getter(&instance, NoArrayIndex, &value))
        return 0.0f;
    // A result of any kind but Real reads as 0. The number is copied out before the value is
    // released.
    const float result = value.Is(ValueKind::Real) ? static_cast<float>(value.real) : 0.0f;
    value.Release();
    return result;
}

// The eighteen physics fields: from the body itself, and the positions and velocities in room
// units through the built-in variables of the same names. Zeros without a body.
void WritePhysics(DebugReply& reply, CInstance& instance)
{
    DebugPhysicsBody body;
    if (!DebugGame().PhysicsBody(instance, body)) {
        // Each field is four bytes with or without a body, so the 72 bytes keep the timeline
        // fields that follow at the same place.
        for (int32_t i = 0; i < kPhysicsFields; ++i) reply.U32(0);
        return;
    }
    reply.U32(Flag(body.active));
    reply.U32(Flag(body.fixedRotation));
    reply.F32(Degrees(body.angularVelocity));
    // The order of the names is the order on the wire.
    for (const char* name : {"phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x", "phy_speed_y",
                             "phy_position_x", "phy_position_y"})
        reply.F32(BuiltinVariableValue(instance, name));
    reply.F32(Degrees(body.angle));
    reply.U32(Flag(body.bullet));
    reply.F32(BuiltinVariableValue(instance, "phy_com_x"));
    reply.F32(BuiltinVariableValue(instance, "phy_com_y"));
    // The body's type travels as two flags: type 2 gives 1 and 0, type 1 gives 0 and 1, and any
    // other type gives two zeros.
    reply.U32(Flag(body.type == 2));
    reply.U32(Flag(body.type == 1));
    reply.F32(body.inertia);
    reply.F32(body.mass);
    // Sent inverted: a body that is awake gives 0.
    reply.U32(Flag(!body.awake));
}

}  // namespace

void Debug_WriteValue(DebugReply& reply, const ScriptValue& value)
{
    // The kind goes first because it tells the reader how long the payload is.
    reply.U32(value.kindWord);
    switch (value.Kind()) {
    case ValueKind::Real:
    // A Bool is kept in the same field as a Real and also goes out as eight bytes.
    case ValueKind::Bool:
        reply.F64(value.real);
        break;
    case ValueKind::String:
        reply.String(value.str ? value.str->text : nullptr);
        break;
    case ValueKind::Array:
        // Only a handle is sent, not the elements, so an array that contains itself cannot make
        // this recurse. The reference table then keeps the array alive for a later request.
        reply.U64(DebugReferences_Array(value.arr));
        break;
    case ValueKind::Pointer:
        reply.U64(DebugReferences_Pointer(value.pointer));
        break;
    case ValueKind::Object:
        reply.U64(DebugReferences_Object(value.object));
        break;
    case ValueKind::Int32:
        reply.S32(value.i32);
        break;
    case ValueKind::Int64:
        // The bits go out unchanged: -1 becomes 0xFFFFFFFFFFFFFFFF.
        reply.U64(static_cast<uint64_t>(value.i64));
        break;
    // Kinds without a case, Unset among them, are complete with the kind word alone.
    default:
        break;
    }
}

void Debug_WriteInstance(DebugReply& reply, CInstance& instance)
{
    DebugSpriteFields sprite;
    // Fills the sprite fields, so it has to run before they are written: the image number halfway
    // through the record, the sizes and offsets after the bounding box.
    DebugGame().PrepareInstance(instance, sprite);
    reply.U32(static_cast<uint32_t>(instance.id));
    // Signed indexes keep their bit pattern, so -1 arrives as 0xFFFFFFFF.
    reply.U32(static_cast<uint32_t>(instance.objectIndex));
    reply.F32(instance.x);
    reply.F32(instance.y);
    reply.F32(instance.direction);
    reply.F32(instance.friction);
    reply.F32(instance.gravity);
    reply.F32(instance.gravityDirection);
    reply.F32(instance.hspeed);
    reply.F32(instance.vspeed);
    reply.F32(instance.speed);
    reply.F32(instance.xPrevious);
    reply.F32(instance.yPrevious);
    reply.U32(static_cast<uint32_t>(instance.spriteIndex));
    reply.F32(instance.imageAlpha);
    reply.F32(instance.imageAngle);
    reply.U32(instance.imageBlend);
    reply.F32(instance.imageIndex);
    reply.U32(static_cast<uint32_t>(sprite.imageNumber));
    reply.F32(instance.imageSpeed);
    reply.F32(instance.imageXScale);
    reply.F32(instance.imageYScale);
    for (int32_t i = 0; i < 12; ++i) reply.U32(static_cast<uint32_t>(instance.GetAlarm(i)));
    reply.U32(static_cast<uint32_t>(instance.pathIndex));
    reply.F32(instance.pathPosition);
    reply.F32(instance.pathPositionPrevious);
    reply.U32(static_cast<uint32_t>(instance.pathEndAction));
    reply.F32(instance.pathScale);
    reply.F32(instance.pathSpeed);
    reply.F32(instance.pathOrientation);
    reply.F32(instance.xStart);
    reply.F32(instance.yStart);
    reply.U32(Flag(instance.persistent));
    reply.F32(instance.depth);
    reply.U32(Flag(instance.visible));
    reply.S32(instance.maskIndex);
    reply.U32(Flag(instance.solid));
    // The edges go top, bottom, left, right, and as signed integers, unlike the float position.
    reply.S32(instance.bbox.top);
    reply.S32(instance.bbox.bottom);
    reply.S32(instance.bbox.left);
    reply.S32(instance.bbox.right);
    reply.F32(sprite.width);
    reply.F32(sprite.height);
    reply.F32(sprite.xOffset);
    reply.F32(sprite.yOffset);
    WritePhysics(reply, instance);
    reply.U32(static_cast<uint32_t>(instance.timelineIndex));
    reply.U32(Flag(instance.timelineRunning));
    reply.F32(instance.timelineSpeed);
    reply.F32(instance.timelinePosition);
    reply.U32(Flag(instance.timelineLoop));
    // The only part of variable length comes last, so every field before it has a constant offset
    // in the record.
    Debug_WriteInstanceVariables(reply, instance);
}

// A null object is allowed here and gives an empty list.
void Debug_WriteLocals(DebugReply& reply, QMObjectBase* locals) { WriteSlots(reply, locals, kLocalBase); }

void Debug_WriteInstanceVariables(DebugReply& reply, CInstance& instance)
{
    // The instance is itself the script object whose slots hold its variables.
    WriteSlots(reply, &instance, kInstanceVariableBase);
}

void Debug_WriteGlobals(DebugReply& reply) { WriteSlots(reply, GlobalVar_Object(), 0); }
