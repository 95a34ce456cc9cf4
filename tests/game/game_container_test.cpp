// The game's container: built from its manifest, embedded in the program through the link record,
// listed by the inspector without complaint, and holding the catalogue's stated values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/container_pictures.h"
#include "container_writer/commands.h"
#include "container_writer/container_decoder.h"
#include "graphics/images/png_decoder.h"
#include "platform/environment.h"
#include "runner/load/game_link_record.h"

namespace {

using namespace container_writer;
using namespace container_pictures;


template <typename T>
const T& Content(const char* tag)
{
    static const T empty{};
    const DecodedChunk* chunk = EmbeddedContainer().Find(tag);
    if (!chunk || !std::holds_alternative<T>(chunk->content)) {
        ADD_FAILURE() << "no decoded " << tag << " chunk";
        return empty;
    }
    return std::get<T>(chunk->content);
}

// The program carries, byte for byte, the container that the build wrote from the manifest.
TEST(GameContainer, TheProgramEmbedsTheContainerTheBuildWrote)
{
    const std::string path = std::filesystem::path(Platform_ExecutablePath()).parent_path().parent_path().string() +
                             "/game/gelshape.win";
    std::vector<uint8_t> written;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(path, uint64_t(1) << 32, written, error)) << path << ": " << error;
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    ASSERT_NE(link->container, nullptr);
    ASSERT_EQ(link->containerSize, written.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), link->container));
    EXPECT_EQ(link->containerSize, uint64_t(EmbeddedContainer().formSize) + 8);
}

TEST(GameContainer, TheInspectorListsItWithoutComplaint)
{
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    const std::string path = ::testing::TempDir() + "/gelshape_inspect.win";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(link->container), std::streamsize(link->containerSize));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const char* argv[] = {"container_inspect", path.c_str()};
    EXPECT_EQ(RunContainerInspect(2, argv, out, err), 0);
    EXPECT_EQ(std::ftell(err), 0);
    EXPECT_GT(std::ftell(out), 0);
    std::fclose(out);
    std::fclose(err);
    std::remove(path.c_str());
}

struct StatedObject {
    const char* name;
    int index;
    const char* parent;   // "" for none
    const char* sprite;   // "" for none
};
struct StatedSprite {
    const char* name;
    int index;
    int width;
    int height;
    int xOrigin;
    int yOrigin;
    int frames;
};
struct StatedRoom {
    const char* name;
    int index;
    int width;
    int height;
    int speed;
};

#define FONT(...)
#define OBJECT(name, index, parent, sprite) {name, index, parent, sprite},
#define SPRITE(...)
#define SOUND(...)
#define ROOM(...)
const StatedObject kStatedObjects[] = {
#include "catalogue_values.inc"
};
#undef OBJECT
#undef SPRITE
#define OBJECT(...)
#define SPRITE(name, index, width, height, x, y, frames) {name, index, width, height, x, y, frames},
const StatedSprite kStatedSprites[] = {
#include "catalogue_values.inc"
};
#undef SPRITE
#undef ROOM
#define SPRITE(...)
#define ROOM(name, index, width, height, speed) {name, index, width, height, speed},
const StatedRoom kStatedRooms[] = {
#include "catalogue_values.inc"
};
#undef ROOM
#define ROOM(...)
#undef SOUND
#define SOUND(name, index) {name, index},
const std::pair<const char*, int> kStatedSounds[] = {
#include "catalogue_values.inc"
};
#undef OBJECT
#undef SPRITE
#undef SOUND
#undef ROOM
#undef FONT

// The sprite records as the SPRT chunk lists them (an empty slot has no name).
struct SpriteRow {
    std::string name;
    int32_t fields[14] = {};   // width, height, box, flags, box mode, precise, origin, frame count
};


