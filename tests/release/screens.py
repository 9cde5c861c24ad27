"""Reading emulator screen shots: text from a DOSBox window, and the check
that the CGA sample picture is on the screen.

DOSBox has no way to read its video memory from outside, so its text is read
from the pixels: the 8-by-16 glyphs of a screen are matched against those of
two rows of known characters shown on the same screen beforehand.
"""

CELL_W, CELL_H = 8, 16

# The calibration text: every printable ASCII character, on two rows.
CHARACTERS = bytes(range(0x21, 0x7F)).decode("ascii")
CALIBRATION = [CHARACTERS[:47], CHARACTERS[47:]]


def calibration_file():
    """The bytes of a file that TYPE shows as the two calibration rows."""
    return "".join(row + "\r\n" for row in CALIBRATION).encode("ascii")


def _cell_shape(width, rgb, row, column):
    """The glyph of one cell as a tuple of booleans: a pixel is ink when its
    colour is not the cell's most common one, so colours do not count."""
    pixels = []
    for y in range(row * CELL_H, (row + 1) * CELL_H):
        start = (y * width + column * CELL_W) * 3
        line = rgb[start:start + CELL_W * 3]
        pixels.extend(line[i:i + 3] for i in range(0, len(line), 3))
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    return tuple(p != background for p in pixels)


class GlyphReader:
    """Reads 80-by-25 text from 640-by-400 shots once calibrated."""

    def __init__(self):
        self.glyphs = {}

    def calibrate(self, width, height, rgb, first_row=0):
        self._check_size(width, height)
        self.glyphs = {}
        for r, text in enumerate(CALIBRATION):
            for c, ch in enumerate(text):
                self.glyphs[_cell_shape(width, rgb, first_row + r, c)] = ch
        blank = tuple([False] * (CELL_W * CELL_H))
        if len(set(self.glyphs.values())) != len(CHARACTERS) or blank in self.glyphs:
            raise ValueError("the calibration rows are not on the screen "
                             "(%d distinct glyphs)" % len(set(self.glyphs.values())))
        self.glyphs[blank] = " "

    @staticmethod
    def _check_size(width, height):
        if (width, height) != (80 * CELL_W, 25 * CELL_H):
            raise ValueError("a %dx%d shot is not an 80x25 text screen" % (width, height))

    def rows(self, width, height, rgb):
        """The 25 rows as strings; '?' for a cell that matches no glyph."""
        self._check_size(width, height)
        return ["".join(self.glyphs.get(_cell_shape(width, rgb, r, c), "?")
                        for c in range(80)) for r in range(25)]


def cga4_pattern_problem(width, height, rgb):
    """None when the shot shows CGA4.PCX, else what is wrong. The picture
    (320 by 200, any scale) is made of 40-by-25 blocks whose colour depends
    on (block column + block row) mod 4 only; the four colours differ."""
    if width * 200 != height * 320 or width < 320:
        return "a %dx%d screen, not a 320x200 picture" % (width, height)
    scale = width // 320
    colours = {}
    for by in range(8):
        for bx in range(8):
            x = (bx * 40 + 20) * scale
            y = (by * 25 + 12) * scale
            at = (y * width + x) * 3
            colour = rgb[at:at + 3]
            seen = colours.setdefault((bx + by) % 4, colour)
            if seen != colour:
                return ("block (%d, %d) has colour %s, its diagonal %s"
                        % (bx, by, tuple(colour), tuple(seen)))
    if len(set(colours.values())) != 4:
        return "%d colours on the blocks, not 4" % len(set(colours.values()))
    return None
