#ifndef BOXGRID_H
#define BOXGRID_H

#include "compgeom/boundbox.h"
#include "compgeom/pnt2d.h"

#include <algorithm>
#include <cmath>
#include <vector>

// A uniform grid of cells laid over a list of boxes: cells about as large as
// the average box, but never more than cellsPerBox cells per box, plus a few
// (boxes of zero size, such as points, get that many). Coordinates
// beyond the grid fall in its outermost cells; columnOf and rowOf never
// decrease as their argument grows. When a coordinate of the boxes is not
// finite the grid is one cell.
class GridLayout {
  public:
    explicit GridLayout(const std::vector<BoundBox>& boxes, double cellsPerBox = 4.0);

    int getCellCount() const { return columns * rows; }
    int cellAt(int row, int column) const { return row * columns + column; }
    int columnOf(double x) const { return clampedCell(x, xLow, cellWidth, columns); }
    int rowOf(double y) const { return clampedCell(y, yLow, cellHeight, rows); }

    // Calls visit(cell) for every cell the box meets.
    template <typename Visit> void forEachCellOfBox(const BoundBox& box, Visit&& visit) const
    {
        const int lastRow = rowOf(box.ymax);
        const int lastColumn = columnOf(box.xmax);
        for (int row = rowOf(box.ymin); row <= lastRow; ++row) {
            for (int column = columnOf(box.xmin); column <= lastColumn; ++column) {
                visit(cellAt(row, column));
            }
        }
    }

    // Calls visit(cell) for the cells that a closed segment (two corners) or
    // triangle (three corners) may meet, until visit returns false; returns
    // false when it was stopped. A shape within one row or one column of cells
    // visits the cells of its bounding box. A longer shape is walked row by
    // row, as a long thin one crosses far fewer cells than its bounding box
    // holds: in each row its extent is taken over the row's band widened by
    // CELL_MARGIN, and widened again by it; the margin is far beyond the
    // rounding of the band edges, of the edge crossings and of the cell of a
    // coordinate, so no cell that holds a point of the shape is left out.
    // The corners are finite.
    template <typename Visit>
    bool forEachCellNear(const Pnt2D* corners, int count, Visit&& visit) const
    {
        BoundBox box{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
        for (int c = 1; c < count; ++c) {
            box.xmin = std::min(box.xmin, corners[c].x);
            box.xmax = std::max(box.xmax, corners[c].x);
            box.ymin = std::min(box.ymin, corners[c].y);
            box.ymax = std::max(box.ymax, corners[c].y);
        }
        const int firstRow = rowOf(box.ymin);
        const int lastRow = rowOf(box.ymax);
        const int firstColumn = columnOf(box.xmin);
        const int lastColumn = columnOf(box.xmax);
        if (firstRow == lastRow || firstColumn == lastColumn) {
            for (int row = firstRow; row <= lastRow; ++row) {
                for (int column = firstColumn; column <= lastColumn; ++column) {
                    if (!visit(cellAt(row, column))) {
                        return false;
                    }
                }
            }
            return true;
        }

        // The corners from the lowest to the highest; a segment is taken as a
        // triangle with its upper end twice. The shape's boundary is the long
        // edge v0 v2 on one side and the chain v0 v1 v2 on the other.
        Pnt2D v[3] = {corners[0], corners[1], corners[count - 1]};
        std::sort(v, v + 3, [](const Pnt2D& a, const Pnt2D& b) { return a.y < b.y; });
        const auto slope = [](const Pnt2D& a, const Pnt2D& b) {
            return b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.0;
        };
        const double longSlope = slope(v[0], v[2]);
        const double lowSlope = slope(v[0], v[1]);
        const double highSlope = slope(v[1], v[2]);
        const auto xOnChain = [&](double y) {
            return y < v[1].y ? v[0].x + (y - v[0].y) * lowSlope
                              : v[1].x + (y - v[1].y) * highSlope;
        };

        constexpr double CELL_MARGIN = 1e-9;
        const double size = std::max(
            {std::abs(box.xmin), std::abs(box.xmax), std::abs(box.ymin), std::abs(box.ymax)});
        const double margin = CELL_MARGIN * (size + cellHeight);
        for (int row = firstRow; row <= lastRow; ++row) {
            const double low = row == 0 ? box.ymin : std::max(box.ymin, rowBottom(row) - margin);
            const double high =
                row == rows - 1 ? box.ymax : std::min(box.ymax, rowBottom(row + 1) + margin);
            if (low > high) {
                continue;
            }
            auto [xmin, xmax] =
                std::minmax({v[0].x + (low - v[0].y) * longSlope,
                             v[0].x + (high - v[0].y) * longSlope, xOnChain(low), xOnChain(high)});
            if (low <= v[1].y && v[1].y <= high) {
                xmin = std::min(xmin, v[1].x);
                xmax = std::max(xmax, v[1].x);
            }
            const int last = columnOf(xmax + margin);
            for (int column = columnOf(xmin - margin); column <= last; ++column) {
                if (!visit(cellAt(row, column))) {
                    return false;
                }
            }
        }
        return true;
    }

  private:
    // The lower edge of a row, with rowBottom(rows) its upper edge.
    double rowBottom(int row) const { return yLow + row * cellHeight; }

    // The cell number of a coordinate, clamped to [0, count - 1].
    static int clampedCell(double coordinate, double low, double cellSize, int count)
    {
        if (count == 1) {
            return 0;
        }
        const double cell = (coordinate - low) / cellSize;
        if (!(cell >= 1.0)) {
            return 0;
        }
        return cell >= count - 1 ? count - 1 : static_cast<int>(cell);
    }

    double xLow = 0.0;
    double yLow = 0.0;
    double cellWidth = 0.0;
    double cellHeight = 0.0;
    int columns = 1;
    int rows = 1;
};

// Items filed in cells; an item can be taken out of a cell again.
class CellLists {
  public:
    // fileItem(item, file) calls file(cell) once for every cell the item goes in.
    template <typename FileItem>
    CellLists(int cellCount, int itemCount, const FileItem& fileItem) : cellStart(cellCount + 1, 0)
    {
        for (int item = 0; item < itemCount; ++item) {
            fileItem(item, [this](int cell) { ++cellStart[cell + 1]; });
        }
        for (int cell = 0; cell < cellCount; ++cell) {
            cellStart[cell + 1] += cellStart[cell];
        }
        cellItems.resize(cellStart[cellCount]);
        cellEnd.assign(cellStart.begin(), cellStart.end() - 1);
        for (int item = 0; item < itemCount; ++item) {
            fileItem(item, [&](int cell) { cellItems[cellEnd[cell]++] = item; });
        }
    }

