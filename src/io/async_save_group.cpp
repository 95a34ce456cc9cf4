/*
 * Gathers the script's buffer saves and loads and turns each group into one request that works all
 * its files together. Each call puts an entry at the front of a pending list; outside a group that
 * list is submitted at once, inside one it waits for buffer_async_group_end.
 * Buffer_SubmitAsyncGroup empties the lists and makes an AsyncSaveLoadRequest, whose poll callback
 * does the file work and whose result callback builds the event's map. The open flag, group name,
 * pending lists and options are shared state that passes from one call to the next.
 */
#include "io/async_save_group.h"

#include <cstring>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/event_numbers.h"
#include "core/runtime_error.h"
#include "io/async_request.h"
#include "io/buffer_table.h"
#include "io/save_area.h"

namespace {

using Args = ScriptValue*;


constexpr const char* kMixed = "mixing async save and loads in the same group";

// One group's files on their way to the asynchronous stage.
class AsyncSaveLoadRequest final : public HTTP_REQ_CONTEXT {
public:
    // Process is the poll callback and BuildEvent the result callback. No clean-up callback is
    // needed, because the entries and their bytes are members and go with the request.
    AsyncSaveLoadRequest(bool save, std::vector<BufferGroupEntry> groupEntries, std::string name)
        : HTTP_REQ_CONTEXT(nullptr, BuildEvent, nullptr, Process, nullptr), entries(std::move(groupEntries)),
          groupName(std::move(name)), isSave(save)
    {
    }

private:
    // Works every file in the first stage after the request was made, newest first.
    static void Process(HTTP_REQ_CONTEXT* request)
    {
        auto* self = static_cast<AsyncSaveLoadRequest*>(request);
        // Keeps a further poll from writing or reading the files again.
        if (self->state.load() == AsyncRequestState::Complete)
            return;
        for (const BufferGroupEntry& entry : self->entries) {
            // A failed file does not stop the others. If the second of three saves fails, the
            // first and third are still written and the event carries status 0.
            const bool done = self->isSave ? self->Save(entry) : self->Load(entry);
            if (!done)
                self->status = 0;
        }
        self->state.store(AsyncRequestState::Complete);
    }

    static int32_t BuildEvent(HTTP_REQ_CONTEXT* request, void*, int32_t* mapIndex)
    {
        auto* self = static_cast<AsyncSaveLoadRequest*>(request);
        AsyncMapService& maps = AsyncMaps();
        const int32_t map = maps.Create();
        // The same id that Buffer_SubmitAsyncGroup answered, by which the script matches the event
        // to its call.
        maps.AddReal(map, "id", self->id);
        maps.AddReal(map, "status", self->status);
        maps.AddReal(map, "error", 0);
        *mapIndex = map;
        return AsyncEvent::SaveLoad;
    }

    // Group "default" and file "a.sav" give "default/a.sav".
    std::string PathOf(const BufferGroupEntry& entry) const { return groupName + "/" + entry.fileName; }

    bool Save(const BufferGroupEntry& entry) const
    {
        return LoadSave_WriteSaveFile(PathOf(entry).c_str(), entry.data.data(), entry.data.size());
    }

    // The group's folder in the save area, then in the game's files, then the plain name (save
    // area first) gives the bytes.
    bool Load(const BufferGroupEntry& entry) const
    {
        const std::string path = PathOf(entry);
        std::vector<uint8_t> bytes;
        bool found;
        // The first place that has the file in the save area decides: when reading it there fails,
        // the load fails and no later place is tried.
        if (LoadSave_SaveFileExists(path.c_str()))
            found = LoadSave_ReadSaveFile(path.c_str(), bytes);
        else if (LoadSave_ReadBundleFile(path.c_str(), bytes))
            found = true;
        else if (LoadSave_SaveFileExists(entry.fileName.c_str()))
            found = LoadSave_ReadSaveFile(entry.fileName.c_str(), bytes);
        else
            found = LoadSave_ReadBundleFile(entry.fileName.c_str(), bytes);
        if (!found)
            return false;
        // Looked up by index at this point, never kept as a pointer from the call, since the
        // script may have deleted the buffer meanwhile.
        IBuffer* buffer = Buffer_Get(entry.buffer);
        if (buffer == nullptr)
            return false;
        // An empty file leaves the buffer as it is and still counts as loaded.
        if (!bytes.empty())
            buffer->CopyFromMemory(bytes.data(), int64_t(bytes.size()), 0, entry.size, entry.offset, true, false, false);
        return true;
    }

