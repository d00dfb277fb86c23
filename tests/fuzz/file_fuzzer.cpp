// A fuzz target for the model file reader: the input bytes are the text of a
// file. The reader, which packs the bulk lists as it parses, must agree with
// the document reader on the plain parsed value: the same refusal, or the
// same model. For every text the reader accepts, the installed model keeps
// the model invariants, its saved text is the document's text, and it saves
// and opens again as the same model (the round trip the model fuzz target
// checks after every command). A failure aborts with its description, which
// the fuzzer reports as a finding.

#include "model/appmodel.h"
#include "model/grid.h"
#include "model/modelinvariants.h"
#include "io/jsontext.h"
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

std::string savedText(ModelFile::Reading reading)
{
    AppModel model(nullptr, nullptr, nullptr);
    Grid grid;
    ModelFile::install(std::move(reading.content), model, &grid);
    return ModelFile::toText(model, grid);
}

void compareWithTheDocumentReader(const std::string& text, const ModelFile::Reading& reading)
{
    const JsonText::Parsed plain = JsonText::parse(text);
    if (!plain.status) {
        if (reading.status)
            fail("a text that is not valid JSON was read");
        return;
    }
    const ModelFile::Reading document = ModelFile::build(plain.value);
    if (document.status != reading.status)
        fail("the readers disagree: \"" + reading.message + "\" and \"" + document.message + "\"");
    if (reading.status && savedText(document) != savedText(reading))
        fail("the readers read different models");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ModelFile::Reading reading = ModelFile::fromText(text);
    compareWithTheDocumentReader(text, reading);
    if (!reading.status)
        return 0;
    AppModel model(nullptr, nullptr, nullptr);
    ModelFile::install(std::move(reading.content), model, nullptr);
    const std::string broken = findBrokenModelInvariant(model);
    if (!broken.empty())
        fail("an accepted file breaks a model invariant: " + broken);
    if (ModelFile::toText(model, Grid()) != JsonText::toText(ModelFile::capture(model, Grid())))
        fail("the saved text is not the document's text");
    const std::string fault = findRoundTripFault(model);
    if (!fault.empty())
        fail("an accepted file does not save and open again: " + fault);
    return 0;
}
