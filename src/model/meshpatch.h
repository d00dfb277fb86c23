#ifndef MESHPATCH_H
#define MESHPATCH_H

#include "model/displayflag.h"
#include "mesh/meshgenerator.h"

#include <memory>
#include <string>
#include <vector>

// The patch meshing window's state: its display flag and the generator
// chosen last. Has no generator until the first setMeshGenerator.
class MeshPatch : public DisplayFlag {
  public:
    // Replaces the generator with a fresh one for the code (one of the
    // MeshGenerator codes); any other code keeps the current generator.
    void setMeshGenerator(int code);
    // The code of the current generator; 0 while none is chosen.
    int getMeshGeneratorCode() const { return generatorCode; }

    // False while no generator is chosen, else the generator's answer.
    bool setLoops(const MeshLoops& loops);

    // (false, empty, empty) while no generator is chosen, else the generator's result.
    MeshResult generateMesh(const std::vector<PntPtr>& bdryPts);

    bool hasGenerator() const { return generator != nullptr; }

    // The chosen generator's needs; empty while none is chosen.
    std::string describeNeeds() const;

  private:
    std::unique_ptr<MeshGenerator> generator;
    int generatorCode = 0;
};

#endif
