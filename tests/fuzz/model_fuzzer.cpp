// A fuzz target for the model: the input bytes are decoded into a session
// of the commands a user gives through the canvas and the tool bars, and of
// a script's commands with explicit arguments, stale entities among them
// (see ModelSession). After every command the model invariants must hold and the
// model must come back the same from its model file; a fault aborts with its
// description, which the fuzzer reports as a finding. With KARVEL_FUZZ_TRACE
// set, every command is told on stderr, to replay a finding.

#include "model/modelinvariants.h"
#include "support/modelroundtrip.h"
#include "support/modelsession.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int MAX_STEPS = 64;

// Reads the input from the front; past its end every read gives 0.
class ByteReader : public SessionChoices {
  public:
    ByteReader(const uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool atEnd() const { return pos >= size; }
    int below(int n) override { return byte() % n; }

    // A fraction in [0, 1] from two bytes.
    double unit() override
    {
        const int high = byte();
        return (high * 256 + byte()) / 65535.0;
    }

  private:
    uint8_t byte() { return pos < size ? data[pos++] : 0; }

    const uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    ByteReader in(data, size);
    const bool trace = std::getenv("KARVEL_FUZZ_TRACE") != nullptr;
    ModelSession session(in, trace);
    for (int step = 0; step < MAX_STEPS && !in.atEnd(); ++step) {
        const std::string command = session.doCommand();
        if (trace)
            std::fprintf(stderr, "step %d: %s\n", step, command.c_str());
        std::string broken = findBrokenModelInvariant(session.getModel());
        if (broken.empty())
            broken = findRoundTripFault(session.getModel());
        if (!broken.empty()) {
            std::fprintf(stderr, "after step %d (%s): %s\n", step, command.c_str(), broken.c_str());
            std::abort();
        }
    }
    return 0;
}
