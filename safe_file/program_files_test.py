#!/usr/bin/env python3
"""The files the built programs write, against what a hostile folder and a
hostile system do: a racer swapping carmix's temporary report for a link;
two matchchart runs writing one design record at once, then --design; a
pipe, a device and a write-protected file where matchchart fit writes, and
an output naming the load it reads; a file-size limit (ulimit -f) on every
program's dialogue and command line; kills during matchchart's screen dumps
and the next run's removal of what they left; every program's answer to a
file it cannot read.

usage: program_files_test.py <bin folder> racer|concurrent_design|fit_targets|file_size|dump_kills|bad_files
"""
import os
import random
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time

BIN = os.path.abspath(sys.argv[1])
ENV = dict(os.environ, LANG="C", LC_ALL="C", TERM="dumb")
# A two-port device file (version 1, S in MA) for matchchart amp.
DEVICE = (b"# GHz S MA R 50\n"
          b"2.0 0.80 -60 3.5 120 0.05 40 0.60 -30\n"
          b"2.4 0.75 -75 3.2 110 0.06 35 0.55 -38\n"
          b"2.8 0.70 -90 2.9 100 0.07 30 0.50 -45\n")
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def program(name):
    return os.path.join(BIN, name)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def racer():
    """While carmix writes its report, a racer puts a link to a victim in
    place of every temporary report it sees. The victim is never written and
    CARMIX.OUT never becomes the link: the report is written through the
    descriptor mkstemp gave, and the swap is refused at the rename."""
    typed = b"440,460\n9\n/\ny\nn\n"
    swaps = 0
    with tempfile.TemporaryDirectory() as folder:
        victim = os.path.join(folder, "victim")
        with open(victim, "wb") as f:
            f.write(b"precious\n")
        stop = threading.Event()

        def race():
            nonlocal swaps
            while not stop.is_set():
                for name in os.listdir(folder):
                    if name.startswith("CARMIX.OUT.") and not os.path.islink(os.path.join(folder, name)):
                        link = os.path.join(folder, "link.tmp")
                        try:
                            os.symlink(victim, link)
                            os.rename(link, os.path.join(folder, name))
                            swaps += 1
                        except OSError:
                            pass

        thread = threading.Thread(target=race)
        thread.start()
        try:
            for _ in range(150):
                subprocess.run([program("carmix")], cwd=folder, env=ENV, input=typed, capture_output=True,
                               timeout=60)
                check(read(victim) == b"precious\n", "the victim was written through the planted link")
                report = os.path.join(folder, "CARMIX.OUT")
                check(not os.path.islink(report), "CARMIX.OUT became the racer's link")
                if os.path.islink(report):
                    os.unlink(report)
                for name in os.listdir(folder):
                    if name.startswith("CARMIX.OUT.") and os.path.islink(os.path.join(folder, name)):
                        os.unlink(os.path.join(folder, name))
        finally:
            stop.set()
            thread.join()
    check(swaps > 0, "the racer never swapped a temporary report: the test proves nothing")
    print(f"{swaps} temporary reports swapped for a link")


