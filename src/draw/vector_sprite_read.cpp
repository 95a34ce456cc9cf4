// Reading vector sprite data: header, shared JPEG tables, shape and bitmap items, the timeline with
// its frames of placed shapes, and the run-length collision masks.
#include <algorithm>
#include <bit>
#include <cmath>

#include "draw/vector_sprite.h"

namespace {

// Parses a vector sprite from a span of bytes into VectorSpriteData, front to back in one pass. A
// single cursor carries the offset and the first error through the nested readers, so they can
// read several words before checking for failure. Counts are compared with the data that is left
// before storage is sized from them. Items come before frames because placed shapes refer to them
// by index, and a shape's bitmap fills look only at items already read. The main reader returns
// null on success or the error text, in which case the output may be partly filled.
constexpr int32_t kPlacedWords = 25;
// When the first word has this bit, its other 31 bits are the length of the JPEG tables and a
// version word follows. For example, 0x80000010 means 16 bytes of tables after the version.
constexpr uint32_t kVersionFlag = 0x80000000u;
// A 16-bit index reaches 65535 at most, so vertices from 65536 on cannot be named.
constexpr size_t kMaxMeshVertices = 65536;

// Reads words from a running offset. The first read that would leave the span records why, and
// every later read gives 0; counts are checked against the words left before anything is sized.
struct Cursor {
    const ByteSpan& span;
    size_t offset;
    const char* error = nullptr;

