/*
 * Turns a decoded container into indented plain text for people to read. DescribeContainer writes
 * the FORM line, then for each chunk a head line followed by whatever the Describe overload for
 * that chunk's content type adds. The overloads share one Report, which they only append to, so
 * the text follows the order of the decoded data. Small helpers turn numbers, texts and id lists
 * into strings in one fixed style, which keeps the output of two containers comparable line by
 * line.
 */
#include "container_writer/container_report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <concepts>
#include <type_traits>

#include "container_writer/record_reader.h"
#include "script/bytecode/opcodes.h"

namespace container_writer {

namespace {

// Collects the output. Depth is passed with each call and not remembered, so an overload has to
// name its own level: 0 for the container, 1 for a chunk, 2 and deeper for its content.
class Report {
public:
    std::string text;

    // Indent counts steps of two spaces, so 3 gives six. It must not be negative, because it is
    // cast to size_t before the multiplication.
    void Line(int indent, const std::string& line)
    {
        text.append(size_t(indent) * 2, ' ');
        text += line;
        text += '\n';
    }
};

std::string Num(float value)
{
    // With no precision given, to_chars yields the shortest digits that read back as the same
    // float, whatever the locale: 0.1f gives 0.1 and 60.0f gives 60. It writes no terminating
    // zero, so the string is built up to result.ptr.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The constraint leaves floats to the overload above. Widening before to_string makes a uint8_t
// print as a number and not as a character, and a bool, which counts as unsigned, print as 0 or 1.
// Enums are not integral and need a name function or a cast.
template <typename T>
    requires std::integral<T>
std::string Num(T value)
{
    if constexpr (std::is_signed_v<T>)
        return std::to_string(static_cast<long long>(value));
    else
        return std::to_string(static_cast<unsigned long long>(value));
}

std::string Hex(uint64_t value)
{
    // The longest result is 0x and 16 digits plus the terminator, 19 bytes. Digits are upper case
    // and not padded, so 255 gives 0xFF.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(value));
    return buffer;
}

// Keeps any text on one line and unambiguous: a line feed becomes \x0A, while a backslash already
// in the text is doubled, so the two cannot be confused.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    // The bytes are taken as unsigned so that those from 0x80 up, as in UTF-8 text, do not turn
    // negative and fall under the control-character test; they pass through unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Ids 5 and 7 give [5 7]; an empty list gives [] so that an event or moment without actions still
// shows it.
std::string Ids(const std::vector<int32_t>& ids)
{
    std::string out = "[";
    for (size_t i = 0; i < ids.size(); ++i)
        out += (i ? " " : "") + std::to_string(ids[i]);
    return out + "]";
}

// Apart from the game speed, fields are printed whatever the format version; one that the version
// does not carry shows the value the record holds, which is its default if nothing has set it.
void Describe(Report& r, const Gen8Header& h)
{
    r.Line(2, "format version " + Num(h.formatVersion) + ", build flag " + Num(h.buildFlag));
    r.Line(2, "name " + Quoted(h.name) + ", configuration " + Quoted(h.configName) + ", game name " + Quoted(h.gameName) +
                  ", display name " + Quoted(h.displayName));
    r.Line(2, "game id " + Num(h.gameId) + ", last instance id " + Num(h.lastInstanceId) + ", last tile id " +
                  Num(h.lastTileId));
    r.Line(2, "version " + Num(h.majorVersion) + "." + Num(h.minorVersion) + "." + Num(h.release) + "." + Num(h.build));
    r.Line(2, "window " + Num(h.windowWidth) + "x" + Num(h.windowHeight) + ", info flags " + Hex(h.infoFlags) +
                  ", feature set " + Hex(h.featureSet) + ", Steam app id " + Num(h.steamAppId));
    std::string order = "room order (" + Num(int64_t(h.roomOrder.size())) + ")";
    for (int32_t room : h.roomOrder)
        order += " " + Num(room);
    r.Line(2, order);
    // The same condition as Gen8HasGameSpeed in container_layout.h, so the two have to change
    // together.
    if (h.formatVersion >= 14 && h.majorVersion >= 2)
        r.Line(2, "game speed " + Num(h.gameSpeed));
}

void Describe(Report& r, const GameOptions& o)
{
    // Only the new layout has a format number, so an old-layout chunk is described in full
    // whatever formatNumber holds. For an ignored chunk the options are left out, since they would
    // have no effect.
    if (!o.oldLayout && o.formatNumber != 2) {
        r.Line(2, "format number " + Num(o.formatNumber) + ": the runner ignores this chunk");
        return;
    }
    r.Line(2, std::string(o.oldLayout ? "old" : "new") + " layout, flags " + Hex(o.flags) + ", scale " + Num(o.scale) +
                  ", window colour " + Hex(o.windowColour));
    r.Line(2, "colour depth " + Num(o.colourDepth) + ", resolution " + Num(o.resolution) + ", frequency " +
                  Num(o.frequency) + ", vertex sync " + Num(o.vertexSync) + ", priority " + Num(o.priority) +
                  ", loading-bar alpha " + Num(o.loadingBarAlpha));
    for (const auto& [name, value] : o.constants)
        r.Line(2, "constant " + Quoted(name) + " = " + Quoted(value));
}

void Describe(Report& r, const LanguageTable& t)
{
    r.Line(2, Num(int64_t(t.languages.size())) + " languages, " + Num(int64_t(t.keys.size())) + " keys");
    for (const Language& language : t.languages) {
        r.Line(2, "language " + Quoted(language.name) + " region " + Quoted(language.region));
        // Texts are matched to keys by position, so each language must hold at least as many texts
        // as there are keys.
        for (size_t k = 0; k < t.keys.size(); ++k)
            r.Line(3, Quoted(t.keys[k]) + " = " + Quoted(language.texts[k]));
    }
}

void Describe(Report& r, const ScriptList& scripts)
{
    // Empty slots get a line too, and the number shown is the position in the list, so later
    // entries keep their index.
    for (size_t i = 0; i < scripts.size(); ++i) {
        if (scripts[i].emptySlot)
            r.Line(2, "script " + Num(int64_t(i)) + ": empty");
        else
            r.Line(2, "script " + Num(int64_t(i)) + " " + Quoted(scripts[i].name) + ": code " + Num(scripts[i].codeIndex));
    }
}

void Describe(Report& r, const StringList& strings)
{
    for (size_t i = 0; i < strings.size(); ++i)
        r.Line(2, "string " + Num(int64_t(i)) + " " + Quoted(strings[i]));
}

void Describe(Report& r, const ObjectList& objects)
{
    for (size_t i = 0; i < objects.size(); ++i) {
        const ObjectRecord& o = objects[i];
        if (o.emptySlot) {
            r.Line(2, "object " + Num(int64_t(i)) + ": empty");
            continue;
        }
        r.Line(2, "object " + Num(int64_t(i)) + " " + Quoted(o.name) + ": sprite " + Num(o.spriteIndex) + ", visible " +
                      Num(o.visible) + ", solid " + Num(o.solid) + ", depth " + Num(o.depth) + ", persistent " +
                      Num(o.persistent) + ", parent " + Num(o.parentIndex) + ", mask " + Num(o.maskIndex));
        // The block is shown when physics is on or when points are stored. With physics off and no
        // points, other physics values that differ from their defaults do not appear in the
        // report.
        if (o.physicsEnabled || !o.physicsPoints.empty()) {
            std::string line = "physics " + Num(o.physicsEnabled) + ", sensor " + Num(o.physicsSensor) + ", shape " +
                               Num(o.physicsShape) + ", density " + Num(o.physicsDensity) + ", restitution " +
                               Num(o.physicsRestitution) + ", group " + Num(o.physicsGroup) + ", damping " +
                               Num(o.physicsLinearDamping) + "/" + Num(o.physicsAngularDamping) + ", friction " +
                               Num(o.physicsFriction) + ", awake " + Num(o.physicsAwake) + ", kinematic " +
                               Num(o.physicsKinematic) + ", points";
            for (const PhysicsPoint& p : o.physicsPoints)
                line += " (" + Num(p.x) + "," + Num(p.y) + ")";
            r.Line(3, line);
        }
        // The event type is not stored in the event; it is the position of the list that holds it.
        // An event numbered 0 in the third list, alarm, prints as event 2:0. Types without events
        // print nothing.
        for (size_t t = 0; t < o.events.size(); ++t)
            for (const ObjectEvent& e : o.events[t])
                r.Line(3, "event " + Num(int64_t(t)) + ":" + Num(e.number) + " actions " + Ids(e.actionCodeIds));
    }
}

// The enum has int32_t beneath it and can hold values without a name; those fall out of the switch
// and give a question mark. Leaving out a default label lets compilers that check enum switches
// warn when a new type has no case here.
const char* LayerTypeName(RoomLayerType type)
{
    switch (type) {
    case RoomLayerType::Background: return "background";
    case RoomLayerType::Instances: return "instances";
    case RoomLayerType::Assets: return "assets";
    case RoomLayerType::Tilemap: return "tile map";
    }
    return "?";
}

// A room layer: its head, then what its type holds.
void Describe(Report& r, const RoomLayer& layer)
{
    r.Line(3, "layer " + Num(layer.id) + " " + Quoted(layer.name) + ": " + LayerTypeName(layer.type) + ", depth " +
                  Num(layer.depth) + ", offset (" + Num(layer.x) + "," + Num(layer.y) + "), speed (" +
                  Num(layer.horizontalSpeed) + "," + Num(layer.verticalSpeed) + "), visible " + Num(layer.visible));
    // Only the fields of the layer's own type are printed, as the others carry no data for it. An
    // unknown type gets the head line alone.
    switch (layer.type) {
    case RoomLayerType::Background:
        r.Line(4, "background: visible " + Num(layer.backgroundVisible) + ", foreground " + Num(layer.foreground) +
                      ", sprite " + Num(layer.backgroundSprite) + ", tiled " + Num(layer.tileHorizontally) + "/" +
                      Num(layer.tileVertically) + ", stretch " + Num(layer.stretch) + ", colour " +
                      Hex(layer.backgroundColour) + ", image " + Num(layer.imageIndex) + " speed " +
                      Num(layer.imageSpeed));
        break;
    // The braces give the local string a scope of its own; without them the later case labels
    // would jump past its initialisation, which C++ does not allow.
    case RoomLayerType::Instances: {
        std::string ids;
        for (int32_t id : layer.instanceIds)
            ids += " " + Num(id);
        r.Line(4, "instances (" + Num(int64_t(layer.instanceIds.size())) + ")" + ids);
        break;
    }
    case RoomLayerType::Assets:
        for (const RoomLayerTile& t : layer.tiles)
            r.Line(4, "tile: sprite " + Num(t.spriteIndex) + " (" + Num(t.left) + "," + Num(t.top) + " " +
                          Num(t.width) + "x" + Num(t.height) + ") at (" + Num(t.x) + "," + Num(t.y) + "), scale (" +
                          Num(t.xScale) + "," + Num(t.yScale) + "), colour " + Hex(t.colour));
        for (const RoomLayerSprite& s : layer.sprites)
            r.Line(4, "sprite " + Quoted(s.name) + ": sprite " + Num(s.spriteIndex) + " at (" + Num(s.x) + "," +
                          Num(s.y) + "), scale (" + Num(s.xScale) + "," + Num(s.yScale) + "), colour " +
                          Hex(s.colour) + ", image " + Num(s.imageIndex) + " speed " + Num(s.imageSpeed) +
                          ", angle " + Num(s.angle));
        break;
    case RoomLayerType::Tilemap: {
        r.Line(4, "tile map: tile set " + Num(layer.tileSet) + ", " + Num(layer.mapWidth) + "x" +
                      Num(layer.mapHeight) + " cells");
        // Cells lie row by row, so in a map 4 wide, row 2, column 1 is cell 2 x 4 + 1 = 9. The
        // factors are widened first so that the product is not formed in 32-bit int. The vector
        // must hold mapWidth x mapHeight cells; a height of 0 prints no rows.
        for (int32_t row = 0; row < layer.mapHeight; ++row) {
            std::string cells;
            for (int32_t column = 0; column < layer.mapWidth; ++column)
                cells += " " + Hex(layer.cells[size_t(row) * size_t(layer.mapWidth) + size_t(column)]);
            r.Line(5, "row " + Num(row) + ":" + cells);
        }
        break;
    }
    }
}

void Describe(Report& r, const RoomList& rooms)
{
    for (size_t i = 0; i < rooms.size(); ++i) {
        const RoomRecord& m = rooms[i];
        if (m.emptySlot) {
            r.Line(2, "room " + Num(int64_t(i)) + ": empty");
            continue;
        }
        r.Line(2, "room " + Num(int64_t(i)) + " " + Quoted(m.name) + ": caption " + Quoted(m.caption) + ", " +
                      Num(m.width) + "x" + Num(m.height) + ", speed " + Num(m.speed) + ", persistent " +
                      Num(m.persistent) + ", colour " + Hex(m.colour) + ", show colour " + Num(m.showColour) +
                      ", creation code " + Num(m.creationCodeId));
        r.Line(3, "views enabled " + Num(m.viewsEnabled) + ", clear window " + Num(m.clearWindow) + ", keep display " +
                      Num(m.keepDisplay) + ", format " + Num(m.formatVersion) + ", physics " + Num(m.physicsEnabled) +
                      " gravity (" + Num(m.gravityX) + "," + Num(m.gravityY) + ") pixels to metres " +
                      Num(m.pixelsToMetres));
        for (size_t b = 0; b < m.backgrounds.size(); ++b) {
            const RoomBackground& g = m.backgrounds[b];
            // A slot equal to a default-made record is skipped to keep unused ones out of the
            // report. The printed number is still the slot's, so gaps show which were skipped.
            // Changing a default in container_records.h changes which slots appear.
            if (g == RoomBackground())
                continue;
            r.Line(3, "background " + Num(int64_t(b)) + ": visible " + Num(g.visible) + ", foreground " +
                          Num(g.foreground) + ", index " + Num(g.backgroundIndex) + ", at (" + Num(g.x) + "," +
                          Num(g.y) + "), tiled " + Num(g.tileHorizontally) + "/" + Num(g.tileVertically) +
                          ", speed (" + Num(g.horizontalSpeed) + "," + Num(g.verticalSpeed) + "), stretch " +
                          Num(g.stretch));
        }
        for (size_t v = 0; v < m.views.size(); ++v) {
            const RoomView& w = m.views[v];
            // The same rule for views: any single difference, such as a port width other than 640,
            // brings out the whole line, even when the view is not visible.
            if (w == RoomView())
                continue;
            r.Line(3, "view " + Num(int64_t(v)) + ": visible " + Num(w.visible) + ", view (" + Num(w.viewX) + "," +
                          Num(w.viewY) + " " + Num(w.viewWidth) + "x" + Num(w.viewHeight) + "), port (" +
                          Num(w.portX) + "," + Num(w.portY) + " " + Num(w.portWidth) + "x" + Num(w.portHeight) +
                          "), border " + Num(w.horizontalBorder) + "/" + Num(w.verticalBorder) + ", speed " +
                          Num(w.horizontalSpeed) + "/" + Num(w.verticalSpeed) + ", follows " + Num(w.followedObject));
        }
        for (const RoomInstance& n : m.instances)
            r.Line(3, "instance " + Num(n.id) + ": object " + Num(n.objectIndex) + " at (" + Num(n.x) + "," +
                          Num(n.y) + "), code " + Num(n.creationCodeId) + ", scale (" + Num(n.xScale) + "," +
                          Num(n.yScale) + "), colour " + Hex(n.colour) + ", angle " + Num(n.angle));
        for (const RoomTile& t : m.tiles)
            r.Line(3, "tile " + Num(t.id) + ": background " + Num(t.backgroundIndex) + " (" + Num(t.left) + "," +
                          Num(t.top) + " " + Num(t.width) + "x" + Num(t.height) + ") at (" + Num(t.x) + "," +
                          Num(t.y) + "), depth " + Num(t.depth) + ", scale (" + Num(t.xScale) + "," +
                          Num(t.yScale) + "), colour " + Hex(t.colour));
        // Calls the single-layer overload, which has to stay declared above this function to be
        // found.
        for (const RoomLayer& layer : m.layers)
            Describe(r, layer);
    }
}

void Describe(Report& r, const TimelineList& timelines)
{
    for (size_t i = 0; i < timelines.size(); ++i) {
        const TimelineRecord& t = timelines[i];
        if (t.emptySlot) {
            r.Line(2, "time line " + Num(int64_t(i)) + ": empty");
            continue;
        }
        r.Line(2, "time line " + Num(int64_t(i)) + " " + Quoted(t.name) + ": " + Num(int64_t(t.moments.size())) +
                      " moments");
        // Moments come in stored order; nothing here sorts them by step.
        for (const TimelineMoment& m : t.moments)
            r.Line(3, "step " + Num(m.step) + " actions " + Ids(m.actionCodeIds));
    }
}

// One line per instruction: its offset within the code and its words.
void Describe(Report& r, const CodeEntryList& entries)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const DecodedCodeEntry& e = entries[i];
        r.Line(2, "entry " + Num(int64_t(i)) + " " + Quoted(e.name) + ": " + Num(e.length) + " bytes, " +
                      Num(e.locals) + " locals, " + Num(e.arguments) + " arguments, block offset " +
                      Num(e.blockOffset) + ", code at " + Hex(e.codeOffset));
        // The step is taken at the end of the body, because the instruction at w decides how many
        // words to move on.
        for (size_t w = 0; w < e.words.size();) {
            // The size comes from the instruction's first word, in bytes, hence the division by 4.
            // The minimum clips a last instruction that is cut short: 12 bytes with two words left
            // gives min(3, 2) = 2, so nothing is read past the end. Each size must be at least 4
            // for w to advance.
            const size_t size = std::min<size_t>(VM_InstructionSize(e.words[w]) / 4, e.words.size() - w);
            char offset[16];
            // The offset is in bytes and starts from the entry's block offset, so an entry that
            // begins inside a block does not restart at 0: word 3 with block offset 16 gives 12 +
            // 16 = 28, printed as 001c.
            std::snprintf(offset, sizeof offset, "%04zx:", 4 * w + size_t(e.blockOffset));
            std::string line = offset;
            for (size_t k = 0; k < size; ++k) {
                char word[16];
                std::snprintf(word, sizeof word, " %08x", e.words[w + k]);
                line += word;
            }
            r.Line(3, line);
            w += size;
        }
    }
}

void Describe(Report& r, const VariableTable& t)
{
    // Without counts the table has no scope or slot to show either, so the same flag also drops
    // those two from each variable's line.
    if (t.hasCounts)
        r.Line(2, "globals " + Num(t.globals) + ", instance variables " + Num(t.instances) + ", locals " + Num(t.locals));
    for (const DecodedReferenceRecord& v : t.variables)
        r.Line(2, "variable " + Quoted(v.name) + (t.hasCounts ? " scope " + Num(v.scope) + " slot " + Num(v.slot) : "") +
                      ": " + Num(v.references) + " references from " + Hex(v.firstReference));
}

void Describe(Report& r, const FunctionTable& t)
{
    for (const DecodedReferenceRecord& f : t.functions)
        r.Line(2, "function " + Quoted(f.name) + ": " + Num(f.references) + " references from " + Hex(f.firstReference));
}

// std::visit needs an overload for every alternative of the content; this one adds nothing, so a
// chunk without decoded content shows only its head line.
void Describe(Report&, const std::monostate&) {}

} // namespace

std::string DescribeContainer(const DecodedContainer& container)
{
    Report r;
    // When there is no header the version shown is an assumed one, and the note says so, because
    // the data version governs how object and room records are laid out.
    r.Line(0, "FORM size " + Num(container.formSize) + ", " + Num(int64_t(container.chunks.size())) +
                  " chunks, data version " + Num(container.dataVersion) +
                  (container.hasHeader ? "" : " (no GEN8 chunk: the default)"));
    for (const DecodedChunk& chunk : container.chunks) {
        r.Line(1, "chunk " + PrintableTag(chunk.tag) + " at " + Hex(chunk.headerOffset) + ", payload " +
                      Num(chunk.payloadSize) + " bytes");
        // The overload is picked by the type the content holds at the time. A new content type
        // needs its own Describe above this point.
        std::visit([&](const auto& content) { Describe(r, content); }, chunk.content);
    }
    return r.text;
}

} // namespace container_writer
