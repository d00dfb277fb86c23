#include "mesh/transfintrilinear.h"

#include <cassert>
#include <memory>

bool TransfinTrilinear::setLoops(const MeshLoops& loops)
{
    n = 0;
    refusedHoles = loops.size() > 1;
    if (loops.size() != 1 || loops[0].size() != 3)
        return false;
    const std::vector<int>& counts = loops[0];
    if (counts[0] != counts[1] || counts[1] != counts[2])
        return false;
    // A side always has at least one part; a count below one is no boundary at all.
    if (counts[0] < 1)
        return false;
    n = counts[0];
    return true;
}

int TransfinTrilinear::mtxIdsToVecId(int i, int j) const
{
    assert(0 <= i && i <= n && 0 <= j && j <= n - i);
    // i * (2n - i + 3) is always even, so the division is exact.
    return i * (2 * n - i + 3) / 2 + j;
}

MeshResult TransfinTrilinear::generateMesh(const std::vector<PntPtr>& bdryPts)
{
    if (n < 1 || bdryPts.size() != static_cast<std::size_t>(3 * n))
        return {};

    std::vector<PntPtr> points(static_cast<std::size_t>((n + 1) * (n + 2) / 2));
    auto node = [&](int i, int j) -> PntPtr& { return points[mtxIdsToVecId(i, j)]; };

    // The boundary runs counter-clockwise: row 0, the diagonal i + j = n from
    // the corner (0, n), column 0 upwards from the corner (n, 0).
    std::size_t b = 0;
    for (int j = 0; j < n; ++j)
        node(0, j) = bdryPts[b++];
    for (int i = 0; i < n; ++i)
        node(i, n - i) = bdryPts[b++];
    for (int i = n; i > 0; --i)
        node(i, 0) = bdryPts[b++];
    assert(b == bdryPts.size());

    // Average of the three interpolations between pairs of sides (along row
    // i, along the line i + j, along column j), less the corners weighted by
    // their barycentric coordinates.
    const Pnt2D c0 = *node(0, 0);
    const Pnt2D c1 = *node(0, n);
    const Pnt2D c2 = *node(n, 0);
    for (int i = 1; i < n; ++i) {
        for (int j = 1; i + j < n; ++j) {
            const double di = i, dj = j, dn = n, m = n - i - j;
            const Pnt2D sum = *node(i, n - i) * (dj / (dn - di)) + *node(i, 0) * (m / (dn - di)) +
                              *node(i + j, 0) * (di / (di + dj)) +
                              *node(0, i + j) * (dj / (di + dj)) + *node(0, j) * (m / (dn - dj)) +
                              *node(n - j, j) * (di / (dn - dj)) - c0 * (m / dn) - c1 * (dj / dn) -
                              c2 * (di / dn);
            node(i, j) = std::make_shared<Pnt2D>(sum * 0.5);
        }
    }

    std::vector<MeshElement> elements;
    elements.reserve(static_cast<std::size_t>(n * n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j + 1 < n - i; ++j) {
            elements.push_back(
                {mtxIdsToVecId(i, j), mtxIdsToVecId(i, j + 1), mtxIdsToVecId(i + 1, j)});
            elements.push_back(
                {mtxIdsToVecId(i, j + 1), mtxIdsToVecId(i + 1, j + 1), mtxIdsToVecId(i + 1, j)});
        }
        const int last = n - i - 1;
        elements.push_back(
            {mtxIdsToVecId(i, last), mtxIdsToVecId(i, last + 1), mtxIdsToVecId(i + 1, last)});
    }

    return {true, std::move(points), std::move(elements), {}};
}

std::string TransfinTrilinear::describeNeeds() const
{
    if (refusedHoles)
        return TRANSFINITE_NEEDS_NO_HOLES;
    return "Trilinear mapping needs three boundary curves, with equal subdivisions on all three.";
}
