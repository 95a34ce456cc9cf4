#pragma once
// The records of a game-data container as the writer takes them and the inspector gives them back.
// Every field is a plain value; texts are written to the container's string table and referred to
// by offset. Defaults are the values a freshly made asset of each kind has.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace container_writer {

// Records are read as data version 15 (the game's own) unless a GEN8 header says otherwise.
inline constexpr int kDefaultDataVersion = 15;

// GEN8: the game's header. Fields that a format version does not carry are neither written nor
// read for that version.
struct Gen8Header {
    uint8_t buildFlag = 0;
    uint8_t formatVersion = kDefaultDataVersion;
    std::string name{};               // offset 4: the game's name (debug overlay)
    std::string configName = "Default";
    uint32_t lastInstanceId = 100000;
    uint32_t lastTileId = 10000000;
    uint32_t gameId = 0;
    std::vector<uint8_t> reserved = std::vector<uint8_t>(16); // offset 24, 16 bytes
    std::string gameName{};           // offset 40: save-area folder and project name
    uint32_t majorVersion = 1;      // 2 or more puts rooms on layers
    uint32_t minorVersion = 0;
    uint32_t release = 0;
    uint32_t build = 0;
    uint32_t windowWidth = 640;     // v >= 8
    uint32_t windowHeight = 480;    // v >= 8
    uint32_t infoFlags = 0;         // v >= 8
    std::string displayName{};        // v >= 10
    uint64_t value104 = 0;          // v >= 11, not used by the runner
    uint64_t featureSet = ~uint64_t(0); // v >= 12
    uint32_t steamAppId = 0;        // v >= 13
    uint32_t word124 = 0;           // v >= 14, not used by the runner
    std::vector<int32_t> roomOrder{};
    float gameSpeed = 60.0f;        // v >= 14 with major version 2 or more

    bool operator==(const Gen8Header&) const = default;
};

// OPTN option flags with their defaults (show cursor, Alt+Enter and the stored bits that default on).
inline constexpr uint32_t kDefaultOptionFlags =
    0x10 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x10000 | 0x40000;

// OPTN: the game's options, in the new layout (word 0 0x80000000, word 1 the format number) or the
// old one (one word per option; flag bits that the old layout has no word for are not written).
struct GameOptions {
    bool oldLayout = false;
    uint32_t formatNumber = 2;      // new layout only; the runner ignores a chunk whose number is not 2
    uint64_t flags = kDefaultOptionFlags;
    uint32_t scale = 100;
    uint32_t windowColour = 0xFFFFFF;
    uint32_t colourDepth = 0;
    uint32_t resolution = 0;
    uint32_t frequency = 0;
    uint32_t vertexSync = 0;
    uint32_t priority = 0;
    uint32_t loadingBarAlpha = 255;
    std::vector<std::pair<std::string, std::string>> constants{}; // name, value

    bool operator==(const GameOptions&) const = default;
};

// LANG: language count and entry count are written from the vectors; a language with fewer texts
// than there are keys gets offset 0 (no text) for the rest.
struct Language {
    std::string name{};
    std::string region{};
    std::vector<std::string> texts{};

    bool operator==(const Language&) const = default;
};

struct LanguageTable {
    uint32_t word0 = 0;             // not read by the runner
    std::vector<std::string> keys{};
    std::vector<Language> languages{};

    bool operator==(const LanguageTable&) const = default;
};

// Lists of records (SCPT, OBJT, ROOM, TMLN) may hold empty slots: a record with emptySlot set is
// written as offset 0 and its other fields are ignored.

// SCPT: a script slot.
struct ScriptRecord {
    std::string name{};
    int32_t codeIndex = -1;
    bool emptySlot = false;

    bool operator==(const ScriptRecord&) const = default;
};

// One event of an object: its number within the event type and the code ids of its actions
// (14-word action records; the runner runs the first action's code).
struct ObjectEvent {
    int32_t number = 0;
    std::vector<int32_t> actionCodeIds{};

    bool operator==(const ObjectEvent&) const = default;
};

struct PhysicsPoint {
    float x = 0;
    float y = 0;

    bool operator==(const PhysicsPoint&) const = default;
};

