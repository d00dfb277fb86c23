#ifndef CLOSEPOINTPAIRS_H
#define CLOSEPOINTPAIRS_H

#include "compgeom/pnt2d.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The points of a list filed in a hash grid of square cells 2 * tol wide, so
// that the entries closer than tol to a place are looked for in the 3 x 3
// cells around it. A point whose cell index would not fit (a coordinate that
// is not finite or too large) is filed apart and taken as near every entry.
// Several entries may be one point object; left out entries are never filed.
class ClosePointGrid {
  public:
    ClosePointGrid(const std::vector<PntPtr>& pts, const std::vector<bool>& leftOut, double tol);

    // Ascending entries j > i, not left out, that may lie closer than tol to
    // entry i; every entry that does, or whose distance to it is not a
    // number, is among them.
    std::vector<int> candidatesAfter(int i) const;

    // Files anew every entry that is the point object of entry i, after it moved.
    void pointMoved(int i);

  private:
    struct CellKey {
        std::int64_t column = 0;
        std::int64_t row = 0;
        bool filed = false; // false: apart from the grid

        bool operator==(const CellKey& other) const
        {
            return column == other.column && row == other.row && filed == other.filed;
        }
    };
    struct CellHash {
        std::size_t operator()(const CellKey& key) const;
    };

    CellKey keyOf(const Pnt2D& p) const;
    std::vector<int>& entriesIn(const CellKey& key);

    const std::vector<PntPtr>& pts;
    const std::vector<bool>& leftOut;
    double cellSize;
    std::vector<CellKey> keys;
    std::unordered_map<CellKey, std::vector<int>, CellHash> cells;
    std::vector<int> apart;
    std::unordered_map<const Pnt2D*, std::vector<int>> entriesOfPoint;
};

// Walks the pairs of entries that lie closer than tol to each other as the
// plain double loop
//
//   for i not left out:
//       for j > i, ascending, not left out:
//           if not distance(pts[i], pts[j]) >= tol and visit(i, j): next i
//
// does, measuring the distance when the pair comes up; as in that loop, a
// distance that is not a number counts as close. visit returns true when it
// paired i and j; it may then have moved the point objects of both entries,
// and only then.
template <typename Visit>
void forEachClosePointPair(const std::vector<PntPtr>& pts, const std::vector<bool>& leftOut,
                           double tol, Visit&& visit)
{
    ClosePointGrid grid(pts, leftOut, tol);
    for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
        if (leftOut[i]) {
            continue;
        }
        for (int j : grid.candidatesAfter(i)) {
            if (!(Pnt2D::euclidiandistance(*pts[i], *pts[j]) >= tol) && visit(i, j)) {
                grid.pointMoved(i);
                grid.pointMoved(j);
                break;
            }
        }
    }
}

#endif
