#include "model/meshpatch.h"

#include "mesh/meshdelaunay.h"
#include "mesh/transfinbilinear.h"
#include "mesh/transfintrilinear.h"

void MeshPatch::setMeshGenerator(int code)
{
    switch (code) {
    case MeshGenerator::TRANSFIN_BILINEAR:
        generator = std::make_unique<TransfinBilinear>();
        break;
    case MeshGenerator::TRANSFIN_TRILINEAR:
        generator = std::make_unique<TransfinTrilinear>();
        break;
    case MeshGenerator::DELAUNAY_TRIANGULATION:
        generator = std::make_unique<MeshDelaunay>();
        break;
    default:
        return;
    }
    generatorCode = code;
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
