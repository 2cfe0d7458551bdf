# What a publisher of Cattery fills in once. Shipped builds carry these values; a field left
# empty is left out of the package and the metainfo, so no made-up address ships as real.

# The game's web site, with a final "/": the package's Homepage, the metainfo's homepage,
# and its screenshot at <site>screenshots/level100.png (the web zip carries that picture).
set(CATTERY_HOMEPAGE "" CACHE STRING "The game's web site with a final /; empty: none")

# The package's maintainer (a Debian package must name one). The .invalid top-level domain is
# reserved for names that reach no one: set a real address before publishing.
set(CATTERY_MAINTAINER "The Cattery developers <developers@cattery.invalid>" CACHE STRING "The Debian package's maintainer")
