// Every committed fuzz input, fed to its target under the suite's sanitizers: each reader
// keeps its promises on valid, damaged and once-crashing files alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "FuzzTargets.h"
#include "platform/Platform.h"

namespace fs = std::filesystem;

namespace {

// A type of its own lets the test catch broken promises alone; another exception from a reader
// ends the test as a failure.
struct BrokenPromise : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Throw(const std::string& what) { throw BrokenPromise(what); }

class FuzzCorpus : public ::testing::TestWithParam<fuzz::Target> {
protected:
    void SetUp() override {
        fuzz::SetFailureHandler(Throw);
        engine::Log::SetEcho(false);  // damaged inputs log by design
    }
    void TearDown() override {
        // The handler and the echo setting are shared by the whole program, so both are put back
        // for the tests that follow.
        engine::Log::SetEcho(true);
        fuzz::SetFailureHandler(nullptr);
    }
};

}  // namespace

namespace fuzz {
// Must stand in the namespace of Target, where googletest finds it by argument-dependent lookup.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }
}  // namespace fuzz

TEST_P(FuzzCorpus, EveryInputKeepsTheReadersPromises) {
    const fuzz::Target& target = GetParam();
    const fs::path dir = fs::path(CATTERY_FUZZ_CORPUS) / target.name;
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file()) inputs.push_back(e.path());
    }
    // A directory is read in no promised order; sorting makes failures come out in the same order
    // each time.
    std::sort(inputs.begin(), inputs.end());
    // Without this, an empty folder would pass with nothing tested.
    ASSERT_GE(inputs.size(), 10u) << "too small a corpus in " << dir;
    for (const fs::path& input : inputs) {
        auto bytes = engine::Files::ReadAllBytes(input.string());
        ASSERT_TRUE(bytes) << input;
        // Caught for each input, so one broken promise does not hide those of later files.
        try {
            target.run(bytes->data(), bytes->size());
        } catch (const BrokenPromise& e) {
            ADD_FAILURE() << input.filename() << ": " << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, FuzzCorpus, ::testing::ValuesIn(fuzz::Targets().begin(), fuzz::Targets().end()),
                         [](const auto& info) { return std::string(info.param.name); });