    bool Ok() const { return error == nullptr; }
    // Keeps only the first reason, since later failures are usually a result of it.
    void Fail(const char* why)
    {
        if (!error)
            error = why;
    }
    // An offset beyond the end counts as no words left, which avoids an unsigned wrap; a partial
    // word at the end is not counted.
    size_t WordsLeft() const { return span.size >= offset ? (span.size - offset) / 4 : 0; }
    uint32_t Word()
    {
        uint32_t value = 0;
        if (error)
            return 0;
        if (!span.ReadU32(offset, value)) {
            Fail("vector sprite data ends early");
            return 0;
        }
        offset += 4;
        return value;
    }
    int32_t Int() { return static_cast<int32_t>(Word()); }
    float Float() { return std::bit_cast<float>(Word()); }
    // A count of elements of `wordsEach` words that must still fit in the data.
    uint32_t Count(size_t wordsEach, const char* what)
    {
        const uint32_t count = Word();
        if (Ok() && size_t(count) * wordsEach > WordsLeft())
            Fail(what);
        return Ok() ? count : 0;
    }
    // `length` bytes padded to whole words; null when they do not fit.
    const uint8_t* Bytes(size_t length)
    {
        if (error)
            return nullptr;
        const size_t padded = (length + 3) & ~size_t{3};
        // The length is compared on its own first, because rounding up a huge one could wrap to a
        // small number. A length of 5 moves the offset by 8.
        if (length > span.size || !span.Contains(offset, padded)) {
            Fail("vector sprite data ends inside a block of bytes");
            return nullptr;
        }
        const uint8_t* bytes = span.data + offset;
        offset += padded;
        return bytes;
    }
};

// Colour words hold red, green, blue, alpha in memory order.
uint32_t ColourWord(uint32_t word)
{
    const uint32_t red = word & 0xFF, green = (word >> 8) & 0xFF, blue = (word >> 16) & 0xFF, alpha = word >> 24;
    return alpha << 24 | red << 16 | green << 8 | blue;
}

void ReadMatrix(Cursor& cursor, float (&matrix)[6])
{
    for (float& value : matrix)
        value = cursor.Float();
}

// Sizes the output before reading, so the caller must already have checked that the pairs fit in
// the data.
void ReadFloats(Cursor& cursor, uint32_t pairs, std::vector<float>& out)
{
    out.resize(size_t(pairs) * 2);
    for (float& value : out)
        value = cursor.Float();
}

// Vertex pairs of a mesh: the 16-bit indices reach only the first kMaxMeshVertices, so the rest are
// read past.
void ReadVertices(Cursor& cursor, uint32_t pairs, std::vector<float>& out)
{
    const size_t kept = std::min<size_t>(pairs, kMaxMeshVertices);
    ReadFloats(cursor, uint32_t(kept), out);
    // Each skipped pair is two 4-byte floats. With 70000 pairs, 65536 are kept and 4464 * 8 =
    // 35712 bytes are passed over, leaving the offset at the next array.
    if (cursor.Ok())
        cursor.offset += (size_t(pairs) - kept) * 8;
}

// Indices stored one per word; each must name one of `limit` vertices.
void ReadIndices(Cursor& cursor, size_t count, size_t limit, std::vector<uint16_t>& out)
{
    out.resize(count);
    for (uint16_t& index : out) {
        const uint32_t word = cursor.Word();
        // Callers pass a limit of at most 65536, so a word that passes fits in 16 bits. With a
        // limit of 0 even index 0 fails, so a mesh with triangles must have vertices.
        if (word >= limit)
            cursor.Fail("a vector mesh names a vertex it does not have");
        index = static_cast<uint16_t>(word);
    }
}

void ReadFill(Cursor& cursor, const std::vector<VectorItem>& itemsSoFar, VectorFillStyle& fill)
{
    fill.kind = cursor.Int();
    if (fill.kind == kVectorFillSolid) {
        fill.colour = ColourWord(cursor.Word());
    } else if (fill.kind == kVectorFillGradient) {
        fill.gradientType = cursor.Int();
        ReadMatrix(cursor, fill.matrix);
        // Three more words follow the six matrix floats and must be consumed to reach the stop
        // count.
        cursor.Word(), cursor.Word(), cursor.Word();
        const uint32_t stops = cursor.Count(2, "a gradient has more stops than the data holds");
        fill.stops.resize(stops);
        for (VectorGradientStop& stop : fill.stops) {
            stop.ratio = std::clamp(cursor.Int(), 0, 255);
            stop.colour = ColourWord(cursor.Word());
        }
        // The check for Ok keeps an earlier error from being mistaken for an empty list, as a
        // failed count also gives no stops.
        if (cursor.Ok() && fill.stops.empty())
            cursor.Fail("a gradient has no stops");
        VectorGradient_BuildTexels(fill);
    } else if (fill.kind == kVectorFillBitmap) {
        fill.bitmapFillKind = cursor.Int();
        const int32_t id = cursor.Int();
        ReadMatrix(cursor, fill.matrix);
        cursor.Word(), cursor.Word(), cursor.Word();
        // The stored id is turned into an index into the items. Only earlier items are searched,
        // so a bitmap must precede the shape that uses it, and the first of several equal ids
        // wins. Without a match bitmapItem is left as it was.
        for (size_t k = 0; k < itemsSoFar.size(); ++k) {
            if (itemsSoFar[k].kind == kVectorItemBitmap && itemsSoFar[k].id == id) {
                fill.bitmapItem = int32_t(k);
                break;
            }
        }
    } else {
        // No further words are consumed for an unknown kind, so whatever follows is read as the
        // next fill or field.
        fill.kind = kVectorFillNone;
    }
}

// Reads all the counts first, then the arrays in their stored order. The order of the reads below
// is the format itself, so moving one shifts everything after it.
void ReadMesh(Cursor& cursor, int32_t version, VectorMesh& mesh)
{
    cursor.Word();   // stored, not used in drawing
    mesh.fillStyle = cursor.Int();
    mesh.lineStyle = cursor.Int();
    const uint32_t vertices = cursor.Word();
    const uint32_t pairs = cursor.Word();
    const uint32_t triangles = cursor.Word();
    const uint32_t lineVertices = cursor.Word();
    const uint32_t lineTriangles = cursor.Word();
    uint32_t edges = 0, fringes = 0, lineEdges = 0, lineFringes = 0;
    // Older versions do not store these counts; they stay 0 and their arrays come out empty.
    if (version >= 5)
        edges = cursor.Word(), fringes = cursor.Word();
    if (version >= 6)
        lineEdges = cursor.Word(), lineFringes = cursor.Word();
    if (!cursor.Ok())
        return;
    // Added up in 64 bits, where nine 32-bit counts times at most 3 cannot overflow. This one
    // check covers all the arrays below, including the offset jumps that do no check of their own.
    const uint64_t words = uint64_t(vertices) * 2 + uint64_t(pairs) * 2 + uint64_t(triangles) * 3 +
                           uint64_t(lineVertices) * 2 + uint64_t(lineTriangles) * 3 + uint64_t(edges) * 2 +
                           uint64_t(fringes) * 2 + uint64_t(lineEdges) * 2 + uint64_t(lineFringes) * 2;
    if (words > cursor.WordsLeft())
        return cursor.Fail("a vector mesh is longer than the data");
    // Fringe vectors are either absent or one per vertex. Both lists are cut at the same maximum,
    // so they still pair up after the cut.
    if ((fringes != 0 && fringes != vertices) || (lineFringes != 0 && lineFringes != lineVertices))
        return cursor.Fail("a vector mesh's fringe vectors do not match its vertices");
    const size_t reached = std::min<size_t>(vertices, kMaxMeshVertices);
    const size_t lineReached = std::min<size_t>(lineVertices, kMaxMeshVertices);
    ReadVertices(cursor, vertices, mesh.vertices);
    // These pairs are counted in the mesh but not kept.
    cursor.offset += size_t(pairs) * 8;
    ReadIndices(cursor, size_t(triangles) * 3, reached, mesh.triangles);
    ReadVertices(cursor, lineVertices, mesh.lineVertices);
    ReadIndices(cursor, size_t(lineTriangles) * 3, lineReached, mesh.lineTriangles);
    ReadIndices(cursor, size_t(edges) * 2, reached, mesh.edges);
    ReadVertices(cursor, fringes, mesh.fringes);
    ReadIndices(cursor, size_t(lineEdges) * 2, lineReached, mesh.lineEdges);
    ReadVertices(cursor, lineFringes, mesh.lineFringes);
}

void ReadShape(Cursor& cursor, int32_t version, const std::vector<VectorItem>& itemsSoFar, VectorItem& item)
{
    for (int k = 0; k < 4; ++k)
        cursor.Word();   // the shape's bounds, stored
    // The smallest sub-shape is three count words.
    const uint32_t subShapes = cursor.Count(3, "a vector shape has more parts than the data holds");
    item.subShapes.resize(subShapes);
    for (VectorSubShape& sub : item.subShapes) {
        const uint32_t fills = cursor.Word();
        const uint32_t lines = cursor.Word();
        const uint32_t meshes = cursor.Word();
        if (!cursor.Ok())
            return;
        // A fill and a line colour take at least one word each, and a mesh at least its eight
        // leading words, so this bounds the three resizes below.
        if (uint64_t(fills) + lines + uint64_t(meshes) * 8 > cursor.WordsLeft())
            return cursor.Fail("a vector shape has more styles or meshes than the data holds");
        sub.fills.resize(fills);
        for (VectorFillStyle& fill : sub.fills)
            ReadFill(cursor, itemsSoFar, fill);
        sub.lineColours.resize(lines);
        for (uint32_t& colour : sub.lineColours)
            colour = ColourWord(cursor.Word());
        sub.meshes.resize(meshes);
        for (VectorMesh& mesh : sub.meshes) {
            ReadMesh(cursor, version, mesh);
            if (!cursor.Ok())
                return;
            // The indices are local to this sub-shape, which is why its own counts are the limit.
            if (mesh.fillStyle >= int32_t(fills) || mesh.lineStyle >= int32_t(lines))
                return cursor.Fail("a vector mesh names a style its shape does not have");
        }
    }
}

void ReadBitmap(Cursor& cursor, const std::vector<uint8_t>& jpegTables, VectorItem& item)
{
    const int32_t bitmapKind = cursor.Int();
    const int32_t width = cursor.Int();
    const int32_t height = cursor.Int();
    const uint32_t dataLength = cursor.Word();
    const uint32_t alphaLength = cursor.Word();
    const uint32_t tableLength = cursor.Word();
    const uint64_t total = uint64_t(dataLength) + alphaLength + tableLength;
    if (!cursor.Ok())
        return;
    // Compared in 64 bits before the total is narrowed for the read.
    if (total > cursor.WordsLeft() * 4)
        return cursor.Fail("a vector bitmap is longer than the data");
    // The three blocks lie back to back, and only their sum is padded. Lengths of 10, 3 and 4 make
    // 17 bytes and advance the offset by 20, with the alpha at byte 10 and the colour table at
    // byte 13.
    const uint8_t* bytes = cursor.Bytes(size_t(total));
    if (!bytes)
        return;
    if (const char* damage = VectorBitmap_Decode(item, bitmapKind, width, height, bytes, dataLength,
                                                 bytes + dataLength, alphaLength, bytes + dataLength + alphaLength,
                                                 tableLength, jpegTables))
        cursor.Fail(damage);
}

void ReadPlaced(Cursor& cursor, size_t itemCount, VectorPlaced& placed)
{
    placed.shown = cursor.Word() != 0;
    placed.item = cursor.Int();
    placed.depth = cursor.Int();
    placed.clipDepth = cursor.Int();
    for (int32_t& value : placed.multiply)
        value = cursor.Int();
    for (int32_t& value : placed.add)
        value = cursor.Int();
    // The bounds are stored as left, right, top, bottom, not as corner pairs.
    placed.left = VectorSprite_WholePixels(cursor.Float() * kVectorUnit);
    placed.right = VectorSprite_WholePixels(cursor.Float() * kVectorUnit);
    placed.top = VectorSprite_WholePixels(cursor.Float() * kVectorUnit);
    placed.bottom = VectorSprite_WholePixels(cursor.Float() * kVectorUnit);
    ReadMatrix(cursor, placed.matrix);
    cursor.Word(), cursor.Word(), cursor.Word();
    // All items have been read by now, so their number is final and a checked index stays valid.
    if (cursor.Ok() && (placed.item < 0 || size_t(placed.item) >= itemCount))
        cursor.Fail("a placed vector shape names an item that does not exist");
}

void ReadFrameBounds(Cursor& cursor, VectorFrame& frame)
{
    frame.left = VectorSprite_WholePixels(cursor.Float() * kVectorUnit);
    frame.right = VectorSprite_WholePixels(cursor.Float() * kVectorUnit);
    frame.top = VectorSprite_WholePixels(cursor.Float() * kVectorUnit);
    frame.bottom = VectorSprite_WholePixels(cursor.Float() * kVectorUnit);
}

// Room for the biggest mesh's transformed positions: vertices and fringe positions, x and y each.
size_t ScratchFloats(const VectorSpriteData& data)
{
    // The vectors count floats, two per vertex, so doubling leaves room for the fringe positions
    // as well: 100 vertices are 200 floats and give 400.
    size_t most = 0;
    for (const VectorItem& item : data.items)
        for (const VectorSubShape& sub : item.subShapes)
            for (const VectorMesh& mesh : sub.meshes)
                most = std::max({most, mesh.vertices.size(), mesh.lineVertices.size()});
    return most * 2;
}

}  // namespace

