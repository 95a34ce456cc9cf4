// The run-time tiles of a playing room: adding, finding and deleting them one by one, and the
// operations on every tile of one depth (a "tile layer").
#include <vector>

#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"

namespace {

// Gives the array back once the last tile has gone.
void ReleaseIfEmpty(std::vector<RoomTile>& tiles)
{
    if (tiles.empty())
        std::vector<RoomTile>().swap(tiles);
}

// The array grows by this many tiles at a time.
constexpr size_t kTileCapacityStep = 10;

bool Contains(const RoomTile& tile, double px, double py)
{
    const double right = static_cast<double>(tile.x) + static_cast<double>(tile.width) * tile.xscale;
    const double bottom = static_cast<double>(tile.y) + static_cast<double>(tile.height) * tile.yscale;
    return tile.x <= px && px < right && tile.y <= py && py < bottom;
}

}  // namespace

int32_t CGameRoom::AddTile(const RoomTile& tile)
{
    if (tiles.size() == tiles.capacity())
        tiles.reserve(tiles.capacity() + kTileCapacityStep);
    tiles.push_back(tile);
    tiles.back().id = Room_NewTileId();
    tileCache = static_cast<int32_t>(tiles.size()) - 1;
    return tileCache;
}

int32_t CGameRoom::FindTile(int32_t id)
{
    const int32_t count = static_cast<int32_t>(tiles.size());
    if (tileCache >= 0 && tileCache < count && tiles[tileCache].id == id)
        return tileCache;
    for (int32_t i = 0; i < count; ++i) {
        if (tiles[i].id == id) {
            tileCache = i;
            return i;
        }
    }
    return -1;
}

void CGameRoom::DeleteTile(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(tiles.size()))
        return;
    tiles.erase(tiles.begin() + index);
    ReleaseIfEmpty(tiles);
}

void CGameRoom::DeleteTileLayer(float depth)
{
    std::erase_if(tiles, [depth](const RoomTile& tile) { return tile.depth == depth; });
    ReleaseIfEmpty(tiles);
}

void CGameRoom::DeleteTileLayerAt(float depth, double x, double y)
{
    std::erase_if(tiles, [=](const RoomTile& tile) { return tile.depth == depth && Contains(tile, x, y); });
    ReleaseIfEmpty(tiles);
}

void CGameRoom::HideTileLayer(float depth)
{
    for (RoomTile& tile : tiles)
        if (tile.depth == depth)
            tile.visible = 0;
}

void CGameRoom::ShowTileLayer(float depth)
{
    for (RoomTile& tile : tiles)
        if (tile.depth == depth)
            tile.visible = 1;
}

void CGameRoom::ShiftTileLayer(float depth, float dx, float dy)
{
    for (RoomTile& tile : tiles) {
        if (tile.depth == depth) {
            tile.x += dx;
            tile.y += dy;
        }
    }
}

void CGameRoom::SetTileLayerDepth(float depth, float newDepth)
{
    for (RoomTile& tile : tiles)
        if (tile.depth == depth)
            tile.depth = newDepth;
}

int32_t CGameRoom::FindTileAtPoint(float depth, double x, double y) const
{
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const RoomTile& tile = tiles[i];
        if (tile.depth != depth || !Contains(tile, x, y))
            continue;
        const float dx = tile.x + static_cast<float>(tile.width) * tile.xscale / 2.0f - px;
        const float dy = tile.y + static_cast<float>(tile.height) * tile.yscale / 2.0f - py;
        const float distance = dx * dx + dy * dy;
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

void CGameRoom::SortTiles()
{
    // An insertion sort: nearly always the tiles are in order already and nothing moves; it is
    // stable and, unlike a library sort, well defined for NaN depths.
    for (size_t i = 1; i < tiles.size(); ++i) {
        if (!(tiles[i - 1].depth < tiles[i].depth))
            continue;
        const RoomTile moving = tiles[i];
        size_t j = i;
        while (j > 0 && tiles[j - 1].depth < moving.depth) {
            tiles[j] = tiles[j - 1];
            --j;
        }
        tiles[j] = moving;
    }
}
