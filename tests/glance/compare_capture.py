#!/usr/bin/env python3
"""Compares a screen capture with a picture's reference decode, pixel for
pixel; both binary PPM files, the capture the same size or a whole multiple
of it (an emulator's capture doubles 320-wide and 200-line modes: the top
left pixel of each block is taken).

  compare_capture.py REFERENCE.ppm CAPTURE.ppm exact|rgb565|ega64|renamed

exact: each channel within 4 levels (a DAC keeps 6 bits of 8).
rgb565: red and blue within 9, green within 4: a capture of 16-bit colour
(DOSBox's of its 16-colour VGA modes).
ega64: each channel the EGA's level of the file's (the top 2 bits), within 4.
renamed: where the display's palette quantises the colours (CGA, the EGA's
64, a monochrome screen), each of the file's colours must show as one colour
of its own throughout: the capture is the reference with its colours
renamed, no two merged. Prints the number of pixels that break the rule and
exits 1 when there are any.
"""
import sys


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            while data[at:at + 1] != b"\n":
                at += 1
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit(f"{path}: not a binary PPM with maxval 255")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + width * height * 3]
    return width, height, pixels


def main():
    if len(sys.argv) < 4 or sys.argv[3] not in ("exact", "rgb565", "ega64", "renamed"):
        sys.exit(__doc__)
    rw, rh, ref = read_ppm(sys.argv[1])
    cw, ch, cap = read_ppm(sys.argv[2])
    if cw % rw or ch % rh:
        sys.exit(f"sizes differ: reference {rw}x{rh}, capture {cw}x{ch}")
    kx, ky = cw // rw, ch // rh
    limits = (9, 4, 9) if sys.argv[3] == "rgb565" else (4, 4, 4)
    bad = 0
    shown_as, shown_for = {}, {}
    for y in range(rh):
        for x in range(rw):
            i = (y * rw + x) * 3
            j = (y * ky * cw + x * kx) * 3
            want, got = ref[i:i + 3], cap[j:j + 3]
            if sys.argv[3] == "ega64":
                want = bytes((c >> 6) * 0x55 for c in want)
            if sys.argv[3] != "renamed":
                if any(abs(a - b) > limit for a, b, limit in zip(want, got, limits)):
                    bad += 1
                continue
            if shown_as.setdefault(want, got) != got or shown_for.setdefault(got, want) != want:
                bad += 1
    print(bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
