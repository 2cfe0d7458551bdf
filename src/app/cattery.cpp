// The game executable. The window backend and the game boot are wired in as they land.
#include <cstdio>

#include "platform/Platform.h"

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    engine::Engine e;
    for (int i = 0; i < 3; ++i) e.Frame(1.f / 60.f);
    std::puts("cattery: engine core only so far");
    return 0;
}
