#ifndef MESHPATCH_H
#define MESHPATCH_H

#include "model/displayflag.h"
#include "mesh/meshgenerator.h"
#include "mesh/meshqualitytriangles.h"

#include <memory>
#include <string>
#include <vector>

// The patch meshing window's state: its display flag and the generator
// chosen last, with its settings. Has no generator until the first
// setMeshGenerator.
class MeshPatch : public DisplayFlag {
  public:
    // The largest minimum angle the quality triangle generator honours.
    static constexpr double MAX_MINIMUM_ANGLE = MeshQualityTriangles::LARGEST_MINIMUM_ANGLE;

    // Whether the generator of the code sizes its elements by MeshSettings
    // (the quality triangles and quadrilaterals), and whether it keeps to
    // the minimum angle (the quality triangles alone).
    static bool usesSettings(int code);
    static bool usesMinimumAngle(int code);
    // Why the settings cannot be used, or empty when they can: a minimum
    // angle in (0, MAX_MINIMUM_ANGLE] and an element size that is finite and
    // not negative (0 takes it from the boundary spacing).
    static std::string settingsRefusal(const MeshSettings& settings);

    // Replaces the generator with a fresh one for the code (one of the
    // MeshGenerator codes) and the settings, which only the generators that
    // use them keep; any other code, or refused settings, keep the current
    // generator.
    void setMeshGenerator(int code, const MeshSettings& settings = {});
    // The code of the current generator; 0 while none is chosen.
    int getMeshGeneratorCode() const { return generatorCode; }
    // The current generator's settings; the defaults for one that has none.
    const MeshSettings& getMeshSettings() const { return generatorSettings; }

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
    MeshSettings generatorSettings;
};

#endif
