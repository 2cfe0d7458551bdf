// Runs one of the build's own executables through the shell and collects its output, for the
// tests that check what a player or a script sees of the real program.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramRun {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out;
};

enum class ProgramStderr { Drop, Keep };

inline ProgramRun RunProgram(const std::string& program, const std::string& args,
                             ProgramStderr err = ProgramStderr::Drop) {
    ProgramRun r;
    const std::string cmd = std::string(CATTERY_BINARY_DIR) + "/" + program + " " + args +
                            (err == ProgramStderr::Keep ? " 2>&1" : " 2>/dev/null");
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
