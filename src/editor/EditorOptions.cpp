/*
 * Pulls the editor's numeric options out of an argument list in one pass: a recognised name
 * consumes the argument after it, and the rest is gathered in order to become the new list. Values
 * land in out as they are accepted, so after a failure the earlier ones are already stored there,
 * while args is replaced only on success.
 */
#include "editor/EditorOptions.h"

#include <charconv>
#include <utility>

bool EditorOptions::Take(std::vector<std::string>& args, EditorOptions& out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        int* target = a == "--cages"   ? &out.NumberCage
                      : a == "--kinds" ? &out.NumberCat
                      : a == "--steps" ? &out.NumberStep
                      : a == "--level" ? &out.Level
                                       : nullptr;
        if (!target) {
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        const std::string& v = args[++i];
        int n = 0;
        // from_chars takes no leading space or plus sign, and stops at the first character it
        // cannot use. "12x" yields 12 with the pointer short of the end, which counts as a
        // failure.
        auto r = std::from_chars(v.data(), v.data() + v.size(), n);
        if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
            return fail(a + " wants a whole number, not '" + v + "'");
        }
        const auto [lo, hi] = target == &out.NumberCage  ? std::pair{kMinCages, kMaxCages}
                              : target == &out.NumberCat ? std::pair{kMinKinds, kMaxKinds}
                              : target == &out.NumberStep ? std::pair{0, kMaxSteps}
                                                          : std::pair{0, kMaxLevel};
        if (n < lo || n > hi) {
            return fail(a + " wants a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + v);
        }
        *target = n;
        out.given = true;
    }
    args = std::move(rest);
    return true;
}
