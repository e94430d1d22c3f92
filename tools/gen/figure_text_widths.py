#!/usr/bin/python3
"""The glyph advances of the figure faces, for jx-engine/src/figures/text_width_table.cpp.

The figures are drawn with the three DejaVu faces the desktop embeds: Sans
(texts without a face of their own, legend labels), Sans Bold (axis titles,
bar values; the style sheet's weight 600) and Sans Mono (tick labels, the
value text, marker texts, numbers in cells). This reads their advance widths
straight from the TrueType files (the 'hmtx' table through the Unicode
'cmap' subtable, format 4) with the standard library only, and prints the
C++ rows {code point, Sans, Sans Bold, Sans Mono} in font units (2048 per
em) for every code point Sans has in: Basic Latin, Latin-1 Supplement,
Latin Extended-A, combining diacritical marks, Greek, General Punctuation,
super- and subscripts, letterlike symbols, arrows and mathematical
operators. A code point that Sans Mono lacks takes its Sans advance there
(fontconfig falls back to Sans); Sans Bold likewise.

Run: /usr/bin/python3 tools/gen/figure_text_widths.py [FONT_DIR]
(FONT_DIR defaults to /usr/share/fonts/truetype/dejavu, Debian's
fonts-dejavu-core and fonts-dejavu-extra.)
"""
import os
import struct
import sys

RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x300, 0x36F), (0x370, 0x3FF), (0x2000, 0x206F), (0x2070, 0x209F),
          (0x2100, 0x214F), (0x2190, 0x21FF), (0x2200, 0x22FF)]


def read_font(path):
    """(units per em, advance of a code point or None when the font has no glyph)."""
    data = open(path, 'rb').read()
    tables = {}
    for i in range(struct.unpack('>H', data[4:6])[0]):
        tag, _, off, length = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode('latin-1')] = off
    units = struct.unpack('>H', data[tables['head'] + 18:tables['head'] + 20])[0]
    metrics = struct.unpack('>H', data[tables['hhea'] + 34:tables['hhea'] + 36])[0]
    hmtx = tables['hmtx']
    advance = [struct.unpack('>H', data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(metrics)]
    cmap = tables['cmap']
    sub = None
    for i in range(struct.unpack('>H', data[cmap + 2:cmap + 4])[0]):
        platform, encoding, off = struct.unpack('>HHI', data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        if platform == 3 and encoding == 1 and struct.unpack('>H', data[cmap + off:cmap + off + 2])[0] == 4:
            sub = cmap + off
    seg2 = struct.unpack('>H', data[sub + 6:sub + 8])[0]
    n = seg2 // 2
    ends = struct.unpack('>%dH' % n, data[sub + 14:sub + 14 + seg2])
    starts = struct.unpack('>%dH' % n, data[sub + 16 + seg2:sub + 16 + 2 * seg2])
    deltas = struct.unpack('>%dh' % n, data[sub + 16 + 2 * seg2:sub + 16 + 3 * seg2])
    offsets_at = sub + 16 + 3 * seg2
    offsets = struct.unpack('>%dH' % n, data[offsets_at:offsets_at + seg2])

    def glyph(c):
        for i in range(n):
            if starts[i] <= c <= ends[i]:
                if offsets[i] == 0:
                    return (c + deltas[i]) & 0xFFFF
                at = offsets_at + 2 * i + offsets[i] + 2 * (c - starts[i])
                g = struct.unpack('>H', data[at:at + 2])[0]
                return 0 if g == 0 else (g + deltas[i]) & 0xFFFF
        return 0

    def advance_of(c):
        g = glyph(c)
        return None if g == 0 else advance[min(g, metrics - 1)]

    return units, advance_of


def main():
    font_dir = sys.argv[1] if len(sys.argv) > 1 else '/usr/share/fonts/truetype/dejavu'
    faces = [read_font(os.path.join(font_dir, f)) for f in ('DejaVuSans.ttf', 'DejaVuSans-Bold.ttf', 'DejaVuSansMono.ttf')]
    assert all(units == 2048 for units, _ in faces)
    sans, bold, mono = (f for _, f in faces)
    rows = []
    for lo, hi in RANGES:
        for c in range(lo, hi + 1):
            s = sans(c)
            if s is None:
                continue
            b = bold(c)
            m = mono(c)
            rows.append('{0x%X, %d, %d, %d}' % (c, s, s if b is None else b, s if m is None else m))
    print('// %d rows' % len(rows))
    for i in range(0, len(rows), 3):
        print('    ' + ', '.join(rows[i:i + 3]) + ',')


main()
