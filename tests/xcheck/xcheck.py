#!/usr/bin/env python3
"""Pictures of GFXCHECK.EXE in an emulator, compared mode by mode.

    xcheck.py PLATFORM --exe GFXCHECK.EXE --piccompare PICCOMPARE --out DIR
              [--reference DIR] [--against PLATFORM_DIR ...] [--record] [MODE ...]

PLATFORM: dosbox (its own Ctrl-F5 capture, each machine type on its own
virtual X display) or qemu (FreeDOS, the monitor's screendump). The test PC's
side is testpc_pictures_test.cpp.
Shots land in DIR/<machine>/<MODE>.png. Each is compared, at the mode's own
size, with the agreed picture in --reference (reference/<MODE>.png) and with
the same mode's shot in every --against folder; a difference writes
DIR/<machine>/<MODE>-diff.png. --record writes the sampled shots as new
agreed pictures instead (only after the machines agree).
Exit 0 all the same, 1 a difference or a failed run, 77 the platform is
missing (CTest's skip code).
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SKIP = 77


class Mode:
    def __init__(self, name, width, height, dosbox=(), qemu=False):
        self.name, self.width, self.height = name, width, height
        self.dosbox = dosbox    # DOSBox machine types whose picture is compared
        self.qemu = qemu        # QEMU's standard VGA with its BIOS has it


MODES = [
    Mode("04", 320, 200, ["cga", "ega", "vgaonly"], True),
    Mode("05", 320, 200, ["cga", "ega", "vgaonly"], True),
    Mode("06", 640, 200, ["cga", "ega", "vgaonly"], True),
    Mode("0D", 320, 200, ["ega", "vgaonly"], True),
    Mode("0E", 640, 200, ["ega", "vgaonly"], True),
    Mode("0F", 640, 350, ["vgaonly"], True),
    Mode("10", 640, 350, ["ega", "vgaonly"], True),
    Mode("11", 640, 480, ["vgaonly"], True),
    Mode("12", 640, 480, ["vgaonly", "svga_et4000"], True),
    Mode("13", 320, 200, ["svga_et4000"], True),
    Mode("HERC", 720, 348, ["hercules"], False),
    Mode("TSENG29", 800, 600, ["svga_et4000", "svga_et3000"], False),
    Mode("TSENG2D", 640, 350, ["svga_et4000", "svga_et3000"], False),
    Mode("TSENG2E", 640, 480, ["svga_et4000", "svga_et3000"], False),
    Mode("TSENG30", 800, 600, ["svga_et4000", "svga_et3000"], False),
    Mode("PARA58", 800, 600, ["svga_paradise"], False),
    Mode("PARA5E", 640, 400, ["svga_paradise"], False),
    Mode("PARA5F", 640, 480, ["svga_paradise"], False),
]
BY_NAME = {m.name: m for m in MODES}

# Where DOSBox 0.74 is no witness (printed with every DOSBox run).
NOT_IN_DOSBOX = {
    "0F": "the ega machine shows the monochrome palette values as colours (this "
          "mode needs a monochrome display); vgaonly is compared",
}

# Machines whose pictures come from a 16-bit (RGB 5:6:5) surface: DOSBox's
# vgaonly draws through a 16-bit lookup to follow palette changes mid-frame.
RGB565 = {"dosbox_vgaonly"}

# Modes in which a CGA shows another picture than an EGA or VGA, by design.
CGA_VARIANTS = {
    "05": "a CGA with colour burst off shows cyan, red and white; EGA and VGA "
          "BIOSes keep palette 1 (cyan, magenta, white)",
    "06": "a CGA's colour select register 3D9h sets the foreground; EGA and VGA have none",
}


def reference_name(machine, mode):
    """The agreed picture a machine's shot of a mode must equal."""
    if mode.name in CGA_VARIANTS and machine.endswith("_cga"):
        return mode.name + "-cga.png"
    return mode.name + ".png"


