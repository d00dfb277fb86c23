#ifndef BOXGRID_H
#define BOXGRID_H

#include <vector>

// An axis-aligned box, closed on all sides.
struct GridBox {
    double xmin = 0.0;
    double xmax = 0.0;
    double ymin = 0.0;
    double ymax = 0.0;
};

// A uniform grid of cells over a list of boxes: each box is filed in every
// cell it meets, so that a question about one region looks only at the boxes
// filed near it. A query may name boxes that do not meet the query box, but it
// never misses one that does (see boxgrid.cpp), so callers still apply their
// own exact test to each box it names.
class BoxGrid {
  public:
    explicit BoxGrid(const std::vector<GridBox>& boxes);

    // Fills `ids` with the ascending, distinct indices of the boxes filed in
    // the cells that `box` meets.
    void query(const GridBox& box, std::vector<int>& ids) const;

    // For callers that walk the cells themselves. Coordinates beyond the
    // grid fall in its outermost cells; columnOf and rowOf never decrease as
    // their argument grows.
    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    int columnOf(double x) const;
    int rowOf(double y) const;
    // The lower edge of a row, with rowBottom(getRows()) its upper edge.
    double rowBottom(int row) const { return yLow + row * cellHeight; }
    double getCellHeight() const { return cellHeight; }
    // Calls visit(id) for every box filed in the cell.
    template <typename Visit> void forEachInCell(int row, int column, Visit&& visit) const
    {
        const int cell = row * columns + column;
        for (int k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
            visit(cellItems[k]);
        }
    }

  private:
    void layOutCells(const std::vector<GridBox>& boxes);
    void fileBoxes(const std::vector<GridBox>& boxes);

    int boxCount = 0;
    double xLow = 0.0;
    double yLow = 0.0;
    double cellWidth = 0.0;
    double cellHeight = 0.0;
    int columns = 1;
    int rows = 1;
    // The boxes of cell c are cellItems[cellStart[c]] ... cellItems[cellStart[c + 1] - 1].
    std::vector<int> cellStart;
    std::vector<int> cellItems;
};

#endif
