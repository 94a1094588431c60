#!/usr/bin/env bash
# Makes the application icons in packaging/icons/ from the game's own first
# frame: the large sizes show the player's dot at the corner of the VAD block,
# the small ones the dot on its crossing. Pixel art, so scaling is
# nearest-neighbour only. Needs ImageMagick's convert.
#   bash packaging/make_icons.sh [path/to/rizidi-replay]
set -euo pipefail
cd "$(dirname "$0")/.."
replay=${1:-build/rizidi-replay}
if [[ ! -x "$replay" ]]; then
    echo "make_icons.sh: no rizidi-replay at '$replay'; build it first or pass its path" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$replay" --passes 4000 --frame "$work/frame.ppm"

# At the start the dot is drawn around screen (391, 291) and the VAD block's
# outline starts at (400, 300).
block_crop=128x128+372+272
crossing_crop=32x32+375+275
wide_crossing_crop=48x48+367+267

png_options=(-strip -define png:exclude-chunks=date,time)
make_icon() {  # size crop scale%
    convert "$work/frame.ppm" -crop "$2" +repage -filter point -resize "$3%" "${png_options[@]}" \
        "packaging/icons/rizidi-$1.png"
}
make_icon 256 "$block_crop" 200
make_icon 128 "$block_crop" 100
make_icon 64 "$crossing_crop" 200
make_icon 48 "$wide_crossing_crop" 100
make_icon 32 "$crossing_crop" 100

# The web page's, as an installed app: 192 and 512 pixels, whole-factor
# enlargements of the block's corner, and a maskable 512 whose picture keeps
# within the middle 80 % that a launcher's mask never cuts, on black.
make_icon 192 96x96+372+272 200
make_icon 512 "$block_crop" 400
convert "$work/frame.ppm" -crop "$block_crop" +repage -filter point -resize 300% -background black -gravity center \
    -extent 512x512 "${png_options[@]}" packaging/icons/rizidi-maskable-512.png
