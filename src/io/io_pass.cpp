/*
 * Keeps the state of the file and network layer in one IoPass object and points a global slot at
 * each of its members, so code elsewhere reaches the state through the slots. The pointer to the
 * living pass itself sits in IoProcess. A pass is made by IoPass_Begin or by the slots' fallback;
 * IoPass_End releases the holdings while the slots are still bound, then deletes the object, whose
 * destructor clears them.
 */
#include "io/io_pass.h"

#include "io/async_request.h"
#include "io/async_save_group.h"
#include "io/buffer_table.h"
#include "io/ext/extension_packages.h"
#include "io/ext/external_functions.h"
#include "io/file_state.h"
#include "io/io_process.h"
#include "io/net/http_requests.h"
#include "io/net/reliable_datagrams.h"
#include "io/net/socket_table.h"
#include "io/save_area.h"
#include "platform/process_exit.h"

namespace {

// A slot read with no pass living makes one (test programs and tools that begin no pass).
void IoPass_MakeIfNone();

}  // namespace

// constinit sets the slots up before any dynamic initialiser runs, so code in another source file
// can use them that early.
constinit PassSlot<AsyncRequestList> AsyncRequestsPass{IoPass_MakeIfNone};
constinit PassSlot<AsyncSaveGroupState> AsyncSaveGroupsPass{IoPass_MakeIfNone};
constinit PassSlot<BufferTable> BuffersPass{IoPass_MakeIfNone};
constinit PassSlot<ExtensionState> ExtensionsPass{IoPass_MakeIfNone};
constinit PassSlot<ExternalFunctionState> ExternalFunctionsPass{IoPass_MakeIfNone};
constinit PassSlot<FilesState> FilesPass{IoPass_MakeIfNone};
constinit PassSlot<HttpModule> HttpPass{IoPass_MakeIfNone};
constinit PassSlot<RelyState> RelyPass{IoPass_MakeIfNone};
constinit PassSlot<SocketTable> SocketsPass{IoPass_MakeIfNone};
constinit PassSlot<SaveAreaState> SaveAreaPass{IoPass_MakeIfNone};

struct IoPass {
    AsyncRequestList requests;
    AsyncSaveGroupState saveGroups;
    BufferTable buffers;
    ExtensionState extensions;
    ExternalFunctionState externalFunctions;
    FilesState files;
    HttpModule http;
    RelyState rely;
    SocketTable sockets;
    SaveAreaState saveArea;

    IoPass()
    {
        AsyncRequestsPass.Bind(&requests);
        AsyncSaveGroupsPass.Bind(&saveGroups);
        BuffersPass.Bind(&buffers);
        ExtensionsPass.Bind(&extensions);
        ExternalFunctionsPass.Bind(&externalFunctions);
        FilesPass.Bind(&files);
        HttpPass.Bind(&http);
        RelyPass.Bind(&rely);
        SocketsPass.Bind(&sockets);
        SaveAreaPass.Bind(&saveArea);
    }
    // A copy's destructor would clear the slots while the original still lives.
    IoPass(const IoPass&) = delete;
    IoPass& operator=(const IoPass&) = delete;
    // The body runs before the members are destroyed, so the slots are already null when the state
    // they pointed at goes.
    ~IoPass()
    {
        AsyncRequestsPass.Bind(nullptr);
        AsyncSaveGroupsPass.Bind(nullptr);
        BuffersPass.Bind(nullptr);
        ExtensionsPass.Bind(nullptr);
        ExternalFunctionsPass.Bind(nullptr);
        FilesPass.Bind(nullptr);
        HttpPass.Bind(nullptr);
        RelyPass.Bind(nullptr);
        SocketsPass.Bind(nullptr);
        SaveAreaPass.Bind(nullptr);
    }
};

namespace {

void IoPass_MakeIfNone()
{
    IoPass*& living = IoProcess_Get().pass;
    if (living == nullptr)
        living = new IoPass;
    // A process ended at once still writes what the game wrote to the files it holds open.
    Platform_AddExitFlush(File_CloseAll);
}

}  // namespace

void IoPass_Begin()
{
    // IoPass_MakeIfNone keeps a living pass, so without this call the old state would carry on.
    IoPass_End();
    IoPass_MakeIfNone();
}

void IoPass_End()
{
    IoPass*& living = IoProcess_Get().pass;
    if (living == nullptr)
        return;
    // A request's clean-up may free a buffer or stop a transfer: requests go first.
    AsyncRequest_DeleteAll();
    Network_CloseAll();
    Buffer_FreeAll();
    ExternalFunctions_UnloadAll();
    IoPass* ending = living;
    // Cleared before the delete, so that nothing run by it finds a half-destroyed pass through
    // IoProcess.
    living = nullptr;
    delete ending;
}