std::vector<SpriteRow> SpriteRows()
{
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    const DecodedChunk* chunk = EmbeddedContainer().Find("SPRT");
    std::vector<SpriteRow> rows;
    if (!chunk) {
        ADD_FAILURE() << "no SPRT chunk";
        return rows;
    }
    const uint8_t* bytes = link->container;
    const size_t payload = chunk->headerOffset + 8;
    const uint32_t count = Word(bytes, payload);
    for (uint32_t i = 0; i < count; ++i) {
        SpriteRow row;
        const uint32_t record = Word(bytes, payload + 4 + 4 * size_t(i));
        if (record != 0) {
            row.name = reinterpret_cast<const char*>(bytes + Word(bytes, record));
            for (size_t f = 0; f < 14; ++f) row.fields[f] = int32_t(Word(bytes, record + 4 + 4 * f));
        }
        rows.push_back(row);
    }
    return rows;
}

// All nine shader slots hold a record (the loader numbers records, not slots), so shd_ripple keeps
// index 8; the slots no text names hold chosen plain shaders.
TEST(GameContainer, EveryShaderSlotHoldsARecord)
{
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    const DecodedChunk* chunk = EmbeddedContainer().Find("SHDR");
    ASSERT_NE(chunk, nullptr);
    const uint8_t* bytes = link->container;
    const size_t payload = chunk->headerOffset + 8;
    ASSERT_EQ(Word(bytes, payload), 9u);
    std::vector<std::string> names;
    for (size_t i = 0; i < 9; ++i) {
        const uint32_t record = Word(bytes, payload + 4 + 4 * i);
        ASSERT_NE(record, 0u) << i;
        names.emplace_back(reinterpret_cast<const char*>(bytes + Word(bytes, record)));
    }
    EXPECT_EQ(names[0], "shd_invert");
    EXPECT_EQ(names[8], "shd_ripple");
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(names[i], "shd_unnamed_" + std::to_string(i));
}

TEST(GameContainer, SpritesStandAtTheirStatedIndicesWithTheirSizesOriginsAndFrames)
{
    const std::vector<SpriteRow> sprites = SpriteRows();
    ASSERT_EQ(sprites.size(), 287u);
    ASSERT_GT(std::size(kStatedSprites), 30u);
    for (const StatedSprite& stated : kStatedSprites) {
        const SpriteRow& row = sprites[size_t(stated.index)];
        EXPECT_EQ(row.name, stated.name);
        const int32_t expected[] = {stated.width, stated.height, stated.xOrigin, stated.yOrigin, stated.frames};
        const int32_t actual[] = {row.fields[0], row.fields[1], row.fields[11], row.fields[12], row.fields[13]};
        for (size_t f = 0; f < std::size(expected); ++f) EXPECT_EQ(actual[f], expected[f]) << stated.name << " field " << f;
    }
    // The player's collision box is set by hand to columns and rows 12 to 19.
    const SpriteRow& player = sprites[0];
    EXPECT_EQ(player.name, "spr_player");
    const int32_t box[] = {12, 19, 19, 12};
    for (size_t side = 0; side < 4; ++side) EXPECT_EQ(player.fields[2 + side], box[side]) << side;
    EXPECT_EQ(player.fields[9], 2);    // manual box
    EXPECT_EQ(player.fields[10], 1);   // precise
}

TEST(GameContainer, ObjectsStandAtTheirStatedIndicesUnderTheirParents)
{
    const ObjectList& objects = Content<ObjectList>("OBJT");
    ASSERT_EQ(objects.size(), 337u);   // indices 0 to 336
    std::map<std::string, int> indexOf;
    for (size_t i = 0; i < objects.size(); ++i)
        if (!objects[i].emptySlot) indexOf[objects[i].name] = int(i);
    EXPECT_EQ(indexOf.size(), 336u);
    ASSERT_GT(std::size(kStatedObjects), 150u);
    const std::vector<SpriteRow> sprites = SpriteRows();
    for (const StatedObject& stated : kStatedObjects) {
        ASSERT_EQ(indexOf.count(stated.name), 1u) << stated.name;
        const int sprite = objects[size_t(indexOf[stated.name])].spriteIndex;
        if (*stated.sprite) {
            ASSERT_GE(sprite, 0) << stated.name;
            ASSERT_LT(size_t(sprite), sprites.size()) << stated.name;
            EXPECT_EQ(sprites[size_t(sprite)].name, stated.sprite) << stated.name;
        } else {
            EXPECT_EQ(sprite, -1) << stated.name;
        }
        EXPECT_EQ(indexOf[stated.name], stated.index) << stated.name;
        const int parent = objects[size_t(stated.index)].parentIndex;
        if (*stated.parent) {
            ASSERT_GE(parent, 0) << stated.name;
            EXPECT_EQ(objects[size_t(parent)].name, stated.parent) << stated.name;
        } else {
            EXPECT_EQ(parent, -100) << stated.name;
        }
    }
    // Parent chains end: no object is its own ancestor.
    for (size_t i = 0; i < objects.size(); ++i) {
        int at = objects[i].parentIndex;
        for (int steps = 0; at >= 0; ++steps) {
            ASSERT_LT(steps, 337) << objects[i].name;
            ASSERT_LT(size_t(at), objects.size());
            at = objects[size_t(at)].parentIndex;
        }
    }
}