    std::vector<BufferGroupEntry> entries;
    std::string groupName;
    bool isSave;
    int32_t status = 1;
};

// Tested before arguments are read, so that a call with too few returns without touching the
// missing ones.
bool Given(int32_t argc, int32_t needed) { return argc >= needed; }

// The group name becomes a folder part of the path in PathOf, so a slash in it would change the
// folder depth.
bool IsGroupNameCharacterRefused(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\\' || c == '/';
}

void buffer_async_group_begin(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!Given(argc, 1))
        return;
    if (AsyncSaveGroups_Get().groupOpen) {
        VM_Error("only one buffer group at a time");
        return;
    }
    const char* name = Arg_GetString(args, 0);
    if (name == nullptr)
        return;
    // The whole name is checked before the state is written, so a refused name opens no group and
    // leaves the old name in place.
    for (const char* c = name; *c != '\0'; ++c) {
        if (IsGroupNameCharacterRefused(*c)) {
            VM_Error("Group name should not contain whitespace or slash characters.");
            return;
        }
    }
    AsyncSaveGroups_Get().groupOpen = true;
    AsyncSaveGroups_Get().groupName = name;
}

void buffer_async_group_option(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    // 0 does not by itself mean that the option was refused: savepadindex, saveslotsize and
    // temprloc are applied and still answer 0, as an unknown option does.
    result.SetReal(0);
    if (!Given(argc, 2))
        return;
    const char* option = Arg_GetString(args, 0);
    if (option == nullptr)
        return;
    // Reads the second argument as text only in the branches that want text; a null string becomes
    // "".
    const auto textOf = [&]() {
        const char* text = Arg_GetString(args, 1);
        return std::string(text != nullptr ? text : "");
    };
    if (std::strcmp(option, "subtitle") == 0) {
        AsyncSaveGroups_Get().subtitle = textOf();
        result.SetReal(1);
    } else if (std::strcmp(option, "slottitle") == 0) {
        AsyncSaveGroups_Get().slotTitle = textOf();
        result.SetReal(1);
    } else if (std::strcmp(option, "showdialog") == 0) {
        AsyncSaveGroups_Get().showDialog = Arg_GetBool(args, 1);
        result.SetReal(1);
    } else if (std::strcmp(option, "savepadindex") == 0) {
        AsyncSaveGroups_Get().savePadIndex = Arg_GetInt32(args, 1);
    } else if (std::strcmp(option, "saveslotsize") == 0) {
        AsyncSaveGroups_Get().saveSlotSize = Arg_GetInt32(args, 1);
    } else if (std::strcmp(option, "temprloc") == 0) {
        // The game's own folder for its files: names inside it are written and read where they
        // point. Only an absolute folder opens, and a name is inside it part by part once its
        // ".." parts are applied.
        SaveArea_AllowFolder(textOf());
    } else {
        DebugConsole.Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option);
    }
}

void buffer_save_async(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    // Stays the answer when the call is refused, and also when the save only joins an open group;
    // the id then comes from buffer_async_group_end.
    result.SetReal(-1);
    if (!Given(argc, 4))
        return;
    // Refusing a save while loads wait, and a load while saves wait, is what keeps one of the two
    // lists empty.
    if (!AsyncSaveGroups_Get().pendingLoads.empty()) {
        VM_Error("%s", kMixed);
        return;
    }
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    const char* name = Arg_GetString(args, 1);
    if (buffer == nullptr) {
        Error_ReportRuntime("Illegal Buffer Index", false);
        return;
    }
    if (name == nullptr)
        return;
    BufferGroupEntry entry;
    entry.fileName = name;
    entry.offset = Arg_GetInt32(args, 2);
    entry.data = buffer->CopyOut(entry.offset, Arg_GetInt32(args, 3));
    // The number of bytes really copied, which is taken from the copy and not from the size asked
    // for.
    entry.size = int32_t(entry.data.size());
    // Inserting at the front keeps the newest first: saving a, b, then c leaves c, b, a, and
    // Process works them in that order.
    AsyncSaveGroups_Get().pendingSaves.insert(AsyncSaveGroups_Get().pendingSaves.begin(), std::move(entry));
    if (!AsyncSaveGroups_Get().groupOpen)
        result.SetReal(Buffer_SubmitAsyncGroup(true, std::move(AsyncSaveGroups_Get().pendingSaves), "default"));
}

