#!/usr/bin/env python3
"""GLANCE shows pictures on FreeDOS in QEMU (QEMU's standard VGA).

    pictures_test.py --glance GLANCE.EXE --pictures DIR --artefacts DIR NAME...

For each NAME (a picture in DIR with NAME.PPM, its encoder's decode, beside
it) GLANCE goes resident, Alt-V opens the picker, the picture is chosen, and
QEMU's own screen dump must show the reference pixel for pixel (within the
DAC's 6-bit steps), or for NAME:near (a true-colour picture shown in chosen
colours) close to it block by block; a key must then give the prompt back.
GLANCE's stack is painted first (FILLMEM.COM): the pop-ups, with QEMU's BIOS
services on that stack, must leave STACK_RESERVE bytes of it untouched.
Exit 0 passed, 1 failed, 77 skipped (no image, QEMU or mtools).
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "freedos"))
import harness  # noqa: E402

# A 6-bit DAC value shown as 8 bits differs from the source byte by at most
# 3 levels of truncation and 3 of QEMU's expansion.
TOLERANCE = 6
# The standard VGA's graphics modes GLANCE shows these pictures in.
TEXT_MODES = (0, 1, 2, 3, 7)
# Room left on GLANCE's stack for interrupt handlers that nest into a pop-up.
STACK_RESERVE = 256
STACK_PAINT = 0xA5
# A true-colour picture in 256 chosen colours: the mean error of a 4x4
# block's colour, in 8-bit levels.
NEAR_BLOCK_ERROR = 16


def fail(message):
    raise harness.Failure(message)


def picker_names(dos):
    """The names in the picker's frame, top to bottom, and the index of the
    highlighted one (the one name drawn in another attribute)."""
    names, attributes = [], []
    for row in dos.cells()[2:24]:
        if row[61][0] != 0xBA:
            continue
        text = bytes(ch for ch, _ in row[62:74]).decode("cp437").strip()
        if text:
            names.append(text)
            attributes.append(row[62][1])
    odd = [i for i, a in enumerate(attributes) if attributes.count(a) == 1]
    return names, odd[0] if len(odd) == 1 else None


def choose(dos, name):
    """Moves the highlight from the first name onto name: every key the
    guest takes must move it one line."""
    names, highlighted = picker_names(dos)
    if name not in names:
        fail("%s not in the picker (%s)" % (name, names))
    if highlighted != 0:
        fail("the picker opened with line %s highlighted, not the first" % highlighted)
    dos.send_keys(["down"] * names.index(name))
    deadline = time.monotonic() + 5
    while picker_names(dos)[1] != names.index(name):
        if time.monotonic() > deadline:
            fail("%d Down keys put the highlight on line %s, not on %s"
                 % (names.index(name), picker_names(dos)[1], name))
        time.sleep(0.1)


def wait_picker(dos, timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        row = dos.cells()[1]
        if row[61][0] == 0xC9 and row[74][0] == 0xBB:
            return
        time.sleep(0.1)
    fail("no picker after Alt-V; the screen:\n" + dos.screen_text())


def mismatch(shot_path, reference, near):
    """None when the dump shows the reference, else a description."""
    width, height, rgb = harness.read_ppm(shot_path)
    ref_w, ref_h, ref = reference
    if width % ref_w or height % ref_h:
        return "screen %dx%d for a %dx%d picture" % (width, height, ref_w, ref_h)
    sx, sy = width // ref_w, height // ref_h
    if near:
        return block_mismatch(rgb, width, sx, sy, reference)
    bad = 0
    first = None
    for y in range(ref_h):
        for x in range(ref_w):
            at = ((y * sy) * width + x * sx) * 3
            want = (y * ref_w + x) * 3
            if any(abs(rgb[at + i] - ref[want + i]) > TOLERANCE for i in range(3)):
                bad += 1
                if first is None:
                    first = (x, y, tuple(rgb[at:at + 3]), tuple(ref[want:want + 3]))
    if bad:
        return "%d pixels differ; first at %d,%d: shown %s, reference %s" % (
            (bad,) + first)
    return None


def block_mismatch(rgb, width, sx, sy, reference):
    ref_w, ref_h, ref = reference
    total, blocks = 0, 0
    for by in range(0, ref_h - 3, 4):
        for bx in range(0, ref_w - 3, 4):
            for i in range(3):
                error = 0
                for y in range(by, by + 4):
                    for x in range(bx, bx + 4):
                        error += rgb[((y * sy) * width + x * sx) * 3 + i] - ref[(y * ref_w + x) * 3 + i]
                total += abs(error) / 16
                blocks += 1
    mean = total / blocks
    if mean >= NEAR_BLOCK_ERROR:
        return "a 4x4 block's colour is off by %.1f levels on average" % mean
    return None


def show(dos, name, reference, artefacts, near):
    dos.send_keys(["alt-v"])
    wait_picker(dos)
    choose(dos, name)
    dos.send_keys(["ret"])
    shot = os.path.join(artefacts, name + ".ppm")
    deadline = time.monotonic() + 30
    why = "the screen stayed in text mode"
    while time.monotonic() < deadline:
        if dos.byte(0x40, 0x49) not in TEXT_MODES:
            dos.monitor_command('screendump "%s"' % shot)
            why = mismatch(shot, reference, near)
            if why is None:
                break
        time.sleep(0.5)
    else:
        fail("%s: %s (dump in %s)" % (name, why, shot))
    dos.send_keys(["spc"])
    dos.wait_prompt(15)
    mode = dos.byte(0x40, 0x49)
    if mode != 3:
        fail("%s: text mode %02Xh after the picture, not 03h" % (name, mode))


def run(args):
    os.makedirs(args.artefacts, exist_ok=True)
    pictures = [(n.split(":") + [""])[:2] for n in args.names]
    files = [args.glance, args.fillmem] + [os.path.join(args.pictures, p[0]) for p in pictures]
    references = {}
    for name, _ in pictures:
        ppm = os.path.join(args.pictures, os.path.splitext(name)[0] + ".PPM")
        references[name] = harness.read_ppm(ppm)
    with harness.FreeDos(files=files, autoexec=["GLANCE"],
                         keep=os.path.join(args.artefacts, "machine")) as dos:
        dos.wait_text("press Alt-V to activate", 20)
        dos.wait_prompt(20)
        blocks = harness.resident_blocks(dos, "GLANCE")
        if len(blocks) != 1:
            fail("GLANCE's program blocks: %s" % blocks)
        segment = blocks[0] + 1 + 0x10  # behind its PSP
        bottom = harness.map_symbol(args.glance_map, "__bss_end")
        top = harness.map_symbol(args.glance_map, "__segment_end")
        dos.command("FILLMEM %04X %04X %04X" % (segment, bottom, top))
        dos.wait_prompt(20)
        stack = dos.read_memory(segment * 16 + bottom, top - bottom)
        if stack != bytes([STACK_PAINT]) * (top - bottom):
            fail("FILLMEM did not paint GLANCE's stack")
        for name, how in pictures:
            show(dos, name, references[name], args.artefacts, how == "near")
        stack = dos.read_memory(segment * 16 + bottom, top - bottom)
        untouched = len(stack) - len(stack.lstrip(bytes([STACK_PAINT])))
        print("GLANCE's stack on FreeDOS: %d of %d bytes used" % (len(stack) - untouched, len(stack)))
        if untouched < STACK_RESERVE:
            fail("the pop-ups left %d bytes of GLANCE's stack untouched, not %d"
                 % (untouched, STACK_RESERVE))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glance", required=True)
    parser.add_argument("--glance-map", required=True)
    parser.add_argument("--fillmem", required=True)
    parser.add_argument("--pictures", required=True)
    parser.add_argument("--artefacts", required=True)
    parser.add_argument("names", nargs="+")
    args = parser.parse_args()
    started = time.monotonic()
    outcome = harness.run_test(run, args)
    if outcome == 0:
        print("%s shown in %.1f s" % (", ".join(args.names), time.monotonic() - started))
    return outcome


if __name__ == "__main__":
    sys.exit(main())
