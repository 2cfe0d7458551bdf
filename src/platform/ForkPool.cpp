/*
 * Forks one child per job and keeps at most `jobs` of them running; the parent polls their pipes
 * and collects each answer until end of file, then reaps the child. Children are keyed by pid and
 * carry their job index, so answers land in their own slots whatever order they finish in. When a
 * pipe or a fork can't be made, that job runs in the parent instead.
 */
#include "platform/ForkPool.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {

namespace {

// A pipe may take only part of a long answer, so writing resumes at `at` until all bytes are gone.
bool WriteAll(int fd, const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

struct Child {
    int job = 0;
    int fd = -1;
    std::string answer;
};

}  // namespace

std::vector<std::optional<std::string>> ForkPool::Run(int count, int jobs, const std::function<std::string(int)>& work,
                                                      const std::function<void(int, const std::string&)>& done) {
    // A negative count gives an empty result, and the loop below never starts.
    std::vector<std::optional<std::string>> answers(static_cast<std::size_t>(std::max(count, 0)));
    auto here = [&](int i) {
        answers[static_cast<std::size_t>(i)] = work(i);
        if (done) done(i, *answers[static_cast<std::size_t>(i)]);
    };
    std::map<pid_t, Child> running;
    int next = 0;
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < std::max(jobs, 1)) {
            if (jobs <= 1) {
                here(next++);
                continue;
            }
            int fds[2];
            if (::pipe(fds) != 0) {
                here(next++);
                continue;
            }
            std::fflush(nullptr);  // nothing buffered is written twice
            const pid_t pid = ::fork();
            if (pid < 0) {
                ::close(fds[0]);
                ::close(fds[1]);
                here(next++);
                continue;
            }
            if (pid == 0) {
                ::close(fds[0]);
                const bool sent = WriteAll(fds[1], work(next));
                std::fflush(nullptr);
                ::_exit(sent ? 0 : 1);  // no destructors of the parent's objects run twice
            }
            ::close(fds[1]);
            // The parent's write end is already closed here, so end of file comes once the child
            // exits, and later children don't inherit it.
            running[pid] = Child{next++, fds[0], {}};
        }
        if (running.empty()) continue;
        std::vector<pollfd> polls;
        // Rebuilt each round with revents at 0, so a poll cut short by a signal reads nothing.
        for (const auto& [pid, c] : running) polls.push_back({c.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        for (const pollfd& p : polls) {
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            auto it = running.begin();
            while (it->second.fd != p.fd) ++it;
            char buf[65536];
            const ssize_t n = ::read(p.fd, buf, sizeof buf);
            // One read per round: an answer of 150000 bytes needs at least three before the end
            // shows.
            if (n > 0) {
                it->second.answer.append(buf, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            ::close(p.fd);
            int status = 0;
            while (::waitpid(it->first, &status, 0) < 0 && errno == EINTR) {
            }
            const Child c = std::move(it->second);
            running.erase(it);
            // A child that crashed or couldn't send leaves its slot empty, and `done` isn't called
            // for it.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                answers[static_cast<std::size_t>(c.job)] = c.answer;
                if (done) done(c.job, c.answer);
            }
        }
    }
    return answers;
}

}  // namespace engine
