// The instance rows of the built-in variable table: position and motion, identity, flags and
// alarms, depth, bounding box, sprite and image, path, timeline and layer, with four process-wide
// values registered among them. Rows read the fields of the instance they are applied to;
// setters that change geometry or motion go through the instance's own operations, which mark the
// box dirty and keep speeds and direction consistent.
#include <cmath>

#include "core/builtin_variables.h"
#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/instances/instance_changes.h"
#include "runner/input/display_service.h"
#include "runner/builtins/frame_measure_service.h"
#include "runner/builtins/physics_variables.h"
#include "runner/builtins/variable_setter_values.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_motion.h"
#include "runner/instances/sprite_service.h"
#include "runner/objects/async_events.h"
#include "core/game_state.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/objects/objects_state.h"


// An instance row applied to no instance (a caller without self) answers false and does nothing.
namespace {

float ValueAsFloat(const ScriptValue* value)
{
    return Real_ToFloat(SetterValue_ToReal(value));
}

// Plain float fields: read widened, written as the nearest float with nothing else changing.
template <float CInstance::*Field>
bool GetFloatField(CInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    out->SetReal(self->*Field);
    return true;
}

template <float CInstance::*Field>
bool SetFloatField(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->*Field = ValueAsFloat(value);
    return true;
}

// Float fields whose change goes through an operation of the instance.
template <void (CInstance::*Operation)(float)>
bool SetThroughOperation(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    (self->*Operation)(ValueAsFloat(value));
    return true;
}

// Geometry fields: the change goes through the geometry setter, which marks the box.
template <void (*Setter)(CInstance&, float)>
bool SetThroughGeometry(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    Setter(*self, ValueAsFloat(value));
    return true;
}

// Motion fields: the change goes through the motion setter, which keeps the other pair in step.
template <void (*Setter)(CInstance&, float)>
bool SetThroughMotion(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    Setter(*self, ValueAsFloat(value));
    return true;
}

template <int32_t CInstance::*Field>
bool GetInt32Field(CInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    out->SetReal(self->*Field);
    return true;
}

// Integer fields written as the value's nearest float, then that float's nearest integer.
template <int32_t CInstance::*Field>
bool SetInt32FieldThroughFloat(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->*Field = Real_ToInt32NearestThroughFloat(SetterValue_ToReal(value));
    return true;
}

template <bool CInstance::*Flag>
bool GetFlag(CInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    out->SetReal(self->*Flag ? 1.0 : 0.0);
    return true;
}

// solid, visible, persistent: set by any value whose nearest integer (through a float) is not 0.
template <bool CInstance::*Flag>
bool SetFlagWhenNotZero(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->*Flag = Real_ToInt32NearestThroughFloat(SetterValue_ToReal(value)) != 0;
    return true;
}

// timeline_running, timeline_loop: set when the value's nearest integer is at least 1.
template <bool CInstance::*Flag>
bool SetFlagWhenAtLeastOne(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->*Flag = Real_ToFlag(SetterValue_ToReal(value)) != 0;
    return true;
}

// Position and motion.

bool SetX(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    Instance_SetPosition(*self, ValueAsFloat(value), self->y);
    return true;
}

bool SetY(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    Instance_SetPosition(*self, self->x, ValueAsFloat(value));
    return true;
}

// Identity, alarms, depth.

// An alarm number outside 0 to 11 (NoArrayIndex included) means alarm 0.
int32_t AlarmNumber(int32_t packedIndex)
{
    return BuiltinIndex_Element(packedIndex, kInstanceAlarmCount);
}

bool GetAlarm(CInstance* self, int32_t packedIndex, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    out->SetReal(self->GetAlarm(AlarmNumber(packedIndex)));
    return true;
}

bool SetAlarm(CInstance* self, int32_t packedIndex, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->SetAlarm(AlarmNumber(packedIndex), Real_ToInt32NearestThroughFloat(SetterValue_ToReal(value)));
    return true;
}

// A changed depth (a NaN always counts as changed) moves the instance among the layers and queues
// it once for the re-sort of the room's list at the end of the stage.
bool SetDepth(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    const float depth = ValueAsFloat(value);
    if (depth == self->depth)
        return true;
    self->depth = depth;
    RoomLayers().FollowDepth(self);
    InstanceChanges_QueueDepthChanged(self);
    return true;
}

// Bounding box: computed first when it is marked dirty.
template <int32_t InstanceBox::*Edge>
bool GetBoxEdge(CInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    out->SetReal(Instance_FreshBox(*self).*Edge);
    return true;
}

// Sprite and image.

bool SetSpriteIndex(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    Instance_SetSprite(*self, SetterValue_ToInt32(value));
    return true;
}

bool GetImageSingle(CInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    out->SetReal(self->imageSpeed == 0.0f ? static_cast<double>(self->imageIndex) : -1.0);
    return true;
}

// A negative value restarts the animation at speed 1 from the current frame; any other value
// shows that frame and stops the animation.
bool SetImageSingle(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    const double frame = SetterValue_ToReal(value);
    if (frame < 0.0) {
        self->imageSpeed = 1.0f;
    } else {
        self->imageIndex = Real_ToFloat(frame);
        self->imageSpeed = 0.0f;
    }
    return true;
}

bool GetImageNumber(CInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    out->SetReal(Instance_ImageNumber(*self));
    return true;
}

// sprite_width, sprite_height, sprite_xoffset, sprite_yoffset: a measure of the instance's sprite
// times the scale on that axis; 0 when the sprite index names no sprite.
template <int32_t InstanceSpriteInfo::*Measure, float CInstance::*Scale>
bool GetScaledSpriteMeasure(CInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    InstanceSpriteInfo sprite;
    if (!Sprites().Find(self->spriteIndex, sprite)) {
        out->SetReal(0.0);
        return true;
    }
    out->SetReal(static_cast<float>(sprite.*Measure) * (self->*Scale));
    return true;
}

bool GetImageBlend(CInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    out->SetReal(self->imageBlend);
    return true;
}

bool SetImageBlend(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    self->imageBlend = static_cast<uint32_t>(Real_ToInt32NearestThroughFloat(SetterValue_ToReal(value)));
    return true;
}

// A changed mask marks the box dirty and queues the instance for the collision update.
bool SetMaskIndex(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    Instance_SetMaskIndex(*self, Real_ToInt32NearestThroughFloat(SetterValue_ToReal(value)));
    return true;
}

// Layer.

// -1 unless the instance is on a layer of the current room that the runner did not make on demand.
bool GetLayer(CInstance* self, int32_t, ScriptValue* out)
{
    if (self == nullptr)
        return false;
    const CGameRoom* room = Room_Current();
    const bool shown = self->onLayer && room != nullptr && RoomLayers().IsNamedLayer(*room, self->layerId);
    out->SetReal(shown ? self->layerId : -1);
    return true;
}

// Off its old layer, the truncated value as its layer id, and onto the current room's layer with
// that id when there is one.
bool SetLayer(CInstance* self, int32_t, const ScriptValue* value)
{
    if (self == nullptr)
        return false;
    CGameRoom* room = Room_Current();
    if (room != nullptr)
        RoomLayers().DetachInstance(*room, self);
    self->onLayer = false;
    const int32_t layerId = Real_TruncateToInt32(SetterValue_ToReal(value));
    self->layerId = layerId;
    if (room != nullptr)
        RoomLayers().AddInstance(*room, layerId, self);
    return true;
}

// Process-wide values; they ignore the instance.

bool GetAsyncLoad(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(ObjectsState_Get().asyncLoad);
    return true;
}

bool GetDisplayAA(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(Display().AntiAliasing());
    return true;
}

bool GetDeltaTime(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(static_cast<double>(FrameMeasures().DeltaMicroseconds()));
    return true;
}

bool GetWebGLEnabled(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(1.0);
    return true;
}

using I = CInstance;

}  // namespace