class RunFailed(Exception):
    pass


def missing(tools):
    return [t for t in tools if shutil.which(t) is None]


# ---- DOSBox ------------------------------------------------------------------
DOSBOX_CONF = """[sdl]
output=surface
[dosbox]
machine={machine}
memsize=16
captures={captures}
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
mount c "{drive}"
c:
{commands}
"""


def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            raise RunFailed("no %s after %.0f s" % (what, timeout))
        time.sleep(0.05)


def complete_png(path):
    try:
        with open(path, "rb") as f:
            f.seek(-12, os.SEEK_END)
            return f.read()[4:8] == b"IEND"
    except OSError:
        return False


# One Xvfb started at a time: pipes made and closed by parallel threads
# otherwise reach the wrong server, which then cannot report its display.
XVFB_START = threading.Lock()


def start_xvfb(log):
    read_fd, write_fd = os.pipe()
    try:
        # -noreset: back-to-back DOSBox runs otherwise fail to open the display.
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-noreset",
                                 "-screen", "0", "1024x768x24"],
                                pass_fds=(write_fd,), stdout=log, stderr=log)
        os.close(write_fd)
        write_fd = None
        # The number and its newline come in two writes: a reader that stops
        # after the first makes the second fail, and Xvfb gives up.
        display = b""
        while not display.endswith(b"\n"):
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            display += chunk
    finally:
        os.close(read_fd)
        if write_fd is not None:
            os.close(write_fd)
    if not display.strip():
        xvfb.kill()
        xvfb.wait()
        raise RunFailed("Xvfb did not start")
    return xvfb, display.decode().strip()


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def dosbox_picture(machine, mode, exe, out_dir, work, env, log):
    """One DOSBox for one mode; its Ctrl-F5 capture once GFXCHECK says it has
    drawn. No other key is pressed, so none can end a program too soon."""
    drive, captures = os.path.join(work, mode), os.path.join(work, mode + ".cap")
    os.makedirs(drive)
    os.makedirs(captures)
    shutil.copyfile(exe, os.path.join(drive, "GFXCHECK.EXE"))
    conf = os.path.join(work, mode + ".conf")
    with open(conf, "w") as f:
        f.write(DOSBOX_CONF.format(machine=machine, captures=captures, drive=drive,
                                   commands="GFXCHECK %s /S" % mode))
    dosbox = subprocess.Popen(["dosbox", "-conf", conf], env=env, stdout=log, stderr=log,
                              stdin=subprocess.DEVNULL)
    try:
        def xdotool(*args):
            return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True,
                                  text=True).stdout.split()

        window = []

        def found_window():
            window[:] = xdotool("search", "--onlyvisible", "--class", "dosbox")
            return bool(window) or dosbox.poll() is not None

        wait_for(found_window, 15, "DOSBox window")
        wait_for(lambda: os.path.exists(os.path.join(drive, mode + ".DON")) or dosbox.poll() is not None,
                 30, "picture of %s (%s)" % (mode, machine))
        if dosbox.poll() is not None:
            raise RunFailed("DOSBox ended before GFXCHECK %s had drawn" % mode)
        # The first key may come before the window takes input: press again.
        for _ in range(5):
            xdotool("windowfocus", "--sync", window[0])
            xdotool("key", "--window", window[0], "ctrl+F5")
            try:
                wait_for(lambda: any(complete_png(os.path.join(captures, n))
                                     for n in os.listdir(captures)), 2, "capture")
                break
            except RunFailed:
                continue
        shots = sorted(n for n in os.listdir(captures) if complete_png(os.path.join(captures, n)))
        if not shots:
            raise RunFailed("no DOSBox capture of %s (%s)" % (mode, machine))
        shutil.move(os.path.join(captures, shots[0]), os.path.join(out_dir, mode + ".png"))
    finally:
        stop(dosbox)


