#!/usr/bin/env bash
# Renders the program icon's PNGs from its SVG. The 32 x 32 one is the window's own image: 16 colours
# of the classic palette (one of them transparent), reduced without dithering so that it stays crisp.
# The generated files are committed; the build never runs this.
# Installs what it needs: librsvg2-bin (rsvg-convert), imagemagick (convert), pngquant, zopfli
# (zopflipng), python3.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
id=org.telescopecalc.TelescopeCalculator
icons=$root/data/icons/hicolor
svg=$icons/scalable/apps/$id.svg
bash "$root/scripts/install-deps.sh" librsvg2-bin imagemagick pngquant zopfli python3

for size in 48 64 128 256; do
  mkdir -p "$icons/${size}x$size/apps"
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$icons/${size}x$size/apps/$id.png"
done

# convert only unpacks the rendering to raw RGBA; the palette reduction and the 4-bit PNG are done
# here, because convert cannot write a 4-bit palette image with a transparent entry.
mkdir -p "$icons/32x32/apps"
rsvg-convert -w 32 -h 32 "$svg" | convert png:- -depth 8 rgba:- | python3 -c '
import struct, sys, zlib

SIZE = 32
CLASSIC = [0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
           0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]
rgba = sys.stdin.buffer.read()
assert len(rgba) == SIZE * SIZE * 4, "expected a 32 x 32 RGBA rendering"

def nearest(r, g, b):
    return min(CLASSIC, key=lambda c: (r - (c >> 16)) ** 2 + (g - (c >> 8 & 255)) ** 2 + (b - (c & 255)) ** 2)

# A pixel is either opaque or transparent: half-covered edge pixels go to whichever is nearer.
pixels = [None if rgba[i + 3] < 128 else nearest(*rgba[i:i + 3]) for i in range(0, len(rgba), 4)]
used = sorted({p for p in pixels if p is not None}, key=CLASSIC.index)
assert len(used) <= 15, "index 0 is kept for the transparent background"
index = {c: i + 1 for i, c in enumerate(used)}
palette = [0x000000] + used

rows = b""
for y in range(SIZE):
    row = [0 if p is None else index[p] for p in pixels[y * SIZE:(y + 1) * SIZE]]
    rows += b"\0" + bytes(row[x] << 4 | row[x + 1] for x in range(0, SIZE, 2))

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n"
    + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0))
    + chunk(b"PLTE", b"".join(c.to_bytes(3, "big") for c in palette))
    + chunk(b"tRNS", b"\0")
    + chunk(b"IDAT", zlib.compress(rows, 9))
    + chunk(b"IEND", b""))
' >"$icons/32x32/apps/$id.png"
echo "make-icons: wrote $icons/{32x32,48x48,64x64,128x128,256x256}/apps/$id.png"

# The web page's icons: 192 and 512 pixels as drawn, and a maskable 512 whose drawing keeps within
# the middle 80 % (the safe zone a launcher's mask never cuts) on the page's own background colour.
web=$root/data/icons/web
mkdir -p "$web"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$svg" -o "$web/icon-$size.png"
done
rsvg-convert -w 408 -h 408 "$svg" |
  convert png:- -background '#d4d0c8' -gravity center -extent 512x512 -strip "$web/icon-maskable-512.png"
# The page's first visit downloads all three: the drawing's few flat colours and their smoothed
# edges fit a palette with no visible change, stored as small as deflate allows (zopflipng), a
# quarter of the full-colour files. pngquant takes the fewest colours that reach the upper quality
# (95: it comes out at 97 or 98, with 87 to 162 colours, where aiming at 100 kept all 256 for no
# difference the eye sees) and refuses anything below 90.
for name in icon-192 icon-512 icon-maskable-512; do
  pngquant --quality=90-95 --speed 1 --strip --force --output "$web/$name.png" "$web/$name.png"
  zopflipng -y -m "$web/$name.png" "$web/$name.png" >/dev/null
done
echo "make-icons: wrote $web/icon-{192,512,maskable-512}.png"

# The same 32 x 32 image as XPM, which the program compiles in as its window icon: Qt reads XPM
# without an image reader, so setting the icon costs no image plugin or file type lookup at start-up.
python3 - "$icons/32x32/apps/$id.png" "$root/data/icons/MAINICON.xpm" <<'PYTHON'
import struct, sys, zlib
png, out = sys.argv[1:]
data = open(png, "rb").read()
chunks, pos = {}, 8
while pos < len(data):
    (length,) = struct.unpack(">I", data[pos:pos + 4])
    kind = data[pos + 4:pos + 8]
    chunks[kind] = chunks.get(kind, b"") + data[pos + 8:pos + 8 + length]
    pos += 12 + length
width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
assert (depth, colour_type) == (4, 3), "expected the 4-bit palette image written above"
palette = [int.from_bytes(chunks[b"PLTE"][i:i + 3], "big") for i in range(0, len(chunks[b"PLTE"]), 3)]
transparent = {i for i, alpha in enumerate(chunks.get(b"tRNS", b"")) if alpha == 0}
raw = zlib.decompress(chunks[b"IDAT"])
stride = width // 2 + 1
assert all(raw[y * stride] == 0 for y in range(height)), "expected unfiltered rows"
symbols = " .XoO+@#$%&*=-;:"
lines = [f"{width} {height} {len(palette)} 1"]
lines += [f"{symbols[i]} c {'None' if i in transparent else f'#{c:06X}'}" for i, c in enumerate(palette)]
for y in range(height):
    row = raw[y * stride + 1:(y + 1) * stride]
    lines.append("".join(symbols[b >> 4] + symbols[b & 15] for b in row))
with open(out, "w") as f:
    f.write("/* XPM */\n/* The program icon MAINICON: generated by scripts/make-icons.sh. */\n")
    f.write("static const char *const MAINICON[] = {\n")
    f.write(",\n".join(f'"{line}"' for line in lines) + "\n};\n")
PYTHON
echo "make-icons: wrote $root/data/icons/MAINICON.xpm"

# The Windows icon resource: every size above in one .ico, each entry a PNG image (read by Windows
# since Vista), the 32 x 32 16-colour image first.
mkdir -p "$root/data/windows"
python3 - "$icons" "$id" "$root/data/windows/telescope-calc.ico" <<'PYTHON'
import struct, sys
icons, app_id, out = sys.argv[1:]
images = []
for size in (32, 48, 64, 128, 256):
    with open(f"{icons}/{size}x{size}/apps/{app_id}.png", "rb") as f:
        data = f.read()
    depth = data[24]            # IHDR bit depth; colour type 3 is a palette image
    bits = depth if data[25] == 3 else 32
    images.append((size, bits, data))
offset = 6 + 16 * len(images)
header = struct.pack("<HHH", 0, 1, len(images))
entries, blobs = b"", b""
for size, bits, data in images:
    colours = 1 << bits if bits < 8 else 0
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
    blobs += data
    offset += len(data)
with open(out, "wb") as f:
    f.write(header + entries + blobs)
PYTHON
echo "make-icons: wrote $root/data/windows/telescope-calc.ico"
