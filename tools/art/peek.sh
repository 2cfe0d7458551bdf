#!/bin/sh
# Renders a few cats (tail under body) at 2x side by side for a close look: peek.sh OUT.png NAME...
out=$1; shift
dir=$(dirname "$0")/../../assets/art/cats
tmp=$(mktemp -d)
for n in "$@"; do
  {
    echo '<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 200 200"><rect width="200" height="200" fill="#e8dccb"/>'
    sed -e 's/<svg[^>]*>//' -e 's/<\/svg>//' -e 's/id="/id="t/g; s/url(#/url(#t/g' "$dir/${n}_tail.svg"
    sed -e 's/<svg[^>]*>//' -e 's/<\/svg>//' "$dir/$n.svg"
    echo '</svg>'
  } > "$tmp/$n.svg"
  rsvg-convert "$tmp/$n.svg" -o "$tmp/$n.png"
done
(cd "$tmp" && montage $(for n in "$@"; do echo "$n.png"; done) -tile "$#x1" -geometry +4+4 "$out")
rm -rf "$tmp"
