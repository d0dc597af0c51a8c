#!/usr/bin/env python3
"""Checks that the sample sessions in README.md are what the programs show.

Each text program's session is run on a pseudo-terminal: a line is typed only
when the program sits in a read of its standard input with all its output
drained, so the terminal's echo of the typed line falls exactly where a user
sees it. The bytes are laid out as a terminal does (carriage return to column
1, line feed down one row, later characters over earlier ones), and the rows
must equal the README's block that starts with "$ build/bin/<program>".

matchchart's example is checked headless with the README's own printf
commands: every screen listing of the example must appear in one of the
frames, and the graphics command must write a screen dump with the same
pixels as the picture the README shows.

usage: readme_sessions.py <README.md> <folder of the built programs>
"""
import difflib
import os
import platform
import pty
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import zlib

# Per program, in the order of its blocks in the README: the lines typed.
SESSIONS = {
    "lossnet": [["50", "75", "6,10,2"]],
    "qpoint": [["12", "0.7", "100", "50", "10000,2000,100", "N"]],
    "twotone": [["20", "60", "0", "40", "5"]],
    "lumpcalc": [["", "FL", "Z", "100", "100", "10", "SE", "SP", "3,4", "EX"]],
    "carmix": [["449,451", "3", "/", "y", "n"]],
    "tracecalc": [
        ["c", "1 1 1 10", "1,2,.5,4", "x", "end"],
        ["s", "s", "1 2 2.2", "q", "s", "c", "1 1 2 .5 2.2", "1 2 2 .5 2.2", "q", "E"],
        ["m", "s", "1 1 10", "q", "m", "c", "1 1 1 1 10", "1 2 1 .5 10", "q", "E"],
    ],
}

READ_SYSCALL = {"x86_64": 0, "aarch64": 63}.get(platform.machine())
TIMEOUT = 20.0

failures = []


def fail(what, detail):
    failures.append(what)
    print(f"FAIL {what}\n{detail}", file=sys.stderr)


def waiting_for_input(pid):
    """True when the process is blocked in read() on its standard input."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    if READ_SYSCALL is None or len(fields) < 2 or fields[0] == "running":
        return False
    return int(fields[0]) == READ_SYSCALL and int(fields[1], 16) == 0


def run_on_terminal(program, typed, folder):
    """The bytes the terminal receives while the lines are typed."""
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execv(program, [program])
    received = b""
    lines = list(typed)
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.02)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the program has ended and closed the terminal
                break
            if not chunk:
                break
            received += chunk
            continue
        if waiting_for_input(pid):
            if not lines:
                os.kill(pid, 9)
                break
            os.write(master, lines.pop(0).encode() + b"\r")
            # The echo and the program's reply are read in the next rounds.
            time.sleep(0.01)
    os.close(master)
    _, status = os.waitpid(pid, 0)
    return received, lines, status


def lay_out(data):
    """The rows a terminal shows for these bytes, up to the cursor."""
    rows = [[]]
    row = col = 0
    for byte in data:
        if byte == 0x0D:
            col = 0
        elif byte == 0x0A:
            row += 1
            if row == len(rows):
                rows.append([])
        elif byte == 0x08:
            col = max(0, col - 1)
        elif byte >= 0x20:
            line = rows[row]
            line.extend(" " * (col + 1 - len(line)))
            line[col] = chr(byte)
            col += 1
    shown = rows[: row + 1] if col > 0 else rows[:row]
    return ["".join(r).rstrip() for r in shown]


def readme_blocks(readme, program):
    """The fenced blocks that start with the command line of the program."""
    pattern = re.compile(r"^```\n\$ build/bin/" + program + r"\n(.*?)^```\n", re.S | re.M)
    return [m.group(1).split("\n")[:-1] for m in pattern.finditer(readme)]


def check_text_programs(readme, bin_folder):
    for program, sessions in SESSIONS.items():
        blocks = readme_blocks(readme, program)
        if len(blocks) != len(sessions):
            fail(program, f"README has {len(blocks)} sessions of {program}, the check knows {len(sessions)}")
            continue
        for n, (typed, block) in enumerate(zip(sessions, blocks), 1):
            with tempfile.TemporaryDirectory() as folder:
                data, left, status = run_on_terminal(os.path.join(bin_folder, program), typed, folder)
            what = f"{program} session {n}"
            if left:
                fail(what, f"the program stopped asking before {left!r} was typed")
                continue
            if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
                fail(what, f"ended with status {status}")
            shown = lay_out(data)
            if shown != block:
                diff = "\n".join(difflib.unified_diff(block, shown, "README", "shown", lineterm=""))
                fail(what, diff)


def printf_commands(section):
    """The printf commands of a README section, as (arguments, redirect)."""
    return re.findall(r"^    printf '([^']*)' \|\n\s+build/bin/matchchart( > /dev/null)?$", section, re.M)


def png_pixels(path):
    """The decompressed image data of a PNG file (its IDAT chunks)."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat = 8, b""
    while at < len(data):
        length = int.from_bytes(data[at : at + 4], "big")
        kind = data[at + 4 : at + 8]
        if kind == b"IDAT":
            idat += data[at + 8 : at + 8 + length]
        at += 12 + length
    return zlib.decompress(idat)


