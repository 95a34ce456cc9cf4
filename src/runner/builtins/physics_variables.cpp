/*
 * Implements the getters and setters behind the phy_ variables and registers them by name. Each
 * one finds the instance's body through PhysicsAccess, converts between the body's metres and
 * radians and the room's pixels and degrees, and answers false when something it needs is absent.
 * Rows that differ only in which quantity or component they touch share a template, with the
 * accessor's member pointer as a template argument. No state is kept here: body, scale and frame
 * rate are fetched again on each call.
 */
#include "runner/builtins/physics_variables.h"

#include <cmath>

#include "core/builtin_variables.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/rooms/room.h"
#include "runner/builtins/physics_variable_access.h"
#include "runner/builtins/variable_setter_values.h"
#include "runner/load/frame_timer.h"
#include "runner/load/game_header.h"
#include "runner/load/load_state.h"

// Every row answers false, leaving its out value (or the body) untouched, when the instance has no
// physics body; the world rows also when the current room has no physics world. Body quantities
// are single precision, so reads are computed in floats; a written real is scaled first and then
// rounded to a float once.
namespace {

// Widened so that the written direction multiplies in double precision while still using the same
// constant as RadiansToDegrees; a more exact pi here would make the two directions disagree
// slightly.
constexpr double kPiForRadians = static_cast<double>(kPiSingle);

CPhysicsObject* BodyOf(CInstance* self)
{
    // Body() takes a reference, so a null self has to be stopped here, before it is dereferenced.
    return self != nullptr ? PhysicsAccess().Body(*self) : nullptr;
}

// The body and the world's scale (metres per pixel), or null.
CPhysicsObject* BodyInWorld(CInstance* self, float& scale)
{
    CPhysicsObject* body = BodyOf(self);
    // The scale is asked for only once a body is found. Callers may use it only when the result is
    // not null, since a refusal can leave it at the caller's initial 0, which they would then
    // divide by.
    if (body == nullptr || !PhysicsAccess().WorldScale(scale))
        return nullptr;
    return body;
}

// The frame rate of the speed rows: the game speed in the layer model (with its fraction, where
// the world steps by its whole part), else the current room's speed; false outside a room.
bool FrameRate(float& rate)
{
    // Both sources need a current room, even the game speed, so the per-frame rows fail outside a
    // room whichever model is active.
    const CGameRoom* room = GameState_Get().currentRoom;
    if (room == nullptr)
        return false;
    rate = LoadState_Get().layerModelActive ? static_cast<float>(Runner_FrameTimer().CurrentFps())
                                            : static_cast<float>(room->speed);
    return true;
}

float RadiansToDegrees(float radians)
{
    // Evaluated in floats from left to right: a quarter turn of about 1.5708 radians gives 90.
    return radians * 180.0f / kPiSingle;
}

float DegreesToRadians(double degrees)
{
    // The whole expression is computed in double and narrowed once at the end: 90 degrees gives
    // about 1.5708 radians. Narrowing the degrees first would round twice.
    return Real_ToFloat(degrees * kPiForRadians / 180.0);
}

bool AboveHalf(const ScriptValue* value)
{
    // The comparison is strict, so 0.5 itself and every negative value count as false, while 0.6
    // counts as true.
    return SetterValue_ToReal(value) > 0.5;
}

// Rows of the body alone.

bool GetRotation(CInstance* self, int32_t, ScriptValue* out)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    out->SetReal(RadiansToDegrees(PhysicsAccess().Angle(*body)));
    return true;
}

bool SetRotation(CInstance* self, int32_t, const ScriptValue* value)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    float x = 0.0f;
    float y = 0.0f;
    // SetTransform writes position and angle together, so the current position is read first and
    // handed back unchanged. Without this read, turning a body would also move it to the world's
    // origin.
    PhysicsAccess().Position(*body, x, y);
    PhysicsAccess().SetTransform(*body, x, y, DegreesToRadians(SetterValue_ToReal(value)));
    // Box2D's SetTransform does not wake a sleeping body, so it is woken here.
    PhysicsAccess().SetAwake(*body, true);
    return true;
}

bool GetAngularVelocity(CInstance* self, int32_t, ScriptValue* out)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    out->SetReal(RadiansToDegrees(PhysicsAccess().AngularVelocity(*body)));
    return true;
}

