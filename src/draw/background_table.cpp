/*
 * Keeps the backgrounds and their names in two parallel vectors that share one index, so code that
 * grows or shrinks one must do the same to the other. The functions that create a background go
 * through Background_AddEmpty and then load, copy or draw into the new slot, while the replacing
 * ones work on a slot that is already there. An address takes a longer path: Download hands a
 * request to HTTP_Get, and BackgroundArrived later fills the slot and reports the result as an
 * async event. An index stays with its background because deleting only empties the slot.
 */
#include "draw/background_table.h"

#include <vector>

#include "core/console.h"
#include "core/event_numbers.h"
#include "draw/image_files.h"
#include "graphics/screen_capture.h"
#include "graphics/surface.h"
#include "io/async_request.h"
#include "io/net/http_requests.h"

namespace {

// Guards Slot, which casts to size_t and would turn -1 into a huge index.
bool InRange(int32_t index) { return index >= 0 && index < Background_Count(); }

// Does no range check of its own. The reference points into the vector, so it must not be held
// across Background_AddEmpty, whose push_back may move the slots.
std::unique_ptr<CBackgroundImage>& Slot(int32_t index) { return BackgroundTable_Get().backgrounds[size_t(index)]; }

// The slot's background, made empty first when there is none.
CBackgroundImage& Filled(int32_t index)
{
    std::unique_ptr<CBackgroundImage>& slot = Slot(index);
    if (!slot)
        slot = std::make_unique<CBackgroundImage>();
    return *slot;
}

// What a download remembers: the slot to fill and how.
struct BackgroundRequest {
    // An index and not a pointer, since the background may be deleted or the vector may move while
    // the download runs.
    int32_t index;
    bool removeBackground;
    bool smooth;
    bool preload;
};

// Builds the map for the async event first, then tries to decode the picture, so the event is
// raised whether or not a picture was loaded.
int32_t BackgroundArrived(const HttpReply& reply, void* userData, int32_t* mapIndex)
{
    const BackgroundRequest& request = *static_cast<const BackgroundRequest*>(userData);
    const int32_t map = AsyncMaps().Create();
    AsyncMaps().AddText(map, "filename", reply.url.c_str());
    AsyncMaps().AddReal(map, "id", request.index);
    AsyncMaps().AddReal(map, "http_status", reply.httpStatus);
    // Tells only whether a body came: a 404 reply with an error page gives status 0 and
    // http_status 404, and the condition below then keeps that page from being decoded.
    AsyncMaps().AddReal(map, "status", reply.body.empty() ? -1.0 : 0.0);
    *mapIndex = map;
    // Looked up on arrival: null when the slot has been emptied or the table has shrunk meanwhile,
    // and the picture is then dropped.
    CBackgroundImage* background = Background_Get(request.index);
    if (reply.httpStatus == 200 && !reply.body.empty() && background &&
        !background->LoadFromMemory(reply.body.data(), reply.body.size(), request.removeBackground, request.smooth,
                                    request.preload, !request.removeBackground)) {
        DebugConsole.Output("Failed to decode data in Sprite_Add %s\n", reply.url.c_str());
        // The load let go of the old picture: the background is emptied, as one from a file is.
        background->Clear();
    }
    return AsyncEvent::ImageLoaded;
}

// The cast back to BackgroundRequest is required, as deleting through a void pointer is undefined.
void FreeRequest(void* userData) { delete static_cast<BackgroundRequest*>(userData); }

void Download(int32_t index, const char* address, bool removeBackground, bool smooth, bool preload)
{
    // Owned by the HTTP request from here on, which gives it back through FreeRequest.
    auto* request = new BackgroundRequest{index, removeBackground, smooth, preload};
    HTTP_Get(address, {BackgroundArrived, FreeRequest, request});
}

// A new background from the file; a file that does not decode makes none: its slot is taken back
// and the answer is -1, so that no background of no picture passes for a loaded one.
int32_t AddFromFile(const char* name, bool removeBackground, bool smooth, bool preload, bool keepAlpha)
{
    const int32_t index = Background_AddEmpty();
    if (Slot(index)->LoadFromFile(name, removeBackground, smooth, preload, keepAlpha))
        return index;
    // The new slot is the last one, so popping both vectors undoes the addition exactly: if the
    // failed file had index 7, the count is 7 again and the next background gets 7.
    BackgroundTable_Get().backgrounds.pop_back();
    BackgroundTable_Get().names.pop_back();
    return -1;
}

}  // namespace

void BackgroundTable_Reset() { BackgroundTable_Get() = BackgroundTableState{}; }

void Background_MakeSlots(int32_t count)
{
    // Without the reset, resize would keep the old backgrounds in the first slots. A negative
    // count is taken as 0 before the cast to size_t.
    BackgroundTable_Reset();
    BackgroundTable_Get().backgrounds.resize(size_t(std::max(count, 0)));
    BackgroundTable_Get().names.resize(size_t(std::max(count, 0)));
}

void Background_Fill(int32_t index, std::unique_ptr<CBackgroundImage> background, const std::string& name)
{
    // A null background changes nothing, so the slot keeps both its old picture and its old name.
    if (!InRange(index) || !background)
        return;
    Slot(index) = std::move(background);
    BackgroundTable_Get().names[size_t(index)] = name;
}

void Background_InitTextures(const ByteSpan& data)
{
    for (std::unique_ptr<CBackgroundImage>& background : BackgroundTable_Get().backgrounds) {
        if (!background)
            continue;
        background->ReadPageEntry(data);
        background->InitTexture();
    }
}

int32_t Background_Count() { return int32_t(BackgroundTable_Get().backgrounds.size()); }

