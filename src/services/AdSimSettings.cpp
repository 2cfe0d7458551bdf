/*
 * Turns command-line options into simulator settings. The argc/argv form only builds a list for
 * the other FromArgs, which walks it once in order, so a later option overrides an earlier one. A
 * value that does not parse leaves the setting as it stood and logs a warning that names what is
 * kept.
 */
#include "services/AdSimSettings.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/Log.h"

namespace engine {
namespace {

bool ParseNumber(const std::string& text, double lo, double hi, double& out) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, so "0.8x" fails, as does an empty value. from_chars also
    // reads "nan", which passes both range comparisons, hence the isfinite test.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

const char* AdSimSettings::NameOf(Mode mode) {
    switch (mode) {
        case Mode::Off: return "off";
        case Mode::Fail: return "fail";
        case Mode::None: return "none";
        case Mode::Sim: break;
    }
    return "sim";
}

AdSimSettings AdSimSettings::FromArgs(const std::vector<std::string>& args, Mode fallback) {
    AdSimSettings s;
    s.mode = fallback;
    for (const std::string& a : args) {
        auto value = [&a](std::string_view opt) { return a.substr(opt.size()); };
        if (a.starts_with("--ads=")) {
            std::string v = value("--ads=");
            // An unknown word keeps the mode reached so far, not the default: "--ads=off --ads=x"
            // stays off.
            if (v == "sim") s.mode = Mode::Sim;
            else if (v == "off") s.mode = Mode::Off;
            else if (v == "fail") s.mode = Mode::Fail;
            else if (v == "none") s.mode = Mode::None;
            else Log::Warning("Unknown ads mode '" + v + "' (sim, off, fail or none); using " + NameOf(s.mode));
        } else if (a.starts_with("--ad-fill=")) {
            double v = 0;
            if (ParseNumber(value("--ad-fill="), 0, 1, v)) s.fillRate = v;
            else Log::Warning(fmt::format("--ad-fill wants a number from 0 to 1; keeping {:g}", s.fillRate));
        } else if (a.starts_with("--ad-delay=")) {
            double v = 0;
            if (ParseNumber(value("--ad-delay="), 0, 30, v)) s.loadDelay = static_cast<float>(v);
            else Log::Warning(fmt::format("--ad-delay wants seconds from 0 to 30; keeping {:g}", s.loadDelay));
        }
    }
    return s;
}

AdSimSettings AdSimSettings::FromArgs(int argc, char** argv, Mode fallback) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return FromArgs(args, fallback);
}

}  // namespace engine
