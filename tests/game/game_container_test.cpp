// The game's container: built from its manifest, embedded in the program through the link record,
// listed by the inspector without complaint, and holding the catalogue's stated values.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "container_writer/commands.h"
#include "container_writer/container_decoder.h"
#include "container_writer/manifest.h"
#include "runner/load/game_link_record.h"

namespace {

using namespace container_writer;

std::string ManifestText()
{
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/game/assets/gelshape.manifest", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const DecodedContainer& EmbeddedContainer()
{
    static DecodedContainer decoded;
    static bool done = false;
    if (!done) {
        const GameLinkRecord* link = CompiledGame_LinkRecord();
        std::string error;
        EXPECT_TRUE(DecodeContainer(link->container, size_t(link->containerSize), decoded, error)) << error;
        done = true;
    }
    return decoded;
}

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

TEST(GameContainer, TheProgramEmbedsWhatTheManifestBuilds)
{
    ContainerWriter writer;
    std::string error;
    ASSERT_TRUE(BuildFromManifest(ManifestText(), writer, error)) << error;
    const std::vector<uint8_t> built = writer.Finish();
    const GameLinkRecord* link = CompiledGame_LinkRecord();
    ASSERT_NE(link->container, nullptr);
    ASSERT_EQ(link->containerSize, built.size());
    EXPECT_TRUE(std::equal(built.begin(), built.end(), link->container));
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
};
struct StatedRoom {
    const char* name;
    int index;
    int width;
    int height;
    int speed;
};

#define OBJECT(name, index, parent, sprite) {name, index, parent},
const StatedObject kStatedObjects[] = {
#define ROOM(...)
#include "catalogue_values.inc"
#undef ROOM
};
#undef OBJECT
#define OBJECT(...)
#define ROOM(name, index, width, height, speed) {name, index, width, height, speed},
const StatedRoom kStatedRooms[] = {
#include "catalogue_values.inc"
};
#undef OBJECT
#undef ROOM

TEST(GameContainer, ObjectsStandAtTheirStatedIndicesUnderTheirParents)
{
    const ObjectList& objects = Content<ObjectList>("OBJT");
    ASSERT_EQ(objects.size(), 337u);   // indices 0 to 336
    std::map<std::string, int> indexOf;
    for (size_t i = 0; i < objects.size(); ++i)
        if (!objects[i].emptySlot) indexOf[objects[i].name] = int(i);
    EXPECT_EQ(indexOf.size(), 336u);
    ASSERT_GT(std::size(kStatedObjects), 150u);
    for (const StatedObject& stated : kStatedObjects) {
        ASSERT_EQ(indexOf.count(stated.name), 1u) << stated.name;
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

}  // namespace