TEST(GameContainer, RoomsFollowTheRoomOrderWithTheirStatedSizesAndSpeeds)
{
    const RoomList& rooms = Content<RoomList>("ROOM");
    ASSERT_EQ(rooms.size(), 130u);
    const Gen8Header& header = Content<Gen8Header>("GEN8");
    ASSERT_EQ(header.roomOrder.size(), 130u);
    for (size_t i = 0; i < header.roomOrder.size(); ++i) EXPECT_EQ(header.roomOrder[i], int32_t(i));
    EXPECT_EQ(rooms.front().name, "room_load_save");
    EXPECT_EQ(rooms.back().name, "room_trapped1");
    ASSERT_GT(std::size(kStatedRooms), 120u);
    std::map<int, int> speeds;
    for (const StatedRoom& stated : kStatedRooms) {
        const RoomRecord& room = rooms[size_t(stated.index)];
        EXPECT_EQ(room.name, stated.name);
        EXPECT_EQ(room.width, stated.width) << stated.name;
        EXPECT_EQ(room.height, stated.height) << stated.name;
        EXPECT_EQ(room.speed, stated.speed) << stated.name;
    }
    for (const RoomRecord& room : rooms) ++speeds[room.speed];
    // The speed census of the room table.
    EXPECT_EQ(speeds, (std::map<int, int>{{25, 1}, {30, 3}, {60, 41}, {120, 85}}));
}

// Sounds stand at their stated indices; each that has data names a wave file in its audio group's
// list: the container's for group 0, the group's file for the music group.
TEST(GameContainer, SoundsStandAtTheirStatedIndicesWithTheirData)
{
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    const uint8_t* bytes = link->container;
    const DecodedChunk* sond = EmbeddedContainer().Find("SOND");
    const DecodedChunk* audo = EmbeddedContainer().Find("AUDO");
    const DecodedChunk* agrp = EmbeddedContainer().Find("AGRP");
    ASSERT_TRUE(sond && audo && agrp);
    const uint32_t count = Word(bytes, sond->headerOffset + 8);
    ASSERT_EQ(count, 165u);
    ASSERT_GT(std::size(kStatedSounds), 70u);
    for (const auto& [name, index] : kStatedSounds) {
        const uint32_t entry = Word(bytes, sond->headerOffset + 12 + 4 * size_t(index));
        ASSERT_NE(entry, 0u) << name;
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes + Word(bytes, entry)), name);
    }
    // The music group's data lies in its own file beside the container: a form with one AUDO chunk.
    const std::string groupPath = std::filesystem::path(Platform_ExecutablePath()).parent_path().parent_path().string() +
                                  "/game/audiogroup1.dat";
    std::vector<uint8_t> groupFile;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(groupPath, uint64_t(1) << 30, groupFile, error)) << groupPath << ": " << error;
    ASSERT_GT(groupFile.size(), 20u);
    ASSERT_EQ(std::memcmp(groupFile.data() + 8, "AUDO", 4), 0);
    int withData = 0, inGroupFile = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = Word(bytes, sond->headerOffset + 12 + 4 * size_t(i));
        if (entry == 0) continue;
        const int32_t audio = int32_t(Word(bytes, entry + 32));
        if (audio < 0) continue;
        ++withData;
        const int32_t group = int32_t(Word(bytes, entry + 28));
        ASSERT_TRUE(group == 0 || group == 1) << i;
        const uint8_t* list = group == 0 ? bytes + audo->headerOffset + 8 : groupFile.data() + 16;
        const uint8_t* base = group == 0 ? bytes : groupFile.data();
        inGroupFile += group;
        ASSERT_LT(uint32_t(audio), Word(list, 0));
        const uint32_t wave = Word(list, 4 + 4 * size_t(audio));
        EXPECT_EQ(std::memcmp(base + wave + 4, "RIFF", 4), 0) << i;
    }
    EXPECT_GT(withData, 140);
    EXPECT_EQ(inGroupFile, 2);   // snd_acapella_jazz and snd_vibrating_square
    ASSERT_EQ(Word(bytes, agrp->headerOffset + 8), 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + Word(bytes, Word(bytes, agrp->headerOffset + 16))),
                 "audiogroup_music");
}