void BuiltinVariables_RegisterInstance()
{
    BuiltinVariable_Register("x", GetFloatField<&I::x>, SetX);
    BuiltinVariable_Register("y", GetFloatField<&I::y>, SetY);
    BuiltinVariable_Register("xprevious", GetFloatField<&I::xPrevious>, SetFloatField<&I::xPrevious>);
    BuiltinVariable_Register("yprevious", GetFloatField<&I::yPrevious>, SetFloatField<&I::yPrevious>);
    BuiltinVariable_Register("xstart", GetFloatField<&I::xStart>, SetFloatField<&I::xStart>);
    BuiltinVariable_Register("ystart", GetFloatField<&I::yStart>, SetFloatField<&I::yStart>);
    BuiltinVariable_Register("hspeed", GetFloatField<&I::hspeed>, SetThroughMotion<Instance_SetHspeed>);
    BuiltinVariable_Register("vspeed", GetFloatField<&I::vspeed>, SetThroughMotion<Instance_SetVspeed>);
    BuiltinVariable_Register("direction", GetFloatField<&I::direction>, SetThroughMotion<Instance_SetDirection>);
    BuiltinVariable_Register("speed", GetFloatField<&I::speed>, SetThroughMotion<Instance_SetSpeed>);
    BuiltinVariable_Register("friction", GetFloatField<&I::friction>, SetFloatField<&I::friction>);
    BuiltinVariable_Register("gravity", GetFloatField<&I::gravity>, SetFloatField<&I::gravity>);
    BuiltinVariable_Register("gravity_direction", GetFloatField<&I::gravityDirection>,
                             SetFloatField<&I::gravityDirection>);
    BuiltinVariable_Register("object_index", GetInt32Field<&I::objectIndex>, nullptr);
    BuiltinVariable_Register("id", GetInt32Field<&I::id>, nullptr);
    BuiltinVariable_Register("alarm", GetAlarm, SetAlarm);
    BuiltinVariable_Register("solid", GetFlag<&I::solid>, SetFlagWhenNotZero<&I::solid>);
    BuiltinVariable_Register("visible", GetFlag<&I::visible>, SetFlagWhenNotZero<&I::visible>);
    BuiltinVariable_Register("persistent", GetFlag<&I::persistent>, SetFlagWhenNotZero<&I::persistent>);
    BuiltinVariable_Register("depth", GetFloatField<&I::depth>, SetDepth);
    BuiltinVariable_Register("bbox_left", GetBoxEdge<&InstanceBox::left>, nullptr);
    BuiltinVariable_Register("bbox_right", GetBoxEdge<&InstanceBox::right>, nullptr);
    BuiltinVariable_Register("bbox_top", GetBoxEdge<&InstanceBox::top>, nullptr);
    BuiltinVariable_Register("bbox_bottom", GetBoxEdge<&InstanceBox::bottom>, nullptr);
    BuiltinVariable_Register("sprite_index", GetInt32Field<&I::spriteIndex>, SetSpriteIndex);
    BuiltinVariable_Register("image_index", GetFloatField<&I::imageIndex>, SetFloatField<&I::imageIndex>);
    BuiltinVariable_Register("image_single", GetImageSingle, SetImageSingle);
    BuiltinVariable_Register("image_number", GetImageNumber, nullptr);
    BuiltinVariable_Register("sprite_width", GetScaledSpriteMeasure<&InstanceSpriteInfo::width, &I::imageXScale>,
                             nullptr);
    BuiltinVariable_Register("sprite_height", GetScaledSpriteMeasure<&InstanceSpriteInfo::height, &I::imageYScale>,
                             nullptr);
    BuiltinVariable_Register("sprite_xoffset", GetScaledSpriteMeasure<&InstanceSpriteInfo::originX, &I::imageXScale>,
                             nullptr);
    BuiltinVariable_Register("sprite_yoffset", GetScaledSpriteMeasure<&InstanceSpriteInfo::originY, &I::imageYScale>,
                             nullptr);
    BuiltinVariable_Register("image_xscale", GetFloatField<&I::imageXScale>, SetThroughGeometry<Instance_SetXScale>);
    BuiltinVariable_Register("image_yscale", GetFloatField<&I::imageYScale>, SetThroughGeometry<Instance_SetYScale>);
    BuiltinVariable_Register("image_angle", GetFloatField<&I::imageAngle>, SetThroughGeometry<Instance_SetAngle>);
    BuiltinVariable_Register("image_alpha", GetFloatField<&I::imageAlpha>, SetFloatField<&I::imageAlpha>);
    BuiltinVariable_Register("image_blend", GetImageBlend, SetImageBlend);
    BuiltinVariable_Register("image_speed", GetFloatField<&I::imageSpeed>, SetFloatField<&I::imageSpeed>);
    BuiltinVariable_Register("mask_index", GetInt32Field<&I::maskIndex>, SetMaskIndex);
    BuiltinVariable_Register("path_index", GetInt32Field<&I::pathIndex>, nullptr);
    BuiltinVariable_Register("path_position", GetFloatField<&I::pathPosition>,
                             SetThroughOperation<&I::SetPathPosition>);
    BuiltinVariable_Register("path_positionprevious", GetFloatField<&I::pathPositionPrevious>,
                             SetThroughOperation<&I::SetPathPositionPrevious>);
    BuiltinVariable_Register("path_speed", GetFloatField<&I::pathSpeed>, SetFloatField<&I::pathSpeed>);
    BuiltinVariable_Register("path_scale", GetFloatField<&I::pathScale>, SetFloatField<&I::pathScale>);
    BuiltinVariable_Register("path_orientation", GetFloatField<&I::pathOrientation>,
                             SetFloatField<&I::pathOrientation>);
    BuiltinVariable_Register("path_endaction", GetInt32Field<&I::pathEndAction>,
                             SetInt32FieldThroughFloat<&I::pathEndAction>);
    BuiltinVariable_Register("timeline_index", GetInt32Field<&I::timelineIndex>,
                             SetInt32FieldThroughFloat<&I::timelineIndex>);
    BuiltinVariable_Register("timeline_position", GetFloatField<&I::timelinePosition>,
                             SetFloatField<&I::timelinePosition>);
    BuiltinVariable_Register("timeline_speed", GetFloatField<&I::timelineSpeed>, SetFloatField<&I::timelineSpeed>);
    BuiltinVariable_Register("timeline_running", GetFlag<&I::timelineRunning>,
                             SetFlagWhenAtLeastOne<&I::timelineRunning>);
    BuiltinVariable_Register("timeline_loop", GetFlag<&I::timelineLoop>, SetFlagWhenAtLeastOne<&I::timelineLoop>);
    BuiltinVariable_Register("async_load", GetAsyncLoad, nullptr);
    BuiltinVariables_RegisterPhysics();
    BuiltinVariable_Register("display_aa", GetDisplayAA, nullptr);
    BuiltinVariable_Register("delta_time", GetDeltaTime, nullptr);
    BuiltinVariable_Register("webgl_enabled", GetWebGLEnabled, nullptr);
    BuiltinVariable_Register("layer", GetLayer, SetLayer);
}
