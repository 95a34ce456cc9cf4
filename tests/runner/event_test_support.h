#pragma once
// Shared by the event tests: a compiled game whose entries call test handlers, objects loaded from
// a container made with the container writer, a playing room, and the runner state the events
// touch put back afterwards.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "io/async_request.h"
#include "runner/app/game_pass.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/frame_events.h"
#include "runner/input/input_state.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/load/game_header.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/objects/objects_state.h"
#include "core/pending_room_change.h"
#include "runner/rooms/room.h"
#include "script/code.h"
#include "sprite_table_fake.h"
#include "runner/load/load_state.h"

namespace event_test {

using container_writer::ObjectEvent;
using container_writer::ObjectRecord;
using Handler = std::function<void(CInstance* self, CInstance* other)>;

constexpr int32_t kEntryCount = 64;

inline std::vector<Handler>& Handlers()
{
    static std::vector<Handler> handlers;
    return handlers;
}

template <int32_t N>
void Entry(CInstance* self, CInstance* other)
{
    if (N < static_cast<int32_t>(Handlers().size()) && Handlers()[N])
        Handlers()[N](self, other);
}

template <int32_t... N>
std::vector<CompiledEntry> MakeEntries(std::integer_sequence<int32_t, N...>)
{
    return {CompiledEntry{"test_entry", &Entry<N>, nullptr}...};
}

// Adds an event of (type, number) running code id `code` to the record.
inline void On(ObjectRecord& record, int32_t type, int32_t number, int32_t code)
{
    record.events[type].push_back(ObjectEvent{number, {code}});
}

inline ObjectRecord Object(const std::string& name, int32_t parent = -100)
{
    ObjectRecord record;
    record.name = name;
    record.parentIndex = parent;
    return record;
}

class EventWorld {
public:
    explicit EventWorld(bool withCode = true)
        : m_build(Code_Build()), m_header(LoadState_Get().header), m_options(g_RunnerOptions),
          m_room(GameState_Get().currentRoom), m_context(ErrorState_Get().context)
    {
        Handlers().assign(kEntryCount, nullptr);
        m_entries = MakeEntries(std::make_integer_sequence<int32_t, kEntryCount>{});
        if (withCode) {
            Code_Build().compiledEntries = m_entries.data();
            Code_Build().compiledEntryCount = kEntryCount;
        }
        g_RunnerOptions.headless = true;
        LoadState_Get().header.formatVersion = 15;
        GameState_Get().pendingRoomChange = kRoomChangeNone;
        Object_Init();
        GameState_SetCurrentRoom(&room);
    }
    ~EventWorld()
    {
        room.ClearActiveInstances();
        room.ClearDeactivatedInstances();
        AsyncRequest_DeleteAll();
        GamePass_Begin();
        Code_DeleteCodeObjects();
        Handlers().clear();
        Code_Build() = m_build;
        LoadState_Get().header = m_header;
        g_RunnerOptions = m_options;
        IO_ClearAll();
        GameState_SetCurrentRoom(m_room);
        ErrorState_Get().context = m_context;
        GameState_Get().pendingRoomChange = kRoomChangeNone;
        TestProcessExit_Install(nullptr);
    }
    EventWorld(const EventWorld&) = delete;
    EventWorld& operator=(const EventWorld&) = delete;

    // The code id of a new entry that runs the handler.
    int32_t Bind(Handler handler)
    {
        Handlers()[m_nextCode] = std::move(handler);
        return m_nextCode++;
    }

    // Writes the objects into a container, loads them and builds the per-event lists.
    bool Load(const std::vector<ObjectRecord>& objects)
    {
        container_writer::ContainerWriter writer;
        writer.Objects(objects);
        m_container = writer.Finish();
        const container_writer::ChunkPlacement* chunk = writer.FindPlacement("OBJT");
        if (chunk == nullptr)
            return false;
        const bool loaded = Object_Load(ByteSpan{m_container.data(), m_container.size()}, chunk->payloadOffset,
                                        chunk->payloadSize);
        Object_Lists_Build();
        return loaded;
    }

    // A new instance of the object in the playing room.
    CInstance* Make(int32_t object, float x = 0.0f, float y = 0.0f)
    {
        CInstance* instance = Instance_Create(x, y, m_nextId++, object, true);
        room.activeInstances.InsertByDepth(instance);
        return instance;
    }

    CGameRoom room;
    // No sprites until a test gives the lookup.
    sprite_test::SpriteTable sprites;

private:
    CodeBuild m_build;
    GameHeader m_header;
    RunnerOptions m_options;
    CGameRoom* m_room;
    ErrorContext m_context;
    std::vector<CompiledEntry> m_entries;
    std::vector<uint8_t> m_container;
    int32_t m_nextCode = 0;
    int32_t m_nextId = 100001;
};

// Fatal runtime errors return to the caller instead of ending the process while it lives.
class ErrorsReturn {
public:
    ErrorsReturn() { TestProcessExit_Install([](int) {}); }
    ~ErrorsReturn() { TestProcessExit_Install(nullptr); }
};

}  // namespace event_test
