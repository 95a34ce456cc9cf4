/*
 * Turns the entries of the SPRT list into sprites and places each in the table under its list
 * position. Sprite_LoadChunk walks the list; ReadRecord reads one record front to back, common
 * fields first and then a tail chosen by the sprite's type. The order of the reads is the format,
 * so a read added, dropped or moved shifts the fields after it. The first damage text returned
 * ends the load. The major version comes from the load state, so the header has to be there before
 * this chunk is read.
 */
#include "runner/load/sprite_chunk_loader.h"

#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "draw/sprite_table.h"
#include "graphics/images/decoded_image.h"
#include "graphics/texture_pages.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/chunk_fields.h"
#include "runner/load/container.h"
#include "runner/load/load_state.h"
#include "runner/load/record_words.h"

namespace {

// Stands where an older record has its frame count, so a count of -1 selects the newer layout.
constexpr int32_t kNewerLayout = -1;

// Reads one record into the sprite; null when it is whole, else what is wrong (damage of vector
// data is kept in `vectorDamage`).
const char* ReadRecord(const ByteSpan& data, size_t offset, CSprite& sprite, std::string& name,
                       std::string& vectorDamage)
{
    WordReader words{data, offset};
    const uint32_t nameOffset = words.Next();
    sprite.width = words.NextInt();
    sprite.height = words.NextInt();
    sprite.box.left = words.NextInt();
    sprite.box.right = words.NextInt();
    sprite.box.bottom = words.NextInt();
    sprite.box.top = words.NextInt();
    sprite.transparent = words.NextFlag();
    sprite.smooth = words.NextFlag();
    sprite.preload = words.NextFlag();
    sprite.boxMode = words.NextInt();
    sprite.precise = words.NextFlag();
    sprite.originX = words.NextInt();
    sprite.originY = words.NextInt();
    int32_t frames = words.NextInt();
    // One test covers the whole run of reads above, and nameOffset is not looked up until it has
    // passed.
    if (!words.ok)
        return "a sprite record lies outside the game data";
    const char* text = data.TextAt(nameOffset);
    if (!text)
        return "a sprite's name lies outside the game data";
    name = text;
    // Negative sizes are refused first, so the casts keep the values. The product is taken in 64
    // bits: 65536 by 65536 would wrap to 0 in 32 bits and pass the limit.
    if (sprite.width < 0 || sprite.height < 0 ||
        uint64_t(uint32_t(sprite.width)) * uint32_t(sprite.height) > kMaxDecodedPixels)
        return "a sprite's frame size is not a picture's";

    const uint32_t majorVersion = LoadState_Get().header.majorVersion;
    // An older record skips this block, and its sprite keeps the type that CSprite starts with.
    if (frames == kNewerLayout) {
        words.Next();   // version
        sprite.type = words.NextInt();
        if (majorVersion >= 2)
            sprite.speed = words.NextFloat();
        // Replaces the -1 marker. A newer-layout bitmap in data below major version 2 has no count
        // to read, so it goes on with 0 frames instead of failing the negative test below.
        frames = 0;
        if (sprite.type == kSpriteTypeBitmap && majorVersion >= 2)
            frames = words.NextInt();
        if (!words.ok)
            return "a sprite record lies outside the game data";
    }
    // Stands before the split by type because the vector and skeleton branches return early.
    sprite.ComputeCullRadius();
    if (sprite.type == kSpriteTypeVector) {
        words.Next();   // read past
        if (!words.ok)
            return "a sprite record lies outside the game data";
        // The text returned on failure points into the caller's string, so that string must
        // outlive the use of the result.
        if (!sprite.LoadVector(data, words.offset, sprite.originX, sprite.originY, false, vectorDamage))
            return vectorDamage.c_str();
        return nullptr;
    }
    if (sprite.type == kSpriteTypeSkeleton) {
        words.Next();   // read past
        const uint32_t skeletonLength = words.Next(), atlasLength = words.Next(), pngLength = words.Next();
        const int32_t pageWidth = words.NextInt(), pageHeight = words.NextInt();
        // Widening the first term makes the whole sum 64-bit, so three large 32-bit lengths cannot
        // wrap to a small one.
        const uint64_t blockLength = uint64_t(skeletonLength) + atlasLength + pngLength;
        // Comparing with data.size first keeps the cast to size_t from cutting off high bits where
        // size_t has 32.
        if (!words.ok || blockLength > data.size || !data.Contains(words.offset, size_t(blockLength)))
            return "a skeleton sprite's texts lie outside the game data";
        auto loaded = std::make_unique<CSkeletonSprite>();
        std::string damage;
        // Damaged skeleton texts leave the sprite without a skeleton; the rest of the data loads.
        if (loaded->LoadFromContainer(data.data + words.offset, skeletonLength, atlasLength, pngLength, pageWidth,
                                      pageHeight, damage))
            sprite.BecomeSkeleton(std::move(loaded));
        else
            DebugConsole.Output("Skeleton sprite %s is damaged: %s\n", name.c_str(), damage.c_str());
        return nullptr;
    }
    // An unknown type is not damage: the sprite is kept with the fields read so far, without
    // frames or masks.
    if (sprite.type != kSpriteTypeBitmap)
        return nullptr;
    // The extra 4 bytes are the mask count that follows the list: 3 frames need 3 * 4 + 4 = 16
    // bytes. The reads below rely on this test and do not look at words.ok again.
    if (frames < 0 || !data.Contains(words.offset, size_t(uint32_t(frames)) * 4 + 4))
        return "a sprite's frame list lies outside the game data";
    sprite.frameCount = frames;
    sprite.frameEntries.reserve(size_t(frames));
    for (int32_t k = 0; k < frames; ++k) {
        const uint32_t entry = words.Next();
        // An entry of 0 passes and is still stored, so the frames after it keep their numbers.
        if (entry != 0 && !data.Contains(entry, kTexturePageEntrySize))
            return "a sprite's frame lies outside the game data";
        sprite.frameEntries.push_back(entry);
    }
    const int32_t masks = words.NextInt();
    // No masks is a valid end of the record; the sprite counts as whole.
    if (masks <= 0)
        return nullptr;
    // The masks lie back to back: rows of 2 bytes, a height of 10 and 3 masks make 60 bytes.
    const uint64_t packedBytes = uint64_t(PackedMask_RowBytes(sprite.width)) * uint64_t(sprite.height) * uint32_t(masks);
    if (packedBytes > data.size || !data.Contains(words.offset, size_t(packedBytes)))
        return "a sprite's masks lie outside the game data";
    // Read where they lie: the game data keeps the container until the sprites are gone, or hands
    // them copies first.
    sprite.KeepPackedMasksInPlace(data.data + words.offset, size_t(packedBytes), masks);
    return nullptr;
}

}  // namespace

void Sprite_ConnectChunkLoader() { Runner_SetChunkLoader("SPRT", Sprite_LoadChunk); }

bool Sprite_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ContainerList list;
    if (!Chunk_PayloadList(data, payloadOffset, payloadSize, list)) {
        Chunk_ReportDamage("SPRT", "a list is longer than its chunk");
        return false;
    }
    // Slots for the full count come first, so a skipped entry still has its empty slot.
    Sprite_MakeSlots(int32_t(list.count));
    for (uint32_t i = 0; i < list.count; ++i) {
        const uint32_t offset = ContainerList_Entry(data, list, i);
        if (offset == 0)
            continue;
        auto sprite = std::make_unique<CSprite>();
        std::string name;
        // Declared outside ReadRecord because the damage text may point into it until it has been
        // reported.
        std::string vectorDamage;
        if (const char* damage = ReadRecord(data, offset, *sprite, name, vectorDamage)) {
            Chunk_ReportDamage("SPRT", damage);
            return false;
        }
        // The table gets only sprites whose record was read to the end. On damage the unfinished
        // one is destroyed here, while those filled earlier stay in the table.
        Sprite_Fill(int32_t(i), std::move(sprite), name);
    }
    return true;
}
