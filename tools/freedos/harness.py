"""Boots the FreeDOS floppy in QEMU with our files and drives it.

A copy of the boot image gets the given files, an AUTOEXEC.BAT and a
CONFIG.SYS (CR LF lines) through mtools; QEMU runs headless with its QMP
monitor on a unix socket, through which keys are pressed and memory and the
screen are read. LPT1 goes to a file. Standard library only.

Keys go in one make or break code at a time, and the next only after the
guest has taken the last: read from the keyboard controller (QEMU's own
keyboard trace counts the bytes) and its IRQ 1 served. QEMU's sendkey does
not wait: it queues press and release on a clock that runs in host time, so
on a loaded host several codes pile up in the controller while the guest
stands still, and an INT 9 hook that peeks at port 60h before the BIOS
(GLANCE's does) makes the BIOS miss one and see the next twice.

    with FreeDos(files=["GLANCE.EXE"], autoexec=["GLANCE"]) as dos:
        dos.wait_text("press Alt-V")
        dos.send_keys(["alt-v"])
"""

import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import zlib

SKIP = 77  # CTest's skip code for the tests that use this harness

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DEFAULT_IMAGE = os.path.join(REPO, "..", "shared", "freedos", "freedos720.img")


class Unavailable(Exception):
    """The image, QEMU or mtools is missing: tests skip."""


class Failure(Exception):
    """The machine did not do what a test waited for."""


def image_path():
    return os.environ.get("FREEDOS_IMAGE", DEFAULT_IMAGE)


def missing_prerequisites():
    """A sentence naming what is missing, or None."""
    image = image_path()
    if not os.path.isfile(image):
        return ("no FreeDOS image at %s (set FREEDOS_IMAGE; see "
                "tools/freedos/README.md)" % image)
    tools = ["qemu-system-i386", "mcopy", "mformat", "mdir"]
    absent = [t for t in tools if shutil.which(t) is None]
    if absent:
        return ("not installed: %s (./test installs qemu-system-x86 and "
                "mtools)" % ", ".join(absent))
    return None


def check(condition, message):
    """A test's assertion: a Failure with message when condition is false."""
    if not condition:
        raise Failure(message)


def run_test(body, *args):
    """A test script's outcome: SKIP when this machine cannot run FreeDOS,
    1 (after the reason) when body raises Failure, else 0."""
    reason = missing_prerequisites()
    if reason:
        print("skipped: " + reason)
        return SKIP
    try:
        body(*args)
    except Failure as why:
        print("FAIL: %s" % why)
        return 1
    return 0


def run_case(cases, args):
    """run_test for the case args.case names, with its time when it passed."""
    started = time.monotonic()
    outcome = run_test(cases[args.case], args)
    if outcome == 0:
        print("%s passed in %.1f s" % (args.case, time.monotonic() - started))
    return outcome


def resident_blocks(dos, name):
    """Segments of the memory control blocks of programs (blocks that own
    themselves) named name, found by scanning conventional memory."""
    memory = dos.read_memory(0, 640 * 1024)
    tag = name.encode("ascii")
    found = []
    for paragraph in range(0x60, 640 * 64 - 1):
        at = paragraph * 16
        if memory[at] not in (0x4D, 0x5A):
            continue
        owner = memory[at + 1] | memory[at + 2] << 8
        if owner == paragraph + 1 and memory[at + 8:at + 16].split(b"\0")[0] == tag:
            found.append(paragraph)
    return found


def map_symbol(map_path, name):
    """The address a link map gives a global symbol."""
    with open(map_path) as f:
        for line in f:
            words = line.split()
            if len(words) >= 2 and words[0].startswith("0x") and words[1] == name:
                return int(words[0], 16)
    raise Failure("no %s in %s" % (name, map_path))


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


# QEMU key names for the characters type_text can type (US layout).
_SHIFTED = {
    "!": "1", "@": "2", "#": "3", "$": "4", "%": "5", "^": "6", "&": "7",
    "*": "8", "(": "9", ")": "0", "_": "minus", "+": "equal",
    "{": "bracket_left", "}": "bracket_right", "|": "backslash",
    ":": "semicolon", '"': "apostrophe", "<": "comma", ">": "dot",
    "?": "slash", "~": "grave_accent",
}
_PLAIN = {
    " ": "spc", "-": "minus", "=": "equal", "[": "bracket_left",
    "]": "bracket_right", "\\": "backslash", ";": "semicolon",
    "'": "apostrophe", ",": "comma", ".": "dot", "/": "slash",
    "`": "grave_accent", "\n": "ret", "\r": "ret", "\t": "tab",
}


