// A fuzz target for the model file reader: the input bytes are the text of a
// file. For every text the reader accepts, the installed model keeps the
// model invariants, and saving it, opening the saved text and saving again
// gives the same text; the text holds the whole model (every point, its
// sharing, every entity in order), so equal texts are equal models. A
// failure aborts with its description, which the fuzzer reports as a finding.

#include "appmodel.h"
#include "checks/modelinvariants.h"
#include "grid.h"
#include "modelfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The text of the model the reading installs, after checking that model.
std::string installAndSave(ModelFile::Reading reading)
{
    AppModel model(nullptr, nullptr, nullptr);
    Grid grid;
    ModelFile::install(std::move(reading.content), model, &grid);
    const std::string broken = findBrokenModelInvariant(model);
    if (!broken.empty())
        fail("an accepted file breaks a model invariant: " + broken);
    return ModelFile::toText(model, grid);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    ModelFile::Reading reading =
        ModelFile::fromText(std::string(reinterpret_cast<const char*>(data), size));
    if (!reading.status)
        return 0;
    const std::string saved = installAndSave(std::move(reading));
    ModelFile::Reading reopened = ModelFile::fromText(saved);
    if (!reopened.status)
        fail("the saved text of an accepted file is refused: " + reopened.message);
    if (installAndSave(std::move(reopened)) != saved)
        fail("saving the reopened model gives another text");
    return 0;
}