def dosbox_session(machine, modes, exe, out_dir):
    """The modes of one machine type, one after another on one X display."""
    work = tempfile.mkdtemp(prefix="xcheck-dosbox-")
    os.makedirs(out_dir, exist_ok=True)
    log = open(os.path.join(work, "log.txt"), "wb")
    xvfb = None
    try:
        with XVFB_START:
            xvfb, display = start_xvfb(log)
        env = dict(os.environ, DISPLAY=":" + display, SDL_VIDEODRIVER="x11",
                   SDL_AUDIODRIVER="dummy")
        for mode in modes:
            dosbox_picture(machine, mode, exe, out_dir, work, env, log)
    except RunFailed as e:
        log.flush()
        with open(log.name, "rb") as f:
            raise RunFailed("%s; the log:\n%s" % (e, f.read()[-1500:].decode(errors="replace")))
    finally:
        if xvfb is not None:
            stop(xvfb)
        log.close()
        shutil.rmtree(work, ignore_errors=True)


def dosbox_shots(modes, exe, out):
    absent = missing(["dosbox", "Xvfb", "xdotool"])
    if absent:
        return "not installed: %s (./test installs dosbox, xvfb, xdotool)" % ", ".join(absent)
    per_machine = {}
    for m in modes:
        for machine in m.dosbox:
            per_machine.setdefault(machine, []).append(m.name)
        if m.name in NOT_IN_DOSBOX:
            print("not in DOSBox: %s: %s" % (m.name, NOT_IN_DOSBOX[m.name]))
    # A few modes a display, the displays side by side.
    jobs = [(machine, names[i:i + 3]) for machine, names in per_machine.items()
            for i in range(0, len(names), 3)]
    run_parallel(lambda job: dosbox_session(job[0], job[1], exe,
                                            os.path.join(out, "dosbox_" + job[0])), jobs)
    return None


# ---- QEMU with FreeDOS -------------------------------------------------------
def end_program(dos, name, marker):
    """A key ends GFXCHECK: it puts text mode 03h back, and the next one
    clears the marker. On a loaded host a key can get lost: only then, long
    after, is it pressed again."""
    for _ in range(3):
        dos.send_keys(["spc"])
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            bios = dos.read_memory(0x449, 0xB7)  # 0040:0049 (mode) to the marker's end
            if bios[0] == 0x03 or bios[0xA7:] != marker:
                return
            time.sleep(0.05)
    raise RunFailed("GFXCHECK %s did not end after three keys" % name)


def qemu_shots(modes, exe, out):
    sys.path.insert(0, os.path.join(REPO, "tools", "freedos"))
    import harness
    reason = harness.missing_prerequisites()
    if reason:
        return reason
    names = [m.name for m in modes if m.qemu]
    out_dir = os.path.join(out, "qemu")
    os.makedirs(out_dir, exist_ok=True)
    # Two machines, each with half the modes: the boots and runs overlap.
    halves = [names[0::2], names[1::2]]

    def session(part):
        with harness.FreeDos(files=[("GFXCHECK.EXE", exe)],
                             autoexec=["GFXCHECK %s" % n for n in part]) as dos:
            for name in part:
                marker = (b"GFXDONE " + name.encode()).ljust(16, b"\0")
                deadline = time.monotonic() + 30
                while dos.read_memory(0x4F0, 16) != marker:
                    if time.monotonic() > deadline:
                        raise RunFailed("no picture of %s in QEMU; the screen:\n%s"
                                        % (name, dos.screen_text()))
                    time.sleep(0.1)
                dos.screendump(os.path.join(out_dir, name + ".png"))
                end_program(dos, name, marker)

    run_parallel(session, [h for h in halves if h])
    return None


def run_parallel(function, items):
    items = list(items)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, len(items))) as pool:
        futures = {pool.submit(function, item): item for item in items}
        errors = []
        for future in concurrent.futures.as_completed(futures):
            try:
                future.result()
            except (RunFailed, subprocess.TimeoutExpired, OSError) as e:
                errors.append("%s: %s" % (futures[future], e))
            except Exception as e:  # the harness's own failures
                errors.append("%s: %s: %s" % (futures[future], type(e).__name__, e))
    if errors:
        raise RunFailed("\n".join(errors))