def key_name(ch):
    if "a" <= ch <= "z" or "0" <= ch <= "9":
        return ch
    if "A" <= ch <= "Z":
        return "shift-" + ch.lower()
    if ch in _PLAIN:
        return _PLAIN[ch]
    if ch in _SHIFTED:
        return "shift-" + _SHIFTED[ch]
    raise ValueError("no key for %r" % ch)


# Keys that change the shift state and store nothing in the BIOS buffer.
MODIFIERS = {"shift", "shift_r", "ctrl", "ctrl_r", "alt", "alt_r", "altgr",
             "altgr_r", "caps_lock", "num_lock", "scroll_lock"}


class KeyboardTrace:
    """Reads QEMU's trace of its PS/2 keyboard: each code it queues for the
    guest (ps2_put_keycode, scan code set 2, where F0 only marks the next
    code as a release) and each byte the controller takes from the queue
    when the guest reads port 60h (ps2_read_data). Counts per device."""

    _LINE = re.compile(r"(ps2_put_keycode|ps2_read_data) (0x[0-9a-f]+)"
                       r"(?: keycode (0x[0-9a-f]+))?")

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.rest = b""
        self.queued = {}  # device -> bytes queued (after translation)
        self.taken = {}   # device -> bytes taken by the guest
        self.last_device = None

    def _read(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return
        self.offset += len(data)
        lines = (self.rest + data).split(b"\n")
        self.rest = lines.pop()
        for line in lines:
            match = self._LINE.match(line.decode(errors="replace"))
            if not match:
                continue
            kind, device, code = match.groups()
            if kind == "ps2_read_data":
                self.taken[device] = self.taken.get(device, 0) + 1
            elif int(code, 16) != 0xF0:
                self.queued[device] = self.queued.get(device, 0) + 1
                self.last_device = device

    def mark(self):
        self._read()
        return dict(self.queued), dict(self.taken)

    def queued_since(self, mark):
        self._read()
        device = self.last_device
        return self.queued.get(device, 0) - mark[0].get(device, 0)

    def taken_since(self, mark):
        self._read()
        device = self.last_device
        return self.taken.get(device, 0) - mark[1].get(device, 0)


def write_png(path, width, height, rgb):
    """Writes 8-bit RGB pixels (bytes, rows top down) as a PNG file."""
    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride]
                   for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return (struct.pack(">I", len(data)) + body
                + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height,
                                             8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def read_ppm(path):
    """(width, height, rgb bytes) of a binary P6 file as QEMU writes it."""
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise Failure("unexpected screendump format %r" % fields[:1])
    width, height = int(fields[1]), int(fields[2])
    pos += 1  # the single blank after the maximum
    return width, height, data[pos:pos + width * height * 3]


class FreeDos:
    """One FreeDOS machine in QEMU.

    files: paths (copied under their own names) or (name, path or bytes)
    pairs, put in A:\\. autoexec: the lines after "@echo off" and the prompt.
    drive_b: None (no second drive), "empty" (a drive with no diskette),
    "blank" (a formatted 1.44 MB diskette) or the path of an image to copy.
    keep: a folder where the work files (images, LPT1, screen shots) stay.
    qemu_args: more QEMU options (a gdb stub, for example).
    key_gap: seconds to pause after each key (none needed: every key waits
    until the guest has taken it). key_timeout: how long a key may wait.
    """

    def __init__(self, files=(), autoexec=(), config=None, drive_b=None,
                 memory_mb=16, window=False, keep=None, key_gap=0.0,
                 key_timeout=30.0, qemu_args=()):
        reason = missing_prerequisites()
        if reason:
            raise Unavailable(reason)
        self.files = list(files)
        self.autoexec = ["@echo off", "prompt $p$g"] + list(autoexec)
        self.config = list(config) if config is not None else [
            "FILES=30", "SHELL=A:\\COMMAND.COM /E:512 /P"]
        self.drive_b = drive_b
        self.memory_mb = memory_mb
        self.window = window
        self.key_gap = key_gap
        self.key_timeout = key_timeout
        self.boot_timeout = 30.0
        self.monitor_timeout = 60.0
        self.qemu_args = list(qemu_args)
        if keep:
            os.makedirs(keep, exist_ok=True)
            self.dir = keep
            self._remove_dir = False
        else:
            self.dir = tempfile.mkdtemp(prefix="freedos-")
            self._remove_dir = True
        self.image_a = os.path.join(self.dir, "a.img")
        self.image_b = os.path.join(self.dir, "b.img")
        self.lpt1 = os.path.join(self.dir, "lpt1.bin")
        self.monitor_path = os.path.join(self.dir, "monitor")
        self.trace_path = os.path.join(self.dir, "keyboard.log")
        self.process = None
        self.monitor = None
        self.keyboard = None
        self._dump_count = 0

    # ---- lifetime ----------------------------------------------------------
    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.quit()
        self.cleanup()
        return False

    def cleanup(self):
        """Removes the work files (unless kept)."""
        if self._remove_dir:
            shutil.rmtree(self.dir, ignore_errors=True)

    def _mtools(self, *args):
        env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
        run = subprocess.run(args, env=env, capture_output=True)
        if run.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(args),
                                             run.stderr.decode(errors="replace")))
        return run.stdout

    def _put(self, image, name, content):
        source = os.path.join(self.dir, "put.tmp")
        if isinstance(content, (bytes, bytearray)):
            with open(source, "wb") as f:
                f.write(content)
        else:
            shutil.copyfile(content, source)
        self._mtools("mcopy", "-o", "-i", image, source, "::/" + name)
        os.remove(source)

    def prepare(self):
        shutil.copyfile(image_path(), self.image_a)
        os.chmod(self.image_a, 0o644)
        self._put(self.image_a, "AUTOEXEC.BAT", crlf(self.autoexec))
        self._put(self.image_a, "CONFIG.SYS", crlf(self.config))
        for entry in self.files:
            if isinstance(entry, (tuple, list)):
                name, content = entry
            else:
                name, content = os.path.basename(entry).upper(), entry
            self._put(self.image_a, name, content)
        if self.drive_b == "blank":
            with open(self.image_b, "wb") as f:
                f.truncate(1474560)
            self._mtools("mformat", "-C", "-f", "1440", "-i", self.image_b, "::")
        elif self.drive_b not in (None, "empty"):
            shutil.copyfile(self.drive_b, self.image_b)
            os.chmod(self.image_b, 0o644)
        open(self.lpt1, "wb").close()

    def command_line(self):
        args = ["qemu-system-i386", "-m", str(self.memory_mb), "-vga", "std",
                "-boot", "a", "-no-reboot",
                "-drive", "file=%s,if=floppy,format=raw,index=0" % self.image_a,
                "-qmp", "unix:%s,server,nowait" % self.monitor_path,
                "-parallel", "file:%s" % self.lpt1,
                # A real 8042 keeps a byte in its output buffer until the
                # next one has crossed the serial line (about 1 ms): an INT 9
                # hook may read port 60h and leave the byte for the BIOS.
                # Without this QEMU hands the next byte to the second read.
                "-global", "i8042.kbd-throttle=on",
                # Guest time from the count of guest instructions (kept near
                # real time), not from the host's clock: a loaded host that
                # holds QEMU's CPU thread up between two reads of port 60h
                # can no longer let that 1 ms pass in between (the second
                # byte of a grey key then went to the BIOS in the first's
                # place).
                "-icount", "shift=auto",
                # Every byte QEMU's keyboard queues and every byte the guest
                # takes from it: how the harness knows a key was taken.
                "-D", self.trace_path,
                "-trace", "ps2_put_keycode", "-trace", "ps2_read_data"]
        if self.drive_b == "empty":
            args += ["-drive", "if=floppy,index=1"]
        elif self.drive_b is not None:
            args += ["-drive", "file=%s,if=floppy,format=raw,index=1"
                     % self.image_b]
        if not self.window:
            args += ["-display", "none"]
        return args + self.qemu_args

    def start(self):
        self.prepare()
        self.log = open(os.path.join(self.dir, "qemu.log"), "wb")
        self.process = subprocess.Popen(self.command_line(),
                                        stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log)
        deadline = time.monotonic() + self.boot_timeout
        while True:
            if self.process.poll() is not None:
                raise Failure("QEMU ended at once: %s" % self._log_text())
            try:
                self.monitor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.monitor.connect(self.monitor_path)
                break
            except OSError:
                self.monitor.close()
                self.monitor = None
                if time.monotonic() > deadline:
                    raise Failure("no QEMU monitor socket")
                time.sleep(0.05)
        self.monitor.settimeout(self.monitor_timeout)
        self._answer = b""
        self._receive()  # the greeting
        self._qmp("qmp_capabilities")
        self.keyboard = KeyboardTrace(self.trace_path)

    def wait_exit(self, timeout=None):
        """For a window session: waits until the user closes QEMU."""
        return self.process.wait(timeout)

    def quit(self):
        """Ends QEMU: 'quit' on the monitor, else by its own process id."""
        if self.process is None:
            return
        if self.process.poll() is None and self.monitor is not None:
            try:
                self.monitor.sendall(b'{"execute": "quit"}\n')
            except OSError:
                pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        if self.monitor is not None:
            self.monitor.close()
            self.monitor = None
        self.log.close()
        self.process = None

    def _log_text(self):
        try:
            with open(os.path.join(self.dir, "qemu.log"), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def alive(self):
        return self.process is not None and self.process.poll() is None

    # ---- the monitor (QMP) -----------------------------------------------------
    def _receive(self):
        """The next message from QEMU (one JSON object a line)."""
        while b"\n" not in self._answer:
            try:
                data = self.monitor.recv(65536)
            except socket.timeout:
                raise Failure("the QEMU monitor does not answer in %.0f s"
                              % self.monitor_timeout)
            if not data:
                raise Failure("the QEMU monitor closed: %s" % self._log_text())
            self._answer += data
        line, _, self._answer = self._answer.partition(b"\n")
        return json.loads(line)

    def _qmp(self, command, **arguments):
        """Runs one QMP command and returns its result; events are skipped."""
        if not self.alive():
            raise Failure("QEMU is not running: %s" % self._log_text())
        request = {"execute": command}
        if arguments:
            request["arguments"] = arguments
        self.monitor.sendall(json.dumps(request).encode() + b"\n")
        while True:
            message = self._receive()
            if "return" in message:
                return message["return"]
            if "error" in message:
                raise Failure("QEMU refused %s: %s" % (
                    command, message["error"].get("desc", message)))

    def monitor_command(self, line):
        """Runs one human monitor command ('info pic', 'xp /4xb 0x41a') and
        returns its output."""
        return self._qmp("human-monitor-command", **{"command-line": line})

    # ---- keys ----------------------------------------------------------------
    def send_keys(self, names, gap=None, timeout=None):
        """Presses QEMU keys by name ("alt-v", "ret", "shift-a", "pgdn"): the
        keys of a name go down in order and up in reverse. Returns when the
        guest has taken every code; a code it does not take within timeout
        seconds is a Failure (never sent again: it is still waiting in the
        keyboard controller, and a second copy would double the key)."""
        if isinstance(names, str):
            names = [names]
        gap = self.key_gap if gap is None else gap
        for name in names:
            keys = name.split("-")
            events = [(k, True) for k in keys] + [(k, False) for k in reversed(keys)]
            for key, down in events:
                self._key_event(name, key, down, timeout)
            if gap:
                time.sleep(gap)

    def type_text(self, text, gap=None, timeout=None):
        self.send_keys([key_name(ch) for ch in text], gap, timeout)

    def command(self, line, timeout=None):
        """Types a command line, waits for its echo before the cursor, and
        presses Enter."""
        self.type_text(line, timeout=timeout)
        deadline = time.monotonic() + (timeout or self.key_timeout)
        tail = line[-60:]
        while True:
            rows = self.screen_rows()
            row, column = self.cursor()
            if rows[row - 1][:column - 1].endswith(tail):
                break
            if time.monotonic() > deadline:
                raise Failure("typed %r, but the line shows %r" % (
                    line, rows[row - 1].rstrip()))
            time.sleep(0.05)
        self.send_keys(["ret"], timeout=timeout)

    def _key_event(self, name, key, down, timeout):
        what = "%s of %s in %r" % ("press" if down else "release", key, name)
        deadline = time.monotonic() + (timeout or self.key_timeout)
        if down and key not in MODIFIERS:
            self._wait_keyboard_buffer_room(what, deadline)
        mark = self.keyboard.mark()
        self._qmp("input-send-event", events=[{"type": "key", "data": {
            "down": down, "key": {"type": "qcode", "data": key}}}])
        queued = self.keyboard.queued_since(mark)
        if queued == 0:
            raise Failure("QEMU's keyboard queued no code for the %s (the "
                          "keyboard does not scan, or QEMU has no such key)"
                          % what)
        pause = 0.001
        while True:
            taken = self.keyboard.taken_since(mark)
            if taken >= queued and self._keyboard_idle():
                return
            if time.monotonic() > deadline:
                raise Failure(
                    "the guest did not take the %s: %d of its %d bytes read "
                    "from the keyboard controller, %s; the screen:\n%s" % (
                        what, taken, queued, self._keyboard_state(),
                        self.screen_text()))
            if not self.alive():
                raise Failure("QEMU ended: %s" % self._log_text())
            time.sleep(pause)
            pause = min(pause * 2, 0.02)

    def _controller_and_pic(self):
        """(8042 status byte, master PIC's IRR, IMR, ISR)."""
        status = self.monitor_command("i /b 0x64")
        match = re.search(r"=\s*0x([0-9a-fA-F]+)", status)
        pic = re.search(r"irr=([0-9a-f]+) imr=([0-9a-f]+) isr=([0-9a-f]+)"
                        r"[^\n]*irq_base=08", self.monitor_command("info pic"))
        if not match or not pic:
            raise Failure("cannot read the keyboard controller and the PIC")
        return (int(match.group(1), 16),) + tuple(int(g, 16) for g in pic.groups())

    def _keyboard_idle(self):
        """No byte waits in the controller, and IRQ 1 is neither requested
        (unmasked) nor being served: the guest's INT 9 has run to its end."""
        status, irr, imr, isr = self._controller_and_pic()
        return not (status & 0x01) and not (isr & 0x02) and not (irr & ~imr & 0x02)

    def _keyboard_state(self):
        status, irr, imr, isr = self._controller_and_pic()
        return ("controller output buffer %s, IRQ 1 %s%s%s, the CPU at %s" % (
            "full" if status & 0x01 else "empty",
            "masked" if imr & 0x02 else "unmasked",
            ", requested" if irr & 0x02 else "",
            ", in service" if isr & 0x02 else "", self.cpu_place()))

    def cpu_place(self):
        """Where the guest's CPU is: CS:IP and whether interrupts are on."""
        regs = self.monitor_command("info registers")
        cs = re.search(r"CS =([0-9a-f]+)", regs)
        eip = re.search(r"EIP=([0-9a-f]+)", regs)
        flags = re.search(r"EFL=([0-9a-f]+)", regs)
        if not (cs and eip and flags):
            return "(unknown)"
        return "%04X:%04X (interrupts %s)" % (
            int(cs.group(1), 16), int(eip.group(1), 16) & 0xFFFF,
            "on" if int(flags.group(1), 16) & 0x200 else "off")

    def _wait_keyboard_buffer_room(self, what, deadline):
        """A press into a full BIOS keyboard buffer would be dropped (with a
        beep): wait until the program has read one."""
        while True:
            bda = self.read_memory(0x41A, 0x84 - 0x1A)
            head, tail = struct.unpack("<HH", bda[0:4])
            start, end = struct.unpack("<HH", bda[0x80 - 0x1A:0x84 - 0x1A])
            if not (start < end and start <= tail < end):
                return  # no usable buffer pointers: nothing to judge
            following = tail + 2 if tail + 2 < end else start
            if following != head:
                return
            if time.monotonic() > deadline:
                raise Failure("the BIOS keyboard buffer stays full: the %s "
                              "would be lost; the screen:\n%s"
                              % (what, self.screen_text()))
            time.sleep(0.02)

    # ---- memory and screen ---------------------------------------------------
    def read_memory(self, linear, length):
        self._dump_count += 1
        path = os.path.join(self.dir, "mem%d.bin" % (self._dump_count % 4))
        self._qmp("pmemsave", val=linear, size=length, filename=path)
        with open(path, "rb") as f:
            data = f.read()
        if len(data) != length:
            raise Failure("pmemsave gave %d of %d bytes" % (len(data), length))
        return data

    def byte(self, segment, offset):
        return self.read_memory(segment * 16 + offset, 1)[0]

    def word(self, segment, offset):
        return struct.unpack("<H", self.read_memory(segment * 16 + offset, 2))[0]

    def text_geometry(self):
        """(mode, columns, rows, page start in bytes) from the BIOS data."""
        bda = self.read_memory(0x400, 0x90)
        mode = bda[0x49]
        columns = struct.unpack("<H", bda[0x4A:0x4C])[0]
        start = struct.unpack("<H", bda[0x4E:0x50])[0]
        rows = bda[0x84] + 1 if bda[0x84] else 25
        return mode, columns, rows, start

    def cells(self, page_start=None):
        """The active text page: rows of (character, attribute) pairs."""
        mode, columns, rows, start = self.text_geometry()
        if page_start is not None:
            start = page_start
        base = 0xB0000 if mode == 7 else 0xB8000
        data = self.read_memory(base + start, columns * rows * 2)
        return [[(data[(r * columns + c) * 2], data[(r * columns + c) * 2 + 1])
                 for c in range(columns)] for r in range(rows)]

    def screen_rows(self):
        """The active text page as strings, one a row (code page 437)."""
        return [bytes(ch for ch, _ in row).decode("cp437")
                for row in self.cells()]

    def screen_text(self):
        return "\n".join(row.rstrip() for row in self.screen_rows())

    def cursor(self):
        """(row, column), both from 1, of the active page's cursor."""
        page = self.byte(0x40, 0x62)
        place = self.word(0x40, 0x50 + 2 * page)
        return (place >> 8) + 1, (place & 0xFF) + 1

    def wait_text(self, text, timeout=30.0, absent=False):
        """Waits until text stands on the screen (or, absent=True, is gone);
        returns the screen's rows. The deadline is generous: it costs time
        only when the machine is slow or wrong."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.screen_rows()
            if (any(text in row for row in rows)) != absent:
                return rows
            if time.monotonic() > deadline:
                raise Failure("%s %r after %.0f s; the screen:\n%s" % (
                    "still" if absent else "no", text, timeout,
                    "\n".join(r.rstrip() for r in rows)))
            if not self.alive():
                raise Failure("QEMU ended: %s" % self._log_text())
            time.sleep(0.1)

    def wait_prompt(self, timeout=30.0):
        """Waits for the prompt at the cursor's row: 'A:\\>' and the cursor
        right behind it."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.screen_rows()
            row, column = self.cursor()
            line = rows[row - 1][:column - 1]
            if line.endswith(">") and line.rstrip().startswith(("A:\\", "B:\\")):
                return rows
            if time.monotonic() > deadline:
                raise Failure("no prompt after %.0f s; the screen:\n%s" % (
                    timeout, "\n".join(r.rstrip() for r in rows)))
            time.sleep(0.1)

    def screendump(self, png_path):
        """Saves the visible picture (text or graphics) as a PNG file."""
        ppm = os.path.join(self.dir, "screen.ppm")
        self._qmp("screendump", filename=ppm)
        width, height, rgb = read_ppm(ppm)
        write_png(png_path, width, height, rgb)
        return width, height

    def printer_output(self):
        """Every byte sent to LPT1 so far."""
        with open(self.lpt1, "rb") as f:
            return f.read()

    # ---- files after the run --------------------------------------------------
    def read_file(self, name, drive="A"):
        """A file's bytes from drive A: or B: (best after quit or while DOS
        is idle: DOS may still hold sectors in its buffers)."""
        image = self.image_a if drive.upper() == "A" else self.image_b
        target = os.path.join(self.dir, "get.tmp")
        self._mtools("mcopy", "-o", "-n", "-i", image, "::/" + name, target)
        with open(target, "rb") as f:
            data = f.read()
        os.remove(target)
        return data
