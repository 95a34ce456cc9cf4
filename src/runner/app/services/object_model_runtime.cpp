#include "runner/app/services/object_model_runtime.h"

#include <string>

#include "audio/audio_system.h"
#include "audio/legacy/legacy_sounds.h"
#include "core/builtin_variables.h"
#include "core/instance.h"
#include "draw/background_table.h"
#include "draw/font_table.h"
#include "draw/path_table.h"
#include "draw/sprite_table.h"
#include "graphics/shaders.h"
#include "library/ds_grid.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_priority.h"
#include "library/ds_queue.h"
#include "library/ds_stack.h"
#include "library/ds_state.h"
#include "runner/load/object_model_service.h"
#include "runner/objects/object_table.h"
#include "script/object/lib/global_object.h"
#include "runner/objects/timeline_table.h"
#include "core/game_state.h"
#include "runner/rooms/layer_records.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/view_cameras.h"
#include "script/object/builtin_objects.h"
#include "script/object/functions.h"
#include "script/object/gc.h"
#include "script/object/object_model.h"
#include "script/script_table.h"

namespace {

class RunnerAssets final : public JSAssetNames {
public:
    int32_t Count(int32_t kind) override
    {
        switch (kind) {
        case JSAssetKind::Object: return Object_Count();
        case JSAssetKind::Sprite: return Sprite_Count();
        case JSAssetKind::LegacySound: return Sound_Count();
        case JSAssetKind::Audio: return Audio_GetSoundCount();
        case JSAssetKind::Background: return Background_Count();
        case JSAssetKind::Path: return Path_Count();
        case JSAssetKind::Font: return Font_Count();
        case JSAssetKind::Timeline: return TimeLine_Count();
        case JSAssetKind::Script: return Script_GetCount();
        case JSAssetKind::Room: return Room_Count();
        case JSAssetKind::Shader: return Shader_Count();
        default: return 0;
        }
    }

    const char* Name(int32_t kind, int32_t index, std::string& made) override
    {
        switch (kind) {
        case JSAssetKind::Object: return Object_Exists(index) ? Object_GetName(index) : nullptr;
        case JSAssetKind::Sprite: return Sprite_Get(index) ? Sprite_GetName(index) : nullptr;
        case JSAssetKind::LegacySound: return Sound_Exists(index) ? Sound_GetName(index) : nullptr;
        case JSAssetKind::Audio:
            if (!Audio_Exists(index)) return nullptr;
            made = Audio_GetName(index);
            return made.c_str();
        case JSAssetKind::Background: return Background_Exists(index) ? Background_GetName(index) : nullptr;
        case JSAssetKind::Path: return Path_Exists(index) ? Path_GetName(index) : nullptr;
        case JSAssetKind::Font: return Font_Exists(index) ? Font_GetName(index) : nullptr;
        case JSAssetKind::Timeline: return TimeLine_Exists(index) ? TimeLine_GetName(index) : nullptr;
        case JSAssetKind::Script: return Script_Exists(index) ? Script_GetName(index) : nullptr;
        case JSAssetKind::Room: return Room_Exists(index) ? Room_GetName(index) : nullptr;
        case JSAssetKind::Shader:
            return Shader_Exists(index) ? Shaders_State().table[static_cast<size_t>(index)].record.name : nullptr;
        default: return nullptr;
        }
    }
};

template <typename T>
void MarkPool(uint8_t* mark, int32_t length)
{
    const DsPool<T>& pool = DsPoolOf<T>();
    for (int32_t i = 0; i < pool.Count(); ++i)
        if (const T* structure = pool.Get(i))
            structure->Mark(mark, length);
}

void MarkInstances(const InstanceList& list, uint8_t* mark, int32_t length)
{
    for (CInstance* instance = list.first; instance != nullptr; instance = instance->next) instance->Mark(mark, length);
}

class RunnerRoots final : public GCRoomRoots {
public:
    bool RoomCurrent() override { return Room_Current() != nullptr; }

    void MarkRoomRoots(uint8_t* mark, int32_t length) override
    {
        CGameRoom* room = Room_Current();
        if (room == nullptr) return;
        MarkInstances(room->activeInstances, mark, length);
        MarkInstances(room->deactivatedInstances, mark, length);
        if (CInstance* layerScripts = LayerModel_State().scriptInstance) layerScripts->Mark(mark, length);
        if (const CInstance* cameraScripts = ViewCameras_ScriptInstance())
            const_cast<CInstance*>(cameraScripts)->Mark(mark, length);
        MarkPool<CDS_Map>(mark, length);
        MarkPool<CDS_List>(mark, length);
        MarkPool<CDS_Stack>(mark, length);
        MarkPool<CDS_Queue>(mark, length);
        MarkPool<CDS_Grid>(mark, length);
        MarkPool<CDS_Priority>(mark, length);
    }
};

class RunnerObjectModel final : public ObjectModelService {
public:
    void CreateBuiltinObjects() override { JS_InitBuiltinObjects(); }

    void BuildResourceObject() override { JS_CreateResourceObject(ObjectModel_RunnerAssets()); }

    // Every built-in variable that does not belong on the global side becomes an enumerable
    // accessor property of the instance, over the variable's own getter and setter.
    void AddBuiltinAccessors(CInstance& instance) override
    {
        const int32_t count = BuiltinVariable_Count();
        for (int32_t i = 0; i < count; ++i) {
            const BuiltinVariable* row = BuiltinVariable_Row(i);
            if (row == nullptr || row->name == nullptr || JS_IsGlobalBuiltinVariableName(row->name)) continue;
            instance.SetPropertyObject(row->name, JS_NewNativeAccessor(row->getter, row->setter), 1);
        }
    }

    void CollectGarbage() override { GC_Collect(ObjectModel_RunnerRoots()); }
};

}  // namespace

ObjectModelService& ObjectModel_Runtime()
{
    static RunnerObjectModel runtime;
    return runtime;
}

JSAssetNames& ObjectModel_RunnerAssets()
{
    static RunnerAssets assets;
    return assets;
}

GCRoomRoots& ObjectModel_RunnerRoots()
{
    static RunnerRoots roots;
    return roots;
}
