/*
 * Wraps Steam's cloud storage, file sharing, workshop publishing and screenshot calls in plain
 * functions that mostly answer 1.0 or 0.0. Publishing runs in two stages:
 * Steam_PublishWorkshopFile keeps the request in the pass's PublishState and shares the files,
 * PublishShared counts the answers down, and the last one starts the publish, whose outcome
 * reaches PublishResult. A plain share uses the same FileShareHandler with PlainShared. The two
 * Init calls create the objects that receive results, so they come before publishing or polling
 * for screenshots; the Shutdown calls delete them.
 */
#include "services/steam/steam_remote_storage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/console.h"
#include "io/save_area.h"
#include "platform/file_system.h"
#include "services/steam/steam_link.h"
#include "services/steam/steam_state.h"

namespace {

// All bits set, so the platform mask leaves no platform out.
constexpr int32_t kAllPlatforms = -1;

}  // namespace

// Outside the unnamed namespace: the pass's Steam state (steam_state.h) holds them.
class PublishResult final : public SteamCall<RemoteStoragePublishFileResult_t> {
    // Stays attached to the next publish; the service frees it at shutdown.
    bool OnResult(const RemoteStoragePublishFileResult_t& record, bool ioFailure) override;
};

class ScreenshotCallbacks {
public:
    // Only raises a flag, so several requests between two polls count as one.
    void OnScreenshotRequested(const ScreenshotRequested_t&) { requested = true; }

    SteamCallback<ScreenshotCallbacks, ScreenshotRequested_t> holder{this, &ScreenshotCallbacks::OnScreenshotRequested};
    bool requested = false;
};

