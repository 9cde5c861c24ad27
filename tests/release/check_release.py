#!/usr/bin/env python3
"""Checks the release files as DOS users get them.

    check_release.py texts README.TXT FILE_ID.DIZ HOT_KEY_H
    check_release.py zip GLANCE.ZIP SOURCE_DIR NAME=PATH...
    check_release.py floppy GLANCE.IMG SOURCE_DIR NAME=PATH...
    check_release.py selftest

NAME=PATH pairs give the files the release must hold, in their order, and
where each one came from. Exit 0 passed, 1 failed.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

FIXED_DATE = 1735689600  # tools/make_release's date outside git


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---- text files -------------------------------------------------------------
def text_problems(data, max_lines, max_columns):
    """What breaks the rules of a DOS text file: CR LF lines, code page 437
    (one byte a character, no control characters), the size limits."""
    problems = []
    if not data:
        return ["the file is empty"]
    if not data.endswith(b"\r\n"):
        problems.append("the last line does not end with CR LF")
    for at, byte in enumerate(data):
        if byte == 0x0A and (at == 0 or data[at - 1] != 0x0D):
            problems.append("LF without CR at byte %d" % at)
            break
        if byte == 0x0D and data[at + 1:at + 2] != b"\n":
            problems.append("CR without LF at byte %d" % at)
            break
        if (byte < 0x20 and byte not in (0x0D, 0x0A)) or byte == 0x7F:
            problems.append("control character %02Xh at byte %d" % (byte, at))
            break
    if any(b >= 0x80 for b in data):
        try:
            data.decode("utf-8")
            problems.append("UTF-8 text, not code page 437")
        except UnicodeDecodeError:
            pass
    lines = data.split(b"\r\n")
    if lines[-1] == b"":
        lines.pop()
    if max_lines is not None and len(lines) > max_lines:
        problems.append("%d lines, more than %d" % (len(lines), max_lines))
    for number, line in enumerate(lines, 1):
        if len(line) > max_columns:
            problems.append("line %d has %d columns, more than %d"
                            % (number, len(line), max_columns))
    return problems


def hot_keys_from_header(path):
    """{digit or None: key name} from GLANCE's hot-key table."""
    with open(path) as f:
        source = f.read()
    keys = {digit: name for digit, name in
            re.findall(r"\{'(\d)',\s*0x[0-9A-Fa-f]+,\s*Literal\(\"([^\"]+)\"\)\}", source)}
    default = re.search(r"kDefaultHotKey\s*=\s*\{0,\s*0x[0-9A-Fa-f]+,\s*"
                        r"Literal\(\"([^\"]+)\"\)\}", source)
    check(len(keys) == 5 and default, "cannot read the hot-key table in %s" % path)
    keys[None] = default.group(1)
    return keys


def hot_keys_in_readme(text):
    """{digit or None: key name} from the README's 'GLANCE [digit] key' lines."""
    keys = {}
    for digit, name in re.findall(r"^\s*GLANCE(?: +(\d))? +((?:Alt|Ctrl)-\S+)",
                                  text, re.MULTILINE):
        keys[digit or None] = name
    return keys


def cmd_texts(readme, diz, hot_key_h):
    with open(readme, "rb") as f:
        readme_data = f.read()
    with open(diz, "rb") as f:
        diz_data = f.read()
    problems = ["README.TXT: " + p for p in text_problems(readme_data, None, 78)]
    problems += ["FILE_ID.DIZ: " + p for p in text_problems(diz_data, 10, 45)]
    check(not problems, "; ".join(problems))
    text = readme_data.decode("cp437")
    expected = hot_keys_from_header(hot_key_h)
    found = hot_keys_in_readme(text)
    check(found == expected, "README.TXT's hot keys %s differ from GLANCE's %s"
          % (sorted(found.items(), key=str), sorted(expected.items(), key=str)))
    check("Run LEAFLET for the manual" in " ".join(text.split()),
          "README.TXT does not say: Run LEAFLET for the manual")
    print("README.TXT and FILE_ID.DIZ keep their limits; the hot keys match")


# ---- what the release holds ------------------------------------------------------
def release_epoch(source_dir):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    run = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                         capture_output=True, text=True)
    if run.returncode == 0 and run.stdout.strip().isdigit():
        return int(run.stdout.strip())
    return FIXED_DATE


