#ifndef MESHARRAYS_H
#define MESHARRAYS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AppModel;

// The model's meshes as the flat tables a solver reads, taken from the one
// conforming mesh the exports write, so that they hold the same nodes in the
// same order and the same elements as the .msh file. Indices count from 0:
// nodes into `nodes`, regions and curves into the model's lists.
struct MeshArrays {
    // x and y of each node, node after node.
    std::vector<double> nodes;
    // Three node indices per triangle, counter-clockwise, and each triangle's region.
    std::vector<std::int64_t> triangles;
    std::vector<std::int64_t> triangleRegions;
    // Four node indices per quadrilateral, counter-clockwise, and each one's region.
    std::vector<std::int64_t> quadrilaterals;
    std::vector<std::int64_t> quadrilateralRegions;
    // Two node indices per boundary edge, from the curve's start towards its
    // end, and each edge's curve.
    std::vector<std::int64_t> lines;
    std::vector<std::int64_t> lineCurves;
    // The physical groups in the order of the export: each name with the
    // regions or curves it gathers.
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> regionGroups;
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> curveGroups;
};

struct MeshArraysBuilding {
    bool status = false;
    // On failure: the reason, as the export gives it.
    std::string message;
    MeshArrays arrays;
};

// Empty tables for a model without any meshed region.
MeshArraysBuilding meshArraysOf(const AppModel& model);

#endif
