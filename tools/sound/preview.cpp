// Writes every game sound as a WAV file and prints a table of its measures, for checking
// sounds without a speaker. Built and run by tools/sound/preview.sh.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "synth/Loudness.h"
#include "content/audio/SoundLibrary.h"
#include "content/audio/SoundMeasures.h"

namespace {

// Copies the value's bytes straight from memory, so the low byte comes first in the file.
void Put32(std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

// 16-bit mono PCM WAV (the machine is little-endian, as the format is).
bool WriteWav(const std::string& path, const engine::AudioClip& clip, int repeats) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    // Two bytes per sample. The header holds this size ahead of the data, so it must already count
    // the repeats: 1000 samples written twice give 4000.
    std::uint32_t bytes = static_cast<std::uint32_t>(clip.samples.size() * 2 * repeats);
    f.write("RIFF", 4);
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, 1);
    Put32(f, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame and bits per sample; all three must agree with mono
    // 16-bit data.
    Put32(f, static_cast<std::uint32_t>(clip.sampleRate * 2));
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (int r = 0; r < repeats; ++r) f.write(reinterpret_cast<const char*>(clip.samples.data()), clip.samples.size() * 2);
    // A failed write leaves the stream in a failed state, so one test covers them all.
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    std::printf("%-20s %7s %8s %8s %7s %6s %6s\n", "clip", "seconds", "peak dB", "loud dB", "dc", "first", "last");
    for (const auto& clip : SoundLibrary::All()) {
        const auto& s = clip->samples;
        int peak = 0;
        double sum = 0;
        // Widened to int first, so -32768 yields 32768.
        for (auto v : s) peak = std::max(peak, std::abs(static_cast<int>(v))), sum += v;
        std::string file = clip->name;
        // Turns music/main into music_main, so no subdirectory is needed.
        std::replace(file.begin(), file.end(), '/', '_');
        bool loop = clip->name == "music/main" || clip->name == "sfx/LOOP_BACK_01";
        WriteWav(dir + "/" + file + ".wav", *clip, 1);
        // Two passes back to back put the loop's seam inside the file.
        if (loop) WriteWav(dir + "/" + file + "_x2.wav", *clip, 2);
        // Levels are relative to 32768, so a peak of 16384 prints -6.02. The floors of 1 keep a
        // silent or empty clip from reaching log10(0) or a division by zero.
        std::printf("%-20s %7.3f %8.2f %8.2f %7.1f %6d %6d\n", clip->name.c_str(), clip->Duration(),
                    20 * std::log10(std::max(peak, 1) / 32768.0), audio::Loudness::Of(s), sum / std::max<std::size_t>(s.size(), 1),
                    s.empty() ? 0 : s.front(), s.empty() ? 0 : s.back());
    }
    std::printf("\n%-20s %s\n", "voice", "seconds, pitch, pitch range, pitch trend, brightness, bursts");
    for (const auto& clip : SoundLibrary::All()) {
        if (clip->name.find("_SOUND") == std::string::npos) continue;
        // Skips a four-character prefix such as "sfx/"; a name that matched "_SOUND" is at least
        // six long.
        std::printf("%-20s %s\n", clip->name.c_str() + 4, SoundMeasures::Of(*clip).Row().c_str());
    }
    return 0;
}
