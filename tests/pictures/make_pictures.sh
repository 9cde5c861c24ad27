#!/usr/bin/env bash
# Makes the test pictures with independent encoders (ImageMagick's convert,
# netpbm's ppmtopcx) and decodes each with its encoder's own decoder (convert,
# pcxtoppm) into a reference PPM beside it. Writes PICTURES.TXT, the list the
# tests read. Everything is drawn from seeded generators: no binary is kept.
#   make_pictures.sh OUTDIR
set -euo pipefail
out=${1:?usage: make_pictures.sh OUTDIR}
mkdir -p "$out"
cd "$out"
rm -f ./*.PCX ./*.PPM ./*.tmp PICTURES.TXT.new
for tool in convert ppmtopcx pcxtoppm; do
    command -v "$tool" >/dev/null || { echo "make_pictures: $tool is missing" >&2; exit 1; }
done
# The system convert, not a wrapper that may sit in front of it.
im=convert
[[ -x /usr/bin/convert ]] && im=/usr/bin/convert

list=PICTURES.TXT.new
cat > "$list" <<'HEAD'
# file reference twin width height bits planes type(none) type(Paradise) type(Video7) note
# twin: the file whose reference gives this one's pixel indexes ("-": none)
HEAD
note() {  # file reference twin w h bits planes t0 tP tV words...
    local f=$1; shift
    echo "$f $*" >> "$list"
}

# Photo-like source of a size, quantised to n colours (dithered), as PPM.
photo() {  # w h colours seed out.ppm
    "$im" -size "$1x$2" -seed "$4" plasma:fractal -colors "$3" -depth 8 "ppm:$5"
}
# Flat source: a few large shapes in n colours, as PPM.
flat() {  # w h colours out.ppm
    local w=$1 h=$2
    "$im" -size "${w}x${h}" xc:navy \
        -fill orange -draw "rectangle $((w/8)),$((h/8)) $((w/2)),$((h/2))" \
        -fill teal -draw "circle $((w*2/3)),$((h*2/3)) $((w*2/3+h/4)),$((h*2/3))" \
        -fill white -draw "rectangle 0,$((h-h/10)) $((w-1)),$((h-1))" \
        -fill maroon -draw "polygon $((w/2)),0 $((w-1)),0 $((w-1)),$((h/3))" \
        +dither -colors "$3" -depth 8 "ppm:$4"
}
netpbm() {  # name source.ppm [ppmtopcx options]
    local name=$1 src=$2; shift 2
    ppmtopcx "$@" "$src" > "$name.PCX" 2>/dev/null
    pcxtoppm "$name.PCX" > "$name.PPM" 2>/dev/null
}
magick() {  # name [convert arguments up to the output]
    local name=$1; shift
    "$im" "$@" "pcx:$name.PCX"
    "$im" "$name.PCX" -alpha off -depth 8 "ppm:$name.PPM"
}
# Sets bytes of a file in place: patch FILE OFFSET HEXBYTES
patch() {
    printf "$(echo "$3" | sed 's/../\\x&/g')" |
        dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# One picture of each display type's size and colour count (netpbm: the
# resolution fields hold the picture's size, so the first pass types them).
photo 320 200 4 1 s.tmp;   netpbm D00 s.tmp -packed; note D00.PCX D00.PPM - 320 200 2 1 0 0 0 CGA 4 colours, RGB triples in the header
photo 640 200 2 2 s.tmp;   netpbm D01 s.tmp;         note D01.PCX D01.PPM - 640 200 1 1 1 1 1 CGA 2 colours
photo 320 200 16 3 s.tmp;  netpbm D02 s.tmp;         note D02.PCX D02.PPM - 320 200 1 4 2 2 2 EGA 320x200x16
photo 640 200 16 4 s.tmp;  netpbm D03 s.tmp;         note D03.PCX D03.PPM - 640 200 1 4 3 3 3 EGA 640x200x16
photo 640 350 2 5 s.tmp;   netpbm D04 s.tmp;         note D04.PCX D04.PPM - 640 350 1 1 4 4 4 EGA 640x350 mono
photo 640 350 16 6 s.tmp;  netpbm D05 s.tmp;         note D05.PCX D05.PPM - 640 350 1 4 5 5 5 EGA 640x350x16
photo 640 480 2 7 s.tmp;   netpbm D06 s.tmp;         note D06.PCX D06.PPM - 640 480 1 1 6 6 6 VGA 640x480x2
photo 640 480 16 8 s.tmp;  netpbm D07 s.tmp;         note D07.PCX D07.PPM - 640 480 1 4 7 7 7 VGA 640x480x16
photo 320 200 256 9 s.tmp; netpbm D08 s.tmp -8bit;   note D08.PCX D08.PPM - 320 200 8 1 8 8 8 VGA 320x200x256
photo 720 348 2 10 s.tmp;  netpbm D09 s.tmp;         note D09.PCX D09.PPM - 720 348 1 1 9 9 9 Hercules
photo 800 600 16 11 s.tmp; netpbm D10 s.tmp;         note D10.PCX D10.PPM - 800 600 1 4 10 14 18 Super VGA 800x600x16
photo 640 350 256 12 s.tmp; netpbm D11 s.tmp -8bit;  note D11.PCX D11.PPM - 640 350 8 1 11 17 20 Super VGA 640x350x256
photo 640 480 256 13 s.tmp; netpbm D12 s.tmp -8bit;  note D12.PCX D12.PPM - 640 480 8 1 12 17 20 Super VGA 640x480x256
photo 800 600 256 14 s.tmp; netpbm D13 s.tmp -8bit;  note D13.PCX D13.PPM - 800 600 8 1 13 17 21 Super VGA 800x600x256
photo 800 600 2 15 s.tmp;  netpbm D15 s.tmp;         note D15.PCX D15.PPM - 800 600 1 1 10 15 18 Super VGA 800x600x2
photo 640 400 256 16 s.tmp; netpbm D16 s.tmp -8bit;  note D16.PCX D16.PPM - 640 400 8 1 12 16 19 Super VGA 640x400x256

# Photo-like pictures of the benchmark sizes quantised without dithering
# (the D pictures are dithered: the decoder's worst case).
smooth() {  # w h colours seed out.ppm
    "$im" -size "$1x$2" -seed "$4" plasma:fractal -blur 0x2 +dither -colors "$3" -depth 8 "ppm:$5"
}
smooth 640 480 16 40 s.tmp;  netpbm S07 s.tmp;       note S07.PCX S07.PPM - 640 480 1 4 7 7 7 photo-like, not dithered
smooth 320 200 256 41 s.tmp; netpbm S08 s.tmp -8bit; note S08.PCX S08.PPM - 320 200 8 1 8 8 8 photo-like, not dithered
smooth 640 480 256 42 s.tmp; netpbm S12 s.tmp -8bit; note S12.PCX S12.PPM - 640 480 8 1 12 17 20 photo-like, not dithered
smooth 800 600 256 43 s.tmp; netpbm S13 s.tmp -8bit; note S13.PCX S13.PPM - 800 600 8 1 13 17 21 photo-like, not dithered

# Flat pictures of the benchmark sizes (long runs).
flat 640 480 16 s.tmp;  netpbm F07 s.tmp;       note F07.PCX F07.PPM - 640 480 1 4 7 7 7 flat
flat 320 200 256 s.tmp; netpbm F08 s.tmp -8bit; note F08.PCX F08.PPM - 320 200 8 1 8 8 8 flat
flat 640 480 256 s.tmp; netpbm F12 s.tmp -8bit; note F12.PCX F12.PPM - 640 480 8 1 12 17 20 flat
flat 800 600 256 s.tmp; netpbm F13 s.tmp -8bit; note F13.PCX F13.PPM - 800 600 8 1 13 17 21 flat

# ImageMagick writes resolution fields 0 without a density: the second pass.
magick RES0 -size 640x480 -seed 20 plasma:fractal -colors 256
note RES0.PCX RES0.PPM - 640 480 8 1 12 17 20 resolution 0
magick DPI300 -size 640x480 -seed 20 plasma:fractal -colors 256 -units PixelsPerInch -density 300
note DPI300.PCX DPI300.PPM - 640 480 8 1 12 17 20 300 dpi
magick RAW8 -size 320x200 -seed 21 plasma:fractal -colors 256 -compress None
note RAW8.PCX RAW8.PPM - 320 200 8 1 8 8 8 encoding 0
cp D07.PCX R300.PCX; patch R300.PCX 12 2c012c01
note R300.PCX - D07.PCX 640 480 1 4 7 7 7 resolution 300x300 dpi, else D07

# True colour: ImageMagick 8 bits x 3 planes, 8 x 4 with alpha; netpbm -24bit.
magick T24 -size 320x200 -seed 22 plasma:fractal
note T24.PCX T24.PPM - 320 200 8 3 2 2 2 24-bit
magick A32 -size 320x200 -seed 23 plasma:fractal -alpha set -channel A -fx "i/w" +channel
note A32.PCX A32.PPM - 320 200 8 4 2 2 2 24-bit with alpha
"$im" -size 640x480 -seed 24 plasma:fractal -depth 8 ppm:s.tmp; netpbm T24N s.tmp -24bit
note T24N.PCX T24N.PPM - 640 480 8 3 7 7 7 24-bit
"$im" -size 800x600 -seed 25 plasma:fractal -depth 8 ppm:s.tmp; netpbm T24S s.tmp -24bit
note T24S.PCX T24S.PPM - 800 600 8 3 10 14 18 24-bit

# Files the encoders' own decoders refuse or colour differently: compare
# indexes with the twin's.
size=$(stat -c %s D08.PCX)
head -c $((size - 769)) D08.PCX > NOPAL8.PCX
note NOPAL8.PCX - D08.PCX 320 200 8 1 8 8 8 8-bit without its end palette
cp D02.PCX V3.PCX; patch V3.PCX 1 03
note V3.PCX - D02.PCX 320 200 1 4 2 2 2 version 3: default palette
cp D02.PCX ONECOL.PCX; patch ONECOL.PCX 16 "$(printf '203040%.0s' {1..16})"
note ONECOL.PCX - D02.PCX 320 200 1 4 2 2 2 one colour throughout the header palette
cp D00.PCX CGAZS.PCX; patch CGAZS.PCX 16 "10000000"
patch CGAZS.PCX 19 "60"
note CGAZS.PCX - D00.PCX 320 200 2 1 0 0 0 CGA background 1, palette 1 bright, ZSoft style

# Plane counts without a type of their own, odd sizes, odd bytes per line.
photo 640 350 4 30 s.tmp;  netpbm P2 s.tmp;  note P2.PCX P2.PPM - 640 350 1 2 -6 -6 -6 2 planes
photo 640 480 8 31 s.tmp;  netpbm P3 s.tmp;  note P3.PCX P3.PPM - 640 480 1 3 7 7 7 3 planes
photo 637 479 16 32 s.tmp; netpbm ODD16 s.tmp;         note ODD16.PCX ODD16.PPM - 637 479 1 4 -6 -6 -6 odd width, padding bits
netpbm ODD4P s.tmp -packed; note ODD4P.PCX ODD4P.PPM - 637 479 4 1 -6 -6 -6 4 bits packed, 319 bytes per line
photo 321 200 256 33 s.tmp; netpbm ODD256N s.tmp -8bit; note ODD256N.PCX ODD256N.PPM - 321 200 8 1 -6 -6 -6 321 bytes per line
magick ODD256 -size 319x199 -seed 34 plasma:fractal -colors 256
note ODD256.PCX ODD256.PPM - 319 199 8 1 -6 -6 -6 319 bytes per line, resolution 0
"$im" -size 633x200 -seed 35 plasma:fractal -colorspace gray -threshold 50% -type bilevel bmp3:s.tmp
# ImageMagick 6.9.11 reads its own 1-bit files inverted against the
# palette their header carries; pcxtoppm follows the header.
magick ODD2 s.tmp; pcxtoppm ODD2.PCX > ODD2.PPM 2>/dev/null
note ODD2.PCX ODD2.PPM - 633 200 1 1 -6 -6 -6 1 bit, 633 wide, resolution 0 \(reference by pcxtoppm\)
photo 1024 768 16 36 s.tmp; netpbm BIG16 s.tmp; note BIG16.PCX BIG16.PPM - 1024 768 1 4 -6 -6 -6 larger than any mode
photo 200 100 16 37 s.tmp;  netpbm SMALL16 s.tmp -xpos 40 -ypos 30; note SMALL16.PCX SMALL16.PPM - 200 100 1 4 -6 -6 -6 smaller, Xmin 40 Ymin 30

rm -f s.tmp
mv "$list" PICTURES.TXT
