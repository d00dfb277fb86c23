// A fuzz target for the model file reader: the input bytes are the text of a
// file. For every text the reader accepts, the installed model keeps the
// model invariants and saves and opens again as the same model (the round
// trip the model fuzz target checks after every command). A failure aborts
// with its description, which the fuzzer reports as a finding.

#include "model/appmodel.h"
#include "model/modelinvariants.h"
#include "io/modelfile.h"
#include "support/modelroundtrip.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    ModelFile::Reading reading =
        ModelFile::fromText(std::string(reinterpret_cast<const char*>(data), size));
    if (!reading.status)
        return 0;
    AppModel model(nullptr, nullptr, nullptr);
    ModelFile::install(std::move(reading.content), model, nullptr);
    const std::string broken = findBrokenModelInvariant(model);
    if (!broken.empty())
        fail("an accepted file breaks a model invariant: " + broken);
    const std::string fault = findRoundTripFault(model);
    if (!fault.empty())
        fail("an accepted file does not save and open again: " + fault);
    return 0;
}
