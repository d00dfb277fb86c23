/*
 * Meshes a four-sided region into an nu by nv grid of quadrilaterals. setLoops checks the side
 * counts and stores nu and nv; generateMesh needs that earlier success, puts the given boundary
 * point objects themselves around the grid and makes new points only inside it, by a Coons patch;
 * describeNeeds tells why loops were refused, through refusedHoles.
 */
#include "mesh/transfinbilinear.h"

#include <cassert>
#include <memory>

bool TransfinBilinear::setLoops(const MeshLoops& loops)
{
    // Reset first, so that after refused loops generateMesh returns an empty result instead of
    // meshing with an earlier region's counts.
    nu = 0;
    nv = 0;
    refusedHoles = loops.size() > 1;
    if (loops.size() != 1 || loops[0].size() != 4)
        return false;
    const std::vector<int>& counts = loops[0];
    // Opposite sides must match: counts {3, 2, 3, 2} give nu = 3, nv = 2.
    if (counts[0] != counts[2] || counts[1] != counts[3])
        return false;
    // A side always has at least one part; a count below one is no boundary at all.
    if (counts[0] < 1 || counts[1] < 1)
        return false;
    nu = counts[0];
    nv = counts[1];
    return true;
}

int TransfinBilinear::mtxIdsToVecId(int i, int j) const
{
    assert(0 <= i && i <= nv && 0 <= j && j <= nu);
    // Row by row: with nu = 3, node (1, 2) is 1 * 4 + 2 = 6.
    return i * (nu + 1) + j;
}

MeshResult TransfinBilinear::generateMesh(const std::vector<PntPtr>& bdryPts)
{
    const bool loopsAccepted = nu > 0 && nv > 0;
    // Each corner appears once, so nu = 3, nv = 2 needs 2 * (3 + 2) = 10 boundary points.
    if (!loopsAccepted || bdryPts.size() != static_cast<std::size_t>(2 * (nu + nv)))
        return {};

    std::vector<PntPtr> points(static_cast<std::size_t>((nu + 1) * (nv + 1)));
    auto node = [&](int i, int j) -> PntPtr& { return points[mtxIdsToVecId(i, j)]; };

    // The boundary runs counter-clockwise: row 0, column nu, row nv backwards,
    // column 0 downwards.
    std::size_t b = 0;
    for (int j = 0; j < nu; ++j)
        node(0, j) = bdryPts[b++];
    for (int i = 0; i < nv; ++i)
        node(i, nu) = bdryPts[b++];
    for (int j = nu; j > 0; --j)
        node(nv, j) = bdryPts[b++];
    for (int i = nv; i > 0; --i)
        node(i, 0) = bdryPts[b++];
    assert(b == bdryPts.size());

    // Coons patch: linear blends between opposite sides, less the bilinear
    // blend of the corners that both of them count.
    const Pnt2D c00 = *node(0, 0);
    const Pnt2D c0n = *node(0, nu);
    const Pnt2D cnn = *node(nv, nu);
    const Pnt2D cn0 = *node(nv, 0);
    // Only interior rows and columns; the outer nodes are already the boundary points.
    for (int i = 1; i < nv; ++i) {
        const double v = static_cast<double>(i) / nv;
        for (int j = 1; j < nu; ++j) {
            const double u = static_cast<double>(j) / nu;
            // At u or v of 0 or 1 the formula returns the side point itself, so the interior joins
            // the boundary without a gap.
            const Pnt2D p = *node(0, j) * (1.0 - v) + *node(nv, j) * v + *node(i, 0) * (1.0 - u) +
                            *node(i, nu) * u - c00 * ((1.0 - u) * (1.0 - v)) -
                            c0n * (u * (1.0 - v)) - cnn * (u * v) - cn0 * ((1.0 - u) * v);
            node(i, j) = std::make_shared<Pnt2D>(p);
        }
    }

    std::vector<MeshElement> elements;
    elements.reserve(static_cast<std::size_t>(nu * nv));
    // Each quadrilateral takes its corners in the boundary's turning order.
    for (int i = 0; i < nv; ++i)
        for (int j = 0; j < nu; ++j)
            elements.push_back({mtxIdsToVecId(i, j), mtxIdsToVecId(i, j + 1),
                                mtxIdsToVecId(i + 1, j + 1), mtxIdsToVecId(i + 1, j)});

    return {true, std::move(points), std::move(elements), {}};
}

std::string TransfinBilinear::describeNeeds() const
{
    // Holes get the shared message, as no count of sides would help.
    if (refusedHoles)
        return TRANSFINITE_NEEDS_NO_HOLES;
    return "Bilinear mapping needs four boundary curves, with equal subdivisions on opposite "
           "sides.";
}