def concurrent_design():
    """Two runs in one folder, their steps in turn, then --design: the
    replay types in the later design alone, as if typed by hand."""
    a_steps = [b"1\n50\n1\n10\n50,0\nY\nN\n", b"12\n10\n1\n", b"14\nN\n"]
    b_steps = [b"1\n75\n1\n20\n30,5\nY\nN\n", b"6\n12\n1\n", b"12\n10\n1\n", b"14\nN\n"]
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as alone:
        a = subprocess.Popen([program("matchchart")], cwd=folder, env=ENV, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        b = subprocess.Popen([program("matchchart")], cwd=folder, env=ENV, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        # Each step is sent once the one before is in the record.
        order = [(a, a_steps[0], "Z0 = 50 OHMS"), (b, b_steps[0], "Z0 = 75 OHMS"),
                 (a, a_steps[1], "SECTION 1 KEPT: SERIES RESISTOR"), (b, b_steps[1], "SECTION 1 KEPT: SHUNT"),
                 (a, a_steps[2], "END OF DESIGN, 1 SECTION"), (b, b_steps[2], "SECTION 2 KEPT"),
                 (b, b_steps[3], "END OF DESIGN, 2 SECTIONS")]
        log = os.path.join(folder, "MATCHCHART.LOG")
        for process, step, written in order:
            process.stdin.write(step)
            process.stdin.flush()
            deadline = time.time() + 60
            while time.time() < deadline and not (os.path.exists(log) and written in read(log).decode("latin-1")):
                time.sleep(0.02)
        for process in (a, b):
            process.stdin.close()
            check(process.wait(timeout=60) == 0, "a run writing the record failed")
        record = read(os.path.join(folder, "MATCHCHART.LOG")).decode()
        check(record.index("Z0 = 50 OHMS") < record.index("Z0 = 75 OHMS") <
              record.index("SECTION 1 KEPT: SERIES RESISTOR"), f"the runs did not write in turn:\n{record}")
        replayed = subprocess.run([program("matchchart"), "--design", "MATCHCHART.LOG"], cwd=folder, env=ENV,
                                  input=b"1\n14\nN\n", capture_output=True, timeout=60)
        # The load typed as the record's table writes it, as --design types it.
        by_hand = subprocess.run([program("matchchart")], cwd=alone, env=ENV,
                                 input=b"1\n75\n1\n20.000\n30.000,5.000\nY\nN\n" + b"".join(b_steps[1:3]) +
                                 b"14\nN\n", capture_output=True, timeout=60)
        check(replayed.returncode == 0, f"--design: status {replayed.returncode}: {replayed.stderr!r}")
        check(replayed.stdout == by_hand.stdout, "--design typed in another design than the later run's")


def fit(folder, *arguments):
    return subprocess.run([program("matchchart"), "fit", "--point", "435:25,15", "--network", "series-L,shunt-C",
                           *arguments], cwd=folder, env=ENV, capture_output=True, timeout=60)


def fit_targets():
    """matchchart fit leaves alone what it must not replace (exit 1, the
    reason), and refuses an output naming its load (exit 2)."""
    with tempfile.TemporaryDirectory() as folder:
        os.mkfifo(os.path.join(folder, "x.svg"))
        try:
            os.mknod(os.path.join(folder, "x.s1p"), stat.S_IFCHR | 0o666, os.makedev(1, 3))
            device = True
        except PermissionError:
            device = False
        protected = os.path.join(folder, "kept.svg")
        protected_s1p = os.path.join(folder, "kept.s1p")
        with open(protected_s1p, "wb") as f:
            f.write(b"! the user's file")
        os.chmod(protected_s1p, 0o444)
        with open(protected, "wb") as f:
            f.write(b"<svg>the user's chart</svg>")
        os.chmod(protected, 0o444)
        cases = [("--plot", "x.svg", "x.svg: the chart cannot be written (it is not a regular file (a pipe, a "
                  "device or a socket); it is left alone)"),
                 ("--plot", "kept.svg", "kept.svg: the chart cannot be written (it is write-protected; it is "
                  "left alone)"),
                 ("--write-s1p", "kept.s1p", "kept.s1p: it is write-protected; it is left alone")]
        if device:
            cases.append(("--write-s1p", "x.s1p", "x.s1p: it is not a regular file (a pipe, a device or a "
                          "socket); it is left alone"))
        for option, name, message in cases:
            done = fit(folder, option, name)
            check(done.returncode == 1, f"{option} {name}: status {done.returncode}")
            check(done.stderr.decode() == f"matchchart fit: {message}\n", f"{option} {name}: {done.stderr!r}")
            check(done.stdout == b"", f"{option} {name}: the fit went on: {done.stdout[:80]!r}")
        check(stat.S_ISFIFO(os.stat(os.path.join(folder, "x.svg")).st_mode), "the FIFO was replaced")
        if device:
            check(stat.S_ISCHR(os.stat(os.path.join(folder, "x.s1p")).st_mode), "the device was replaced")
        check(read(protected) == b"<svg>the user's chart</svg>", "the protected chart was replaced")
        check(stat.S_IMODE(os.stat(protected).st_mode) == 0o444, "the protected chart's mode changed")

        load = os.path.join(folder, "antenna.s1p")
        measured = b"# MHz S RI R 50\n430 0.1 0.2\n440 0.12 0.18\n"
        with open(load, "wb") as f:
            f.write(measured)
        os.symlink("antenna.s1p", os.path.join(folder, "link.s1p"))
        for option, name in [("--write-s1p", "antenna.s1p"), ("--write-s1p", "./antenna.s1p"),
                             ("--write-s1p", "link.s1p")]:
            done = subprocess.run([program("matchchart"), "fit", "--load", "antenna.s1p", "--points", "2", "--network",
                                   "series-L,shunt-C", option, name], cwd=folder, env=ENV, capture_output=True,
                                  timeout=60)
            check(done.returncode == 2, f"{option} {name} over the load: status {done.returncode}")
            check(done.stderr.decode().startswith(f"matchchart fit: {name} is the load's own file (--load "
                                                  "antenna.s1p); name another file to write\n"),
                  f"{option} {name} over the load: {done.stderr!r}")
            check(read(load) == measured, f"{option} {name}: the measured load was overwritten")
        check(read(protected_s1p) == b"! the user's file", "the protected Touchstone file was replaced")

        # matchchart amp the same over its device's file.
        device = os.path.join(folder, "fet.s2p")
        with open(device, "wb") as f:
            f.write(DEVICE)
        done = subprocess.run([program("matchchart"), "amp", "--s2p", "fet.s2p", "--at", "2400", "--input-network",
                               "shunt-C,series-L", "--output-network", "shunt-C,series-L", "--write-s2p", "./fet.s2p"],
                              cwd=folder, env=ENV, capture_output=True, timeout=120)
        check(done.returncode == 2, f"amp --write-s2p over the device: status {done.returncode}")
        check(done.stderr.decode().startswith("matchchart amp: ./fet.s2p is the device's own file (--s2p fet.s2p); "
                                              "name another file to write\n"), f"amp over the device: {done.stderr!r}")
        check(read(device) == DEVICE, "amp overwrote its device's file")
        os.unlink(device)

        # A temporary chart of a run that was killed is removed by the next
        # run writing into that folder, which says so.
        left = os.path.join(folder, "chart.svg.matchchart-Ab3xYz")
        with open(left, "wb") as f:
            f.write(b"<svg")
        os.utime(left, (time.time() - 60, time.time() - 60))
        done = fit(folder, "--plot", "chart.svg")
        check(done.returncode == 0, f"--plot chart.svg: status {done.returncode}: {done.stderr!r}")
        check(done.stderr.decode() == "matchchart: removed chart.svg.matchchart-Ab3xYz, a temporary file left by a "
              "run that ended\n", f"--plot chart.svg told {done.stderr!r}")
        check(not os.path.exists(left), "the killed run's temporary chart stays")
        os.unlink(os.path.join(folder, "chart.svg"))
        check(sorted(os.listdir(folder)) == sorted(["x.svg", "kept.svg", "kept.s1p", "antenna.s1p", "link.s1p"] +
                                                   (["x.s1p"] if device else [])),
              f"files left: {sorted(os.listdir(folder))}")


def limited(blocks):
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (blocks * 512, resource.RLIM_INFINITY))
    return limit


COMMAND_LINES = [
    ["carmix", "--window", "449:451", "--order", "27", "--carriers", "450.35,453.7,453.325,453.2,472.8375,444.6,460.3"],
    ["lossnet", "--z1", "75", "--z2", "50", "--loss", "6:60:1"],
    ["lumpcalc", "reactance", "--f", "1:200:1", "--l", "100"],
    ["qpoint", "--vcc", "12", "--vbe", "0.7", "--bb", "100", "--brf", "30:3000:30", "--r1", "10k", "--r2", "2k",
     "--r3", "100"],
    ["tracecalc", "microstrip", "--w", "0.5:10:0.1", "--h", "1.6", "--er", "4.4"],
    ["twotone", "--gain", "20", "--products-down", "60", "--tone-level", "-50:50:1"],
    ["twotone", "cascade", "--stage", "filter,-1.5", "--stage", "LNA,18,1.2,5"],
    ["matchchart", "fit", "--point", "435:25,15", "--network", "series-L,shunt-C"],
    # Short outputs, under a limit of no bytes at all.
    ["carmix", "site", "--tx", "tx.csv", "--rx", "rx.csv", "--order", "3,5"],
    ["tracecalc", "solve", "microstrip", "--w", "3", "--h", "1.6", "--er", "4.4"],
]


def file_size():
    """Under ulimit -f every program's output that passes the limit is its
    write error (its message, exit 1), never a silent death by SIGXFSZ."""
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "tx.csv"), "w") as f:
            f.write("name,frequency\nA,450\nB,451\nC,452.5\nD,453.1\nE,455\n")
        with open(os.path.join(folder, "rx.csv"), "w") as f:
            f.write("name,frequency,bandwidth\nR1,449.9,0.2\nR2,454,0.2\n")
        out = os.path.join(folder, "out")
        for words in COMMAND_LINES:
            blocks = 0 if words[1] in ("site", "solve") else 1
            with open(out, "wb") as f:
                done = subprocess.run([program(words[0]), *words[1:]], cwd=folder, env=ENV, stdout=f,
                                      stderr=subprocess.PIPE, preexec_fn=limited(blocks), timeout=120)
            name = " ".join(words[:2])
            check(done.returncode == 1, f"{name} under ulimit -f {blocks}: status {done.returncode}")
            check("cannot write the output: File too large" in done.stderr.decode(),
                  f"{name} under ulimit -f {blocks}: {done.stderr!r}")
        for name in ["carmix", "lossnet", "lumpcalc", "qpoint", "tracecalc", "twotone", "matchchart"]:
            # Answers that keep each dialogue writing past the limit.
            typed = b"75\n50\n8,60,1\n" if name == "lossnet" else b"1\n2\n3\n4\n5\n" * 20
            with open(out, "wb") as f:
                done = subprocess.run([program(name)], cwd=folder, env=ENV, input=typed, stdout=f,
                                      stderr=subprocess.PIPE, preexec_fn=limited(1), timeout=120)
            check(done.returncode == 1, f"the {name} dialogue under ulimit -f 1: status {done.returncode}")
            check(done.stderr.decode() == f"{name}: cannot write the output: File too large\n",
                  f"the {name} dialogue under ulimit -f 1: {done.stderr!r}")

    # matchchart's printer file past the limit: fault 57 with its reason,
    # the file holding whole pages only.
    with tempfile.TemporaryDirectory() as folder:
        done = subprocess.run([program("matchchart")], cwd=folder, env=ENV, input=b"1\n50\n1\n10\n50,0\nY\nY\n",
                              capture_output=True, preexec_fn=limited(1), timeout=60)
        check(done.returncode == 1, f"the printer file under ulimit -f 1: status {done.returncode}")
        check("matchchart: cannot write the printer file MATCHCHART.PRN: File too large" in done.stderr.decode(),
              f"the printer file under ulimit -f 1: {done.stderr!r}")
        prn = os.path.join(folder, "MATCHCHART.PRN")
        check(not os.path.exists(prn) or os.path.getsize(prn) == 0, "a page of the printer file was cut")

    # fit --plot past the limit: the reason, exit 1, no chart and no temporary.
    with tempfile.TemporaryDirectory() as folder:
        done = fit(folder, "--plot", "chart.svg")
        check(done.returncode == 0, f"fit --plot without a limit: {done.returncode} {done.stderr!r}")
        whole = read(os.path.join(folder, "chart.svg"))
        os.unlink(os.path.join(folder, "chart.svg"))
        done = subprocess.run([program("matchchart"), "fit", "--point", "435:25,15", "--network", "series-L,shunt-C",
                               "--plot", "chart.svg"], cwd=folder, env=ENV, capture_output=True,
                              preexec_fn=limited(len(whole) // 1024), timeout=60)
        check(done.returncode == 1, f"fit --plot under ulimit -f: status {done.returncode}")
        check("chart.svg: the chart cannot be written (File too large)" in done.stderr.decode(),
              f"fit --plot under ulimit -f: {done.stderr!r}")
        check(os.listdir(folder) == [], f"fit --plot under ulimit -f left {os.listdir(folder)}")


def is_whole_png(data):
    return data.startswith(b"\x89PNG\r\n\x1a\n") and data.endswith(b"IEND\xaeB`\x82")


def dump_kills():
    """matchchart killed at random moments while it writes screen dumps:
    every dump under its name is a whole PNG; the next run removes what the
    killed ones left and says so on standard error."""
    keys = b"\x10\n" * 400
    script = b"2\nD\n50\n1\n10\n50,0\nY\nN\nY\n" + keys + b"\n14\nN\n"
    with tempfile.TemporaryDirectory() as folder:
        dumps = 0
        for run in range(30):
            process = subprocess.Popen([program("matchchart")], cwd=folder, env=ENV, stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            process.stdin.write(script)
            process.stdin.close()
            time.sleep(random.uniform(0.05, 0.4))
            process.send_signal(random.choice([signal.SIGKILL, signal.SIGTERM, signal.SIGINT]))
            process.wait(timeout=60)
            for name in os.listdir(folder):
                if name.endswith(".png"):
                    check(is_whole_png(read(os.path.join(folder, name))), f"run {run}: {name} is not a whole PNG")
                    dumps += 1
            for name in os.listdir(folder):
                if name.endswith(".png"):
                    os.unlink(os.path.join(folder, name))
        check(dumps > 0, "no dump was written before the kills: the test proves nothing")
        # One left as a SIGKILL between the write and the rename leaves it.
        with open(os.path.join(folder, "MATCHCHART-001.png.matchchart-Ab3xYz"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
        left = [name for name in os.listdir(folder) if ".png.matchchart-" in name]
        print(f"{dumps} whole dumps; {len(left)} temporaries left by killed runs")
        old = time.time() - 60
        for name in left:
            os.utime(os.path.join(folder, name), (old, old))
        done = subprocess.run([program("matchchart")], cwd=folder, env=ENV, input=b"1\n50\n1\n10\n50,0\nY\nN\n14\nN\n",
                              capture_output=True, timeout=60)
        check(done.returncode == 0, f"the next run: status {done.returncode}")
        told = sorted(done.stderr.decode().splitlines())
        check(told == sorted(f"matchchart: removed {name}, a temporary file left by a run that ended" for name in left),
              f"the next run told {told}")
        check([name for name in os.listdir(folder) if ".matchchart-" in name] == [],
              f"temporaries left after the next run: {os.listdir(folder)}")


def bad_files():
    """A file named on the command line that is missing, unreadable or
    malformed: status 2 and FILE:LINE: what is wrong (FILE: alone where no
    line is at fault), the same for every program; a failing row of a
    batch file fails its row only, status 1, with its line."""
    hint = "\nRun '{}' for the options and an example.\n"
    with tempfile.TemporaryDirectory() as folder:
        files = {
            "bad_tx.csv": "name,frequency\nA,abc\n",
            "rx.csv": "name,frequency,bandwidth\nR1,449.9,0.2\n",
            "chain.csv": "filter,-1\nLNA,x,1\n",
            "bad.s1p": "# MHz S RI R 50\n430 0.1\n",
            "bad.log": "MATCHCHART DESIGN, 2026-12-21 09:05:07, Z0 = 50 OHMS\nLOAD\n",
            "subs.csv": "name,er\nX,abc\n",
            "quoted.csv": "z1,z2,loss\n\"75,50\n",
            "rows.csv": "z1,z2,loss\n75,50,10\n75,50,abc\n",
        }
        for name, text in files.items():
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        cases = [
            (["carmix", "site", "--tx", "none.csv", "--rx", "rx.csv", "--order", "3"],
             "carmix site: none.csv: cannot be opened for reading", "carmix site --help"),
            (["carmix", "site", "--tx", "bad_tx.csv", "--rx", "rx.csv", "--order", "3"],
             "carmix site: bad_tx.csv:2: the frequency 'abc' is not a number with Hz, kHz, MHz or GHz",
             "carmix site --help"),
            (["twotone", "cascade", "--stages", "chain.csv"],
             "twotone cascade: chain.csv:2: the gain 'x' is not a number", "twotone cascade --help"),
            (["twotone", "cascade", "--stages", "none.csv"],
             "twotone cascade: none.csv: cannot be read (No such file or directory)", "twotone cascade --help"),
            (["matchchart", "fit", "--load", "none.s1p", "--points", "2", "--network", "series-L"],
             "matchchart fit: none.s1p: cannot be opened for reading", "matchchart fit --help"),
            (["matchchart", "fit", "--load", "bad.s1p", "--points", "2", "--network", "series-L"],
             "matchchart fit: bad.s1p:2: a point of 2 values; a one-port point is a frequency and two values",
             "matchchart fit --help"),
            (["matchchart", "--load", "bad.s1p", "--points", "2"],
             "matchchart: bad.s1p:2: a point of 2 values; a one-port point is a frequency and two values",
             "matchchart --help"),
            (["matchchart", "amp", "--s2p", "none.s2p", "--at", "100"],
             "matchchart amp: none.s2p: cannot be opened for reading", "matchchart amp --help"),
            (["matchchart", "--design", "none.log"], "matchchart: none.log: cannot be opened for reading",
             "matchchart --help"),
            (["matchchart", "--design", "bad.log"],
             "matchchart: bad.log:1: the design has no check lines: it was not written whole by this version of "
             "matchchart, so it cannot be typed in", "matchchart --help"),
            (["tracecalc", "microstrip", "--w", "3", "--h", "1.6", "--substrate", "X", "--substrates", "subs.csv"],
             "tracecalc microstrip: subs.csv:1: the header must be name,er,tand,f_GHz,heights_mm,description",
             "tracecalc microstrip --help"),
            (["tracecalc", "microstrip", "--w", "3", "--h", "1.6", "--substrate", "X", "--substrates", "none.csv"],
             "tracecalc microstrip: none.csv: cannot be opened", "tracecalc microstrip --help"),
            (["lossnet", "--input", "none.csv"], "lossnet: none.csv: cannot be read: No such file or directory",
             "lossnet --help"),
            (["lossnet", "--input", "quoted.csv"], "lossnet: quoted.csv:2: a quoted field is not closed",
             "lossnet --help"),
        ]
        for words, message, help_command in cases:
            done = subprocess.run([program(words[0]), *words[1:]], cwd=folder, env=ENV, input=b"1\n",
                                  capture_output=True, timeout=60)
            name = " ".join(words)
            check(done.returncode == 2, f"{name}: status {done.returncode}")
            check(done.stdout == b"", f"{name}: something was written: {done.stdout[:80]!r}")
            check(done.stderr.decode() == message + hint.format(help_command), f"{name}: {done.stderr!r}")
        rows = subprocess.run([program("lossnet"), "--input", "rows.csv", "--csv"], cwd=folder, env=ENV,
                              capture_output=True, timeout=60)
        check(rows.returncode == 1, f"a failing row: status {rows.returncode}")
        lines = rows.stdout.decode().splitlines()
        check(len(lines) == 3 and "line 3: --loss 'abc' is not a number" in lines[2],
              f"a failing row fails its row alone, with its line: {rows.stdout!r}")


{"racer": racer, "concurrent_design": concurrent_design, "fit_targets": fit_targets, "file_size": file_size,
 "dump_kills": dump_kills,
 "bad_files": bad_files}[sys.argv[2]]()
sys.exit(1 if failures else 0)
