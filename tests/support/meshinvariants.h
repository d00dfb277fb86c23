/*
 * Turns the core mesh checks into gtest assertions. Each check returns an InvariantCheck, and
 * asAssertion turns a false status into a failure that carries the check's description. The
 * isSoundMesh overloads go from raw points and elements, to a MeshResult, to a whole Patch checked
 * against every loop it reports.
 */
#ifndef SUPPORT_MESHINVARIANTS_H
#define SUPPORT_MESHINVARIANTS_H

// The core's mesh checkers (checks/meshinvariants.h) as test assertions,
// which every mesh test calls.

#include "model/meshinvariants.h"
#include "model/patch.h"
#include "mesh/meshgenerator.h"
#include "support/builders.h"

#include <gtest/gtest.h>

#include <vector>

// A success carries no message; only a failing check's describe text reaches the test output.
inline ::testing::AssertionResult asAssertion(const InvariantCheck& checked)
{
    if (checked.status)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << checked.describe();
}

// See checkMeshElements.
inline ::testing::AssertionResult isValidMesh(const std::vector<PntPtr>& points,
                                              const std::vector<MeshElement>& elements)
{
    return asAssertion(checkMeshElements(points, elements));
}

// See checkMeshFillsBoundary.
inline ::testing::AssertionResult isSoundMesh(const std::vector<PntPtr>& points,
                                              const std::vector<MeshElement>& elements,
                                              const std::vector<PntPtr>& boundary)
{
    return asAssertion(checkMeshFillsBoundary(points, elements, boundary));
}

inline ::testing::AssertionResult isSoundMesh(const MeshResult& mesh,
                                              const std::vector<PntPtr>& boundary)
{
    return isSoundMesh(mesh.points, mesh.elements, boundary);
}

// The patch's mesh against the boundary points of all its loops.
inline ::testing::AssertionResult isSoundMesh(const Patch& patch)
{
    const PatchMesh& mesh = patch.getMesh();
    // The check runs against every loop the patch reports for its mesh boundary, rather than
    // against one boundary polygon as in the overloads above.
    return asAssertion(checkMeshFillsLoops(mesh.points, mesh.elements, patch.getMeshBdryLoops()));
}

#endif
