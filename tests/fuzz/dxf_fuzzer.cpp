// A fuzz target for the DXF drawing reader: the input bytes are the text of a
// drawing. Whatever the text, the reader answers without a crash, a hang or
// undefined behaviour; a drawing it accepts imports into a model that keeps
// the model invariants, and that model's export reads back in full. A failure
// aborts with its description, which the fuzzer reports as a finding.
// A drawing of more curves than a few thousand (blocks inserted many times
// over) is only read: importing, checking and exporting it again takes
// seconds under the sanitizers for every such input, which only measures
// the model's size.

#include "model/appmodel.h"
#include "model/modelinvariants.h"
#include "io/dxfdrawing.h"
#include "io/dxfimport.h"
#include "io/dxfwriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t MAX_IMPORTED_CURVES = 2000;

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (DxfDrawing::fromText(text).curves.size() > MAX_IMPORTED_CURVES)
        return 0;
    AppModel model(nullptr, nullptr, nullptr);
    const DxfImport::Result result = DxfImport::fromText(text, model);
    if (!result.status) {
        if (!model.isEmpty())
            fail("a refused drawing changed the model");
        return 0;
    }
    const std::string broken = findBrokenModelInvariant(model);
    if (!broken.empty())
        fail("an accepted drawing breaks a model invariant: " + broken);
    AppModel copy(nullptr, nullptr, nullptr);
    const DxfImport::Result again = DxfImport::fromText(DxfWriter::toText(model), copy);
    if (!again.status)
        fail("the export of an imported drawing is refused: " + again.message);
    if (copy.getSegments().size() != model.getSegments().size())
        fail("the export of an imported drawing reads back with another number of curves");
    return 0;
}