def check_matchchart(readme, readme_path, bin_folder):
    start = readme.find("### An example design session")
    end = readme.find("### Printing", start)
    graphics = readme.find("### Graphics mode")
    if start < 0 or end < 0 or graphics < 0:
        fail("matchchart", "README has no example design session or graphics section")
        return
    example = readme[start:end]
    program = os.path.join(bin_folder, "matchchart")

    commands = printf_commands(example)
    if len(commands) != 1:
        fail("matchchart", f"the example has {len(commands)} printf commands, not 1")
        return
    script = subprocess.run(["printf", commands[0][0]], capture_output=True, check=True).stdout
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([program], input=script, capture_output=True, cwd=folder, timeout=TIMEOUT)
    frames = run.stdout.decode().split("-" * 80 + "\n")
    if run.returncode != 0:
        fail("matchchart example", f"exit status {run.returncode}")
    blocks = re.findall(r"^   ```\n(.*?)^   ```\n", example, re.S | re.M)
    if not blocks:
        fail("matchchart example", "no screen listings found")
    for block in blocks:
        text = "\n".join(line[3:] if line.startswith("   ") else line for line in block.split("\n"))
        if not any(text in frame for frame in frames):
            fail("matchchart example", "this listing is on no screen of the session:\n" + text)

    graphics_section = readme[graphics : readme.find("\n## ", graphics)]
    commands = printf_commands(graphics_section)
    picture = re.search(r"!\[[^\]]*\]\(([^)]+\.png)\)", graphics_section)
    if len(commands) != 1 or not picture:
        fail("matchchart graphics", "the graphics section needs one printf command and one picture")
        return
    script = subprocess.run(["printf", commands[0][0]], capture_output=True, check=True).stdout
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([program], input=script, capture_output=True, cwd=folder, timeout=TIMEOUT)
        dump = os.path.join(folder, "MATCHCHART-001.png")
        if run.returncode != 0 or not os.path.exists(dump):
            fail("matchchart graphics", f"exit status {run.returncode}, dump written: {os.path.exists(dump)}")
            return
        shown = os.path.join(os.path.dirname(readme_path), picture.group(1))
        if png_pixels(dump) != png_pixels(shown):
            kept = os.path.join(tempfile.gettempdir(), "readme-matchchart-dump.png")
            shutil.copy(dump, kept)
            fail("matchchart graphics", f"the dump differs from {picture.group(1)} (new one kept as {kept})")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    readme_path, bin_folder = sys.argv[1], os.path.abspath(sys.argv[2])
    with open(readme_path) as f:
        readme = f.read()
    if READ_SYSCALL is None:
        print(f"text sessions skipped: no read syscall number known for {platform.machine()}")
    else:
        check_text_programs(readme, bin_folder)
    check_matchchart(readme, readme_path, bin_folder)
    sys.stderr.flush()
    print(f"README sessions: {len(failures)} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