bool SetAngularVelocity(CInstance* self, int32_t, const ScriptValue* value)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    PhysicsAccess().SetAngularVelocity(*body, DegreesToRadians(SetterValue_ToReal(value)));
    // Storing a velocity of 0 does not wake the body by itself; this call wakes it whatever value
    // was written.
    PhysicsAccess().SetAwake(*body, true);
    return true;
}

// A float quantity of the body read and written unchanged.
template <float (PhysicsVariableAccess::*Read)(CPhysicsObject&)>
bool GetBodyFloat(CInstance* self, int32_t, ScriptValue* out)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    // Calling a virtual method through a member pointer still dispatches to the installed layer's
    // override, so one template serves the fallback and the real layer alike.
    out->SetReal((PhysicsAccess().*Read)(*body));
    return true;
}

// No unit conversion takes place, so this suits only quantities that scripts see in the body's own
// units. Unlike the rotation setters, it does not wake the body.
template <void (PhysicsVariableAccess::*Write)(CPhysicsObject&, float)>
bool SetBodyFloat(CInstance* self, int32_t, const ScriptValue* value)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    (PhysicsAccess().*Write)(*body, Real_ToFloat(SetterValue_ToReal(value)));
    return true;
}

// A flag of the body: reads 1 or 0, set by a value above 0.5.
template <bool (PhysicsVariableAccess::*Read)(CPhysicsObject&)>
bool GetBodyFlag(CInstance* self, int32_t, ScriptValue* out)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    out->SetReal((PhysicsAccess().*Read)(*body) ? 1.0 : 0.0);
    return true;
}

// The number is reduced to a flag by AboveHalf before the write, so a later read gives 1 or 0 and
// not the number written: after writing 5, a flag that was accepted reads 1.
template <void (PhysicsVariableAccess::*Write)(CPhysicsObject&, bool)>
bool SetBodyFlag(CInstance* self, int32_t, const ScriptValue* value)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    (PhysicsAccess().*Write)(*body, AboveHalf(value));
    return true;
}

// The type to test for is fixed at compile time. The registered rows test for dynamic and for
// kinematic, so a static body reads 0 from both.
template <int32_t Type>
bool GetIsBodyType(CInstance* self, int32_t, ScriptValue* out)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    out->SetReal(PhysicsAccess().BodyType(*body) == Type ? 1.0 : 0.0);
    return true;
}

// The inverse of the awake flag: an awake body reads 0 and a sleeping one 1.
bool GetSleeping(CInstance* self, int32_t, ScriptValue* out)
{
    CPhysicsObject* body = BodyOf(self);
    if (body == nullptr)
        return false;
    out->SetReal(PhysicsAccess().IsAwake(*body) ? 0.0 : 1.0);
    return true;
}

// Rows that also need the world. A vector quantity of the body, one component (0 x, 1 y), in
// room pixels.
template <void (PhysicsVariableAccess::*Read)(CPhysicsObject&, float&, float&), int Component>
bool GetBodyVectorInPixels(CInstance* self, int32_t, ScriptValue* out)
{
    float scale = 0.0f;
    CPhysicsObject* body = BodyInWorld(self, scale);
    if (body == nullptr)
        return false;
    // Read always fills both components; Component then picks the one this row reports.
    float v[2] = {0.0f, 0.0f};
    (PhysicsAccess().*Read)(*body, v[0], v[1]);
    // Dividing by metres per pixel turns metres into pixels: 2 metres at a scale of 0.1 read as
    // 20.
    out->SetReal(v[Component] / scale);
    return true;
}

// Writes one component (in metres) of a vector quantity, keeping the other as the body has it.
template <void (PhysicsVariableAccess::*Read)(CPhysicsObject&, float&, float&),
          void (PhysicsVariableAccess::*Write)(CPhysicsObject&, float, float), int Component>
void WriteComponent(CPhysicsObject& body, float metres)
{
    // The body's setters take both components at once, so the other one is read first and written
    // back. Setting x to 5 on a body at (2, 3) writes (5, 3). Read and Write must name the same
    // quantity, or the untouched component would be overwritten with a foreign value.
    float v[2] = {0.0f, 0.0f};
    (PhysicsAccess().*Read)(body, v[0], v[1]);
    v[Component] = metres;
    (PhysicsAccess().*Write)(body, v[0], v[1]);
}

