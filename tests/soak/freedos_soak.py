#!/usr/bin/env python3
"""The soak, shortened, on FreeDOS in QEMU: GLANCE resident over SOAK.EXE
on a real DOS kernel and BIOS, with real files on the floppy.

    freedos_soak.py --glance GLANCE.EXE --glance-map glance.map
                    --soak SOAK.EXE --files DIR [--popups 100] [--seed 2026]
                    [--artefacts DIR]

Each pop-up: letters typed to the program, the hot key, random picker keys,
a random choice (Esc, the text file, a picture or a hostile file), a key to
end what is shown. After each: the program's own checks clean, the program
still working and reading exactly the keys typed to it, the interrupt
vectors and the memory chain as at the start. At the end the program checks
its file, and the file is read back from the floppy. Exit 0 passed,
1 failed, 77 skipped (no image, QEMU or mtools).
"""
import argparse
import os
import random
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "freedos"))
import harness  # noqa: E402

# soak_status.h
STATUS = struct.Struct("<4sBBHII8HIHHHHHH512s")
CHECKS = ["registers", "stack", "PSP", "DTA", "handles", "file", "screen",
          "cursor"]
KEY_LOG = 512
RECORD_BYTES = 16
RING_RECORDS = 2048
FRAME_TOP_LEFT, HIGHLIGHT = 0xC9, 0x17
TEXT_FILE = "NOTES.TXT"
# The floppy holds 720 KB: only the smaller pictures go on it.
LARGEST_FILE = 20000
# The keypad's keys: QEMU hands the next byte of an E0-prefixed key to the
# keyboard controller as soon as one is read, so with GLANCE's keyboard
# handler reading port 60h ahead of the BIOS each grey arrow arrives twice.
UP, DOWN, HOME, END = "kp_8", "kp_2", "kp_7", "kp_1"
PICKER_KEYS = [UP, DOWN, HOME, END, "kp_9", "kp_3"]
LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789"


check = harness.check


def record(n):
    return bytes(((n >> (8 * (i % 4))) ^ (i * 37) ^ 0x5A) & 0xFF
                 for i in range(RECORD_BYTES))


class Soak:
    def __init__(self, dos, status_linear, glance_segment, popup_active):
        self.dos = dos
        self.status_linear = status_linear
        self.popup_active = glance_segment * 16 + popup_active

    def status(self):
        fields = STATUS.unpack(self.dos.read_memory(self.status_linear, STATUS.size))
        names = ("magic command state spin rounds records mismatches first_round "
                 "first_check keys bios_keys dos_keys first_mcb reader_stack log")
        values = list(fields[:6]) + [fields[6:14]] + list(fields[14:])
        return dict(zip(names.split(), values))

    def popped_up(self):
        return self.dos.read_memory(self.popup_active, 1)[0] == 0xFF

    def chain(self):
        segment = self.status()["first_mcb"]
        blocks = []
        for _ in range(256):
            head = self.dos.read_memory(segment * 16, 5)
            kind, owner, size = head[0], head[1] | head[2] << 8, head[3] | head[4] << 8
            blocks.append((segment, kind, owner, size))
            if kind == 0x5A:
                return blocks
            check(kind == 0x4D, "memory chain broken at %04X" % segment)
            segment += size + 1
        raise harness.Failure("memory chain without an end")

    def wait(self, condition, what, timeout=20.0):
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise harness.Failure("%s: not after %.0f s; the screen:\n%s"
                                      % (what, timeout, self.dos.screen_text()))
            time.sleep(0.05)

    def press(self, keys):
        """Each key taken by the guest before the next (a key not taken fails)."""
        self.dos.send_keys(keys)

    def send(self, keys):
        """Keys a few at a time, each group taken before the next: the BIOS
        buffer holds 15 and a slow machine may not keep up."""
        for i in range(0, len(keys), 6):
            self.press(keys[i:i + 6])
            self.wait(lambda: self.dos.word(0x40, 0x1A) == self.dos.word(0x40, 0x1C), "the keys taken", 10)

    def highlight(self, name, names, where):
        """Moves the picker's highlight onto name from the nearer end. Every
        key is taken by the guest, so a highlight elsewhere is GLANCE's fault,
        never corrected by pressing again."""
        index = names.index(name)
        if index < len(names) // 2:
            self.send([HOME] + [DOWN] * index)
        else:
            self.send([END] + [UP] * (len(names) - 1 - index))
        deadline = time.monotonic() + 5.0
        while self.highlighted() != name:
            if time.monotonic() > deadline:
                raise harness.Failure("%s: %s not highlighted (%s is)" % (where, name, self.highlighted()))
            time.sleep(0.05)

    def key_until(self, key, condition, what):
        """Presses key once; condition must follow."""
        self.press([key])
        self.wait(condition, "%s after %s" % (what, key), 10.0)

    def picker_shown(self):
        cells = self.dos.read_memory(0xB8000 + 160 + 61 * 2, 2)
        return self.popped_up() and cells[0] == FRAME_TOP_LEFT

    def highlighted(self):
        """The name on the picker's highlighted line."""
        rows = self.dos.read_memory(0xB8000 + 2 * 160, 15 * 160)
        for r in range(15):
            line = rows[r * 160:(r + 1) * 160]
            if line[62 * 2 + 1] == HIGHLIGHT:
                return bytes(line[62 * 2:74 * 2:2]).decode("cp437").rstrip()
        return None


