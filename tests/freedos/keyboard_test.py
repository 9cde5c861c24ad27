#!/usr/bin/env python3
"""The FreeDOS harness's keys reach the BIOS exactly once each, in order,
with GLANCE and PEEK9 (which reads port 60h ahead of the BIOS) resident,
also when the guest holds the keyboard interrupt off between keys; and a
key the guest never takes is a failure, not a silent loss or a second copy.

    keyboard_test.py CASE --keylog KEYLOG.EXE --glance GLANCE.EXE
                     --peek9 PEEK9.COM [--artefacts DIR]

KEYLOG shows every key INT 16h function 10h returns as four hex digits.
Exit 0 passed, 1 failed, 77 skipped (no image, QEMU or mtools).
"""
import argparse
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "freedos"))
import harness  # noqa: E402

# Key names and the word INT 16h function 10h gives for them (scan code in
# the high byte; E0 in the low byte marks a key of the grey block).
KEY_WORDS = [
    ("a", 0x1E61), ("shift-a", 0x1E41), ("ctrl-a", 0x1E01), ("alt-a", 0x1E00),
    ("ret", 0x1C0D), ("esc", 0x011B), ("backspace", 0x0E08), ("tab", 0x0F09),
    ("spc", 0x3920), ("f1", 0x3B00), ("f10", 0x4400), ("f12", 0x8600),
    ("shift-f1", 0x5400), ("alt-f4", 0x6B00), ("ctrl-z", 0x2C1A),
    ("alt-x", 0x2D00), ("up", 0x48E0), ("down", 0x50E0), ("left", 0x4BE0),
    ("right", 0x4DE0), ("home", 0x47E0), ("end", 0x4FE0), ("pgup", 0x49E0),
    ("pgdn", 0x51E0), ("insert", 0x52E0), ("delete", 0x53E0),
    ("ctrl-left", 0x73E0), ("ctrl-pgdn", 0x76E0), ("kp_enter", 0xE00D),
    ("kp_divide", 0xE02F),
]
PRINTABLE = "".join(chr(c) for c in range(0x20, 0x7F))
MIXED = "Slow Guest: The QUICK brown Fox (42) jumps!"
CASES = {}


def case(function):
    CASES[function.__name__] = function
    return function


check = harness.check


def logged_words(dos):
    """The words KEYLOG has shown so far."""
    rows = [r.rstrip() for r in dos.screen_rows()]
    header = max(i for i, r in enumerate(rows) if r.startswith("KEYLOG"))
    return [int(w, 16) for w in re.findall(r"\b[0-9A-F]{4}\b", " ".join(rows[header + 1:]))]


def wait_words(dos, count, timeout=30.0):
    """Waits for count words, then a little longer: a doubled key would
    show up as more."""
    deadline = time.monotonic() + timeout
    while len(logged_words(dos)) < count and time.monotonic() < deadline:
        time.sleep(0.1)
    time.sleep(0.5)
    return logged_words(dos)


def boot(args, autoexec, files):
    keep = os.path.join(args.artefacts, args.case) if args.artefacts else None
    return harness.FreeDos(files=files, autoexec=autoexec, keep=keep)


@case
def every_key_once(args):
    """Named keys and every printable character."""
    with boot(args, ["GLANCE", "PEEK9", "CLS", "KEYLOG"],
              [args.glance, args.peek9, args.keylog]) as dos:
        dos.wait_text("KEYLOG")
        dos.send_keys([name for name, _ in KEY_WORDS])
        dos.type_text(PRINTABLE)
        words = wait_words(dos, len(KEY_WORDS) + len(PRINTABLE))
        named = words[:len(KEY_WORDS)]
        wrong = ["%s: %04X, not %04X" % (name, got, want)
                 for (name, want), got in zip(KEY_WORDS, named) if got != want]
        check(len(named) == len(KEY_WORDS) and not wrong,
              "named keys: %s (%d of %d words)" % (wrong, len(named), len(KEY_WORDS)))
        typed = "".join(chr(w & 0xFF) for w in words[len(KEY_WORDS):])
        check(typed == PRINTABLE, "typed %r, the BIOS gave %r" % (PRINTABLE, typed))


@case
def slow_guest(args):
    """KEYLOG holds IRQ 1 off for two ticks after each key: the codes of the
    next keys wait in the controller, and PEEK9 reads each before the BIOS
    does. Each key still arrives once."""
    with boot(args, ["GLANCE", "PEEK9", "CLS", "KEYLOG SLOW"],
              [args.glance, args.peek9, args.keylog]) as dos:
        dos.wait_text("KEYLOG slow")
        dos.type_text(MIXED)
        dos.send_keys(["down", "shift-f1", "pgdn"])
        words = wait_words(dos, len(MIXED) + 3)
        typed = "".join(chr(w & 0xFF) for w in words[:len(MIXED)])
        check(typed == MIXED, "typed %r, the BIOS gave %r" % (MIXED, typed))
        check(words[len(MIXED):] == [0x50E0, 0x5400, 0x51E0],
              "down, shift-f1, pgdn gave %s" % ["%04X" % w for w in words[len(MIXED):]])


# KEYLOG's mode, the keys, how many of them the guest takes, and what the
# failure for the next one must say.
LOST_KEYS = [
    ("DEAF", ["a"], 0, ["did not take the press of a", "IRQ 1 masked"]),
    ("BUSY", ["b"] * 16, 15, ["BIOS keyboard buffer stays full",
                               "press of b"]),
]


@case
def lost_key(args):
    """A key the guest cannot take: KEYLOG DEAF masks IRQ 1, KEYLOG BUSY
    reads no key, so the 16th finds the BIOS buffer full. send_keys says so
    within its time limit and sends nothing twice: the deaf guest's queue
    holds the one press, the busy one's the 15 keys that fit."""
    for mode, keys, fitting, phrases in LOST_KEYS:
        with boot(args, ["KEYLOG " + mode], [args.keylog]) as dos:
            dos.wait_text("KEYLOG " + mode.lower())
            before = sum(dos.keyboard.mark()[0].values())
            dos.send_keys(keys[:fitting], timeout=3)
            started = time.monotonic()
            try:
                dos.send_keys(keys[fitting:], timeout=3)
            except harness.Failure as why:
                message = str(why)
            else:
                raise harness.Failure("%s: send_keys returned for a key the guest "
                                      "cannot take" % mode)
            waited = time.monotonic() - started
            missing = [p for p in phrases if p not in message]
            check(not missing, "%s: the failure does not say %s: %s"
                  % (mode, missing, message))
            check(2.5 < waited < 10, "%s: the failure came after %.1f s, 3 s expected"
                  % (mode, waited))
            queued = sum(dos.keyboard.mark()[0].values()) - before
            expected = 2 * fitting + (1 if mode == "DEAF" else 0)
            check(queued == expected, "%s: %d codes queued, %d expected"
                  % (mode, queued, expected))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--keylog", required=True)
    parser.add_argument("--glance", required=True)
    parser.add_argument("--peek9", required=True)
    parser.add_argument("--artefacts")
    args = parser.parse_args()
    return harness.run_case(CASES, args)


if __name__ == "__main__":
    sys.exit(main())