# ---- comparing ---------------------------------------------------------------
def compare(piccompare, mode, a, b, diff, rgb565=False):
    run = subprocess.run([piccompare] + (["--rgb565"] if rgb565 else []) +
                         [str(mode.width), str(mode.height), a, b, diff],
                         capture_output=True, text=True)
    return run.returncode, (run.stdout + run.stderr).strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("platform", choices=["dosbox", "qemu"])
    parser.add_argument("modes", nargs="*")
    parser.add_argument("--exe", required=True)
    parser.add_argument("--piccompare", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--reference", default=os.path.join(HERE, "reference"))
    parser.add_argument("--against", action="append", default=[])
    parser.add_argument("--record", action="store_true")
    args = parser.parse_args()
    for name in ("exe", "piccompare", "out", "reference"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    args.against = [os.path.abspath(a) for a in args.against]
    unknown = [n for n in args.modes if n.upper() not in BY_NAME]
    if unknown:
        parser.error("unknown modes: %s" % " ".join(unknown))
    modes = [BY_NAME[n.upper()] for n in args.modes] if args.modes else MODES
    if os.path.isdir(args.out):
        for entry in os.listdir(args.out):
            if entry.startswith(args.platform):
                shutil.rmtree(os.path.join(args.out, entry))
    started = time.monotonic()
    run_errors = 0
    try:
        if args.platform == "dosbox":
            reason = dosbox_shots(modes, args.exe, args.out)
        else:
            reason = qemu_shots(modes, args.exe, args.out)
    except RunFailed as e:
        # The shots that were taken are still compared.
        print("FAIL: %s" % e)
        run_errors = 1
        reason = None
    if reason:
        print("skipped: %s" % reason)
        return SKIP
    print("shots taken in %.1f s" % (time.monotonic() - started))

    failures = 0
    compared = 0
    for machine in sorted(d for d in os.listdir(args.out) if d.startswith(args.platform)):
        shots = os.path.join(args.out, machine)
        for mode in modes:
            shot = os.path.join(shots, mode.name + ".png")
            if not os.path.exists(shot):
                continue
            reference = os.path.join(args.reference, reference_name(machine, mode))
            if args.record and machine in RGB565:
                continue
            if args.record:
                os.makedirs(args.reference, exist_ok=True)
                subprocess.run([args.piccompare, "--sample", str(mode.width), str(mode.height),
                                shot, reference], check=True)
                print("recorded %s from %s" % (os.path.relpath(reference, REPO), machine))
                continue
            others = [("agreed " + os.path.basename(reference), reference, "reference")]
            for folder in args.against:
                for other in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
                    path = os.path.join(folder, other, mode.name + ".png")
                    if os.path.exists(path) and reference_name(other, mode) == reference_name(machine, mode):
                        others.append((other, path, other))
            for label, other, tag in others:
                if not os.path.exists(other):
                    print("FAIL   %-8s %-22s no agreed picture %s" % (mode.name, machine, label))
                    failures += 1
                    continue
                diff = os.path.join(shots, "%s-diff-%s.png" % (mode.name, tag))
                status, text = compare(args.piccompare, mode, shot, other, diff,
                                       machine in RGB565 or tag in RGB565)
                compared += 1
                if status == 0:
                    print("same   %-8s %-22s and %s" % (mode.name, machine, label))
                else:
                    failures += 1
                    print("DIFFER %-8s %-22s and %s: %s" % (mode.name, machine, label, text))
    if args.record:
        return 0
    print("%d comparisons, %d differ" % (compared, failures))
    return 1 if failures or run_errors else 0


if __name__ == "__main__":
    sys.exit(main())