def listing(dos):
    """The names the picker lists, in its order: every file of the floppy's
    root (hidden and system ones too) and the file SOAK makes."""
    run = subprocess.run(["mdir", "-a", "-b", "-i", dos.image_a, "::/"], capture_output=True,
                         env=dict(os.environ, MTOOLS_SKIP_CHECK="1"), check=True)
    names = {line.strip().rsplit("/", 1)[-1].upper() for line in run.stdout.decode().splitlines() if line.strip()}
    names.add("SOAK.DAT")
    return sorted(names, key=lambda n: n.ljust(12).encode("cp437"))


def run(args):
    rng = random.Random(args.seed)
    files = [args.glance, args.soak, (TEXT_FILE, b"Notes for the soak.\r\nNot a picture.\r\n")]
    pictures = []
    for name in sorted(os.listdir(args.files)):
        path = os.path.join(args.files, name)
        if name.upper().endswith(".PCX") and os.path.getsize(path) <= LARGEST_FILE:
            files.append(path)
            pictures.append(name.upper())
    keep = os.path.join(args.artefacts, "freedos_soak") if args.artefacts else None
    started = time.monotonic()
    with harness.FreeDos(files=files, autoexec=["GLANCE", "SOAK W"], keep=keep) as dos:
        rows = dos.wait_text("SOAK STATUS=", 30)
        line = next(r for r in rows if "SOAK STATUS=" in r)
        at = line.index("SOAK STATUS=") + len("SOAK STATUS=")
        segment, offset = int(line[at:at + 4], 16), int(line[at + 5:at + 9], 16)
        glance = harness.resident_blocks(dos, "GLANCE")
        check(len(glance) == 1, "GLANCE's program blocks: %s" % glance)
        soak = Soak(dos, segment * 16 + offset, glance[0] + 1 + 0x10,
                    harness.map_symbol(args.glance_map, "PopupActive"))
        dos.send_keys(["spc"])  # SOAK W waits for one key
        soak.wait(lambda: soak.status()["rounds"] > 2, "SOAK working")
        vectors = dos.read_memory(0, 1024)
        chain = soak.chain()

        names = listing(dos)
        choices = [None, TEXT_FILE] + pictures
        for name in choices[1:]:
            check(name in names, "%s not listed: %s" % (name, names))

        tally = {}
        for n in range(1, args.popups + 1):
            where = "pop-up %d (seed %d)" % (n, args.seed)
            before = soak.status()
            letters = "".join(rng.choice(LETTERS) for _ in range(rng.randrange(4)))
            if letters:
                soak.press([harness.key_name(c) for c in letters])
                soak.wait(lambda: soak.status()["keys"] == (before["keys"] + len(letters)) & 0xFFFF,
                          "%s: the program reading %r" % (where, letters))
                log = soak.status()["log"]
                got = bytes(log[(before["keys"] + i) % KEY_LOG] for i in range(len(letters)))
                check(got == letters.encode(), "%s: the program read %r, typed %r" % (where, got, letters))
            soak.key_until("alt-v", soak.picker_shown, where + ": the picker")
            soak.send([rng.choice(PICKER_KEYS) for _ in range(rng.randrange(4))])
            choice = rng.choice(choices)
            if choice is None:
                soak.key_until("esc", lambda: not soak.popped_up(), where + ": Esc")
                tally["Esc"] = tally.get("Esc", 0) + 1
            else:
                soak.highlight(choice, names, where)
                soak.key_until("ret", lambda: not soak.popped_up() or not soak.picker_shown(),
                               where + ": " + choice + " shown")
                time.sleep(0.3)
                kind = "nothing shown"
                if soak.popped_up():
                    kind = "messages" if "Press any key" in dos.screen_text() else "pictures"
                    soak.key_until(rng.choice(["spc", "esc", "ret"]), lambda: not soak.popped_up(),
                                   where + ": the key after " + choice)
                tally[kind] = tally.get(kind, 0) + 1
            soak.wait(lambda: not soak.popped_up(), where + ": the pop-down")
            soak.wait(lambda: soak.status()["rounds"] > before["rounds"] + 2, where + ": SOAK working again")
            status = soak.status()
            if status["first_check"] != len(CHECKS):
                raise harness.Failure("%s (%s): the program found its %s changed in round %d"
                                      % (where, choice, CHECKS[status["first_check"]], status["first_round"]))
            now = dos.read_memory(0, 1024)
            changed = [v for v in range(256) if now[v * 4:v * 4 + 4] != vectors[v * 4:v * 4 + 4]]
            check(not changed, "%s (%s): vectors changed: %s" % (where, choice, ["%02X" % v for v in changed]))
            check(soak.chain() == chain, "%s (%s): the memory chain changed" % (where, choice))

        dos.send_keys(["f10"])
        dos.wait_text("SOAK END", 30)
        status = soak.status()
        # SOAK writes its last line in pieces: read it once SOAK has ended.
        dos.wait_prompt(20)
        end = next(r for r in dos.screen_rows() if "SOAK END" in r)
        check("mismatches=0 file=ok" in end, end)
        dos.quit()
        data = dos.read_file("SOAK.DAT")
        written = status["records"]
        filled = min(written, RING_RECORDS)
        check(len(data) == filled * RECORD_BYTES, "SOAK.DAT holds %d bytes" % len(data))
        newest = written - 1
        for slot in range(filled):
            n = newest - (newest % RING_RECORDS + RING_RECORDS - slot) % RING_RECORDS
            check(data[slot * RECORD_BYTES:(slot + 1) * RECORD_BYTES] == record(n),
                  "SOAK.DAT slot %d" % slot)
    print("freedos soak: %d pop-ups, %d program rounds, %d records, %d keys, %.0f s; %s"
          % (args.popups, status["rounds"], status["records"], status["keys"],
             time.monotonic() - started, ", ".join("%s %d" % kv for kv in sorted(tally.items()))))
    print("freedos soak: 0 differences, every key had its effect")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--glance", required=True)
    parser.add_argument("--glance-map", required=True)
    parser.add_argument("--soak", required=True)
    parser.add_argument("--files", required=True)
    parser.add_argument("--popups", type=int, default=100)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--artefacts")
    args = parser.parse_args()
    return harness.run_test(run, args)


if __name__ == "__main__":
    sys.exit(main())
