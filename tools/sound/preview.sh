#!/bin/sh
# Writes every game sound as WAV (loops also twice over, to hear the loop point) into
# build/sound-preview, prints their levels and the cat voices' measures, and draws spectrograms when SoX is installed
# (Debian: apt-get install sox).
set -e
cd "$(dirname "$0")/../.."
out=build/sound-preview
mkdir -p "$out"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCATTERY_TESTS=OFF >/dev/null
cmake --build build/release -j4 --target cattery >/dev/null
# The rooms the sound library stands on, top to bottom (docs/DESIGN.md).
libs=""
for room in content levelgen editor debug screens progress board ads services common synth render platform; do
    libs="$libs build/release/libcattery_$room.a"
done
# shellcheck disable=SC2046,SC2086
g++ -std=c++20 -O2 -Isrc -Itests tools/sound/preview.cpp tests/content/audio/SoundMeasures.cpp $libs build/release/libimgui_sdl.a \
    $(pkg-config --libs sdl2 SDL2_ttf libpng imgui) -lfmt -ldl -o "$out/preview"
"$out/preview" "$out"
if command -v sox >/dev/null; then
    for f in "$out"/*.wav; do
        case "$f" in *_x2.wav) continue ;; esac
        sox "$f" -n spectrogram -x 800 -y 257 -z 90 -t "$(basename "$f" .wav)" -o "${f%.wav}.png"
    done
    echo "spectrograms in $out"
fi