template <int Component>
bool SetPositionComponent(CInstance* self, int32_t, const ScriptValue* value)
{
    float scale = 0.0f;
    CPhysicsObject* body = BodyInWorld(self, scale);
    if (body == nullptr)
        return false;
    // The reverse of the read: 20 pixels at a scale of 0.1 become 2 metres.
    const float metres = Real_ToFloat(SetterValue_ToReal(value) * scale);
    WriteComponent<&PhysicsVariableAccess::Position, &PhysicsVariableAccess::SetPosition, Component>(*body, metres);
    return true;
}

// The written value is in pixels per second, so no frame rate is involved and the row works
// without asking for one; SetSpeedComponent is the per-frame counterpart.
template <int Component>
bool SetLinearVelocityComponent(CInstance* self, int32_t, const ScriptValue* value)
{
    float scale = 0.0f;
    CPhysicsObject* body = BodyInWorld(self, scale);
    if (body == nullptr)
        return false;
    const float metres = Real_ToFloat(SetterValue_ToReal(value) * scale);
    WriteComponent<&PhysicsVariableAccess::LinearVelocity, &PhysicsVariableAccess::SetLinearVelocity, Component>(
        *body, metres);
    return true;
}

// Speeds per frame: the velocity in pixels per second divided by the frame rate.
template <int Component>
bool GetSpeedComponent(CInstance* self, int32_t, ScriptValue* out)
{
    float scale = 0.0f;
    float rate = 0.0f;
    CPhysicsObject* body = BodyInWorld(self, scale);
    if (body == nullptr || !FrameRate(rate))
        return false;
    float v[2] = {0.0f, 0.0f};
    PhysicsAccess().LinearVelocity(*body, v[0], v[1]);
    // For example, 6 metres per second at a scale of 0.1 is 60 pixels per second, which at 60
    // frames per second reads as 1 pixel per frame.
    out->SetReal(v[Component] / scale / rate);
    return true;
}

template <int Component>
bool SetSpeedComponent(CInstance* self, int32_t, const ScriptValue* value)
{
    float scale = 0.0f;
    float rate = 0.0f;
    CPhysicsObject* body = BodyInWorld(self, scale);
    if (body == nullptr || !FrameRate(rate))
        return false;
    // Undoes the division in GetSpeedComponent: 1 pixel per frame at a scale of 0.1 and a rate of
    // 60 is stored as 6 metres per second. The body keeps a velocity per second, so a later change
    // of frame rate changes what the row reads though the body moves as before.
    const float metres = Real_ToFloat(SetterValue_ToReal(value) * scale * rate);
    WriteComponent<&PhysicsVariableAccess::LinearVelocity, &PhysicsVariableAccess::SetLinearVelocity, Component>(
        *body, metres);
    return true;
}

// Gives the length of the velocity in pixels per frame. Each component is converted before
// squaring, so components of 3 and 4 pixels per frame read as 5. The direction is lost, and the
// row is registered without a setter.
bool GetSpeed(CInstance* self, int32_t, ScriptValue* out)
{
    float scale = 0.0f;
    float rate = 0.0f;
    CPhysicsObject* body = BodyInWorld(self, scale);
    if (body == nullptr || !FrameRate(rate))
        return false;
    float vx = 0.0f;
    float vy = 0.0f;
    PhysicsAccess().LinearVelocity(*body, vx, vy);
    const float sx = vx / scale / rate;
    const float sy = vy / scale / rate;
    out->SetReal(std::sqrt(sx * sx + sy * sy));
    return true;
}

bool GetCollisionPoints(CInstance* self, int32_t, ScriptValue* out)
{
    float scale = 0.0f;
    // The scale is not used; the call only checks for a body and a world. Its success also proves
    // that self is not null, which the dereference below relies on.
    if (BodyInWorld(self, scale) == nullptr)
        return false;
    out->SetReal(PhysicsAccess().CollisionPointCount(*self));
    return true;
}

// The contact rows take the point number from the packed index as it is; the world refuses a
// number it cannot serve.
template <bool (PhysicsVariableAccess::*Read)(CInstance&, int32_t, float&, float&), int Component>
bool GetContactVector(CInstance* self, int32_t packedIndex, ScriptValue* out)
{
    float scale = 0.0f;
    if (BodyInWorld(self, scale) == nullptr)
        return false;
    float v[2] = {0.0f, 0.0f};
    // A refused point number makes the whole row fail before out is written, so the zeros above
    // never reach a script as if they were a contact.
    if (!(PhysicsAccess().*Read)(*self, packedIndex, v[0], v[1]))
        return false;
    // No division by the scale here: contact points already arrive in room pixels, and a normal is
    // a direction, so dividing it would spoil its length.
    out->SetReal(v[Component]);
    return true;
}