TEST(GameContainer, TheHeaderCarriesTheGameSettings)
{
    const Gen8Header& header = Content<Gen8Header>("GEN8");
    EXPECT_EQ(header.gameName, "gelshape");
    EXPECT_EQ(header.featureSet & 0x4, 0x4u);            // pads are scanned
    const GameOptions& options = Content<GameOptions>("OPTN");
    EXPECT_EQ(options.flags & 0x4, 0x4u);                // new audio
    EXPECT_EQ(options.flags & 0x4000000, 0u);            // no collision tree
    // Every placed instance has its own id, below the header's last one.
    std::map<int32_t, std::string> ids;
    for (const RoomRecord& room : Content<RoomList>("ROOM")) {
        for (const RoomInstance& instance : room.instances) {
            EXPECT_TRUE(ids.emplace(instance.id, room.name).second) << instance.id << " in " << room.name;
            EXPECT_LE(uint32_t(instance.id), header.lastInstanceId);
        }
    }
    EXPECT_EQ(ids.at(100000), "room_load_save");
    EXPECT_EQ(ids.at(1899), "room_detach_ghost");
}



// Relative luminance of an opaque pixel (0 black to 1 white), sRGB channels taken as linear.
double Luminance(const uint8_t* pixel) { return (0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2]) / 255.0; }

// The word pictures whose origins the game chooses stand where their screens draw them: the
// level-complete pictures and the hard game's title are drawn at the place their words belong
// (their words centred on the origin), the death screen's picture 100 pixels right of the window's
// centre (its words centred 100 pixels left of the origin, so on the window's centre).
TEST(GameContainer, WordPicturesAreCentredWhereTheirScreensDrawThem)
{
    const std::pair<const char*, double> cases[] = {
        {"spr_drawing_congrats", 0.0}, {"spr_drawing_continue", 0.0}, {"spr_drawn_sgplus", 0.0},
        {"spr_drawn_tutorial", 0.0}, {"spr_drawing_tryagain", -100.0}};
    const double kCentreTolerance = 4.0;      // pixels: the words' ink (side bearings) against the picture's centre
    const double kMiddleTolerance = 16.0;     // capitals' ink lies a little off the line's middle
    for (const auto& [sprite, centreX] : cases) {
        const SolidBounds words = SolidPixelsFromOrigin(sprite);
        ASSERT_TRUE(words.found) << sprite;
        EXPECT_NEAR(words.CentreX(), centreX, kCentreTolerance) << sprite;
        EXPECT_NEAR(words.CentreY(), 0.0, kMiddleTolerance) << sprite;
    }
}

