#pragma once
// Shared fixtures of the variable tests: a recorder of runtime errors (which then return instead of
// ending the process) and a small world of rooms, objects and instances behind the object-instance
// service.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/core_pass.h"
#include "core/instance_record_state.h"
#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/instance_room_fake.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "core/object_instances.h"
#include "core/variable_access.h"

namespace variable_test {

// Runtime errors are recorded (their report text) and return to the caller.
class ErrorRecorder {
public:
    static constexpr const char* kSecondEnd = "(the process had already ended)";

    ErrorRecorder()
    {
        CorePass_Begin();
        m_options = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.headless = true;
        s_texts.clear();
        s_ended = false;
        TestErrorHost_Install();
        TestProcessExit_Install([](int) {
            // In the program the process ends here: a second end in the same pass is a fault, which
            // the test sees as a text of its own (the report of such an error is never made).
            s_texts.push_back(s_ended ? kSecondEnd : Error_LastText());
            s_ended = true;
        });
    }
    ~ErrorRecorder()
    {
        TestProcessExit_Install(nullptr);
        TestErrorHost_Remove();
        g_RunnerOptions = m_options;
        CorePass_End();
    }
    ErrorRecorder(const ErrorRecorder&) = delete;
    ErrorRecorder& operator=(const ErrorRecorder&) = delete;

    const std::vector<std::string>& Texts() const { return s_texts; }
    void Clear() { s_texts.clear(); }

private:
    RunnerOptions m_options;
    static inline std::vector<std::string> s_texts;
    static inline bool s_ended = false;
};

// Objects with parents and names, instances in creation order, a room list, and the re-file and
// activation lists. An object's instance list holds its own and its descendants' instances in
// creation order. The world installs itself as the object-instance service; the destructor puts
// the null one back and deletes every instance it made.
class World final : public ObjectInstanceService {
public:
    explicit World(int32_t instanceVariables = 8)
    {
        s_world = this;
        InstanceRecordState_Get().variableCount = instanceVariables;
        m_currentRoom.emplace(room);
        ObjectInstances.Install(this);
    }
    ~World() override
    {
        for (CInstance* instance : instances) {
            InstanceIdMap.Delete(instance->id);
            delete instance;
        }
        CorePass_Begin();
        ObjectInstances.Install(nullptr);
        m_currentRoom.reset();
        s_world = nullptr;
    }

    bool ForEachOfObject(int32_t objectIndex, InstanceVisitor visit, void* context) override
    {
        if (!names.count(objectIndex))
            return false;
        std::vector<CInstance*> list;
        for (CInstance* instance : instances) {
            if (pendingOnly.count(instance))
                continue;
            if (IsA(instance->objectIndex, objectIndex))
                list.push_back(instance);
        }
        for (CInstance* instance : list) {
            if (!visit(instance, context))
                break;
        }
        return true;
    }
    void ForEachObjectChanged(InstanceVisitor visit, void* context) override { Walk(refiled, visit, context); }
    void ForEachActivationQueued(InstanceVisitor visit, void* context) override { Walk(activated, visit, context); }
    bool ObjectIsA(int32_t objectIndex, int32_t ancestor) override { return IsA(objectIndex, ancestor); }
    const char* ObjectName(int32_t objectIndex) override
    {
        auto it = names.find(objectIndex);
        return it == names.end() ? "<undefined>" : it->second.c_str();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void AddObject(int32_t index, const char* name, int32_t parent = -1)
    {
        names[index] = name;
        parents[index] = parent;
    }
    // A new instance of the object, filed by id; in the room's and the object's lists unless `inRoom`
    // is false (the pending lists' instances).
    CInstance* AddInstance(int32_t id, int32_t objectIndex, float x = 0.0f, bool inRoom = true)
    {
        auto* instance = new CInstance(x, 0.0f, id, objectIndex);
        instance->objectIndex = objectIndex;
        InstanceIdMap.Insert(id, instance);
        instances.push_back(instance);
        if (inRoom)
            room.InsertByDepth(instance);
        if (!inRoom)
            pendingOnly.insert(instance);
        return instance;
    }
    bool IsA(int32_t objectIndex, int32_t ancestor) const
    {
        for (int32_t o = objectIndex, guard = 0; o >= 0 && guard < 64; ++guard) {
            if (o == ancestor)
                return true;
            auto it = parents.find(o);
            o = it == parents.end() ? -1 : it->second;
        }
        return false;
    }

    InstanceList room;
    std::map<int32_t, std::string> names;
    std::map<int32_t, int32_t> parents;
    std::vector<CInstance*> instances;
    std::set<CInstance*> pendingOnly;  // in neither the room's nor the object's lists
    std::vector<CInstance*> refiled;
    std::vector<CInstance*> activated;

private:
    static void Walk(const std::vector<CInstance*>& list, InstanceVisitor visit, void* context)
    {
        const std::vector<CInstance*> copy = list;
        for (CInstance* instance : copy) {
            if (!visit(instance, context))
                break;
        }
    }

    static inline World* s_world = nullptr;
    std::optional<instance_test::FakeRoom> m_currentRoom;
};

}  // namespace variable_test