namespace {

PublishState& Publish() { return SteamPass.Get().publish; }
// Returns a reference to the pointer itself, so that Init and Shutdown can assign the pass's
// pointer through it.
ScreenshotCallbacks*& Screenshots() { return SteamPass.Get().screenshots; }

ISteamRemoteStorage& Storage() { return *SteamServices().remoteStorage; }
const char* Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

bool PublishResult::OnResult(const RemoteStoragePublishFileResult_t& record, bool ioFailure)
{
    if (record.m_eResult == kSteamResultOK && !ioFailure) DebugConsole.Output("workshop publish success\n");
    else DebugConsole.Output("Error publishing to workshop - error code %d\n", record.m_eResult);
    // Cleared on success and failure alike; otherwise the next publish would be refused as still
    // in progress.
    Publish().inProgress = false;
    return false;
}

namespace {

// Runs once for each shared file. With a preview the count starts at 2: the first answer leaves 1
// and returns, the second leaves 0 and goes on to publish.
void PublishShared(bool ioFailure, int32_t result)
{
    if (result == kSteamResultOK && !ioFailure) {
        DebugConsole.Output("File share success\n");
    } else {
        if (ioFailure) DebugConsole.Output("File share failed: IO Failure\n");
        else DebugConsole.Output("File share failed with error: %d\n", result);
        // Remembered until the last answer, so a failed first share still stops the publish when
        // the second succeeds.
        Publish().shareFailed = true;
    }
    if (--Publish().pendingShares > 0) return;
    if (Publish().shareFailed) {
        Publish().inProgress = false;
        return;
    }
    // inProgress stays true here; PublishResult clears it once the publish itself has answered.
    Publish().holder->Attach(Storage().PublishWorkshopFile(
        Publish().file.c_str(), Publish().preview.c_str(), SteamServices().utils->GetAppID(), Publish().title.c_str(),
        Publish().description.c_str(), 0, nullptr, 0));
}

void PlainShared(bool ioFailure, int32_t result)
{
    if (ioFailure) DebugConsole.Output("File share failed : IO Failure\n");
    else if (result != kSteamResultOK) DebugConsole.Output("File share failed with error: %d\n", result);
    else DebugConsole.Output("File share success\n");
}

class FileShareHandler final : public SteamCall<RemoteStorageFileShareResult_t> {
public:
    using Done = void (*)(bool ioFailure, int32_t result);
    // Creating the handler starts the share; m_done is already set when the call is attached.
    FileShareHandler(const char* name, Done done) : m_done(done) { Attach(Storage().FileShare(name)); }

private:
    bool OnResult(const RemoteStorageFileShareResult_t& record, bool ioFailure) override
    {
        m_done(ioFailure, record.m_eResult);
        return true;
    }
    Done m_done;
};

}  // namespace

void Steam_RemoteStorage_Init()
{
    Publish().holder = new PublishResult();
    Publish().inProgress = false;
}

void Steam_RemoteStorage_Shutdown()
{
    delete Publish().holder;
    // Drops the deleted holder's pointer together with the stored names and the progress flags.
    Publish() = PublishState{};
}

void Steam_Screenshots_Init()
{
    Screenshots() = new ScreenshotCallbacks();
    // Makes Steam send ScreenshotRequested_t instead of taking the picture itself, so the listener
    // is created first.
    SteamServices().screenshots->HookScreenshots(true);
}

void Steam_Screenshots_Shutdown()
{
    delete Screenshots();
    Screenshots() = nullptr;
}

double Steam_IsCloudEnabledForApp() { return Storage().IsCloudEnabledForApp() ? 1.0 : 0.0; }
double Steam_IsCloudEnabledForAccount() { return Storage().IsCloudEnabledForAccount() ? 1.0 : 0.0; }
double Steam_FilePersisted(const char* name) { return Storage().FilePersisted(Text(name)) ? 1.0 : 0.0; }

double Steam_GetQuotaTotal()
{
    int32_t total = 0;
    int32_t available = 0;
    Storage().GetQuota(&total, &available);
    return total;
}

double Steam_GetQuotaFree()
{
    int32_t total = 0;
    int32_t available = 0;
    Storage().GetQuota(&total, &available);
    return available;
}

double Steam_FileWrite(const char* name, const char* text, int32_t size)
{
    name = Text(name);
    text = Text(text);
    // Counts the ending zero: "abc" gives 4, so size 10 sends 4 bytes, size 2 sends 2 and a
    // negative size sends none. The cap keeps the cast within int32_t.
    const int32_t limit = static_cast<int32_t>(std::min<size_t>(std::strlen(text) + 1, INT32_MAX));
    Storage().FileForget(name);
    if (!Storage().FileWrite(name, text, std::clamp(size, 0, limit))) return 0.0;
    Storage().SetSyncPlatforms(name, kAllPlatforms);
    return 1.0;
}

double Steam_FileWriteFile(const char* name, const char* localFile)
{
    const std::string path = LoadSave_ReadPath(localFile);
    if (path.empty()) {
        DebugConsole.Output("Failed to find local file %s\n", Text(localFile));
        return 0.0;
    }
    std::vector<uint8_t> bytes;
    if (!File_ReadWhole(path, bytes) || bytes.size() >= INT32_MAX) {
        DebugConsole.Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return 0.0;
    }
    // Taken before the extra zero is added, so that byte is not sent; it gives an empty file a
    // buffer to point to.
    const int32_t length = static_cast<int32_t>(bytes.size());
    bytes.push_back(0);
    name = Text(name);
    Storage().FileForget(name);
    if (!Storage().FileWrite(name, bytes.data(), length)) return 0.0;
    Storage().SetSyncPlatforms(name, kAllPlatforms);
    return 1.0;
}

std::string Steam_FileRead(const char* name)
{
    name = Text(name);
    if (!Storage().FileExists(name)) {
        DebugConsole.Output("File read failed: file does not exist\n");
        return {};
    }
    const int32_t size = Storage().GetFileSize(name);
    if (size <= 0 || size == INT32_MAX) return {};
    std::vector<char> block(size_t(size) + 1, 0);
    // A short read counts as a failure, and no partial text is returned.
    if (Storage().FileRead(name, block.data(), size) != size) return {};
    block[size_t(size)] = 0;
    // Stops at the first zero byte: the 4 bytes stored for "abc" come back as 3 characters, and
    // binary data is cut there.
    return std::string(block.data());
}

double Steam_FileDelete(const char* name) { return Storage().FileDelete(Text(name)) ? 1.0 : 0.0; }
double Steam_FileExists(const char* name) { return Storage().FileExists(Text(name)) ? 1.0 : 0.0; }
double Steam_FileSize(const char* name) { return Storage().GetFileSize(Text(name)); }

// A return of 1.0 means only that the upload was started.
double Steam_FileShare(const char* name)
{
    name = Text(name);
    if (!SteamServices().user->BLoggedOn()) {
        DebugConsole.Output("File share failed: must be logged on\n");
        return 0.0;
    }
    if (!Storage().FileExists(name)) {
        DebugConsole.Output("File share failed: \"%s\" does not exist, must write first\n", name);
        return 0.0;
    }
    DebugConsole.Output("Uploading %s to cloud...\n", name);
    new FileShareHandler(name, PlainShared);
    return 1.0;
}

double Steam_PublishWorkshopFile(const char* file, const char* preview, const char* title, const char* description)
{
    file = Text(file);
    preview = Text(preview);
    if (Publish().inProgress) {
        DebugConsole.Output("Workshop publish already in progress...\n");
        return 0.0;
    }
    for (const char* name : {file, preview}) {
        if (name == preview && *preview == '\0') continue;
        if (!Storage().FileExists(name)) {
            DebugConsole.Output("Write file \"%s\" to remote storage first\n", name);
            return 0.0;
        }
    }
    if (!SteamServices().user->BLoggedOn()) {
        DebugConsole.Output("Workshop publish error - user must be logged on\n");
        return 0.0;
    }
    DebugConsole.Output("workshop publish - uploading to cloud...\n");
    // Set before the handlers are created, as PublishShared counts down from it.
    Publish().pendingShares = *preview != '\0' ? 2 : 1;
    Publish().inProgress = true;
    Publish().shareFailed = false;
    // Copied, because the publish call reads these texts only after the shares have answered, when
    // the caller's pointers may be gone.
    Publish().file = file;
    Publish().preview = preview;
    Publish().title = Text(title);
    Publish().description = Text(description);
    new FileShareHandler(file, PublishShared);
    if (*preview != '\0') new FileShareHandler(preview, PublishShared);
    return 1.0;
}

// Reading a request also clears it, so the next poll returns 0.0 until Steam asks again.
double Steam_IsScreenshotRequested()
{
    if (!Screenshots()->requested) return 0.0;
    Screenshots()->requested = false;
    return 1.0;
}

double Steam_SendScreenshot(const char* localFile, int32_t width, int32_t height)
{
    const std::string path = LoadSave_ReadPath(localFile);
    if (path.empty()) {
        DebugConsole.Output("steam_send_screenshot: failed to find file %s\n", Text(localFile));
        return -1.0;
    }
    // With no thumbnail given, Steam makes one from the picture.
    return SteamServices().screenshots->AddScreenshotToLibrary(path.c_str(), nullptr, width, height);
}
