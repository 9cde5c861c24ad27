#!/usr/bin/env python3
"""Reads LEAFLET's 80 x 25 text screen from a shot of DOSBox's window (8 x 16
pixel cells): for every cell, whether it shows a character and its background
colour; and compares that with what the reader must show.

    dosbox_screen.py SHOT.png LEAFLET.EXE page N | help | prompt

Exits 1 with the differing cells named when the screen is not as expected."""
import subprocess
import sys

GREY, BLUE, CYAN, BLACK = (170, 170, 170), (0, 0, 170), (0, 170, 170), (0, 0, 0)
POINTER = (1, 10)  # where the reader places the mouse pointer

HELP_TEXTS = {
    3: "F1 => Help, this screen.",
    4: "F2 => Prints the text bounded by F3 and F4",
    5: "F3 => Marks the beginning of the text to print.",
    6: "F4 => Marks the end of the text to print.",
    7: "F5 => Goes to the page asked for.",
    8: "Cursor Up and Down => places the cursor on a line to be marked for printing.",
    9: "Cursor left => Shifts the text one space to the left.",
    10: "Cursor right => Shifts the text one space right.",
    11: "Use PgUp and PgDn to flip to the next or the previous page.",
    12: "Home => brings you back to the first page.",
    13: "End => goes to the last page accessed.",
    15: "MOUSE => click left button on the commands on the 1st line ex.:PGDN",
    16: "         clicking the left button on the text places the printing markers.",
    17: "         clicking the right button will start the printing as F2.",
    19: "The number of current page and of the last (24 lines) page is shown.",
    23: "ESC quits the program and returns to the DOS prompt",
}
KEY_HELP = "PGUP, PGDN, HOME, END, F1=HELP, Left, Right                 ESC TO END"


def cells(shot):
    """{(row, column): (shows a character, background colour)} from the shot."""
    size = subprocess.run(["identify", "-format", "%w %h", shot], capture_output=True, text=True, check=True)
    width, height = map(int, size.stdout.split())
    raw = subprocess.run(["convert", shot, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    if width < 640 or height < 400:
        sys.exit(f"the shot is {width}x{height}, smaller than 80 x 25 cells")
    grid = {}
    for row in range(25):
        for column in range(80):
            counts = {}
            for y in range(row * 16, row * 16 + 16):
                at = (y * width + column * 8) * 3
                for x in range(8):
                    colour = tuple(raw[at + 3 * x: at + 3 * x + 3])
                    counts[colour] = counts.get(colour, 0) + 1
            background = max(counts, key=counts.get)
            grid[(row + 1, column + 1)] = (len(counts) > 1, background)
    return grid


def document_lines(exe):
    """The document's lines as the reader reads them: a CR ends a line and
    the byte after it is skipped, 128 bytes at most, a final 1Ah dropped."""
    data = open(exe, "rb").read()
    at = data.find(b"LEAFDOC\x1a")
    start = int.from_bytes(data[at + 8: at + 12], "little")
    count = data[at + 12: at + 16].decode("ascii")
    lines, pos = [], start
    while pos < len(data):
        chunk = data[pos: pos + 128]
        cr = chunk.find(b"\r")
        if cr >= 0:
            chunk, pos = chunk[:cr], pos + cr + 2
        else:
            pos += len(chunk)
        if chunk.endswith(b"\x1a"):
            chunk = chunk[:-1]
        lines.append(chunk.decode("cp437"))
    return lines, count


def expect_page(exe, page):
    lines, count = document_lines(exe)
    field = f"PAGE:{page}/{count}"
    bar = ("FOLIO" + " " * 5 + KEY_HELP)[:54] + field.ljust(15) + KEY_HELP[59:]
    want = {}
    for column in range(1, 81):
        want[(1, column)] = (bar[column - 1] != " ", BLUE)
    for row in range(2, 26):
        index = (page - 1) * 24 + row - 2
        text = (lines[index] if index < len(lines) else "").ljust(80)[:80]
        for column in range(1, 81):
            want[(row, column)] = (text[column - 1] != " ", GREY)
    want[(2, 1)] = None  # the blinking hardware cursor
    return want


def expect_help():
    want = {}
    for column in range(1, 81):
        want[(1, column)] = (True, BLUE)
        want[(25, column)] = (True, BLUE)
    for row in range(2, 25):
        want[(row, 1)] = want[(row, 80)] = (True, BLUE)
        text = (" " + HELP_TEXTS.get(row, "")).ljust(78)
        for column in range(2, 80):
            want[(row, column)] = (text[column - 2] != " ", GREY)
    return want


def expect_prompt():
    # The screen cleared in black, DOS's "C:\>" on row 2 after the blank line
    # it writes when a program ends, and the pointer in its exit colours.
    want = {(row, column): (False, BLACK) for row in range(1, 26) for column in range(1, 81)}
    for column in range(1, 5):
        want[(2, column)] = (True, BLACK)
    want[(2, 5)] = None  # the blinking cursor
    want[POINTER] = (False, GREY)
    return want


def main():
    shot, exe, what = sys.argv[1], sys.argv[2], sys.argv[3]
    want = {"page": lambda: expect_page(exe, int(sys.argv[4])), "help": expect_help, "prompt": expect_prompt}[what]()
    if what != "prompt":
        want[POINTER] = (want[POINTER][0], CYAN)
    got = cells(shot)
    wrong = []
    for cell, expected in sorted(want.items()):
        if expected is not None and got[cell] != expected:
            wrong.append(f"row {cell[0]} column {cell[1]}: {got[cell]} instead of {expected}")
    if wrong:
        print(f"{shot}: {len(wrong)} cells differ from the {what} screen:")
        print("\n".join(wrong[:20]))
        sys.exit(1)
    print(f"{shot}: the {what} screen, cell for cell")


main()
