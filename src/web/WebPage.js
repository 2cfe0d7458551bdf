// The C++ side's calls into the page (emcc --js-library): each forwards to cattery-page.js,
// which owns the canvas, the pictures, the sound and the overlay, or to cattery-storage.js,
// which owns the saved folder.
addToLibrary({
  cattery_js_draw: (records, count, stride) => catteryPage.draw(Module.HEAPF64, records >> 3, count, stride),
  cattery_js_sprite: (id, svg, length, width, height, name) =>
    catteryPage.sprite(id, UTF8ToString(svg, length), width, height, UTF8ToString(name)),
  cattery_js_clip: (id, samples, count, rate) => catteryPage.clip(id, Module.HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate),
  cattery_js_play: (source, clip, loop, volume) => catteryPage.play(source, clip, loop !== 0, volume),
  cattery_js_stop: (source) => catteryPage.stop(source),
  cattery_js_volume: (source, volume) => catteryPage.volume(source, volume),
  cattery_js_vibrate: (ms) => catteryPage.vibrate(ms),
  cattery_js_panel: (visible) => catteryPage.panel(visible !== 0),
  // The player's progress file, out (a download) and in (the file picker): cattery-storage.js.
  cattery_js_export: (name, text, length) => catteryStorage.exportFile(UTF8ToString(name), UTF8ToString(text, length)),
  cattery_js_import: () => catteryStorage.importFile(),
});
