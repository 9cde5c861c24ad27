#!/usr/bin/env python3
"""End-to-end tests on FreeDOS in QEMU: a real DOS kernel on a real BIOS.

    freedos_test.py CASE --glance GLANCE.EXE [--leaflet LEAFLET.EXE]
                         [--adprobe ADPROBE.EXE] [--artefacts DIR]

One case a run, so that CTest runs the boots in parallel. Exit 0 passed,
1 failed, 77 skipped (no image, QEMU or mtools).
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "freedos"))
import harness  # noqa: E402

BANNER = "press Alt-V to activate"
CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


def check(condition, message):
    if not condition:
        raise harness.Failure(message)


@case
def glance_resident(args):
    """GLANCE goes resident and a second start is refused."""
    with boot(args, ["GLANCE"]) as dos:
        dos.wait_text(BANNER)
        dos.wait_prompt()
        dos.type_text("GLANCE\r")
        dos.wait_text("already resident", 10)
        dos.wait_prompt()
        blocks = resident_blocks(dos, "GLANCE")
        check(len(blocks) == 1, "GLANCE's program blocks after the refused "
              "start: %s (one expected)" % blocks)


def resident_blocks(dos, name):
    """Segments of the memory blocks that own themselves (a program's PSP
    block) and carry name, found by scanning conventional memory for DOS's
    memory control blocks."""
    memory = dos.read_memory(0, 640 * 1024)
    tag = name.encode("ascii")
    found = []
    for paragraph in range(0x60, 640 * 64 - 1):
        at = paragraph * 16
        if memory[at] not in (0x4D, 0x5A):
            continue
        owner = memory[at + 1] | memory[at + 2] << 8
        label = memory[at + 8:at + 16].split(b"\0")[0]
        if owner == paragraph + 1 and label == tag:
            found.append("%04X" % paragraph)
    return found


@case
def adapter_probe(args):
    """The toolkit's adapter probe finds a VGA (code 7) on QEMU's VGA."""
    with boot(args, ["ADPROBE > OUT.TXT"], files=[args.adprobe]) as dos:
        dos.wait_prompt(20)
        dos.quit()
        words = dict(w.split("=", 1) for w in
                     dos.read_file("OUT.TXT").decode("ascii").split())
        check(words.get("code") == "7", "adapter code %r, not 7 (%r)"
              % (words.get("code"), words))


def boot(args, autoexec, files=None, **options):
    if files is None:
        files = [args.glance]
    keep = None
    if args.artefacts:
        keep = os.path.join(args.artefacts, args.case)
    return harness.FreeDos(files=files, autoexec=autoexec, keep=keep,
                           **options)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--glance")
    parser.add_argument("--leaflet")
    parser.add_argument("--adprobe")
    parser.add_argument("--artefacts")
    args = parser.parse_args()
    reason = harness.missing_prerequisites()
    if reason:
        print("skipped: " + reason)
        return harness.SKIP
    started = time.monotonic()
    try:
        CASES[args.case](args)
    except harness.Failure as why:
        print("FAIL: %s" % why)
        return 1
    print("%s passed in %.1f s" % (args.case, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
