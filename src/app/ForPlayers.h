#pragma once
// Whether this executable is a build for players (the Debian package, the browser build):
// no ad simulator unless asked for (--ads=sim, ?ads=sim), since it has no ad network, and no
// debug panel unless asked for (--debug, ?debug=1). The builds we develop with (make play,
// the tests, the benchmarks) keep both.

#ifdef CATTERY_FOR_PLAYERS
inline constexpr bool kForPlayers = true;
#else
inline constexpr bool kForPlayers = false;
#endif