const char* VectorSprite_Read(const ByteSpan& data, size_t offset, VectorSpriteData& out)
{
    if (!data.data)
        return "there is no vector sprite data";
    Cursor cursor{data, offset};
    const uint32_t first = cursor.Word();
    uint32_t tablesLength = first;
    // Data without the flag has no version word and is read as version 4, so its meshes have no
    // edge or fringe counts.
    out.version = 4;
    if (first & kVersionFlag) {
        out.version = cursor.Int();
        tablesLength = first & ~kVersionFlag;
    }
    if (cursor.Ok() && tablesLength > cursor.WordsLeft() * 4)
        return "the vector sprite's JPEG tables are longer than the data";
    if (const uint8_t* tables = cursor.Bytes(tablesLength))
        out.jpegTables.assign(tables, tables + tablesLength);

    // The smallest item is its two words.
    const uint32_t itemCount = cursor.Count(2, "the vector sprite has more items than the data holds");
    out.items.reserve(itemCount);
    // Each item is appended before the next is read, which lets later shapes find it. One of an
    // unknown kind is appended too, so the indices used by frames do not shift. A failure ends the
    // loop and is returned after the header words below, which then read as 0.
    for (uint32_t k = 0; k < itemCount && cursor.Ok(); ++k) {
        VectorItem item;
        item.kind = cursor.Int();
        item.id = cursor.Int();
        if (item.kind == kVectorItemShape)
            ReadShape(cursor, out.version, out.items, item);
        else if (item.kind == kVectorItemBitmap)
            ReadBitmap(cursor, out.jpegTables, item);
        out.items.push_back(std::move(item));
    }

    cursor.Word();   // read, not used
    // A frame takes at least five words: its number of placed shapes and four bounds.
    const uint32_t frameCount = cursor.Count(5, "the vector sprite has more frames than the data holds");
    out.minX = cursor.Float() * kVectorUnit;
    out.maxX = cursor.Float() * kVectorUnit;
    out.minY = cursor.Float() * kVectorUnit;
    out.maxY = cursor.Float() * kVectorUnit;
    const uint32_t maskCount = cursor.Word();
    out.maskWidth = cursor.Int();
    out.maskHeight = cursor.Int();
    if (!cursor.Ok())
        return cursor.error;
    // Tested after the cursor's error, because a count that failed also comes back as 0.
    if (frameCount == 0)
        return "the vector sprite has no frames";
    out.frames.resize(frameCount);
    for (VectorFrame& frame : out.frames) {
        const uint32_t placed = cursor.Word();
        ReadFrameBounds(cursor, frame);
        if (!cursor.Ok())
            return cursor.error;
        // A placed shape's 25 words are four leading ones, eight for the multiply and add values,
        // four bounds, six matrix floats and three that are read past.
        if (size_t(placed) * kPlacedWords > cursor.WordsLeft())
            return "a vector frame has more placed shapes than the data holds";
        frame.placed.resize(placed);
        for (VectorPlaced& record : frame.placed)
            ReadPlaced(cursor, out.items.size(), record);
        if (!cursor.Ok())
            return cursor.error;
    }

    if (maskCount > 0) {
        // The size matters only when there are masks. Limiting one mask to 8192 * 8192, which is
        // 2^26 pixels, also keeps the product with the mask count below within 64 bits.
        if (out.maskWidth <= 0 || out.maskHeight <= 0 ||
            uint64_t(out.maskWidth) * uint64_t(out.maskHeight) > uint64_t(8192) * 8192)
            return "the vector sprite's mask size is not a picture's";
        if (maskCount > cursor.WordsLeft())
            return "the vector sprite has more masks than the data holds";
        // A mask is allocated at full size however few runs it has, so the data's length alone
        // does not bound the memory. The limit of 2^28 bytes allows four masks of the largest
        // size.
        if (uint64_t(maskCount) * uint64_t(out.maskWidth) * uint64_t(out.maskHeight) > uint64_t(1) << 28)
            return "the vector sprite's masks are larger than a sprite's may be";
    }
    out.masks.reserve(maskCount);
    for (uint32_t k = 0; k < maskCount; ++k) {
        const uint32_t length = cursor.Word();
        const uint8_t* runs = cursor.Bytes(length);
        if (!cursor.Ok())
            return cursor.error;
        out.masks.push_back(VectorMask_Decode(runs, length, out.maskWidth, out.maskHeight));
    }
    if (!cursor.Ok())
        return cursor.error;
    out.scratch.assign(ScratchFloats(out) * 2, 0.0f);
    size_t mostPlaced = 0;
    for (const VectorFrame& frame : out.frames)
        mostPlaced = std::max(mostPlaced, frame.placed.size());
    // Only capacity is set aside, as many entries as the fullest frame has placed shapes; the list
    // itself gains none.
    out.openClips.reserve(mostPlaced);
    return nullptr;
}

// Gives one byte per pixel, 0 or 1, row after row, with runs free to cross row ends. The top bit
// of a run byte is the value and the low seven bits are the length less one: 0x83 sets four pixels
// to 1, and 0x02 leaves three at 0.
std::vector<uint8_t> VectorMask_Decode(const uint8_t* runs, size_t length, int32_t width, int32_t height)
{
    const size_t size = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    std::vector<uint8_t> mask(size, 0);
    size_t at = 0;
    for (size_t k = 0; k < length && at < size; ++k) {
        // The last run is cut at the end of the mask, and further runs are ignored. If the runs
        // end early, the remaining pixels keep their initial 0.
        const size_t run = std::min(size_t(runs[k] & 0x7F) + 1, size - at);
        std::fill_n(mask.begin() + ptrdiff_t(at), run, uint8_t(runs[k] >> 7));
        at += run;
    }
    return mask;
}
