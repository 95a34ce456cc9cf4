// The step's image animation in both container formats, played by the runner program on games
// written with the container writer. An old-format game adds image_speed each step; a layer-format
// game adds image_speed times the sprite's playback speed over the game speed. Each case is an
// instance of an object of its own whose Create event sets image_speed; a control object's End
// Step prints every case's image_index for three steps, then ends the game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "container_writer/vector_sprite_words.h"
#include "runner_process.h"

namespace {

using namespace container_writer;

constexpr int32_t kFrames = 4;
constexpr int32_t kSteps = 3;
constexpr int32_t kFirstId = 100001;

// The sprite a case's object shows: a bitmap sprite (its record has no playback speed, so it keeps
// the default of 30) or a vector sprite with the playback speed its record carries in the layer
// format. Both have four images.
enum class SpriteKind { Bitmap, Vector };

struct AnimationCase {
    SpriteKind kind;
    float playbackSpeed;   // vector sprites only
    double imageSpeed;
    const char* indices[kSteps];   // image_index after each step, as string() writes it
};

struct FormatCase {
    uint32_t majorVersion;
    float gameSpeed;   // read from the header in the layer format only
    int32_t roomSpeed;
    std::vector<AnimationCase> cases;
};

// Four frames of a 1 x 1 pixel square, each placing the one shape.
std::vector<uint8_t> VectorFrames()
{
    VectorSpriteWords shapes;
    shapes.Header(6);
    shapes.U32(1);
    shapes.Rectangle(1, 6, [](VectorSpriteWords& w) { VectorSpriteWords::SolidFill(w, 0xFFFF0000); }, 0, 0, 20, 20);
    shapes.Timeline(kFrames, 0, 20, 0, 20);
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        shapes.Frame(1, 0, 20, 0, 20);
        shapes.Placed(0, 1, 0);
    }
    return shapes.Data();
}

SpriteRecord Sprite(const AnimationCase& c, uint32_t majorVersion, size_t index)
{
    SpriteRecord sprite{.name = "spr_" + std::to_string(index), .width = 1, .height = 1, .boxMode = 1};
    if (c.kind == SpriteKind::Bitmap) {
        sprite.frames.assign(kFrames, std::vector<uint32_t>(1, 0xFF0000FFu));
        return sprite;
    }
    sprite.type = 1;
    sprite.speedWord = majorVersion >= 2;
    sprite.speed = c.playbackSpeed;
    sprite.typeData = VectorFrames();
    return sprite;
}

std::string SetImageSpeed(double speed)
{
    return "    push.d " + std::to_string(speed) + "\n    conv.d.v\n    pop.v.v self.image_speed\n    exit.i\n";
}

// Prints each case's image_index; ends the game after the last step.
std::string ControlEndStep(size_t caseCount)
{
    std::string code = "    push.g.v steps\n    push.i.e 1\n    add.i.v\n    pop.v.v global.steps\n";
    for (size_t k = 0; k < caseCount; ++k)
        code += "    push.v " + std::to_string(kFirstId + int32_t(k)) +
                ".image_index\n    call.i string 1\n    call.i show_debug_message 1\n    popz.v\n";
    code += "    push.g.v steps\n    push.i.e " + std::to_string(kSteps) + "\n    set.i.v eq\n    bf done\n";
    return code + "    call.i game_end 0\n    popz.v\ndone:\n    exit.i\n";
}

