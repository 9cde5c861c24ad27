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


check = harness.check


@case
def glance_resident(args):
    """GLANCE goes resident and a second start is refused."""
    with boot(args, ["GLANCE"]) as dos:
        dos.wait_text(BANNER)
        dos.wait_prompt()
        dos.command("GLANCE")
        dos.wait_text("already resident")
        dos.wait_prompt()
        blocks = harness.resident_blocks(dos, "GLANCE")
        check(len(blocks) == 1, "GLANCE's program blocks after the refused "
              "start: %s (one expected)" % blocks)


@case
def adapter_probe(args):
    """The toolkit's adapter probe finds a VGA (code 7) on QEMU's VGA."""
    with boot(args, ["ADPROBE > OUT.TXT"], files=[args.adprobe]) as dos:
        dos.wait_prompt()
        dos.quit()
        words = dict(w.split("=", 1) for w in
                     dos.read_file("OUT.TXT").decode("ascii").split())
        check(words.get("code") == "7", "adapter code %r, not 7 (%r)"
              % (words.get("code"), words))


def picker_shown(dos):
    """The picker's frame: its top corners in row 2, columns 62 and 75."""
    row = dos.cells()[1]
    return row[61][0] == 0xC9 and row[74][0] == 0xBB


def wait_picker(dos, timeout=30.0):
    deadline = time.monotonic() + timeout
    while not picker_shown(dos):
        if time.monotonic() > deadline:
            raise harness.Failure("no picker after %.0f s; the screen:\n%s"
                                  % (timeout, dos.screen_text()))
        time.sleep(0.1)


def close_picker(dos):
    dos.send_keys(["esc"])
    deadline = time.monotonic() + 30
    while picker_shown(dos):
        if time.monotonic() > deadline:
            raise harness.Failure("the picker stays after Esc:\n" + dos.screen_text())
        time.sleep(0.1)


def check_no_crash(dos):
    text = dos.screen_text()
    for sign in ("Invalid Opcode", "System halted", "Divide", "Cannot terminate"):
        check(sign not in text, "the machine failed: %r on the screen:\n%s"
              % (sign, text))
    check(dos.alive(), "QEMU ended")


@case
def popup_at_prompt(args):
    """At the prompt Alt-V opens the picker with the drive's files; Esc gives
    back every cell (characters and attributes) and the cursor."""
    with boot(args, ["GLANCE"], files=[args.glance, ("PICTURE.PCX", b"x")]) as dos:
        dos.wait_text(BANNER)
        dos.wait_prompt()
        time.sleep(0.3)
        before, cursor = dos.cells(), dos.cursor()
        dos.send_keys(["alt-v"])
        wait_picker(dos)
        names = ("GLANCE.EXE", "PICTURE.PCX", "COMMAND.COM")
        wait_rows(dos, lambda rows: all(any(n in r[61:75] for r in rows[2:12])
                                        for n in names),
                  "picker listing %s" % ", ".join(names))
        dos.screendump(os.path.join(dos.dir, "picker.png"))
        close_picker(dos)
        deadline = time.monotonic() + 10
        while dos.cells() != before and time.monotonic() < deadline:
            time.sleep(0.1)
        after = dos.cells()
        differing = [(r + 1, c + 1) for r in range(len(before))
                     for c in range(len(before[r])) if before[r][c] != after[r][c]]
        check(not differing, "cells differ after Esc: %s" % differing[:10])
        check(dos.cursor() == cursor, "cursor %s, was %s" % (dos.cursor(), cursor))


def served_or_dropped(dos, done_text, timeout=60.0):
    """After a hot key pressed during a command: waits until the command
    has finished (done_text on the screen, the prompt back); a picker that
    opens meanwhile (at a safe moment) is closed. Returns whether one did."""
    deadline = time.monotonic() + timeout
    opened = False
    while True:
        check_no_crash(dos)
        if picker_shown(dos):
            opened = True
            close_picker(dos)
        rows = dos.screen_rows()
        row, column = dos.cursor()
        at_prompt = rows[row - 1][:column - 1].endswith(">")
        if at_prompt and any(done_text in r for r in rows):
            time.sleep(0.5)
            if picker_shown(dos):
                continue
            return opened
        if time.monotonic() > deadline:
            raise harness.Failure("the command did not finish:\n" + dos.screen_text())
        time.sleep(0.1)


@case
def popup_during_type(args):
    """Alt-V while TYPE writes a long file through DOS: the request waits or
    expires, TYPE shows the whole file, the machine goes on."""
    lines = ["line %04d of the long file, for TYPE to show" % i for i in range(1, 1501)]
    data = harness.crlf(lines)
    with boot(args, ["GLANCE"], files=[args.glance, ("LONG.TXT", data)]) as dos:
        dos.wait_prompt()
        dos.command("TYPE LONG.TXT")
        time.sleep(0.3)
        dos.send_keys(["alt-v"])
        served_or_dropped(dos, lines[-1])
        rows = dos.screen_rows()
        at = next(i for i, r in enumerate(rows) if lines[-1] in r)
        check(at >= 3 and [r.rstrip() for r in rows[at - 3:at + 1]] == lines[-4:],
              "the end of the file is not on the screen:\n" + dos.screen_text())
        alive_afterwards(dos)


def alive_afterwards(dos):
    """The hot key works again at the prompt."""
    dos.send_keys(["alt-v"])
    wait_picker(dos)
    close_picker(dos)
    check_no_crash(dos)


