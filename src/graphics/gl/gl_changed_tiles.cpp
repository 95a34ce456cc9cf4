#include "graphics/gl/gl_changed_tiles.h"

#include <algorithm>

void ChangedTiles::Start(int32_t width, int32_t height, int32_t reach)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_reach = reach;
    m_columns = (m_width + kTileSize - 1) / kTileSize;
    m_rows = (m_height + kTileSize - 1) / kTileSize;
    m_tiles.assign(size_t(m_columns) * size_t(m_rows), 0);
    m_marked = 0;
    m_bounds = {m_width, m_height, 0, 0};
}

void ChangedTiles::Mark(const PixelBounds& b)
{
    if (b.Empty()) return;
    const int32_t left = std::max(b.left - m_reach, 0), top = std::max(b.top - m_reach, 0);
    const int32_t right = std::min(b.right + m_reach, m_width), bottom = std::min(b.bottom + m_reach, m_height);
    if (right <= left || bottom <= top) return;
    UniteBounds(m_bounds, {left, top, right, bottom});
    for (int32_t row = top / kTileSize; row <= (bottom - 1) / kTileSize; ++row)
        for (int32_t column = left / kTileSize; column <= (right - 1) / kTileSize; ++column) {
            uint8_t& tile = m_tiles[size_t(row) * size_t(m_columns) + size_t(column)];
            m_marked += tile == 0 ? 1 : 0;
            tile = 1;
        }
}

PixelBounds ChangedTiles::TileBounds(int32_t column, int32_t row) const
{
    return {column * kTileSize, row * kTileSize, std::min((column + 1) * kTileSize, m_width),
            std::min((row + 1) * kTileSize, m_height)};
}

void ChangedTiles::Rectangles(std::vector<PixelBounds>& out) const
{
    TileRectangles(0, m_columns, 0, m_rows, [this](int32_t column, int32_t row) { return At(column, row); }, out);
    // In pixels; those beyond every rectangle marked are not needed.
    for (PixelBounds& b : out)
        b = {std::max(b.left * kTileSize, m_bounds.left), std::max(b.top * kTileSize, m_bounds.top),
             std::min(b.right * kTileSize, m_bounds.right), std::min(b.bottom * kTileSize, m_bounds.bottom)};
}

int64_t ChangedTiles::Pixels() const
{
    int64_t pixels = 0;
    for (int32_t row = 0; row < m_rows; ++row)
        for (int32_t column = 0; column < m_columns; ++column)
            if (At(column, row)) {
                const PixelBounds b = TileBounds(column, row);
                pixels += int64_t(b.right - b.left) * int64_t(b.bottom - b.top);
            }
    return pixels;
}
