#!/usr/bin/env python3
"""The release floppy in DOSBox, as a user with a floppy drive would use it:
the image mounted as A: (imgmount a GLANCE.IMG -t floppy), A:\\GLANCE goes
resident (its banner on the screen, a second start refused), A:\\LEAFLET
opens the manual and Esc ends it; with --picture, the hot key lists the
floppy and Enter on that picture shows it. Judged from shots of the DOSBox
window on a virtual X display.

    dosbox_floppy.py GLANCE.IMG ARTEFACT_DIR [--picture CGA4.PCX]

Exit 0 passed, 1 failed, 77 skipped (DOSBox, Xvfb, xdotool or ImageMagick
missing).
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tools", "freedos"))
import harness  # noqa: E402  (its PPM reader)
import screens  # noqa: E402

SKIP = 77
BANNER = "GLANCE (c) The GLANCE authors - press Alt-V to activate"


class Failure(Exception):
    pass


class DosBoxWindow:
    """DOSBox in its own Xvfb display, with screen shots and keys."""

    def __init__(self, work, artefacts):
        self.work = work
        self.artefacts = artefacts
        self.xvfb = None
        self.dosbox = None
        self.window = None
        self.reader = screens.GlyphReader()

    def start(self, drive, commands):
        read_end, write_end = os.pipe()
        # -noreset: back-to-back DOSBox runs otherwise fail to open the display.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset",
             "-screen", "0", "1024x768x24"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise Failure("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + display)
        self.log = open(os.path.join(self.work, "dosbox.log"), "wb")
        self.dosbox = subprocess.Popen(
            [os.path.join(REPO, "tools", "dosbox-run"), drive] + commands,
            env=self.env, stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + 15
        while not self.window:
            found = subprocess.run(["xdotool", "search", "--class", "dosbox"],
                                   env=self.env, capture_output=True, text=True)
            self.window = (found.stdout.split() or [None])[0]
            if time.monotonic() > deadline:
                raise Failure("no DOSBox window")
            time.sleep(0.1)
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window],
                       env=self.env, capture_output=True, timeout=10)

    def stop(self):
        for process in (self.dosbox, self.xvfb):
            if process is not None and process.poll() is None:
                process.kill()
                process.wait()
        if self.dosbox is not None:
            self.log.close()

    def key(self, name):
        subprocess.run(["xdotool", "key", "--delay", "40", "--window",
                        self.window, name], env=self.env, check=True, timeout=10)

    def shot(self, name):
        """(width, height, rgb) of the window now; kept as NAME.png."""
        png = os.path.join(self.artefacts, name + ".png")
        ppm = os.path.join(self.work, "shot.ppm")
        subprocess.run(["import", "-window", self.window, png], env=self.env,
                       check=True, capture_output=True, timeout=20)
        subprocess.run(["convert", png, "-depth", "8", "ppm:" + ppm],
                       check=True, capture_output=True, timeout=20)
        return harness.read_ppm(ppm)

    def wait(self, name, condition, what, timeout=20):
        """Takes shots until condition(shot) holds; returns that shot."""
        deadline = time.monotonic() + timeout
        while True:
            if self.dosbox.poll() is not None:
                raise Failure("DOSBox ended while waiting for %s" % what)
            shot = self.shot(name)
            if condition(shot):
                return shot
            if time.monotonic() > deadline:
                raise Failure("no %s after %d s (see %s.png)" % (what, timeout, name))
            time.sleep(0.3)

    def wait_text(self, name, condition, what, timeout=20):
        """As wait, on the screen's text rows; returns the rows."""
        found = []

        def text_holds(shot):
            width, height, _ = shot
            if (width, height) != (640, 400):
                return False
            rows = self.reader.rows(*shot)
            found[:] = rows
            return condition(rows)
        try:
            self.wait(name, text_holds, what, timeout)
        except Failure as why:
            raise Failure("%s; the screen read:\n%s"
                          % (why, "\n".join(r.rstrip() for r in found)))
        return found

    def calibrate(self, name, timeout=20):
        def calibrated(shot):
            try:
                self.reader.calibrate(*shot)
                return True
            except ValueError:
                return False
        self.wait(name, calibrated, "calibration rows", timeout)


def has(rows, text):
    return any(text in row for row in rows)


def run(args, work):
    drive = os.path.join(work, "c")
    os.makedirs(drive)
    with open(os.path.join(drive, "CHARS.TXT"), "wb") as f:
        f.write(screens.calibration_file())
    image = os.path.join(work, "GLANCE.IMG")
    shutil.copyfile(args.image, image)
    commands = ["imgmount a %s -t floppy" % image, "@echo off", "cls",
                "type CHARS.TXT", "a:", "A:\\GLANCE", "A:\\GLANCE", "pause",
                "A:\\LEAFLET"]
    box = DosBoxWindow(work, args.artefacts)
    try:
        box.start(drive, commands)
        box.calibrate("resident")
        rows = box.wait_text("resident", lambda r: has(r, "Press any key"),
                             "pause after the two starts")
        if not has(rows[2:4], BANNER):
            raise Failure("no banner below the calibration rows:\n" + "\n".join(rows[:8]))
        if not has(rows, "already resident"):
            raise Failure("the second A:\\GLANCE was not refused:\n" + "\n".join(rows[:8]))
        box.key("space")
        rows = box.wait_text("manual", lambda r: has(r, "User's Manual")
                             and "PAGE:1/" in r[0], "manual's first page")
        box.key("Escape")
        box.wait_text("after_manual", lambda r: r[0].startswith("A:\\>")
                      and not has(r, "User's Manual"), "prompt after Esc")
        if args.picture:
            show_picture(box, args.picture)
    finally:
        box.stop()


def show_picture(box, picture):
    box.key("alt+v")
    rows = box.wait_text("picker", lambda r: has(r, picture), "picker with " + picture)
    listed = [n for n, row in enumerate(rows) if ".PCX" in row or ".EXE" in row
              or ".TXT" in row or ".DIZ" in row]
    target = next(n for n, row in enumerate(rows) if picture in row)
    for _ in range(target - listed[0]):   # the bar starts on the first name
        box.key("Down")
    box.key("Return")
    problem = []

    def picture_shown(shot):
        problem[:] = [screens.cga4_pattern_problem(*shot)]
        return problem[0] is None
    try:
        box.wait("picture", picture_shown, picture + " on the screen")
    except Failure as why:
        raise Failure("%s: %s" % (why, problem[0]))
    box.key("space")
    box.wait_text("after_picture", lambda r: r[0].startswith("A:\\>"),
                  "prompt after the picture")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("image")
    parser.add_argument("artefacts")
    parser.add_argument("--picture")
    args = parser.parse_args()
    missing = [t for t in ("dosbox", "Xvfb", "xdotool", "import", "convert")
               if shutil.which(t) is None]
    if missing:
        print("skipped: not installed: %s (./test installs dosbox, xvfb, "
              "xdotool, imagemagick)" % ", ".join(missing))
        return SKIP
    os.makedirs(args.artefacts, exist_ok=True)
    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="dosbox-floppy-")
    try:
        run(args, work)
    except (Failure, ValueError) as why:
        print("FAIL: %s" % why)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("floppy in DOSBox: GLANCE resident, LEAFLET shows the manual%s (%.1f s)"
          % (", %s shown" % args.picture if args.picture else "",
             time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
