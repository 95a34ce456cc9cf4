/*
 * Lifts pictures and measurements out of the compiled game's own container, so that tests can
 * compare them with what the game does. The decoded chunks serve to locate SPRT, TXTR and OBJT,
 * while sprite records are then read word by word from the raw bytes at absolute offsets.
 * FrameZero builds the picture, and the two measuring functions walk its alpha values. The decoded
 * container is shared by all of them and is filled on the first call.
 */
#include "game/container_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../tools/font_sheet_reader.h"
#include "core/event_numbers.h"
#include "runner/load/game_link_record.h"

namespace container_pictures {

using namespace container_writer;

const DecodedContainer& EmbeddedContainer()
{
    static DecodedContainer decoded;
    static bool done = false;
    if (!done) {
        const GameLinkRecord* link = CompiledGame_LinkRecord();
        std::string error;
        EXPECT_TRUE(DecodeContainer(link->container, size_t(link->containerSize), decoded, error)) << error;
        // Set even when decoding failed, so the failure is reported once and later callers get
        // whatever the decoder left behind; hence their null checks on Find.
        done = true;
    }
    return decoded;
}

uint32_t Word(const uint8_t* bytes, size_t at)
{
    // Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a
    // signed int. Bytes 2C 01 00 00 give 300. The caller must keep at + 3 inside the data.
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

FramePicture FrameZero(const std::string& sprite)
{
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    const std::vector<uint8_t> bytes(link->container, link->container + link->containerSize);
    const DecodedChunk* sprt = EmbeddedContainer().Find("SPRT");
    const DecodedChunk* txtr = EmbeddedContainer().Find("TXTR");
    FramePicture picture;
    if (!sprt || !txtr) return picture;
    // Skips the chunk's eight header bytes. The payload is a count followed by one record offset
    // per sprite, both offsets and names being counted from the container's start.
    const size_t payload = sprt->headerOffset + 8;
    for (uint32_t i = 0; i < Word(bytes.data(), payload) && !picture.found; ++i) {
        const uint32_t record = Word(bytes.data(), payload + 4 + 4 * size_t(i));
        // An offset of 0 means an empty slot. The first record with a matching name ends the
        // search.
        if (record == 0 || sprite != reinterpret_cast<const char*>(bytes.data() + Word(bytes.data(), record))) continue;
        picture.found = true;
        picture.width = int32_t(Word(bytes.data(), record + 4));
        picture.height = int32_t(Word(bytes.data(), record + 8));
        // Words are numbered from the width at byte 4, so the origin's words 11 and 12 lie at
        // bytes 48 and 52.
        picture.originX = int32_t(Word(bytes.data(), record + 4 + 4 * 11));
        picture.originY = int32_t(Word(bytes.data(), record + 4 + 4 * 12));
        picture.rgba.assign(size_t(picture.width) * size_t(picture.height) * 4, 0);
        // After the frame count and its entries: the mask count, then each mask's rows, every row
        // from a new byte with its leftmost pixel in the top bit.
        const uint32_t frames = Word(bytes.data(), record + 56);
        const size_t masks = record + 60 + 4 * size_t(frames);
        if (Word(bytes.data(), masks) > 0) {
            // Rounds up to whole bytes: a width of 17 takes 3 bytes a row. Pixel 10 is then byte
            // 1, bit 0x20.
            const size_t rowBytes = (size_t(picture.width) + 7) / 8;
            for (int32_t y = 0; y < picture.height; ++y)
                for (int32_t x = 0; x < picture.width; ++x)
                    picture.mask.push_back((bytes.at(masks + 4 + size_t(y) * rowBytes + size_t(x) / 8) & (0x80 >> (x % 8))) != 0);
        }
        const uint32_t entry = Word(bytes.data(), record + 60);   // frame 0
        uint16_t field[11];   // source x, y, w, h; target x, y, w, h; frame w, h; page
        for (size_t f = 0; f < 11; ++f) field[f] = font_sheet::U16(bytes, entry + 2 * f);
        picture.page = field[10];
        const font_sheet::Page page = font_sheet::ReadPage(bytes, uint32_t(txtr->headerOffset + 8), field[10]);
        for (int32_t y = 0; y < field[7]; ++y)
            for (int32_t x = 0; x < field[6]; ++x) {
                const int32_t px = field[4] + x, py = field[5] + y;
                if (px >= picture.width || py >= picture.height) continue;
                // Nearest-pixel scaling from the source to the target rectangle: with 50 source
                // pixels over 100 target pixels, x = 99 reads source column 49. The loops don't
                // run for an empty target, so neither division meets a zero.
                const uint32_t sx = field[0] + uint32_t(x * field[2] / field[6]), sy = field[1] + uint32_t(y * field[3] / field[7]);
                for (size_t c = 0; c < 4; ++c)
                    picture.rgba[(size_t(py) * size_t(picture.width) + size_t(px)) * 4 + c] =
                        page.rgba.at((size_t(sy) * page.width + sx) * 4 + c);
            }
    }
    return picture;
}

SolidBounds SolidPixelsFromOrigin(const std::string& sprite)
{
    const FramePicture picture = FrameZero(sprite);
    SolidBounds bounds;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            if (picture.At(x, y)[3] == 0) continue;
            const double left = x - picture.originX, top = y - picture.originY;
            // The first solid pixel seeds all four sides; starting from zeros would stretch the
            // box to the origin.
            if (!bounds.found) bounds = {true, left, left, top, top};
            bounds.left = std::min(bounds.left, left);
            bounds.right = std::max(bounds.right, left);
            bounds.top = std::min(bounds.top, top);
            bounds.bottom = std::max(bounds.bottom, top);
        }
    return bounds;
}

double RunnerDrawnReach(int32_t object)
{
    const DecodedChunk* chunk = EmbeddedContainer().Find("OBJT");
    if (!chunk || !std::holds_alternative<ObjectList>(chunk->content)) {
        ADD_FAILURE() << "no decoded OBJT chunk";
        return 0.0;
    }
    const ObjectList& objects = std::get<ObjectList>(chunk->content);
    if (object < 0 || size_t(object) >= objects.size()) {
        ADD_FAILURE() << "no object " << object;
        return 0.0;
    }
    const ObjectRecord& record = objects[size_t(object)];
    // An instance with a draw event of its own replaces the default drawing, so its sprite adds
    // nothing here.
    if (!record.visible || record.spriteIndex < 0 || !record.events.at(size_t(EventType::Draw)).empty()) return 0.0;
    const DecodedChunk* sprites = EmbeddedContainer().Find("SPRT");
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    if (!sprites) return 0.0;
    // 12 is the chunk header plus the count word. The record's first word leads to the name,
    // because FrameZero searches by name.
    const uint32_t slot = Word(link->container, sprites->headerOffset + 12 + 4 * size_t(record.spriteIndex));
    const FramePicture picture = FrameZero(reinterpret_cast<const char*>(link->container + Word(link->container, slot)));
    // Measured to pixel centres: a solid 32 by 32 picture with its origin at 16, 16 reaches
    // hypot(15.5, 15.5), about 21.9.
    double reach = 0.0;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            if (picture.At(x, y)[3] != 0)
                reach = std::max(reach, std::hypot(x + 0.5 - picture.originX, y + 0.5 - picture.originY));
    return reach;
}

}  // namespace container_pictures