// The grey pictures the levels draw, the words (the death screen's, the hints') and the level's own
// (walls, turtles, bullets, snakes), lie on pages of grey pictures only, which the runner keeps on
// the device at two bytes a texel instead of four: one picture in colour among them made the death
// screen's page a 13 MiB texture where 6.6 MiB do, and four (an enemy's inside, the credits' logo,
// two editor cells) the level's page one of 16 MiB where 8 do.
TEST(GameContainer, TheLevelsGreyPicturesLieOnGreyPages)
{
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    const DecodedChunk* txtr = EmbeddedContainer().Find("TXTR");
    ASSERT_NE(txtr, nullptr);
    const size_t pages = txtr->headerOffset + 8;
    for (const char* sprite : {"spr_drawing_tryagain", "spr_drawing_useghost", "spr_drawing_congrats", "spr_drawing_continue",
                               "spr_wall", "spr_bigTurtle", "spr_bullet", "spr_smallBullet", "spr_drawn_twoSnakes",
                               "spr_circle128", "spr_orb64"}) {
        const FramePicture picture = FrameZero(sprite);
        ASSERT_TRUE(picture.found) << sprite;
        const uint32_t record = Word(link->container, pages + 4 + 4 * size_t(picture.page));
        const uint32_t png = Word(link->container, record + 4);
        ASSERT_LT(png, link->containerSize) << sprite;
        EXPECT_TRUE(Png_IsGrey(link->container + png, link->containerSize - png)) << sprite << " on page " << picture.page;
    }
}

// The title picture's words keep above the menus: the new-game menu's first line is drawn 20
// pixels below the middle of the 1080-pixel title room, the title menu's lines lower still.
TEST(GameContainer, TheTitlePicturesWordsStandAboveTheMenus)
{
    const double kNewGameMenuTop = 1080.0 / 2.0 + 50.0 - 30.0;
    const SolidBounds words = SolidPixelsFromOrigin("spr_title_test2");
    ASSERT_TRUE(words.found);
    EXPECT_LT(words.bottom, kNewGameMenuTop);
    EXPECT_NEAR(words.CentreX(), 1920.0 / 2.0, 2.0);
}

// Chapter 3's select draws its cursor as a black trail three pixels wide over the grid picture: the
// grid's path at the cursor's start point, (49, 46) in the picture, is opaque and light enough for
// it to show, and wide enough to hold it with a margin on each side.
TEST(GameContainer, ChapterThreesPathsShowTheBlackCursor)
{
    const FramePicture grid = FrameZero("spr_chapter3_grid_rooster");
    ASSERT_TRUE(grid.found);
    const int32_t kStartX = 49, kStartY = 46, kHalfWidthWithMargin = 4;
    const double kLightEnough = 0.3;
    for (int32_t dy = -kHalfWidthWithMargin; dy <= kHalfWidthWithMargin; ++dy) {
        const uint8_t* pixel = grid.At(kStartX, kStartY + dy);
        EXPECT_EQ(pixel[3], 255) << "row " << kStartY + dy;
        EXPECT_GT(Luminance(pixel), kLightEnough) << "row " << kStartY + dy;
    }
}

// Chapter 3's barriers keep the cursor to the paths the grid picture shows: each mask is solid
// exactly where the picture has no path, but in the two blocks where the masks differ (the block
// over the centre marker, closed in the plain barrier; the one beside the path to the rooster
// marker, closed in the rooster barrier).
TEST(GameContainer, ChapterThreesBarriersAreTheGridsWalls)
{
    const FramePicture grid = FrameZero("spr_chapter3_grid_rooster");
    ASSERT_TRUE(grid.found);
    struct Block {
        int32_t left, top;
        bool Holds(int32_t x, int32_t y) const { return x >= left && x < left + 32 && y >= top && y < top + 32; }
    };
    const Block centre{248, 249}, besideRooster{215, 100};
    const struct {
        const char* sprite;
        Block closed, open;
    } barriers[] = {{"spr_chapter3_collision", centre, besideRooster}, {"spr_chapter3_grid", besideRooster, centre}};
    for (const auto& barrier : barriers) {
        const FramePicture mask = FrameZero(barrier.sprite);
        ASSERT_TRUE(mask.found) << barrier.sprite;
        ASSERT_EQ(mask.width, grid.width) << barrier.sprite;
        ASSERT_EQ(mask.height, grid.height) << barrier.sprite;
        int wrong = 0;
        for (int32_t y = 0; y < grid.height; ++y)
            for (int32_t x = 0; x < grid.width; ++x) {
                const bool solid = mask.At(x, y)[3] != 0;
                const bool expected = barrier.closed.Holds(x, y) || (!barrier.open.Holds(x, y) && grid.At(x, y)[3] == 0);
                if (solid != expected && ++wrong <= 5) ADD_FAILURE() << barrier.sprite << " at " << x << "," << y << ": solid " << solid;
            }
        EXPECT_EQ(wrong, 0) << barrier.sprite;
    }
}