std::vector<uint8_t> Game(const FormatCase& format)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "animation_e2e",
            .gameName = "animation_e2e",
            .majorVersion = format.majorVersion,
            .roomOrder = {0},
            .gameSpeed = format.gameSpeed});
    std::vector<SpriteRecord> sprites;
    std::vector<ObjectRecord> objects;
    BytecodeProgram program{.builtinVariables = {"image_speed", "image_index"}};
    RoomRecord room{.name = "room0", .speed = format.roomSpeed, .formatVersion = int16_t(format.majorVersion >= 2 ? 2 : 0)};
    RoomLayer layer{.name = "Instances", .id = 1, .type = RoomLayerType::Instances};
    for (size_t k = 0; k < format.cases.size(); ++k) {
        const AnimationCase& c = format.cases[k];
        sprites.push_back(Sprite(c, format.majorVersion, k));
        ObjectRecord object{.name = "obj_" + std::to_string(k), .spriteIndex = int32_t(k)};
        object.events[0] = {{.number = 0, .actionCodeIds = {int32_t(program.entries.size())}}};
        objects.push_back(object);
        program.entries.push_back({.name = "ksl_Object_obj_" + std::to_string(k) + "_Create_0", .source = SetImageSpeed(c.imageSpeed)});
        room.instances.push_back({.objectIndex = int32_t(k), .id = kFirstId + int32_t(k)});
        layer.instanceIds.push_back(kFirstId + int32_t(k));
    }
    ObjectRecord control{.name = "obj_ctl"};
    control.events[0] = {{.number = 0, .actionCodeIds = {int32_t(program.entries.size())}}};
    program.entries.push_back({.name = "ksl_Object_obj_ctl_Create_0",
                               .source = "    push.i.e 0\n    conv.i.v\n    pop.v.v global.steps\n    exit.i\n"});
    control.events[3] = {{.number = 2, .actionCodeIds = {int32_t(program.entries.size())}}};   // End Step
    program.entries.push_back({.name = "ksl_Object_obj_ctl_Step_2", .source = ControlEndStep(format.cases.size())});
    const int32_t controlId = kFirstId + int32_t(format.cases.size());
    room.instances.push_back({.objectIndex = int32_t(objects.size()), .id = controlId});
    layer.instanceIds.push_back(controlId);
    objects.push_back(control);
    if (format.majorVersion >= 2) room.layers = {layer};
    w.Sprites(sprites);
    w.Objects(objects);
    w.Rooms({room});
    w.Bytecode(program);
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

TEST(AnimationEndToEndTest, ImageIndexAdvancesByTheFormatsRule)
{
    const FormatCase formats[] = {
        // The old format: image_speed per step; the room speed and the sprite's speed do not count.
        {1, 60.0f, 30,
         {{SpriteKind::Bitmap, 0.0f, 0.5, {"0.50", "1", "1.50"}},
          {SpriteKind::Vector, 0.0f, 1.5, {"1.50", "3", "0.50"}},    // past the fourth image it wraps
          {SpriteKind::Bitmap, 0.0f, -1.0, {"3", "2", "1"}}}},        // below 0 it wraps back
        // The layer format at game speed 60: playback speed / 60 x image_speed.
        {2, 60.0f, 30,
         {{SpriteKind::Bitmap, 0.0f, 1.0, {"0.50", "1", "1.50"}},     // the default speed of 30
          {SpriteKind::Vector, 120.0f, 1.0, {"2", "0", "2"}},
          {SpriteKind::Vector, 15.0f, 2.0, {"0.50", "1", "1.50"}},
          {SpriteKind::Vector, 30.0f, -1.0, {"3.50", "3", "2.50"}}}},
        // The layer format at game speed 30: the same sprites step twice as far.
        {2, 30.0f, 60,
         {{SpriteKind::Bitmap, 0.0f, 0.25, {"0.25", "0.50", "0.75"}},
          {SpriteKind::Vector, 15.0f, 1.0, {"0.50", "1", "1.50"}}}},
    };
    for (const FormatCase& format : formats) {
        SCOPED_TRACE("major version " + std::to_string(format.majorVersion) + ", game speed " +
                     std::to_string(format.gameSpeed));
        const runner_test::ProcessResult result = runner_test::RunRunnerOn(Game(format), "animation_e2e", "-headless");
        EXPECT_EQ(result.exitCode, 0) << result.log;
        std::string expected;
        for (int32_t step = 0; step < kSteps; ++step)
            for (const AnimationCase& c : format.cases) expected += std::string(c.indices[step]) + "\n";
        EXPECT_EQ(result.output, expected) << result.log;
    }
}

}  // namespace