inline constexpr int kEventTypeCount = 12;

// OBJT: an object definition. The physics block is written for data version 6 and later; friction,
// awake and kinematic for data version 9 and later.
struct ObjectRecord {
    std::string name{};
    int32_t spriteIndex = -1;
    bool visible = true;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parentIndex = -100;     // -100: no parent
    int32_t maskIndex = -1;
    bool physicsEnabled = false;
    bool physicsSensor = false;
    int32_t physicsShape = 0;
    float physicsDensity = 0;
    float physicsRestitution = 0;
    int32_t physicsGroup = 0;
    float physicsLinearDamping = 0;
    float physicsAngularDamping = 0;
    float physicsFriction = 0.2f;
    bool physicsAwake = true;
    bool physicsKinematic = false;
    std::vector<PhysicsPoint> physicsPoints{};
    // One list of events per event type, in type order (create, destroy, alarm, step, ...).
    std::vector<std::vector<ObjectEvent>> events = std::vector<std::vector<ObjectEvent>>(kEventTypeCount);
    bool emptySlot = false;

    bool operator==(const ObjectRecord&) const = default;
};

// ROOM sub-records. Positions and speeds are whole numbers in the record; scales and angles are floats.
struct RoomBackground {
    bool visible = false;
    bool foreground = false;
    int32_t backgroundIndex = -1;
    int32_t x = 0;
    int32_t y = 0;
    bool tileHorizontally = true;
    bool tileVertically = true;
    int32_t horizontalSpeed = 0;
    int32_t verticalSpeed = 0;
    bool stretch = false;

    bool operator==(const RoomBackground&) const = default;
};

struct RoomView {
    bool visible = false;
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t viewWidth = 640;
    int32_t viewHeight = 480;
    int32_t portX = 0;
    int32_t portY = 0;
    int32_t portWidth = 640;
    int32_t portHeight = 480;
    int32_t horizontalBorder = 32;
    int32_t verticalBorder = 32;
    int32_t horizontalSpeed = -1;
    int32_t verticalSpeed = -1;
    int32_t followedObject = -1;

    bool operator==(const RoomView&) const = default;
};

struct RoomInstance {
    int32_t x = 0;
    int32_t y = 0;
    int32_t objectIndex = 0;
    int32_t id = 0;
    int32_t creationCodeId = -1;
    float xScale = 1;
    float yScale = 1;
    uint32_t colour = 0xFFFFFFFF;   // low 24 bits blend colour, high byte alpha x 255
    float angle = 0;

    bool operator==(const RoomInstance&) const = default;
};

struct RoomTile {
    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundIndex = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t id = 0;
    float xScale = 1;
    float yScale = 1;
    uint32_t colour = 0xFFFFFFFF;

    bool operator==(const RoomTile&) const = default;
};

// Room layers (rooms of format version 2 and up in a container of major version 2 or more).
struct RoomLayerTile {
    int32_t x = 0;
    int32_t y = 0;
    int32_t spriteIndex = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    float xScale = 1;
    float yScale = 1;
    uint32_t colour = 0xFFFFFFFF;   // low 24 bits blend colour, high byte alpha x 255

    bool operator==(const RoomLayerTile&) const = default;
};

struct RoomLayerSprite {
    std::string name{};             // empty: none
    int32_t spriteIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    float xScale = 1;
    float yScale = 1;
    uint32_t colour = 0xFFFFFFFF;
    float imageSpeed = 1;
    float imageIndex = 0;
    float angle = 0;

    bool operator==(const RoomLayerSprite&) const = default;
};

enum class RoomLayerType : int32_t { Background = 1, Instances = 2, Assets = 3, Tilemap = 4 };