@case
def popup_during_copy_con(args):
    """COPY CON X.TXT reads the keyboard through a DOS handle: Alt-V in the
    middle of the line is held or dropped (never served inside DOS), and the
    file gets the typed line byte for byte."""
    with boot(args, ["GLANCE"]) as dos:
        dos.wait_prompt()
        dos.command("COPY CON X.TXT")
        dos.wait_text("CON => X.TXT")
        dos.type_text("abc")
        time.sleep(0.3)
        dos.send_keys(["alt-v"])
        time.sleep(0.5)
        dos.type_text("de\r")
        time.sleep(0.5)
        check_no_crash(dos)
        check(not picker_shown(dos), "the picker opened inside COPY CON")
        dos.type_text("fgh\r")
        dos.send_keys(["ctrl-z", "ret"])
        served_or_dropped(dos, "^Z")
        alive_afterwards(dos)
        dos.quit()
        got = dos.read_file("X.TXT")
        check(got == b"abcde\r\nfgh\r\n", "X.TXT holds %r" % got)


@case
def popup_during_disk_copy(args):
    """Alt-V while COPY copies a large file from A: to B:: the copy is
    byte for byte the original."""
    data = bytes((i * 7919 + (i >> 8)) & 0xFF for i in range(300 * 1024))
    with boot(args, ["GLANCE"], files=[args.glance, ("BIG.DAT", data)],
              drive_b="blank") as dos:
        dos.wait_prompt()
        dos.command("COPY BIG.DAT B:\\")
        time.sleep(0.3)
        dos.send_keys(["alt-v"])
        served_or_dropped(dos, "=> B:\\BIG.DAT", timeout=60)
        alive_afterwards(dos)
        dos.quit()
        got = dos.read_file("BIG.DAT", drive="B")
        check(got == data, "B:\\BIG.DAT differs (%d bytes, %d expected)"
              % (len(got), len(data)))


@case
def popup_during_critical_error(args):
    """DIR B: with no diskette in B: asks Abort, Ignore, Retry, Fail; Alt-V
    then opens nothing. Fail ends DIR with its error, the prompt comes back
    and the hot key works again."""
    with boot(args, ["GLANCE"], drive_b="empty") as dos:
        dos.wait_prompt()
        dos.command("DIR B:")
        dos.wait_text("(F)ail?")
        dos.send_keys(["alt-v"])
        for _ in range(20):
            time.sleep(0.1)
            check(not picker_shown(dos), "the picker opened during the critical error")
        check_no_crash(dos)
        dos.type_text("f")
        served_or_dropped(dos, "B:", timeout=30)
        check(not any("Volume in drive B" in r for r in dos.screen_rows()),
              "DIR listed a drive with no diskette")
        alive_afterwards(dos)


@case
def leaflet(args):
    """LEAFLET pages forward, prints a marked range (LPT1 gets exactly those
    lines), and Esc returns to the prompt."""
    with boot(args, ["LEAFLET"], files=[args.leaflet]) as dos:
        dos.wait_text("PAGE:1/")
        manual = open(args.manual, "rb").read().decode("cp437").split("\r\n")
        # The page field may stand before the page is drawn to its end.
        wait_rows(dos, lambda rows: rows[1].rstrip() == manual[0].rstrip(),
                  "page 1 starting with the manual's first line")
        dos.send_keys(["pgdn"])
        wait_rows(dos, lambda rows: "PAGE:2/" in rows[0] and
                  [r.rstrip() for r in rows[1:25]] == [l.rstrip() for l in manual[24:48]],
                  "page 2 showing lines 25 to 48 of the manual")
        dos.send_keys(["f3", "down", "down", "down", "down", "f4", "f2"])
        expected = b" \b" + b"".join(l.rstrip().encode("cp437") + b"\r\n"
                                      for l in manual[24:29])
        deadline = time.monotonic() + 30
        while dos.printer_output() != expected and time.monotonic() < deadline:
            time.sleep(0.2)
        got = dos.printer_output()
        check(got == expected, "LPT1 got %r, expected %r" % (got, expected))
        dos.send_keys(["spc"])
        time.sleep(0.5)
        dos.send_keys(["esc"])
        dos.wait_prompt()
        check_no_crash(dos)


@case
def grey_keys_under_glance(args):
    """With GLANCE resident, a grey key (E0h and its scan code) reaches the
    program once: PgDn moves LEAFLET one page, not two."""
    with boot(args, ["GLANCE", "LEAFLET"], files=[args.glance, args.leaflet]) as dos:
        dos.wait_text("PAGE:1/", 20)
        for page in (2, 3):
            dos.send_keys(["pgdn"])
            dos.wait_text("PAGE:%d/" % page)
            time.sleep(1)
            check(any("PAGE:%d/" % page in r for r in dos.screen_rows()),
                  "one PgDn went past page %d: %s" % (page, dos.screen_rows()[0]))
        dos.send_keys(["esc"])
        dos.wait_prompt(10)
        check_no_crash(dos)


def wait_rows(dos, condition, what, timeout=30.0):
    """Waits until condition(screen rows) holds."""
    deadline = time.monotonic() + timeout
    while True:
        rows = dos.screen_rows()
        if condition(rows):
            return rows
        if time.monotonic() > deadline:
            raise harness.Failure("no %s after %.0f s; the screen:\n%s"
                                  % (what, timeout, dos.screen_text()))
        time.sleep(0.1)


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
    parser.add_argument("--manual")
    parser.add_argument("--artefacts")
    args = parser.parse_args()
    return harness.run_case(CASES, args)


if __name__ == "__main__":
    sys.exit(main())
