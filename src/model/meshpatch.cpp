/*
 * Picks a mesh generator by its code and keeps it, with the code and the settings it was made
 * with, for later loop setting and mesh generation. setMeshGenerator must succeed first: until
 * then setLoops answers false, generateMesh an empty result and describeNeeds an empty text. A
 * refused change keeps the generator already held.
 */
#include "model/meshpatch.h"

#include "compgeom/decimaltext.h"
#include "mesh/meshdelaunay.h"
#include "mesh/meshquadrilaterals.h"
#include "mesh/meshqualitytriangles.h"
#include "mesh/transfinbilinear.h"
#include "mesh/transfintrilinear.h"

#include <cmath>

namespace {

// Answers null for any code outside the five listed; only the quality-triangle and quadrilateral
// generators receive the settings.
std::unique_ptr<MeshGenerator> makeGenerator(int code, const MeshSettings& settings)
{
    switch (code) {
    case MeshGenerator::TRANSFIN_BILINEAR:
        return std::make_unique<TransfinBilinear>();
    case MeshGenerator::TRANSFIN_TRILINEAR:
        return std::make_unique<TransfinTrilinear>();
    case MeshGenerator::DELAUNAY_TRIANGULATION:
        return std::make_unique<MeshDelaunay>();
    case MeshGenerator::QUALITY_TRIANGLES:
        return std::make_unique<MeshQualityTriangles>(settings);
    case MeshGenerator::QUADRILATERALS:
        return std::make_unique<MeshQuadrilaterals>(settings);
    default:
        return nullptr;
    }
}

} // namespace

bool MeshPatch::usesSettings(int code)
{
    return code == MeshGenerator::QUALITY_TRIANGLES || code == MeshGenerator::QUADRILATERALS;
}

bool MeshPatch::usesMinimumAngle(int code)
{
    return code == MeshGenerator::QUALITY_TRIANGLES;
}

std::string MeshPatch::settingsRefusal(const MeshSettings& settings)
{
    // Negated comparisons refuse NaN too.
    if (!(settings.minimumAngle > 0.0 && settings.minimumAngle <= MAX_MINIMUM_ANGLE))
        return "The minimum angle must be above 0 and at most " +
               DecimalText::fromDouble(MAX_MINIMUM_ANGLE) + " degrees.";
    // The first test lets infinity through, since it is at least 0; isfinite refuses it.
    if (!(settings.elementSize >= 0.0) || !std::isfinite(settings.elementSize))
        return "The element size must be a finite number, 0 or more (0 takes it from the "
               "boundary spacing).";
    return {};
}

void MeshPatch::setMeshGenerator(int code, const MeshSettings& settings)
{
    // Refused settings leave the generator, code and settings as they were.
    if (!settingsRefusal(settings).empty())
        return;
    // Generators that ignore settings keep defaults, so generatorSettings holds only what the
    // generator uses.
    const MeshSettings kept = usesSettings(code) ? settings : MeshSettings{};
    std::unique_ptr<MeshGenerator> made = makeGenerator(code, kept);
    // An unknown code likewise changes nothing.
    if (!made)
        return;
    generator = std::move(made);
    generatorCode = code;
    generatorSettings = kept;
}

bool MeshPatch::setLoops(const MeshLoops& loops)
{
    return generator && generator->setLoops(loops);
}

MeshResult MeshPatch::generateMesh(const std::vector<PntPtr>& bdryPts)
{
    if (!generator)
        return {};
    return generator->generateMesh(bdryPts);
}

std::string MeshPatch::describeNeeds() const
{
    return generator ? generator->describeNeeds() : std::string();
}