// A layer: its head, then the data of its type (the other types' fields are not written).
struct RoomLayer {
    std::string name{};             // empty: none
    int32_t id = 0;
    RoomLayerType type = RoomLayerType::Instances;
    int32_t depth = 0;
    float x = 0;
    float y = 0;
    float horizontalSpeed = 0;
    float verticalSpeed = 0;
    bool visible = true;
    // Background.
    bool backgroundVisible = true;
    bool foreground = false;
    int32_t backgroundSprite = -1;
    bool tileHorizontally = false;
    bool tileVertically = false;
    bool stretch = false;
    uint32_t backgroundColour = 0xFFFFFFFF;
    float imageIndex = 0;
    float imageSpeed = 1;
    // Instances.
    std::vector<int32_t> instanceIds{};
    // Assets: the tiles, then the sprites.
    std::vector<RoomLayerTile> tiles{};
    std::vector<RoomLayerSprite> sprites{};
    // Tile map: width x height cells, row by row.
    int32_t tileSet = -1;
    int32_t mapWidth = 0;
    int32_t mapHeight = 0;
    std::vector<uint32_t> cells{};

    bool operator==(const RoomLayer&) const = default;
};

inline constexpr int kRoomBackgroundCount = 8;
inline constexpr int kRoomViewCount = 8;

// ROOM: a room template. The physics words are written for data version 6 and later, followed by
// the layer-list offset (0 when the room has no layers; the reader reads layers only for a format
// version of 2 or more).
struct RoomRecord {
    std::string name{};
    std::string caption{};
    int32_t width = 640;
    int32_t height = 480;
    int32_t speed = 30;
    bool persistent = false;
    uint32_t colour = 0xC0C0C0;
    bool showColour = true;
    int32_t creationCodeId = -1;
    bool viewsEnabled = false;
    bool clearWindow = false;
    bool keepDisplay = false;       // flags bit 2: do not clear the display
    int16_t formatVersion = 0;      // upper 16 bits of the flags word
    std::vector<RoomBackground> backgrounds = std::vector<RoomBackground>(kRoomBackgroundCount);
    std::vector<RoomView> views = std::vector<RoomView>(kRoomViewCount);
    std::vector<RoomInstance> instances{};
    std::vector<RoomTile> tiles{};
    bool physicsEnabled = false;
    std::array<int32_t, 4> physicsBounds{}; // not read by the runner
    float gravityX = 0;
    float gravityY = 10;
    float pixelsToMetres = 0.1f;
    std::vector<RoomLayer> layers{};   // written for data version 6 and later
    bool emptySlot = false;

    bool operator==(const RoomRecord&) const = default;
};

// TMLN: a time line; each moment runs the first action of its action list.
struct TimelineMoment {
    int32_t step = 0;
    std::vector<int32_t> actionCodeIds{};

    bool operator==(const TimelineMoment&) const = default;
};

struct TimelineRecord {
    std::string name{};
    std::vector<TimelineMoment> moments{};
    bool emptySlot = false;

    bool operator==(const TimelineRecord&) const = default;
};

// SPRT: a sprite. Its frames' pixels go on texture pages (TPAG entries over TXTR pages of PNG
// images); its one collision mask is made from the pixels of all its frames together: a pixel
// whose alpha is above 0 is solid.
struct SpriteRecord {
    std::string name{};
    int32_t width = 1;
    int32_t height = 1;
    int32_t xOrigin = 0;
    int32_t yOrigin = 0;
    int32_t boxMode = 0;            // 0 automatic (the solid pixels), 1 the full image, 2 manual (below)
    int32_t boxLeft = 0;
    int32_t boxRight = 0;
    int32_t boxBottom = 0;
    int32_t boxTop = 0;
    bool transparent = true;
    bool smooth = false;
    bool preload = true;
    bool precise = false;
    // Each distinct frame on a page of its own, kept smaller than the frame where it can be (see the
    // writer); for large pictures drawn alone, whose pages are then loaded only where they are drawn.
    bool ownPages = false;
    // With ownPages: each frame's place on the shared pages is left clear as if it lay there, so
    // that those pages keep their sizes and the pictures packed after it their places (the pages'
    // numbers move on by the pages of its own).
    bool keepsSharedPlace = false;
    std::vector<std::vector<uint32_t>> frames{};   // width x height pixels each, bytes R, G, B, A
    // The collision mask's pixels (width x height, non-zero where solid) when they are not the
    // frames' solid pixels: a sprite that shows nothing yet collides as a shape. The automatic box
    // is taken from them too.
    std::vector<uint8_t> maskPixels{};
    bool emptySlot = false;
    // Type 1 (vector) and 2 (skeleton) records take the newer layout: -1, a version, the type, the
    // playback speed when `speedWord` is set (containers of major version 2 or more), one word, then
    // `typeData` as it is (vector sprite words, or the skeleton block); they have no frames.
    int32_t type = 0;
    bool speedWord = false;
    float speed = 30.0f;
    std::vector<uint8_t> typeData{};

