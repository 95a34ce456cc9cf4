#pragma once
// The wall editor's plan of a layer: its placed walls in drawing order, with what later walls
// paint over for certain. A wall whose picture can only give opaque pixels
// (graphics/texture_opacity.h) replaces every pixel it paints, and so does the opaque inside of a
// picture that is not opaque throughout; a wall or group number that the walls after it paint over
// for certain (graphics/pixel_cover.h), or an earlier wall under a later opaque one of the very same
// quad, is not drawn. In a full layer of opaque walls only the last group's walls are drawn, and
// only the numbers those walls leave showing; the numbers nothing later touches are drawn after
// all the walls. A frame after an edit draws only the walls and numbers that touch the pixels the
// edit changed, less those later walls paint over there. Nothing is left out or moved when the
// states or the transform leave the pixels a wall paints unknown.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/foundation/game_calls.h"
#include "graphics/kept_pixels.h"
#include "graphics/pixel_cover.h"

struct TexturePageEntry;

namespace wall_editor {

class WallPlan {
public:
    struct Wall {
        double g, row, column, x, y, image;
        float box[4];
        int32_t cell;
        bool quad;      // box holds the quad draw_sprite draws
        bool opaque;    // and every pixel of it is opaque
        bool covered;
        bool numberHidden;
        bool numberKnown;      // numberBox holds every glyph quad of the number
        bool numberDeferred;   // drawn after all the walls instead, which gives the same picture
        bool unblended;        // drawn with blending off, which gives the same picture
        float numberBox[4];
        bool inside;           // insideBox holds a part of the quad that only gives opaque pixels
        float insideBox[4];
        float anchor[2];       // where the frame's top-left corner lies: the box less the trimmed border
        bool oneToOne;         // the quad shows the picture's texels unscaled
        bool cut;              // drawn as its pieces alone (none when later walls paint over all of it)
        int32_t firstPiece, pieces;
    };
    // A rectangle of a wall's quad, in world coordinates, that later walls do not paint over.
    struct Piece {
        float left, top, right, bottom;
    };

    // Reads the layer; when something the picture follows from changed since the frame before (the
    // walls, their pictures' quads and opacity, the numbers' boxes, the alpha and the pixel map)
    // the plan is made again under a new generation, with the pixels the change touches when that
    // is known. What later walls cover, which numbers move and which walls go without blending is
    // worked out by Analyse, for a frame that draws the whole layer.
    void Make(GameCode& code, double k, double groups, double rows, double columns);

    // Works out what later walls cover, which numbers move and which walls go without blending,
    // once for each generation of the plan.
    void Analyse();
    // The n-th placed wall the layer draws; null past the last.
    const Wall* At(size_t n) const { return n < m_walls.size() ? &m_walls[n] : nullptr; }
    // Changes each time the plan is made again.
    uint64_t Generation() const { return m_generation; }
    // The pixels the drawing of this generation and of the one before may differ in, when known.
    const KeptPixelsArea* Changed() const { return m_changeKnown ? &m_changed : nullptr; }

    // For a frame that draws only within `area`: the walls and numbers that may touch it, less
    // those that later opaque walls, or the opaque insides of later walls, paint over there for
    // certain.
    void PlanWithin(const KeptPixelsArea& area);
    // After PlanWithin: whether the n-th wall, or its number, is drawn.
    bool WallWithin(size_t n) const { return (m_within[n] & kWallWithin) != 0; }
    bool NumberWithin(size_t n) const { return (m_within[n] & kNumberWithin) != 0; }

    // After Analyse: true when a frame drawing the whole layer draws it by DrawPasses, after the
    // loops, rather than wall by wall in them.
    bool InPasses() const { return !m_passOrder.empty(); }
    // The walls and numbers left to draw, in passes (graphics/pixel_cover.h, PixelPasses): the walls
    // of a pass together, long runs of opaque ones without blending, and the numbers of a pass
    // together, in the font and colour the loops leave. Each pixel sees its drawing in the order
    // the loops give it, so the picture is theirs; the device gets a few hundred draws at most
    // instead of a change of texture between every wall and its number where later walls overlap
    // the numbers.
    void DrawPasses(GameCode& code) const;
    // Draws the n-th wall as draw_sprite does, or, in a frame drawing the whole layer (`whole`)
    // with the texture sampled at the nearest texel, only the pieces of it that later walls do not
    // paint over: each pixel a piece covers gets what the whole quad gives it, since the pieces'
    // sides lie on pixel borders and the texels map one to one onto the pixels.
    void DrawWall(GameCode& code, size_t n, bool whole) const;

private:
    static int32_t WallOrder(size_t n) { return int32_t(2 * n + 1); }
    static constexpr uint8_t kWallWithin = 1, kNumberWithin = 2;

