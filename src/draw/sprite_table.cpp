/*
 * Keeps the sprite table and fills its slots from files, downloads, surfaces, the screen or other
 * sprites. The sprites and names vectors run in parallel by index, while nameIndex maps a name to
 * the one slot that answers for it; Name and ForgetName keep the three in step. Adding first makes
 * an empty slot at the end and then loads into it, dropping the slot again if a file fails. A
 * download returns at once and SpriteArrived fills the slot later, looking it up again by index.
 */
#include "draw/sprite_table.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/event_numbers.h"
#include "draw/image_files.h"
#include "graphics/screen_capture.h"
#include "graphics/surface.h"
#include "io/async_request.h"
#include "io/net/http_requests.h"

namespace {

// Being in range does not mean being filled: a slot may hold null, so code that needs a sprite
// tests Sprite_Get instead.
bool InRange(int32_t index) { return index >= 0 && index < Sprite_Count(); }

// A captured image (none when nothing could be read, which leaves the sprite empty) as the one frame
// of the sprite in that slot.
void FillFromImage(int32_t index, const std::unique_ptr<TBitmap>& image, const SpriteImageSettings& settings,
                   bool preload)
{
    // The slot must already hold a sprite, as the result of Sprite_Get is used unchecked; the
    // callers pass a slot they have just created.
    if (image)
        Sprite_Get(index)->CreateFromBitmap(*image, settings.precise, settings.removeBackground, settings.smooth,
                                            preload, settings.originX, settings.originY, settings.keepAlpha);
}

// The slot's name no longer answers for it; another filled slot of the same name takes over.
void ForgetName(int32_t index)
{
    // Must run while the slot still has its old name, because that name is the key looked up here.
    SpriteTableState& table = SpriteTable_Get();
    const std::string& name = table.names[static_cast<size_t>(index)];
    auto found = table.nameIndex.find(name);
    // A slot that merely shares the name with the answering slot has no entry to remove.
    if (found == table.nameIndex.end() || found->second != index)
        return;
    // name refers to the string in table.names, not to the key in the map, so it is still valid
    // after the erase.
    table.nameIndex.erase(found);
    // The lowest filled slot wins. If slots 2, 5 and 7 share a name and 2 answered for it, 5 takes
    // over.
    for (size_t other = 0; other < table.names.size(); ++other) {
        if (static_cast<int32_t>(other) != index && table.sprites[other] && table.names[other] == name) {
            table.nameIndex.emplace(name, static_cast<int32_t>(other));
            return;
        }
    }
}

// Gives a filled slot its name and tells the sprite its index. The slot must hold a sprite, as it
// is dereferenced at the end.
void Name(int32_t index, const std::string& name)
{
    SpriteTableState& table = SpriteTable_Get();
    ForgetName(index);
    table.names[static_cast<size_t>(index)] = name;
    // Leaves an existing entry alone, so an earlier slot with the same name goes on answering for
    // it.
    table.nameIndex.try_emplace(name, index);
    table.sprites[static_cast<size_t>(index)]->index = index;
}

void DropLastSlot()
{
    // Undoes Sprite_CreateEmpty after a failed load. Deleting first takes the name out of
    // nameIndex; popping both vectors then keeps their lengths equal and frees the index for the
    // next sprite.
    const int32_t last = Sprite_Count() - 1;
    Sprite_Delete(last);
    SpriteTable_Get().sprites.pop_back();
    SpriteTable_Get().names.pop_back();
}

// Whether the name is longer than the extension and ends with it, in any case.
bool HasExtension(const char* fileName, std::string_view wanted)
{
    // fileName must not be null. wanted must be in lower case, since only the file name's
    // characters are lowered: "A.QMS" matches ".qms", while a file called just ".qms" is too
    // short.
    const std::string_view name(fileName);
    if (name.size() <= wanted.size())
        return false;
    const std::string_view extension = name.substr(name.size() - wanted.size());
    // The cast matters for bytes above 127: std::tolower is undefined for negative values other
    // than EOF.
    for (size_t k = 0; k < wanted.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(extension[k])) != wanted[k])
            return false;
    return true;
}

// A vector sprite file whole; damaged data is named on the console and loads nothing.
bool LoadVectorFile(CSprite& sprite, const char* fileName, int32_t originX, int32_t originY)
{
    std::vector<uint8_t> bytes;
    // An unreadable file fails without a console line; only data that was read and then rejected
    // is reported.
    if (!ImageFile_Read(fileName, bytes))
        return false;
    std::string damage;
    if (!sprite.LoadVector(ByteSpan{bytes.data(), bytes.size()}, 0, originX, originY, true, damage)) {
        DebugConsole.Output("Vector sprite file %s is damaged: %s\n", fileName, damage.c_str());
        return false;
    }
    return true;
}

