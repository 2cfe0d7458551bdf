// libFuzzer's entry points for one target, chosen when it is built (CATTERY_FUZZ_TARGET).
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"
#include "platform/Log.h"

namespace {
const fuzz::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);  // the readers' error lines are expected; keep libFuzzer's output readable
    g_target = fuzz::FindTarget(CATTERY_FUZZ_TARGET);
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target named %s\n", CATTERY_FUZZ_TARGET);
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return g_target->run(data, size); }