void buffer_load_async(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (!Given(argc, 4))
        return;
    if (!AsyncSaveGroups_Get().pendingSaves.empty()) {
        VM_Error("%s", kMixed);
        return;
    }
    const int32_t index = Arg_GetInt32(args, 0);
    const char* name = Arg_GetString(args, 1);
    // The buffer must exist when the load is asked for, though only its index is recorded.
    if (Buffer_Get(index) == nullptr) {
        Error_ReportRuntime("Illegal Buffer Index", false);
        return;
    }
    if (name == nullptr)
        return;
    BufferGroupEntry entry;
    entry.fileName = name;
    entry.buffer = index;
    entry.offset = Arg_GetInt32(args, 2);
    entry.size = Arg_GetInt32(args, 3);
    AsyncSaveGroups_Get().pendingLoads.insert(AsyncSaveGroups_Get().pendingLoads.begin(), std::move(entry));
    if (!AsyncSaveGroups_Get().groupOpen)
        result.SetReal(Buffer_SubmitAsyncGroup(false, std::move(AsyncSaveGroups_Get().pendingLoads), "default"));
}

void buffer_async_group_end(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(-1);
    if (!AsyncSaveGroups_Get().groupOpen) {
        VM_Error("no matching buffer_group_begin");
        return;
    }
    // The order of these two tests does not matter for a group's content, as saves and loads are
    // never pending together.
    if (!AsyncSaveGroups_Get().pendingLoads.empty())
        result.SetReal(Buffer_SubmitAsyncGroup(false, std::move(AsyncSaveGroups_Get().pendingLoads), AsyncSaveGroups_Get().groupName));
    else if (!AsyncSaveGroups_Get().pendingSaves.empty())
        result.SetReal(Buffer_SubmitAsyncGroup(true, std::move(AsyncSaveGroups_Get().pendingSaves), AsyncSaveGroups_Get().groupName));
    else
        VM_Error("no content in group to save");
    // Comes after the submission because the group name is passed by reference and must be intact
    // until the request has copied it. It follows all three cases, so an empty group is closed
    // too.
    AsyncSaveGroups_Get().groupOpen = false;
    AsyncSaveGroups_Get().groupName.clear();
}

constexpr BuiltinRow kGroupRows[] = {
    {"buffer_save_async", buffer_save_async, 4},
    {"buffer_load_async", buffer_load_async, 4},
    {"buffer_async_group_begin", buffer_async_group_begin, 1},
    {"buffer_async_group_option", buffer_async_group_option, 2},
    {"buffer_async_group_end", buffer_async_group_end, 0},
};

}  // namespace


int32_t Buffer_SubmitAsyncGroup(bool isSave, std::vector<BufferGroupEntry> entries, const std::string& groupName)
{
    // The entries are a parameter by value, already moved out of the pending list, so clearing the
    // lists cannot touch them. Doing it before the check below means that a refused group leaves
    // nothing behind for the next call.
    AsyncSaveGroups_Get().pendingSaves.clear();
    AsyncSaveGroups_Get().pendingLoads.clear();
    if (!isSave) {
        int32_t walked = 0;
        bool inBundle = false;
        for (const BufferGroupEntry& entry : entries) {
            // Counts the entry being checked as well, and the walk stops at the first one found in
            // the bundle. Found as the second of three, it gives a count of 2 and the group is
            // refused.
            ++walked;
            DebugConsole.Output("LOAD: checking file %s\n", entry.fileName.c_str());
            if (LoadSave_BundleFileExists(entry.fileName.c_str())) {
                inBundle = true;
                break;
            }
        }
        DebugConsole.Output("LOAD: numFiles %d, numBundleFiles %d\n", int(walked), inBundle ? 1 : 0);
        if (inBundle && walked > 1) {
            VM_Error("Do not mix buffer loads from bundle and savedata in one group.");
            return -1;
        }
    }
    // The constructor links the request into the list, which holds it from here on; only its id
    // goes back to the caller.
    return (new AsyncSaveLoadRequest(isSave, std::move(entries), groupName))->id;
}

void AsyncSaveGroup_RegisterBuiltins() { Code_Function_RegisterRows(kGroupRows); }
