#!/usr/bin/env python3
"""The release floppy on FreeDOS in QEMU, as drive B: beside the boot
floppy: GLANCE started from B: goes resident (banner, a second start
refused), LEAFLET opens the manual and Esc ends it; with --picture, the hot
key lists B: and Enter on that picture shows it.

    freedos_floppy.py GLANCE.IMG ARTEFACT_DIR [--picture CGA4.PCX]

Exit 0 passed, 1 failed, 77 skipped (no FreeDOS image, QEMU or mtools).
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "freedos"))
import harness  # noqa: E402
import screens  # noqa: E402

BANNER = "GLANCE (c) The GLANCE authors - press Alt-V to activate"


def check(condition, message):
    if not condition:
        raise harness.Failure(message)


def run(args):
    with harness.FreeDos(autoexec=["B:", "GLANCE"], drive_b=args.image,
                         keep=args.artefacts) as dos:
        dos.wait_text(BANNER)
        dos.wait_prompt()
        check(dos.screen_rows()[dos.cursor()[0] - 1].startswith("B:\\>"),
              "the prompt is not on B:")
        dos.command("GLANCE")
        dos.wait_text("already resident")
        dos.wait_prompt()
        dos.command("LEAFLET")
        rows = dos.wait_text("User's Manual")
        check("PAGE:1/" in rows[0], "no page field on the top row: %r" % rows[0])
        dos.send_keys(["esc"])
        dos.wait_text("User's Manual", absent=True)
        dos.wait_prompt()
        if args.picture:
            show_picture(dos, args)


def show_picture(dos, args):
    dos.send_keys(["alt-v"])
    rows = dos.wait_text(args.picture)
    names = [n for n, row in enumerate(rows)
             if any(ext in row for ext in (".PCX", ".EXE", ".TXT", ".DIZ"))]
    target = next(n for n, row in enumerate(rows) if args.picture in row)
    dos.send_keys(["down"] * (target - names[0]) + ["ret"])
    png = os.path.join(args.artefacts, "picture.png")
    deadline = time.monotonic() + 30
    while True:
        problem = screens.cga4_pattern_problem(*dos_screen(dos, png))
        if problem is None:
            break
        check(time.monotonic() < deadline,
              "%s is not on the screen (see %s): %s" % (args.picture, png, problem))
        time.sleep(0.3)
    dos.send_keys(["spc"])
    dos.wait_prompt()


def dos_screen(dos, png):
    """(width, height, rgb) of what QEMU shows, kept as png."""
    dos.screendump(png)
    return harness.read_ppm(os.path.join(dos.dir, "screen.ppm"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("image")
    parser.add_argument("artefacts")
    parser.add_argument("--picture")
    args = parser.parse_args()
    started = time.monotonic()
    outcome = harness.run_test(run, args)
    if outcome == 0:
        print("floppy as B: on FreeDOS: GLANCE resident, LEAFLET shows the manual%s "
              "(%.1f s)" % (", %s shown" % args.picture if args.picture else "",
                            time.monotonic() - started))
    return outcome


if __name__ == "__main__":
    sys.exit(main())
