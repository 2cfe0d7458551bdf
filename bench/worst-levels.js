// The shipped levels' worst cases, read from the level files: the board with the most cages
// and the board with the most cats (an empty seat is kind 19), the lowest number on a tie.
// Run on its own it prints "LEVEL CATS" of the most cats, then the other levels with as many
// (what bench/biggest-level prints and the benchmarks in BenchWorld.h choose).
const fs = require('fs');
const path = require('path');

function worstLevels(dir = path.join(__dirname, '../assets/NewLevels')) {
  const levels = fs.readdirSync(dir).map((f) => /^Level_(\d+)\.json$/.exec(f)).filter(Boolean).map((m) => {
    const d = JSON.parse(fs.readFileSync(path.join(dir, m[0]), 'utf8'));
    const cages = ['LEFT_WALL', 'RIGHT_WALL'].flatMap((w) => d[w].listCages);
    return { n: Number(m[1]), cages: cages.length, cats: cages.flatMap((c) => c.listCats).filter((c) => c._type !== 19).length };
  }).sort((a, b) => a.n - b.n);
  const most = (key, then) => levels.reduce((a, b) => (b[key] > a[key] || (b[key] === a[key] && b[then] > a[then]) ? b : a));
  const mostCats = levels.reduce((a, b) => (b.cats > a.cats ? b : a));
  return {
    levels: new Map(levels.map((l) => [l.n, l])),
    biggest: most('cages', 'cats'),
    mostCats,
    tiedForCats: levels.filter((l) => l.cats === mostCats.cats && l.n !== mostCats.n).map((l) => l.n),
  };
}

module.exports = { worstLevels };

if (require.main === module) {
  const w = worstLevels();
  console.log([w.mostCats.n, w.mostCats.cats, ...w.tiedForCats].join(' '));
}