// A ".json" skeleton (with its ".atlas" beside it) makes a skeleton sprite; false when it does not
// load, and the file is then read as an image.
bool LoadSkeletonFile(CSprite& sprite, const char* fileName)
{
    if (!HasExtension(fileName, ".json"))
        return false;
    // Loaded on its own first, so a failure frees the skeleton and leaves the sprite untouched for
    // the image attempt that follows.
    auto skeleton = std::make_unique<CSkeletonSprite>();
    if (!skeleton->LoadFromPath(fileName))
        return false;
    sprite.BecomeSkeleton(std::move(skeleton));
    return true;
}

// Tries the formats in order. A ".qms" name is final, with no second attempt as an image, whereas
// a ".json" that fails as a skeleton falls through to the image decoders.
bool LoadFile(CSprite& sprite, const char* fileName, const SpriteImageSettings& settings, bool vectorFiles)
{
    if (vectorFiles && HasExtension(fileName, ".qms"))
        return LoadVectorFile(sprite, fileName, settings.originX, settings.originY);
    if (LoadSkeletonFile(sprite, fileName))
        return true;
    std::vector<uint8_t> bytes;
    return fileName && ImageFile_Read(fileName, bytes) && sprite.LoadFromImageBytes(bytes.data(), bytes.size(), settings);
}

// What a download remembers: the slot to fill and how.
struct SpriteAddRequest {
    // An index and not a pointer, because the sprite may be deleted or replaced before the reply
    // comes.
    int32_t index;
    SpriteImageSettings settings;
};

// Builds the event's map before looking at the outcome, so a failed download still reports through
// the same event.
int32_t SpriteArrived(const HttpReply& reply, void* userData, int32_t* mapIndex)
{
    const SpriteAddRequest& request = *static_cast<const SpriteAddRequest*>(userData);
    const int32_t map = AsyncMaps().Create();
    AsyncMaps().AddText(map, "filename", reply.url.c_str());
    AsyncMaps().AddReal(map, "id", request.index);
    AsyncMaps().AddReal(map, "http_status", reply.httpStatus);
    // Tells only whether a body came. A 404 reply with an error page gives http_status 404 and
    // status 0, yet does not fill the slot.
    AsyncMaps().AddReal(map, "status", reply.body.empty() ? -1.0 : 0.0);
    *mapIndex = map;
    // Null when the sprite was deleted while the download ran; the image is then discarded.
    CSprite* sprite = Sprite_Get(request.index);
    if (reply.httpStatus != 200 || reply.body.empty() || !sprite)
        return AsyncEvent::ImageLoaded;
    const DecodedImage image = ImageFile_DecodeBySignature(reply.body.data(), reply.body.size());
    // LoadFromPixels keeps the sprite's index, so the frames change while the slot and its name
    // stay.
    if (image.Ok())
        sprite->LoadFromPixels(image.pixels.data(), image.width, image.height, request.settings);
    else
        DebugConsole.Output("Failed to decode data in Sprite_Add %s\n", reply.url.c_str());
    return AsyncEvent::ImageLoaded;
}

// Counterpart of the allocation in Download, passed along with the request so the settings can be
// released.
void FreeRequest(void* userData) { delete static_cast<SpriteAddRequest*>(userData); }

// The image at the address fills the slot when it arrives; the image's alpha is kept unless its
// background is removed.
void Download(int32_t index, const char* address, SpriteImageSettings settings)
{
    // Overrides the caller's keepAlpha; settings is a copy, so the caller's own value does not
    // change.
    settings.keepAlpha = !settings.removeBackground;
    // The request lives on the heap because the reply arrives after this function has returned.
    HTTP_Get(address, {SpriteArrived, FreeRequest, new SpriteAddRequest{index, settings}});
}

// removeBackground and keepAlpha are both set. LoadFromPixels lets keepAlpha win, so the pixels
// keep their alpha and the sprite is still marked transparent.
SpriteImageSettings AlphaSettings(int32_t imageCount, bool precise, int32_t originX, int32_t originY)
{
    SpriteImageSettings settings;
    settings.imageCount = imageCount;
    settings.precise = precise;
    settings.removeBackground = true;
    settings.smooth = false;
    settings.keepAlpha = true;
    settings.originX = originX;
    settings.originY = originY;
    return settings;
}

// What a file name may name besides an image file: a vector sprite file, and an http(s) address
// that is downloaded. The alpha forms read image files only.
struct FileKinds {
    bool vectorFiles;
    bool addresses;
};
constexpr FileKinds kEveryKind{true, true};
constexpr FileKinds kImageFilesOnly{false, false};