def dos_date_time(epoch):
    """The (date, time) words of FAT and ZIP for a UTC moment."""
    t = time.gmtime(epoch)
    return (((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday,
            (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2))


def expected_files(pairs):
    files = []
    for pair in pairs:
        name, _, path = pair.partition("=")
        with open(path, "rb") as f:
            files.append((name, f.read()))
    return files


def run(args):
    result = subprocess.run(args, capture_output=True)
    check(result.returncode == 0, "%s failed (%d): %s" % (
        " ".join(args), result.returncode,
        (result.stdout + result.stderr).decode(errors="replace")))
    return result.stdout


def cmd_zip(archive, source_dir, pairs):
    files = expected_files(pairs)
    tested = run(["unzip", "-t", archive]).decode(errors="replace")
    check("No errors detected" in tested, "unzip -t: " + tested)
    listed = run(["unzip", "-Z1", archive]).decode().split()
    check(listed == [name for name, _ in files],
          "the ZIP holds %s, not %s" % (listed, [n for n, _ in files]))
    for name, content in files:
        unpacked = run(["unzip", "-p", archive, name])
        check(unpacked == content, "%s in the ZIP differs from its source" % name)
    # The DOS date and time of each central directory entry, and no extra
    # fields: they would carry the builder's user ids and access times.
    want = dos_date_time(release_epoch(source_dir))
    with open(archive, "rb") as f:
        data = f.read()
    at = 0
    dates = []
    while True:
        at = data.find(b"PK\x01\x02", at)
        if at < 0:
            break
        file_time, file_date = struct.unpack_from("<HH", data, at + 12)
        extra = struct.unpack_from("<H", data, at + 30)[0]
        check(extra == 0, "a ZIP entry with %d bytes of extra fields" % extra)
        dates.append((file_date, file_time))
        at += 4
    check(len(dates) == len(files) and all(d == want for d in dates),
          "ZIP dates %s, not the release commit's %s" % (dates, want))
    print("%s: unzip -t passes; %d files, as built, dated from the commit"
          % (os.path.basename(archive), len(files)))


def cmd_floppy(image, source_dir, pairs):
    files = expected_files(pairs)
    with open(image, "rb") as f:
        disk = f.read()
    check(len(disk) == 1474560, "the image has %d bytes, not 1474560" % len(disk))
    (bytes_per_sector, sectors_per_cluster, reserved, fats, root_entries,
     total_sectors, media, sectors_per_fat) = struct.unpack_from("<HBHBHHBH", disk, 11)
    check((bytes_per_sector, total_sectors, media, fats) == (512, 2880, 0xF0, 2),
          "not a 1.44 MB floppy: %d-byte sectors, %d sectors, media %02Xh"
          % (bytes_per_sector, total_sectors, media))
    check(disk[54:62] == b"FAT12   ", "file system %r, not FAT12" % disk[54:62])
    check(disk[43:54] == b"GLANCE     ", "boot sector label %r" % disk[43:54])
    check(disk[510:512] == b"\x55\xAA", "no boot sector signature")
    root = (reserved + fats * sectors_per_fat) * bytes_per_sector
    want = dos_date_time(release_epoch(source_dir))
    labels, entries = [], []
    for n in range(root_entries):
        entry = disk[root + n * 32:root + n * 32 + 32]
        if entry[0] == 0:
            break
        if entry[0] == 0xE5:
            continue
        attribute = entry[11]
        base = entry[0:8].decode("cp437").rstrip()
        extension = entry[8:11].decode("cp437").rstrip()
        if attribute & 0x08:
            labels.append(base + extension)
            continue
        file_time, file_date = struct.unpack_from("<HH", entry, 22)
        entries.append((base + ("." + extension if extension else ""),
                        attribute, (file_date, file_time)))
    check(labels == ["GLANCE"], "volume labels %s, not GLANCE" % labels)
    check([name for name, _, _ in entries] == [name for name, _ in files],
          "the floppy holds %s, not %s" % ([e[0] for e in entries],
                                          [n for n, _ in files]))
    for name, attribute, date in entries:
        check(date == want, "%s is dated %s, not the commit's %s" % (name, date, want))
        check(attribute & 0x1E == 0, "%s has attributes %02Xh" % (name, attribute))
    with tempfile.TemporaryDirectory() as work:
        for name, content in files:
            target = os.path.join(work, name)
            run(["env", "MTOOLSRC=/dev/null", "MTOOLS_SKIP_CHECK=1",
                 "mcopy", "-n", "-i", image, "::/" + name, target])
            with open(target, "rb") as f:
                check(f.read() == content, "%s on the floppy differs from its source" % name)
    print("%s: 1.44 MB FAT12, label GLANCE, %d files as built, dated from the commit"
          % (os.path.basename(image), len(files)))


# ---- the checker's own cases --------------------------------------------------------
def cmd_selftest():
    good = b"GLANCE\r\n\r\n" + b"x" * 45 + b"\r\n"
    cases = [  # (text, max lines, max columns, expected problem or None)
        (good, 10, 45, None),
        (b"caf\x82 \xc4\xc4\r\n", 10, 45, None),          # code page 437 letters
        (b"", 10, 45, "empty"),
        (b"a\r\nb", 10, 45, "last line"),
        (b"a\nb\r\n", 10, 45, "LF without CR"),
        (b"a\rb\r\n", 10, 45, "CR without LF"),
        (b"a\tb\r\n", 10, 45, "control character"),
        (b"a\r\n\x1a", 10, 45, "control character"),
        (b"caf\xc3\xa9\r\n", 10, 45, "UTF-8"),
        (b"x" * 46 + b"\r\n", 10, 45, "46 columns"),
        (b"a\r\n" * 11, 10, 45, "11 lines"),
    ]
    for text, lines, columns, expected in cases:
        problems = text_problems(text, lines, columns)
        if expected is None:
            check(problems == [], "%r: unexpected %s" % (text, problems))
        else:
            check(any(expected in p for p in problems),
                  "%r: %r not found in %s" % (text, expected, problems))
    readme = ("  GLANCE        Alt-V   (the default)\r\n"
              "  GLANCE 1      Ctrl-V\r\n  GLANCE 2      Alt-9\r\n")
    check(hot_keys_in_readme(readme) == {None: "Alt-V", "1": "Ctrl-V", "2": "Alt-9"},
          "hot keys read from a README: %s" % hot_keys_in_readme(readme))
    # 2019-10-05 14:15:31 UTC: date 0x4F45, time 0x71EF (seconds halved: 15).
    check(dos_date_time(1570284931) == (0x4F45, 0x71EF),
          "DOS date and time: %s" % (dos_date_time(1570284931),))
    check_picture_cases()
    print("%d text cases, the hot-key reader, the date conversion and the "
          "picture check as expected" % len(cases))


def check_picture_cases():
    """The CGA sample's pattern check, on pictures drawn from its formula."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import screens
    palette = [b"\0\0\0", b"\0\xaa\xaa", b"\xaa\0\xaa", b"\xaa\xaa\xaa"]

    def draw(scale, colour):
        return bytes(b"".join(colour(x // scale, y // scale)
                              for y in range(200 * scale) for x in range(320 * scale)))

    def sample(x, y):
        return palette[((x // 40) + (y // 25)) % 4]
    cases = [  # (width, height, picture, expected problem or None)
        (320, 200, draw(1, sample), None),
        (640, 400, draw(2, sample), None),
        (640, 400, draw(2, lambda x, y: palette[(0, 1, 2, 1)[((x // 40) + (y // 25)) % 4]]),
         "3 colours"),
        (640, 400, draw(2, lambda x, y: b"\1\1\1" if (x // 40, y // 25) == (5, 2)
                        else sample(x, y)), "block (5, 2)"),
        (640, 400, draw(2, lambda x, y: palette[((x // 40) - (y // 25)) % 4]), "diagonal"),
        (720, 400, bytes(720 * 400 * 3), "not a 320x200"),
    ]
    for width, height, rgb, expected in cases:
        problem = screens.cga4_pattern_problem(width, height, rgb)
        if expected is None:
            check(problem is None, "%dx%d sample: %s" % (width, height, problem))
        else:
            check(problem is not None and expected in problem,
                  "%r not found in %r" % (expected, problem))


def main(argv):
    try:
        if argv[:1] == ["texts"] and len(argv) == 4:
            cmd_texts(*argv[1:])
        elif argv[:1] == ["zip"] and len(argv) >= 4:
            cmd_zip(argv[1], argv[2], argv[3:])
        elif argv[:1] == ["floppy"] and len(argv) >= 4:
            cmd_floppy(argv[1], argv[2], argv[3:])
        elif argv == ["selftest"]:
            cmd_selftest()
        else:
            print(__doc__)
            return 2
    except Failure as why:
        print("FAIL: %s" % why)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