    bool operator==(const SpriteRecord&) const = default;
};

// BGND: a background. Its image goes on the texture pages beside the sprites' frames. With a tile
// set (tileWidth above 0) the record carries the tile-set words read in camera mode: the image is a
// grid of `columns` image cells, each (tileWidth + 2 x borderX) by (tileHeight + 2 x borderY) with
// the tile one border in, and tileTable names, for tile t and frame f, the image cell at
// t x framesPerTile + f.
struct BackgroundRecord {
    std::string name{};
    int32_t width = 1;
    int32_t height = 1;
    bool transparent = false;
    bool smooth = false;
    bool preload = true;
    std::vector<uint32_t> pixels{};   // width x height, bytes R, G, B, A
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t borderX = 0;
    int32_t borderY = 0;
    int32_t columns = 1;
    int32_t framesPerTile = 1;
    int32_t tileCount = 0;
    int64_t frameMicroseconds = 0;    // of one animation frame; the two words after the fields
    std::vector<uint32_t> tileTable{};
    bool emptySlot = false;

    bool operator==(const BackgroundRecord&) const = default;
};

// FONT: a font rasterised at build time (font_rasteriser.h). Its glyph images lie on one sheet
// that is a texture page of its own; glyph positions are relative to it.
struct FontGlyphRecord {
    uint16_t character = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t shift = 0;    // the pen advance
    int16_t offset = 0;   // from the pen to the image's left edge

    bool operator==(const FontGlyphRecord&) const = default;
};

struct FontRecord {
    std::string name{};
    std::string faceName{};
    int32_t size = 12;
    bool bold = false;
    bool italic = false;
    int32_t first = 32;               // lowest and highest character
    int32_t last = 127;
    int32_t characterSet = 0;
    int32_t antialiasing = 3;         // 0 is mono; stored as the level plus one
    float xScale = 1;
    float yScale = 1;
    std::vector<FontGlyphRecord> glyphs{};   // ascending by character
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
    std::vector<uint32_t> sheet{};    // sheetWidth x sheetHeight pixels, white with the coverage as alpha
    bool emptySlot = false;

    bool operator==(const FontRecord&) const = default;
};

// SOND: a sound of the audio system. Its encoded bytes are entry `audioIndex` of the AUDO list of
// its audio group (the container's own AUDO chunk for group 0).
struct SoundRecord {
    std::string name{};
    int32_t kind = 101;             // 100 streamed file, 101 wave in memory, 102/103 Ogg in memory
    std::string type = ".wav";      // the source file's extension
    std::string fileName{};
    float volume = 1;
    int32_t group = 0;
    int32_t audioIndex = -1;
    bool emptySlot = false;

    bool operator==(const SoundRecord&) const = default;
};

// PATH: control points with their speed factors.
struct PathPoint {
    float x = 0;
    float y = 0;
    float speed = 100;

    bool operator==(const PathPoint&) const = default;
};

struct PathRecord {
    std::string name{};
    int32_t kind = 0;               // 0 straight, 1 smooth
    bool closed = false;
    int32_t precision = 4;
    std::vector<PathPoint> points{};
    bool emptySlot = false;

    bool operator==(const PathRecord&) const = default;
};

// SHDR: a shader's source texts for each kind of back end and its vertex attributes; written with
// the version block (version 2, its data pairs empty).
struct ShaderRecord {
    std::string name{};
    int32_t type = 1;
    std::string glslEsVertex{};
    std::string glslEsFragment{};
    std::string glslVertex{};
    std::string glslFragment{};
    std::string hlslVertex{};
    std::string hlslFragment{};
    std::vector<std::string> attributes = {"in_Position", "in_Colour", "in_TextureCoord"};
    bool emptySlot = false;

    bool operator==(const ShaderRecord&) const = default;
};

} // namespace container_writer