int32_t AddFromFile(const char* fileName, const SpriteImageSettings& settings, FileKinds kinds)
{
    if (!fileName)
        return -1;
    // The slot comes first because the loaders write into an existing sprite, and a download needs
    // an index to remember.
    const int32_t index = Sprite_CreateEmpty();
    if (kinds.addresses && ImageFile_IsAddress(fileName)) {
        Download(index, fileName, settings);
        return index;
    }
    // Dropping the last slot is right only because the new slot is still the last one: nothing in
    // LoadFile adds another.
    if (!LoadFile(*Sprite_Get(index), fileName, settings, kinds.vectorFiles)) {
        DropLastSlot();
        return -1;
    }
    return index;
}

}  // namespace

// Destroys the sprites along with the table, so pointers obtained from Sprite_Get must not be kept
// across a reset.
void SpriteTable_Reset() { SpriteTable_Get() = SpriteTableState{}; }

void SpriteTable_CopyPackedMasksWithin(const uint8_t* data, size_t size)
{
    for (std::unique_ptr<CSprite>& sprite : SpriteTable_Get().sprites)
        if (sprite)
            sprite->CopyPackedMasksWithin(data, size);
}

void Sprite_InitTextures(const ByteSpan& data)
{
    for (std::unique_ptr<CSprite>& sprite : SpriteTable_Get().sprites) {
        if (!sprite)
            continue;
        sprite->ReadFrameEntries(data);
        sprite->CreateTextures();
    }
}

CSprite* Sprite_Get(int32_t index)
{
    // The table keeps ownership. Adding slots may move the unique_ptrs but not the sprites, so the
    // pointer holds until the slot is deleted, refilled or reset.
    return InRange(index) ? SpriteTable_Get().sprites[static_cast<size_t>(index)].get() : nullptr;
}

int32_t Sprite_Count() { return static_cast<int32_t>(SpriteTable_Get().sprites.size()); }

const char* Sprite_GetName(int32_t index)
{
    // The text belongs to the table: copy it if it must outlast a rename, a deletion or the adding
    // of slots.
    return Sprite_Get(index) ? SpriteTable_Get().names[static_cast<size_t>(index)].c_str() : "<undefined>";
}

int32_t Sprite_Find(std::string_view name)
{
    // The map is keyed by std::string, so the view is copied for the lookup.
    const auto found = SpriteTable_Get().nameIndex.find(std::string(name));
    return found != SpriteTable_Get().nameIndex.end() ? found->second : -1;
}

void Sprite_MakeSlots(int32_t count)
{
    SpriteTable_Reset();
    // A negative count becomes 0; converted to size_t directly, it would ask for an enormous
    // vector.
    SpriteTable_Get().sprites.resize(static_cast<size_t>(std::max(count, 0)));
    SpriteTable_Get().names.resize(static_cast<size_t>(std::max(count, 0)));
}

void Sprite_Fill(int32_t index, std::unique_ptr<CSprite> sprite, const std::string& name)
{
    // A bad index or a null sprite is ignored silently, and a sprite passed in is destroyed on
    // return.
    if (!InRange(index) || !sprite)
        return;
    // Stored before Name runs, since Name writes the index into the sprite in the slot. Any sprite
    // already there is destroyed.
    SpriteTable_Get().sprites[static_cast<size_t>(index)] = std::move(sprite);
    Name(index, name);
}

int32_t Sprite_CreateEmpty()
{
    // Taken before the vectors grow: with 12 slots in use the new one is 12, named
    // "__newsprite12".
    const int32_t index = Sprite_Count();
    SpriteTable_Get().sprites.push_back(std::make_unique<CSprite>());
    SpriteTable_Get().names.emplace_back();
    Name(index, "__newsprite" + std::to_string(index));
    return index;
}

bool Sprite_Delete(int32_t index)
{
    if (!Sprite_Get(index))
        return false;
    // Has to precede the clearing of the name, which ForgetName reads. The slot itself stays, so
    // other sprites keep their indices.
    ForgetName(index);
    SpriteTable_Get().names[static_cast<size_t>(index)].clear();
    SpriteTable_Get().sprites[static_cast<size_t>(index)].reset();
    return true;
}

int32_t Sprite_Add(const char* fileName, const SpriteImageSettings& settings)
{
    return AddFromFile(fileName, settings, kEveryKind);
}

int32_t Sprite_AddAlpha(const char* fileName, int32_t imageCount, bool precise, int32_t originX, int32_t originY)
{
    // With kImageFilesOnly a web address is not downloaded but treated as a file name like any
    // other.
    return AddFromFile(fileName, AlphaSettings(imageCount, precise, originX, originY), kImageFilesOnly);
}