    // Whether something drawn within the box may touch a pixel of the area (true when the box is not known).
    bool Touches(bool known, const float (&box)[4], const KeptPixelsArea& area) const;
    // Fewer opaque walls drawn one after another than this keep blending: turning it off and on
    // again costs a draw each way.
    static constexpr int32_t kShortestUnblendedRun = 16;

    // Each number's box: a group's number drawn at (x, y) lies where it lies drawn at (0, 0), moved
    // by (x, y). The text is laid out by float additions to x and y, so the box is widened by far
    // more than their rounding.
    void PlaceNumbers();

    static bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
    static bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

    bool SameMap(const PixelMap& map) const;

    // True when a wall read is the one the plan was made with: the same place in the loops and
    // the same drawing, wall and number.
    static bool SameWall(const Wall& read, const Wall& made);

    // True when the walls just read are those the plan was made from, with the same quads,
    // opacity and number boxes, under the same pixel map.
    bool SameAsMade(bool known, const PixelMap& map) const;

    // The pixels a wall and its number may touch, added to the area; false when not known.
    bool AddDrawn(const Wall& wall, KeptPixelsArea& area) const;

    // The pixels in which the walls just read and the walls the plan was made from may be drawn
    // differently: those of every wall placed, taken away or changed. Both lists are in the loops'
    // order (group, row, column). False when a wall's pixels are not known.
    bool ChangedArea(KeptPixelsArea& area) const;

    // Opaque walls drawn one after another with nothing else between them go without blending
    // when there are enough of them: each gives its pixels its own colours whatever lay under them,
    // and the rasteriser then neither reads nor mixes the picture.
    void LeaveBlendingOff();

    // Each number drawn goes after all the walls when none of the drawing it would pass (walls and
    // numbers kept in place) touches its pixels: the walls then follow one another on their page and
    // the numbers on the font's, instead of a change of texture between every two draws.
    void DeferNumbers(const PixelMap& map);

    void KeepNumbersInPlace();

    // More passes than this are drawn in the loops: each pass is a draw of its own at least.
    static constexpr int32_t kMostPasses = 256;
    // Pass marks in m_passOrder.
    static constexpr int32_t kWalls = PixelPasses::kKind0Mark, kNumbers = PixelPasses::kKind1Mark;
    // Every wall and number left to draw, pass by pass, each pass led by its mark, an entry being
    // 2 n for the n-th wall and 2 n + 1 for its number. Left empty when a box is not known or
    // more passes would be needed. Long runs of opaque walls in that order go without blending.
    void MakePasses(const PixelMap& map);

    // After the cover of the whole layer is made: each wall drawn whose quad's sides lie on pixel
    // borders, with its texels one to one on the pixels, is cut into the rectangles of the pixels
    // no later wall paints over for certain, when that takes few of them.
    void CutPieces();
    bool CutWall(Wall& wall, int32_t order);
    // More pieces than this and the wall is drawn whole: each is two triangles to set up.
    static constexpr int32_t kMostPieces = 12;

    static bool Drawable(double value, double limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

    // Where draw_sprite(image, 0, x, y) draws the wall, read as the built-in reads its arguments.
    bool PlaceQuad(Wall& wall);

    // What a texture page entry's picture gives (graphics/texture_opacity.h), asked once for each
    // entry in a reading of the layer: nothing that reading does changes a texture or the states.
    struct EntryOpacity {
        const TexturePageEntry* entry;
        bool opaque, inside;
        int32_t insideBox[4];
    };
    const EntryOpacity& OpacityOf(const TexturePageEntry& entry);
    static constexpr size_t kMostEntriesKept = 64;

    void AddQuad(int32_t order, const float (&box)[4]);

    static bool SameBox(const float (&a)[4], const float (&b)[4]);

    PixelCover m_cover;
    PixelTouch m_touch;
    // The plan as made, and what it was made from.
    bool m_made = false, m_known = false, m_analysed = false;
    uint64_t m_generation = 0;
    int32_t m_cells = 0;
    bool m_changeKnown = false;
    KeptPixelsArea m_changed;
    PixelMap m_map;
    std::vector<Wall> m_walls;
    std::vector<Wall> m_read;   // the layer as this frame reads it
    std::vector<double> m_cellTables;   // a group's positions and types, read column by column
    std::vector<int32_t> m_lastOpaque;
    std::vector<uint8_t> m_within;
    PixelPasses m_passes;
    std::vector<int32_t> m_passOf, m_passStart, m_passOrder;
    std::vector<Piece> m_pieces;
    std::vector<int32_t> m_runs, m_lastRuns;   // first and last + 1 pixel of each run of a row
    std::vector<EntryOpacity> m_opacity;
};

}  // namespace wall_editor