// The level editor draws each wall type's picture in the cells painted with it: no two of its
// nineteen wall types look the same.
TEST(GameContainer, TheEditorsWallTypesLookApart)
{
    const char* const kWallTypes[] = {
        "spr_wall", "spr_circle64", "spr_circle128", "spr_gate1", "spr_player_new", "spr_player_image",
        "spr_player_blue_image", "spr_ghost_body_powerup", "spr_camera", "spr_triangle_prince", "spr_camera2",
        "spr_circleBurst", "spr_turtlespr", "spr_pathEnemy", "spr_rail_wall", "spr_lethal_circle",
        "spr_destroy_obstacles", "spr_player_blue_image2", "spr_smileybullet"};
    std::vector<FramePicture> pictures;
    for (const char* name : kWallTypes) {
        pictures.push_back(FrameZero(name));
        ASSERT_TRUE(pictures.back().found) << name;
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_FALSE(pictures[a] == pictures[b]) << "wall types " << a << " and " << b;
}

// The drawn squares (the hard game's shaking opening square, the new-age completion square) are
// outlines: their middles are clear, so they never cover the screen with a block.
TEST(GameContainer, TheDrawnSquaresAreOutlines)
{
    for (const char* name : {"spr_vibrating_square", "spr_drawn_square"}) {
        const FramePicture square = FrameZero(name);
        ASSERT_TRUE(square.found) << name;
        EXPECT_EQ(square.At(square.width / 2, square.height / 2)[3], 0) << name;
        EXPECT_EQ(square.At(square.width / 2, 1)[3], 255) << name << ": its top edge";
    }
}

// The island under chapter 3's grid is drawn faintly over the whole select: its picture is an
// island's shape with clear corners, not a plain block.
TEST(GameContainer, ChapterThreesIslandIsAShapeNotABlock)
{
    const FramePicture island = FrameZero("spr_chapter3_island");
    ASSERT_TRUE(island.found);
    const int32_t w = island.width - 1, h = island.height - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{w, 0}, std::pair{0, h}, std::pair{w, h}})
        EXPECT_EQ(island.At(x, y)[3], 0) << x << "," << y;
    EXPECT_EQ(island.At(island.width / 2, island.height / 2)[3], 255);
}

// The pictures of the first body's contact disc (which has no draw event, so the runner draws its
// sprite over the body) and of the trail colliders show nothing: what the player sees of the body
// is its trail. They still collide as discs of their radius about the origin.
TEST(GameContainer, TheContactDiscsShowNothingAndCollideAsDiscs)
{
    for (const auto& [name, radius] : {std::pair{"spr_body_64", 64}, std::pair{"spr_body_48", 48}}) {
        const FramePicture disc = FrameZero(name);
        ASSERT_TRUE(disc.found) << name;
        EXPECT_FALSE(SolidPixelsFromOrigin(name).found) << name << " shows pixels";
        ASSERT_EQ(disc.mask.size(), size_t(disc.width) * size_t(disc.height)) << name;
        const int32_t cx = int32_t(disc.originX), cy = int32_t(disc.originY);
        EXPECT_TRUE(disc.Collides(cx, cy)) << name;
        EXPECT_TRUE(disc.Collides(cx + radius - 2, cy)) << name;
        EXPECT_TRUE(disc.Collides(cx, cy - radius + 1)) << name;
        EXPECT_FALSE(disc.Collides(0, 0)) << name << ": a corner lies outside the disc";
    }
}

}  // namespace