    // Calls visit(item) for every item filed in the cell.
    template <typename Visit> void forEachInCell(int cell, Visit&& visit) const
    {
        for (int k = cellStart[cell]; k < cellEnd[cell]; ++k) {
            visit(cellItems[k]);
        }
    }

    // Takes the item out of the cell, where it must be filed; the cell's
    // other items may change their order.
    void remove(int cell, int item)
    {
        int k = cellStart[cell];
        while (cellItems[k] != item) {
            ++k;
        }
        cellItems[k] = cellItems[--cellEnd[cell]];
    }

  private:
    // The items of cell c are cellItems[cellStart[c]] ... cellItems[cellEnd[c] - 1].
    std::vector<int> cellStart;
    std::vector<int> cellEnd;
    std::vector<int> cellItems;
};

// Whether some pair of edges meets: each edge is filed in the cells of the
// layout that it crosses, so two edges with a point in common share a cell,
// and meet(k, m) is asked once for each pair k < m of edges sharing a cell,
// until it says true. ends(k, pts) puts edge k's end points, finite points
// that the layout covers, in pts[0] and pts[1], or returns false to leave the
// edge out.
template <typename EdgeEnds, typename Meet>
bool anyEdgesInACellMeet(const GridLayout& layout, int edgeCount, const EdgeEnds& ends,
                         const Meet& meet)
{
    // The cells of edge k are cellsOfEdge[firstCell[k]] ... cellsOfEdge[firstCell[k + 1] - 1].
    std::vector<int> cellsOfEdge;
    cellsOfEdge.reserve(2 * static_cast<std::size_t>(edgeCount));
    std::vector<int> firstCell = {0};
    firstCell.reserve(static_cast<std::size_t>(edgeCount) + 1);
    for (int k = 0; k < edgeCount; ++k) {
        Pnt2D edgeEnds[2];
        if (ends(k, edgeEnds)) {
            layout.forEachCellNear(edgeEnds, 2, [&](int cell) {
                cellsOfEdge.push_back(cell);
                return true;
            });
        }
        firstCell.push_back(static_cast<int>(cellsOfEdge.size()));
    }
    const CellLists edgesInCell(layout.getCellCount(), edgeCount, [&](int k, auto&& file) {
        for (int c = firstCell[k]; c < firstCell[k + 1]; ++c) {
            file(cellsOfEdge[c]);
        }
    });
    std::vector<int> lastTestedWith(static_cast<std::size_t>(edgeCount), -1);
    for (int k = 0; k < edgeCount; ++k) {
        bool met = false;
        for (int c = firstCell[k]; c < firstCell[k + 1] && !met; ++c) {
            edgesInCell.forEachInCell(cellsOfEdge[c], [&](int m) {
                if (m > k && lastTestedWith[m] != k) {
                    lastTestedWith[m] = k;
                    met = met || meet(k, m);
                }
            });
        }
        if (met) {
            return true;
        }
    }
    return false;
}

// A grid over a list of boxes, each filed in every cell it meets, so that a
// question about one region looks only at the boxes filed near it. A query
// may name boxes that do not meet the query box, but it never misses one that
// does (see boxgrid.cpp), so callers still apply their own exact test to each
// box it names.
class BoxGrid {
  public:
    explicit BoxGrid(const std::vector<BoundBox>& boxes);

    // Fills `ids` with the ascending, distinct indices of the boxes filed in
    // the cells that `box` meets.
    void query(const BoundBox& box, std::vector<int>& ids) const;

  private:
    int boxCount = 0;
    GridLayout layout;
    CellLists lists;
};

#endif
