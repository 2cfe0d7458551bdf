#!/bin/sh
# Writes every game sound as WAV (loops also twice over, to hear the loop point) into
# build/sound-preview, prints their levels and the cat voices' measures, and draws spectrograms when SoX is installed
# (Debian: apt-get install sox).
set -e
cd "$(dirname "$0")/../.."
out=build/sound-preview
mkdir -p "$out"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCATTERY_TESTS=OFF >/dev/null
cmake --build build/release -j4 --target cattery_game >/dev/null
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Isrc -Itests tools/sound/preview.cpp tests/content/audio/SoundMeasures.cpp build/release/libcattery_game.a build/release/libcattery_platform.a \
    $(pkg-config --libs sdl2 SDL2_ttf cairo librsvg-2.0 libpng) -lfmt -o "$out/preview"
"$out/preview" "$out"
if command -v sox >/dev/null; then
    for f in "$out"/*.wav; do
        case "$f" in *_x2.wav) continue ;; esac
        sox "$f" -n spectrogram -x 800 -y 257 -z 90 -t "$(basename "$f" .wav)" -o "${f%.wav}.png"
    done
    echo "spectrograms in $out"
fi