using A = PhysicsVariableAccess;

}  // namespace

void BuiltinVariables_RegisterPhysics()
{
    // Rows given nullptr in the last position have no setter. These are the mass data, the overall
    // speed, the type and sleep tests, the previous position and the contact rows.
    BuiltinVariable_Register("phy_rotation", GetRotation, SetRotation);
    BuiltinVariable_Register("phy_position_x", GetBodyVectorInPixels<&A::Position, 0>, SetPositionComponent<0>);
    BuiltinVariable_Register("phy_position_y", GetBodyVectorInPixels<&A::Position, 1>, SetPositionComponent<1>);
    BuiltinVariable_Register("phy_angular_velocity", GetAngularVelocity, SetAngularVelocity);
    BuiltinVariable_Register("phy_linear_velocity_x", GetBodyVectorInPixels<&A::LinearVelocity, 0>,
                             SetLinearVelocityComponent<0>);
    BuiltinVariable_Register("phy_linear_velocity_y", GetBodyVectorInPixels<&A::LinearVelocity, 1>,
                             SetLinearVelocityComponent<1>);
    // These rows read and write the same body velocity as phy_linear_velocity_x and
    // phy_linear_velocity_y, but per frame instead of per second, so writing one pair changes what
    // the other reads.
    BuiltinVariable_Register("phy_speed_x", GetSpeedComponent<0>, SetSpeedComponent<0>);
    BuiltinVariable_Register("phy_speed_y", GetSpeedComponent<1>, SetSpeedComponent<1>);
    BuiltinVariable_Register("phy_angular_damping", GetBodyFloat<&A::AngularDamping>,
                             SetBodyFloat<&A::SetAngularDamping>);
    BuiltinVariable_Register("phy_linear_damping", GetBodyFloat<&A::LinearDamping>,
                             SetBodyFloat<&A::SetLinearDamping>);
    BuiltinVariable_Register("phy_bullet", GetBodyFlag<&A::IsBullet>, SetBodyFlag<&A::SetBullet>);
    BuiltinVariable_Register("phy_fixed_rotation", GetBodyFlag<&A::IsFixedRotation>,
                             SetBodyFlag<&A::SetFixedRotation>);
    BuiltinVariable_Register("phy_active", GetBodyFlag<&A::IsActive>, SetBodyFlag<&A::SetActive>);
    // Mass and inertia are passed through in the body's own units, not scaled to pixels.
    BuiltinVariable_Register("phy_mass", GetBodyFloat<&A::Mass>, nullptr);
    BuiltinVariable_Register("phy_inertia", GetBodyFloat<&A::Inertia>, nullptr);
    BuiltinVariable_Register("phy_com_x", GetBodyVectorInPixels<&A::WorldCenter, 0>, nullptr);
    BuiltinVariable_Register("phy_com_y", GetBodyVectorInPixels<&A::WorldCenter, 1>, nullptr);
    BuiltinVariable_Register("phy_speed", GetSpeed, nullptr);
    BuiltinVariable_Register("phy_dynamic", GetIsBodyType<PhysicsBodyType::Dynamic>, nullptr);
    BuiltinVariable_Register("phy_kinematic", GetIsBodyType<PhysicsBodyType::Kinematic>, nullptr);
    BuiltinVariable_Register("phy_sleeping", GetSleeping, nullptr);
    BuiltinVariable_Register("phy_position_xprevious", GetBodyVectorInPixels<&A::PreviousPosition, 0>, nullptr);
    BuiltinVariable_Register("phy_position_yprevious", GetBodyVectorInPixels<&A::PreviousPosition, 1>, nullptr);
    BuiltinVariable_Register("phy_collision_points", GetCollisionPoints, nullptr);
    BuiltinVariable_Register("phy_collision_x", GetContactVector<&A::CollisionPoint, 0>, nullptr);
    BuiltinVariable_Register("phy_collision_y", GetContactVector<&A::CollisionPoint, 1>, nullptr);
    BuiltinVariable_Register("phy_col_normal_x", GetContactVector<&A::CollisionNormal, 0>, nullptr);
    BuiltinVariable_Register("phy_col_normal_y", GetContactVector<&A::CollisionNormal, 1>, nullptr);
}
