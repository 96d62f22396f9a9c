#!/usr/bin/env python3
"""Writes the font target's seeds: a three-glyph TrueType face (an empty box, a triangle 'A'
and a 'B' made of the triangle as a component, with a kerning pair) as a plain font and as a
one-font collection. Small on purpose: the fuzzer mutates every byte of a seed.

    python3 fuzz/make_font_seeds.py fuzz/corpus/fuzz_font
"""
import struct
import sys
from pathlib import Path


def table(tag, data):
    return tag, data + b"\0" * (-len(data) % 4)


def face(offset_of_face=0):
    glyphs = [
        b"",
        # 'A': one contour of three on-curve points, coordinates as words.
        struct.pack(">hhhhh", 1, 0, 0, 600, 700, ) + struct.pack(">H", 2) + struct.pack(">H", 0)
        + bytes([1, 1, 1]) + struct.pack(">hhh", 0, 300, 300) + struct.pack(">hhh", 0, 700, -700),
        # 'B': glyph 1 again, moved 50 units right.
        struct.pack(">hhhhh", -1, 50, 0, 650, 700) + struct.pack(">HHhh", 0x0003, 1, 50, 0),
    ]
    glyf = b""
    loca = []
    for g in glyphs:
        loca.append(len(glyf) // 2)
        glyf += g + b"\0" * (len(g) % 2)
    loca.append(len(glyf) // 2)
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                       0, 0, 650, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhh4hhH", 0x00010000, 800, -200, 0, 700, 0, 0, 650, 1, 0, 0,
                       0, 0, 0, 0, 0, len(glyphs))
    maxp = struct.pack(">IH", 0x00005000, len(glyphs))
    hmtx = b"".join(struct.pack(">Hh", 600, 0) for _ in glyphs)
    # Format 4: 'A' and 'B' to glyphs 1 and 2, and the closing segment.
    seg_x2 = 4
    sub = struct.pack(">HHHHHHH", 4, 0, 0, seg_x2, 4, 1, 0)
    sub += struct.pack(">HH", 0x42, 0xFFFF) + struct.pack(">H", 0)
    sub += struct.pack(">HH", 0x41, 0xFFFF)
    sub += struct.pack(">hh", 1 - 0x41, 1) + struct.pack(">HH", 0, 0)
    sub = sub[:2] + struct.pack(">H", len(sub)) + sub[4:]
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub
    kern = struct.pack(">HHHHHHHHH", 0, 1, 0, 6 + 8 + 6, 1, 1, 6, 0, 0) + struct.pack(">HHh", 1, 2, -40)
    tables = sorted([
        table(b"cmap", cmap), table(b"glyf", glyf), table(b"head", head), table(b"hhea", hhea),
        table(b"hmtx", hmtx), table(b"kern", kern),
        table(b"loca", b"".join(struct.pack(">H", o) for o in loca)), table(b"maxp", maxp),
    ])
    out = struct.pack(">IHHHH", 0x00010000, len(tables), 128, 3, len(tables) * 16 - 128)
    at = offset_of_face + 12 + 16 * len(tables)
    records, body = b"", b""
    for tag, data in tables:
        records += tag + struct.pack(">III", 0, at + len(body), len(data))
        body += data
    return out + records + body


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "tiny.ttf").write_bytes(face())
    collection = b"ttcf" + struct.pack(">III", 0x00010000, 1, 16)
    (folder / "tiny.ttc").write_bytes(collection + face(len(collection)))


if __name__ == "__main__":
    main()