bool Background_Exists(int32_t index) { return Background_Get(index) != nullptr; }

const char* Background_GetName(int32_t index)
{
    // The pointer reaches into the names vector: it holds only until that name changes, the vector
    // grows or the table is reset.
    return Background_Exists(index) ? BackgroundTable_Get().names[size_t(index)].c_str() : "<undefined>";
}

int32_t Background_Find(std::string_view name)
{
    for (int32_t index = 0; index < Background_Count(); ++index) {
        // Empty slots have empty names, so without the slot test a search for an empty name would
        // find one of them.
        if (Slot(index) && BackgroundTable_Get().names[size_t(index)] == name)
            return index;
    }
    return -1;
}

CBackgroundImage* Background_Get(int32_t index) { return InRange(index) ? Slot(index).get() : nullptr; }

int32_t Background_AddEmpty()
{
    const int32_t index = Background_Count();
    BackgroundTable_Get().backgrounds.push_back(std::make_unique<CBackgroundImage>());
    // The index was taken before the push, so the name carries the slot's own number: with 5 slots
    // the new one is 5, "__newbackground5".
    BackgroundTable_Get().names.push_back("__newbackground" + std::to_string(index));
    return index;
}

int32_t Background_Add(const char* name, bool removeBackground, bool smooth, bool preload)
{
    if (!name)
        return -1;
    // Tested before ImageFile_Exists, which would otherwise be asked about an address. The index
    // is returned while the slot still has no picture.
    if (ImageFile_IsAddress(name)) {
        const int32_t index = Background_AddEmpty();
        Download(index, name, removeBackground, smooth, preload);
        return index;
    }
    if (!ImageFile_Exists(name))
        return -1;
    return AddFromFile(name, removeBackground, smooth, preload, !removeBackground);
}

bool Background_Replace(int32_t index, const char* name, bool removeBackground, bool smooth, bool preload)
{
    if (!InRange(index) || !name)
        return false;
    if (ImageFile_IsAddress(name)) {
        // BackgroundArrived drops the picture when the slot is null, so an empty slot needs its
        // object before the download starts.
        Filled(index);
        Download(index, name, removeBackground, smooth, preload);
        return false;
    }
    if (!ImageFile_Exists(name))
        return false;
    Filled(index).LoadFromFile(name, removeBackground, smooth, preload, !removeBackground);
    return true;
}

int32_t Background_AddAlpha(const char* fileName, bool preload)
{
    if (!fileName || ImageFile_IsAddress(fileName) || !ImageFile_Exists(fileName))
        return -1;
    return AddFromFile(fileName, true, false, preload, true);
}

bool Background_ReplaceAlpha(int32_t index, const char* fileName, bool preload)
{
    if (!InRange(index) || !fileName || ImageFile_IsAddress(fileName) || !ImageFile_Exists(fileName))
        return false;
    Filled(index).LoadFromFile(fileName, true, false, preload, true);
    return true;
}

int32_t Background_Duplicate(int32_t index)
{
    const CBackgroundImage* source = Background_Get(index);
    if (!source)
        return -1;
    // May move the slots, so both are looked up again below. The backgrounds themselves are on the
    // heap and stay where they are.
    const int32_t copy = Background_AddEmpty();
    Slot(copy)->Assign(*Slot(index));
    // Comes after Assign because it works on what Assign has just put into the copy.
    Slot(copy)->MakeOwnBitmap();
    return copy;
}

bool Background_Assign(int32_t destination, int32_t source)
{
    if (!Background_Exists(source) || !InRange(destination))
        return false;
    // Only the picture is assigned; the destination keeps its own name.
    Filled(destination).Assign(*Slot(source));
    return true;
}

bool Background_Delete(int32_t index)
{
    if (!Background_Exists(index))
        return false;
    // The slot itself stays, so higher indices remain valid: after deleting 3 of 5 the count is
    // still 5 and the next new background gets 5.
    Slot(index).reset();
    BackgroundTable_Get().names[size_t(index)].clear();
    return true;
}

int32_t Background_CreateColour(int32_t width, int32_t height, uint32_t colour, bool preload)
{
    const int32_t index = Background_AddEmpty();
    Slot(index)->CreateColour(width, height, colour, preload);
    return index;
}

int32_t Background_CreateGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind,
                                  bool preload)
{
    const int32_t index = Background_AddEmpty();
    Slot(index)->CreateGradient(width, height, colour1, colour2, kind, preload);
    return index;
}

int32_t Background_CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                     bool removeBackground, bool smooth, bool preload)
{
    const int32_t index = Background_AddEmpty();
    // When the copy fails the index is still returned, and Background_Exists is true for it,
    // because the slot holds an object without a picture.
    if (std::unique_ptr<TBitmap> image = Surface_CopyToBitmap(surface, x, y, width, height))
        Slot(index)->CreateFromBitmap(*image, removeBackground, smooth, preload, !removeBackground);
    return index;
}

int32_t Background_CreateFromScreen(int32_t x, int32_t y, int32_t width, int32_t height, bool removeBackground,
                                    bool smooth, bool preload, bool keepAlpha)
{
    const int32_t index = Background_AddEmpty();
    if (std::unique_ptr<TBitmap> image = Screen_CaptureBitmap(x, y, width, height))
        Slot(index)->CreateFromBitmap(*image, removeBackground, smooth, preload, keepAlpha);
    return index;
}

int32_t Background_CreateFromBitmap(TBitmap& image, bool removeBackground, bool smooth, bool preload, bool keepAlpha)
{
    const int32_t index = Background_AddEmpty();
    Slot(index)->CreateFromBitmap(image, removeBackground, smooth, preload, keepAlpha);
    return index;
}