namespace {

bool ReplaceFromFile(int32_t index, const char* fileName, const SpriteImageSettings& settings, FileKinds kinds)
{
    if (!InRange(index) || !fileName)
        return false;
    std::vector<uint8_t> bytes;
    const bool address = kinds.addresses && ImageFile_IsAddress(fileName);
    // Read before the slot is touched, so an unreadable file leaves the old sprite and name as
    // they were.
    if (!address && !ImageFile_Read(fileName, bytes))
        return false;
    std::unique_ptr<CSprite>& slot = SpriteTable_Get().sprites[static_cast<size_t>(index)];
    if (!slot)
        slot = std::make_unique<CSprite>();
    std::string& name = SpriteTable_Get().names[static_cast<size_t>(index)];
    // Deleting clears the name, so a slot revived here gets the default one; a slot that has a
    // name keeps it.
    if (name.empty())
        name = "__newsprite" + std::to_string(index);
    // Also sets the index on a sprite made just above. The name is passed as a copy because Name
    // overwrites the slot's own string.
    Name(index, std::string(name));
    if (address) {
        Download(index, fileName, settings);
        // False here means not filled yet, not that the download failed.
        return false;
    }
    if (LoadSkeletonFile(*slot, fileName))
        return true;
    // If the bytes do not decode, the sprite keeps its previous frames, because LoadFromImageBytes
    // returns before anything is cleared.
    return slot->LoadFromImageBytes(bytes.data(), bytes.size(), settings);
}

}  // namespace

// Vector sprite files are not read here: a replaced sprite stays a bitmap or skeleton sprite.
bool Sprite_Replace(int32_t index, const char* fileName, const SpriteImageSettings& settings)
{
    return ReplaceFromFile(index, fileName, settings, {false, true});
}

bool Sprite_ReplaceAlpha(int32_t index, const char* fileName, int32_t imageCount, bool precise, int32_t originX,
                         int32_t originY)
{
    return ReplaceFromFile(index, fileName, AlphaSettings(imageCount, precise, originX, originY), kImageFilesOnly);
}

int32_t Sprite_CreateFromSurface(int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                                 const SpriteImageSettings& settings, bool preload)
{
    // Unlike a failed file load, a failed capture does not drop the slot, so the returned index
    // always names an existing sprite.
    const int32_t index = Sprite_CreateEmpty();
    FillFromImage(index, Surface_CopyToBitmap(surface, x, y, width, height), settings, preload);
    return index;
}

int32_t Sprite_CreateFromScreen(int32_t x, int32_t y, int32_t width, int32_t height,
                                const SpriteImageSettings& settings, bool preload)
{
    const int32_t index = Sprite_CreateEmpty();
    FillFromImage(index, Screen_CaptureBitmap(x, y, width, height), settings, preload);
    return index;
}

bool Sprite_AddFromSurface(int32_t index, int32_t surface, int32_t x, int32_t y, int32_t width, int32_t height,
                           bool removeBackground, bool smooth)
{
    CSprite* sprite = Sprite_Get(index);
    // Checked before capturing, so a missing sprite costs no copy of the surface.
    if (!sprite)
        return false;
    std::unique_ptr<TBitmap> image = Surface_CopyToBitmap(surface, x, y, width, height);
    return image && sprite->AddFrameFromBitmap(*image, removeBackground, smooth, !removeBackground);
}

bool Sprite_AddFromScreen(int32_t index, int32_t x, int32_t y, int32_t width, int32_t height, bool removeBackground,
                          bool smooth)
{
    CSprite* sprite = Sprite_Get(index);
    if (!sprite)
        return false;
    std::unique_ptr<TBitmap> image = Screen_CaptureBitmap(x, y, width, height);
    return image && sprite->AddFrameFromBitmap(*image, removeBackground, smooth, !removeBackground);
}

int32_t Sprite_Duplicate(int32_t index)
{
    const CSprite* source = Sprite_Get(index);
    if (!source)
        return -1;
    const int32_t copy = Sprite_CreateEmpty();
    CSprite& sprite = *Sprite_Get(copy);
    // Assign keeps the destination's index, so the copy retains its new slot number.
    sprite.Assign(*Sprite_Get(index));
    // A copy of frames in the game data owns its frames, read back from the pages.
    if (sprite.FramesInGameData() && sprite.ReadBitmapsFromTextures()) {
        // The entries go only after the pixels have been read back, and the textures are then made
        // from the copy's own bitmaps. If reading fails, the copy goes on using the frames in the
        // game data.
        sprite.frameEntries.clear();
        sprite.CreateTextures();
    }
    return copy;
}

bool Sprite_Assign(int32_t target, int32_t source)
{
    if (!Sprite_Get(source) || !InRange(target))
        return false;
    std::unique_ptr<CSprite>& slot = SpriteTable_Get().sprites[static_cast<size_t>(target)];
    if (!slot) {
        slot = std::make_unique<CSprite>();
        // Assign preserves whatever index the sprite has, so a newly made one must learn its slot
        // first.
        slot->index = target;
    }
    slot->Assign(*Sprite_Get(source));
    return true;
}
