#include "compgeom/boxgrid.h"

#include <algorithm>
#include <cmath>

// Why a query misses no box that meets the query box. columnOf never
// decreases as x grows (the subtraction, the division by a positive width,
// the truncation of values from 1 up and the clamping each keep the order),
// and likewise rowOf. If the query box and a filed box share a point x in
// their x ranges, the column ranges [columnOf(xmin), columnOf(xmax)] of both
// contain columnOf(x); the same holds for the rows, so both boxes are filed
// in a common cell. When a filed coordinate is not finite the grid is one
// cell, and a query box with a coordinate that is not a number names every
// box.

namespace {

bool isFinite(const BoundBox& box)
{
    return std::isfinite(box.xmin) && std::isfinite(box.xmax) && std::isfinite(box.ymin) &&
           std::isfinite(box.ymax);
}

} // namespace

GridLayout::GridLayout(const std::vector<BoundBox>& boxes, double cellsPerBox)
{
    const auto finite = [](const BoundBox& box) { return isFinite(box); };
    if (boxes.empty() || !std::all_of(boxes.begin(), boxes.end(), finite)) {
        return;
    }
    double xHigh = boxes[0].xmax;
    double yHigh = boxes[0].ymax;
    xLow = boxes[0].xmin;
    yLow = boxes[0].ymin;
    double sumOfWidths = 0.0;
    double sumOfHeights = 0.0;
    for (const BoundBox& box : boxes) {
        xLow = std::min(xLow, box.xmin);
        yLow = std::min(yLow, box.ymin);
        xHigh = std::max(xHigh, box.xmax);
        yHigh = std::max(yHigh, box.ymax);
        sumOfWidths += box.xmax - box.xmin;
        sumOfHeights += box.ymax - box.ymin;
    }
    const double width = xHigh - xLow;
    const double height = yHigh - yLow;
    if (!std::isfinite(width) || !std::isfinite(height)) {
        return;
    }

    const double count = static_cast<double>(boxes.size());
    const double maxCells = cellsPerBox * count + 16.0;
    // A floor on the average extent keeps boxes of zero width (vertical
    // chords, points) from asking for unbounded columns.
    const double boxWidth = std::max(sumOfWidths / count, width / maxCells);
    const double boxHeight = std::max(sumOfHeights / count, height / maxCells);
    double wantColumns = boxWidth > 0.0 ? std::max(1.0, width / boxWidth) : 1.0;
    double wantRows = boxHeight > 0.0 ? std::max(1.0, height / boxHeight) : 1.0;
    if (wantColumns * wantRows > maxCells) {
        const double shrink = std::sqrt(maxCells / (wantColumns * wantRows));
        wantColumns = std::max(1.0, std::floor(wantColumns * shrink));
        wantRows = std::max(1.0, std::floor(wantRows * shrink));
        wantColumns = std::min(wantColumns, std::floor(maxCells / wantRows));
    }
    columns = static_cast<int>(wantColumns);
    rows = static_cast<int>(wantRows);
    cellWidth = width / columns;
    cellHeight = height / rows;
    if (!(cellWidth > 0.0)) {
        columns = 1;
    }
    if (!(cellHeight > 0.0)) {
        rows = 1;
    }
}

BoxGrid::BoxGrid(const std::vector<BoundBox>& boxes)
    : boxCount(static_cast<int>(boxes.size())), layout(boxes),
      lists(layout.getCellCount(), boxCount,
            [&](int id, auto&& file) { layout.forEachCellOfBox(boxes[id], file); })
{
}

void BoxGrid::query(const BoundBox& box, std::vector<int>& ids) const
{
    ids.clear();
    if (std::isnan(box.xmin) || std::isnan(box.xmax) || std::isnan(box.ymin) ||
        std::isnan(box.ymax)) {
        // A box without a place meets nothing and everything alike: name every box.
        for (int id = 0; id < boxCount; ++id) {
            ids.push_back(id);
        }
        return;
    }
    layout.forEachCellOfBox(
        box, [&](int cell) { lists.forEachInCell(cell, [&](int id) { ids.push_back(id); }); });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}
