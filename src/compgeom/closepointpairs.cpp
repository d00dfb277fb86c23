/*
 * Files every entry that is not left out in a hash grid, so that entries near a given entry can be
 * found quickly. The constructor records each entry's cell key in `keys` and files it either in
 * `cells` or in `apart`. `candidatesAfter` reads that filing. `pointMoved` keeps it current and
 * must be called after a point object moves and before the next query. `entriesOfPoint` lets one
 * call refile all entries that share a moved object.
 */
#include "compgeom/closepointpairs.h"

#include <cmath>
#include <functional>

namespace {

// Cell indices up to this size are exact in a double and fit an int64.
constexpr double MAX_CELL_INDEX = 1e15;

} // namespace

// Two entries closer than tol differ by less than tol in each coordinate:
// half a cell, so with rounding their cell indices differ by at most one.
ClosePointGrid::ClosePointGrid(const std::vector<PntPtr>& pts, const std::vector<bool>& leftOut,
                               double tol)
    : pts(pts), leftOut(leftOut), cellSize(2.0 * tol), keys(pts.size())
{
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        if (leftOut[i]) {
            continue;
        }
        keys[i] = keyOf(*pts[i]);
        entriesIn(keys[i]).push_back(i);
        // Groups entries by the address of their point object, so `pointMoved` can reach every
        // entry that shares it.
        entriesOfPoint[pts[i].get()].push_back(i);
    }
}

std::size_t ClosePointGrid::CellHash::operator()(const CellKey& key) const
{
    const std::size_t column = std::hash<std::int64_t>{}(key.column);
    const std::size_t row = std::hash<std::int64_t>{}(key.row);
    // Mixes the row hash with a shifted column hash, so that swapped indices such as (1,2) and
    // (2,1) need not collide, as a plain xor would make them.
    return column ^ (row + 0x9e3779b97f4a7c15ULL + (column << 6) + (column >> 2));
}

ClosePointGrid::CellKey ClosePointGrid::keyOf(const Pnt2D& p) const
{
    const double column = std::floor(p.x / cellSize);
    const double row = std::floor(p.y / cellSize);
    // Also false for NaN.
    if (!(std::abs(column) < MAX_CELL_INDEX && std::abs(row) < MAX_CELL_INDEX)) {
        // The default key has `filed` false, which sends the entry to `apart`.
        return {};
    }
    return {static_cast<std::int64_t>(column), static_cast<std::int64_t>(row), true};
}

std::vector<int>& ClosePointGrid::entriesIn(const CellKey& key)
{
    // Indexing `cells` creates an empty cell the first time a key is used.
    return key.filed ? cells[key] : apart;
}

std::vector<int> ClosePointGrid::candidatesAfter(int i) const
{
    std::vector<int> found;
    const auto takeAfter = [i, &found](const std::vector<int>& entries) {
        for (int j : entries) {
            if (j > i) {
                found.push_back(j);
            }
        }
    };
    const CellKey& key = keys[i];
    // An entry outside the grid may lie anywhere, so every later entry that is not left out is a
    // candidate, already ascending.
    if (!key.filed) {
        for (int j = i + 1; j < static_cast<int>(pts.size()); ++j) {
            if (!leftOut[j]) {
                found.push_back(j);
            }
        }
        return found;
    }
    for (std::int64_t row = key.row - 1; row <= key.row + 1; ++row) {
        for (std::int64_t column = key.column - 1; column <= key.column + 1; ++column) {
            const auto cell = cells.find(CellKey{column, row, true});
            if (cell != cells.end()) {
                takeAfter(cell->second);
            }
        }
    }
    takeAfter(apart);
    // Cells come in hash order and `apart` comes last, so for example 7,3 then 5 sort to 3,5,7.
    std::sort(found.begin(), found.end());
    return found;
}

void ClosePointGrid::pointMoved(int i)
{
    for (int k : entriesOfPoint.at(pts[i].get())) {
        const CellKey key = keyOf(*pts[k]);
        if (key == keys[k]) {
            continue;
        }
        std::vector<int>& old = entriesIn(keys[k]);
        // Here `keys[k]` is the cell `k` was filed in, so `find` finds it there.
        old.erase(std::find(old.begin(), old.end(), k));
        keys[k] = key;
        entriesIn(key).push_back(k);
    }
}
