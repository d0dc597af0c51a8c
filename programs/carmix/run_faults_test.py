#!/usr/bin/env python3
"""The built carmix under faults: kills during the report, Ctrl-C during a
search, a search that shows its progress, a product table beyond memory; the
command line's listing within 64 MB, its progress line and Ctrl-C; a file-size
limit during the report; temporary reports left by killed runs.

usage: run_faults_test.py <carmix> kills|progress|memory|listing_memory|memory_limit|command_line_stop|
       file_size|stale
Each case runs in a fresh temporary folder and is bounded to a few seconds.
"""
import fcntl
import json
import os
import pty
import random
import re
import resource
import select
import signal
import subprocess
import sys
import tempfile
import time

CARMIX = os.path.abspath(sys.argv[1])
ENV = dict(os.environ, LANG="C", LC_ALL="C", TERM="dumb")

# Window 440 to 460 at upper order 27: a report of some megabytes, whose file
# pass takes a good part of a second's run.
LONG_REPORT = b"440,460\n27\n/\ny\nn\n"
# An old report longer than the new one, whose lines cannot be mistaken for
# the new report's: a report mixed of the two would show them.
OLD_REPORT = b"".join(b"old report line %08d, not from this run\r\n" % i for i in range(200000))
# FA = 1 and six carriers at 0 in the window 0.5 to 1.5 at upper order 100:
# every combination with NxFa = 1 is a product, billions of them.
ENDLESS_PRODUCTS = b"0.5,1.5\n100\n1,0,0,0,0,0,0\ny\nn\n"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def leftovers(folder):
    return sorted(n for n in os.listdir(folder) if n != "CARMIX.OUT")


def start(folder, typed, **extra):
    process = subprocess.Popen([CARMIX], cwd=folder, env=ENV, stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **extra)
    process.stdin.write(typed)
    process.stdin.close()
    return process


def wait_for_report_pass(folder, process, deadline):
    """Waits until the new report's temporary file is there (or the run ends)."""
    while time.monotonic() < deadline and process.poll() is None:
        if leftovers(folder):
            return True
        time.sleep(0.0005)
    return False


def kills():
    """Kills at many moments of a run over an old report: the report file is
    always exactly the old report or exactly the complete new one."""
    with tempfile.TemporaryDirectory() as folder:
        started = time.monotonic()
        subprocess.run([CARMIX], cwd=folder, env=ENV, input=LONG_REPORT, stdout=subprocess.DEVNULL,
                       check=True, timeout=30)
        run_time = time.monotonic() - started
        new_report = read(os.path.join(folder, "CARMIX.OUT"))
    check(new_report != OLD_REPORT and len(new_report) > 1000000, "the new report is a long one")

    rng = random.Random(12)
    signals = [signal.SIGKILL, signal.SIGTERM, signal.SIGINT, signal.SIGHUP]
    outcomes = {"old": 0, "new": 0}
    for i in range(12):
        sig = signals[i % len(signals)]
        with tempfile.TemporaryDirectory() as folder:
            report = os.path.join(folder, "CARMIX.OUT")
            with open(report, "wb") as f:
                f.write(OLD_REPORT)
            process = start(folder, LONG_REPORT)
            if i % 2 == 0:
                # Within the file pass, at a random point of it.
                wait_for_report_pass(folder, process, time.monotonic() + 20)
                time.sleep(rng.uniform(0, run_time / 3))
            else:
                # Anywhere in the run.
                time.sleep(rng.uniform(0, run_time))
            process.send_signal(sig)
            status = process.wait(timeout=20)
            left = read(report)
            name = signal.Signals(sig).name
            check(left in (OLD_REPORT, new_report),
                  f"run {i} ({name}): CARMIX.OUT is neither the old nor the new report ({len(left)} bytes)")
            outcomes["old" if left == OLD_REPORT else "new"] += 1
            if sig != signal.SIGKILL:
                # Only a kill that allows no handler may leave the unfinished report.
                check(leftovers(folder) == [], f"run {i} ({name}): files left {leftovers(folder)}")
                check(status in (0, -sig), f"run {i} ({name}): ended with status {status}")
    print("kills leaving the old report:", outcomes["old"], " the new one:", outcomes["new"])
    check(outcomes["old"] > 0, "some kill landed before the report was complete")


def read_until(stream, wanted, deadline):
    """Reads the pipe until `wanted` shows or the deadline passes."""
    seen = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([stream], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(stream.fileno(), 1 << 16)
        if not chunk:
            break
        seen = seen[-4096:] + chunk
        if wanted in seen:
            return True, seen
    return False, seen


def progress():
    """A long search shows its progress within half a second, and Ctrl-C ends
    it with the console line ended and the old report untouched."""
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "CARMIX.OUT")
        with open(report, "wb") as f:
            f.write(OLD_REPORT)
        process = subprocess.Popen([CARMIX], cwd=folder, env=ENV, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        process.stdin.write(ENDLESS_PRODUCTS)
        process.stdin.close()
        shown, seen = read_until(process.stdout, b"processing", time.monotonic() + 5)
        check(shown, "the search started")
        started = time.monotonic()
        shown, seen = read_until(process.stdout, b"=ORDER", started + 0.5)
        check(shown, "a progress record within half a second of the search's start")
        # The progress goes on being shown while the search runs.
        shown, seen = read_until(process.stdout, b"=ORDER", time.monotonic() + 0.5)
        check(shown, "more progress records half a second later")

        process.send_signal(signal.SIGINT)
        rest = seen
        deadline = time.monotonic() + 2
        while time.monotonic() < deadline:
            ready, _, _ = select.select([process.stdout], [], [], 0.1)
            if ready:
                chunk = os.read(process.stdout.fileno(), 1 << 16)
                if not chunk:
                    break
                rest = rest[-4096:] + chunk
        status = process.wait(timeout=5)
        check(status == -signal.SIGINT, f"Ctrl-C ends the program by SIGINT (status {status})")
        check(rest.endswith(b"\r\n"), f"the progress line is ended: {rest[-120:]!r}")
        check(b"=ORDER" in rest[rest.rfind(b"\r", 0, len(rest) - 2):],
              "the last line is a progress record")
        check(read(report) == OLD_REPORT, "the old report is untouched")
        check(leftovers(folder) == [], f"files left {leftovers(folder)}")


def memory():
    """A product table that outgrows the memory ends the run with a failure
    report that says how far the search came, and exit status 1."""
    limit = 384 << 20

    def limit_memory():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "CARMIX.OUT")
        with open(report, "wb") as f:
            f.write(OLD_REPORT)
        process = subprocess.Popen([CARMIX], cwd=folder, env=ENV, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, preexec_fn=limit_memory)
        process.stdin.write(ENDLESS_PRODUCTS)
        process.stdin.close()
        tail = b""
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            ready, _, _ = select.select([process.stdout], [], [], 1)
            if ready:
                chunk = os.read(process.stdout.fileno(), 1 << 20)
                if not chunk:
                    break
                tail = tail[-4096:] + chunk
        if process.poll() is None:
            process.kill()
        status = process.wait()
        check(status == 1, f"exit status 1 (status {status})")
        text = tail.decode("ascii", "replace")
        at = text.rfind("? Error: ")
        message = text[at:].split("\r\n")[0] if at >= 0 else ""
        prefix = "? Error: not enough memory for the product table after "
        count = message[len(prefix):-len(" products")] if message.startswith(prefix) else ""
        check(message.endswith(" products") and count.isdigit() and int(count) > 1000000,
              f"the failure report names the products found: {text[-300:]!r}")
        # The progress line before it was ended, as before any failure report.
        check(text[at - 2:at] == "\r\n", "the report starts on a line of its own")
        check(read(report) == OLD_REPORT, "the old report is untouched")
        check(leftovers(folder) == [], f"files left {leftovers(folder)}")

        # The command line's listing of the same products, by either search
        # (forced, as it would take hours): a message, exit 1.
        arguments = ["--window", "0.5:1.5", "--order", "100", "--carriers", "1,0,0,0,0,0,0", "--force"]
        for extra in [[], ["--dialogue-search"]]:
            done = subprocess.run([CARMIX, *arguments, *extra], cwd=folder, env=ENV, capture_output=True,
                                  preexec_fn=limit_memory, timeout=60)
            err = done.stderr.decode()
            check(done.returncode == 1, f"command line {extra}: exit status 1 (status {done.returncode})")
            check(err.startswith("carmix: not enough memory for the product table after ") and err.count("\n") == 1,
                  f"command line {extra}: one message on standard error: {err!r}")
            check(done.stdout == b"", f"command line {extra}: nothing on standard output")


def listing_memory():
    """The dialogue's search at upper order 80 lists 776,928 products as a
    table, CSV and JSON alike within 64 MB of address space."""
    limit = 64 << 20

    def limit_memory():
        resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    arguments = ["--window", "449:451", "--order", "80", "--carriers",
                 "450.35,453.7,453.325,453.2,472.8375,444.6,460.3", "--dialogue-search"]
    # Lines before the first row, and lines per row, of each format.
    for extra, head, per_row in [([], 2, 1), (["--csv"], 1, 1), (["--json"], 2, 13)]:
        process = subprocess.Popen([CARMIX, *arguments, *extra], env=ENV, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, preexec_fn=limit_memory)
        lines = 0
        while True:
            chunk = process.stdout.read(1 << 20)
            if not chunk:
                break
            lines += chunk.count(b"\n")
        err = process.stderr.read()
        status = process.wait()
        check(status == 0 and err == b"", f"{extra}: status {status}, {err!r}")
        rows = (lines - head) // per_row
        check(rows == 776928, f"{extra}: {rows} rows ({lines} lines)")

    # The exact search's complete listing at order 80, streamed in frequency
    # order: every one of its 23,993,435 rows, in ascending frequency, the
    # peak resident memory under 64 MB.
    exact = [CARMIX, *arguments[:-1], "--csv"]
    process = subprocess.Popen(exact, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    rows = 0
    previous = b""
    ordered = True
    rest = b""
    process.stdout.readline()
    while True:
        chunk = process.stdout.read(1 << 22)
        if not chunk:
            break
        lines = (rest + chunk).split(b"\n")
        rest = lines.pop()
        rows += len(lines)
        # Frequencies have the same decimals, so that text order within one
        # width is numeric order; sampled every 4,096th row and at the ends.
        for line in lines[::4096] + lines[-1:]:
            value = line.split(b",", 1)[0]
            if (len(value), value) < (len(previous), previous):
                ordered = False
            previous = value
    err = process.stderr.read()
    _, code, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(code)
    check(process.returncode == 0 and err == b"", f"exact: status {process.returncode}, {err!r}")
    check(rows == 23993435, f"exact: {rows} rows")
    check(ordered, "exact: rows in ascending frequency")
    check(usage.ru_maxrss < 64 * 1024, f"exact: {usage.ru_maxrss // 1024} MB at the peak")
    print(f"exact listing at order 80: {rows} rows, peak {usage.ru_maxrss // 1024} MB")


def memory_limit():
    """The dialogue stops its table at the memory limit (CARMIX_MAX_MEMORY
    here, half the machine's memory by default) with the failure report it
    gives at the machine's end, having taken about that much; the command
    line refuses a listing whose estimated table passes --max-memory, naming
    both figures, and the estimate is within a factor of 2 of what a run of
    it takes."""
    limit = 64 << 20
    with tempfile.TemporaryDirectory() as folder:
        process = subprocess.Popen([CARMIX], cwd=folder, env={**ENV, "CARMIX_MAX_MEMORY": "64M"},
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        process.stdin.write(ENDLESS_PRODUCTS)
        process.stdin.close()
        # Only the tail is kept: a child started later takes this process's
        # peak memory as its own starting point.
        tail = b""
        while True:
            chunk = process.stdout.read(1 << 20)
            if not chunk:
                break
            tail = tail[-4096:] + chunk
        _, code, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(code)
        status = process.returncode
        peak = usage.ru_maxrss * 1024
        text = tail.decode("ascii", "replace")
        at = text.rfind("? Error: ")
        message = text[at:].split("\r\n")[0] if at >= 0 else ""
        table = limit // (32 + 12)
        check(status == 1, f"dialogue: exit status 1 (status {status})")
        check(message == f"? Error: not enough memory for the product table after {table} products",
              f"dialogue: the failure report at the limit: {message!r}")
        check(leftovers(folder) == [], f"files left {leftovers(folder)}")
    check(peak < limit + (24 << 20), f"dialogue: {peak >> 20} MB at the peak, the limit 64 MB")
    print(f"dialogue: the limit 64 MB, {table} products, peak {peak / 2**20:.0f} MB")

    carriers = "450.35,453.7,453.325,453.2,472.8375,444.6,460.3"
    for arguments in (["--order", "60"], ["--order", "80", "--dialogue-search"]):
        base = [CARMIX, "--window", "449:451", "--carriers", carriers, "--csv", *arguments]
        done = subprocess.run([*base, "--max-memory", "4MB"], env=ENV, capture_output=True, timeout=60)
        err = done.stderr.decode()
        found = re.search(r"would take about ([0-9.]+) MB \(some [0-9.e+]+ products\), more than the limit of "
                          r"4\.0 MB \(--max-memory", err)
        check(done.returncode == 2 and done.stdout == b"" and found is not None,
              f"{arguments}: refused with both figures, exit 2: {done.returncode} {err!r}")
        if found is None:
            continue
        estimate = float(found.group(1)) * (1 << 20)
        run = subprocess.Popen([*base, "--max-memory", "4MB", "--force"], env=ENV, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
        _, code, usage = os.wait4(run.pid, 0)
        run.returncode = status = os.waitstatus_to_exitcode(code)
        measured = usage.ru_maxrss * 1024
        check(status == 0, f"{arguments}: forced past the limit, status {status}")
        check(measured / 2 < estimate < measured * 2,
              f"{arguments}: estimated {estimate / 2**20:.0f} MB, measured {measured / 2**20:.0f} MB")
        print(f"{arguments}: estimated {estimate / 2**20:.0f} MB, measured peak {measured / 2**20:.0f} MB")


def command_line_stop():
    """A long command-line search shows its progress on a terminal after the
    first second, none where standard error is not a terminal, and Ctrl-C
    stops it cleanly: one message, nothing on standard output."""
    arguments = ["--window", "449:451", "--order", "200", "--carriers",
                 "450.35,453.7,453.325,453.2,472.8375,444.6,460.3", "--hits", "--force"]
    leader, follower = pty.openpty()
    process = subprocess.Popen([CARMIX, *arguments], env=ENV, stdout=subprocess.PIPE, stderr=follower,
                               stdin=subprocess.DEVNULL)
    os.close(follower)
    started = time.monotonic()
    seen = b""
    first = None
    while time.monotonic() < started + 30 and b"of the search done" not in seen:
        ready, _, _ = select.select([leader], [], [], 0.1)
        if ready:
            seen += os.read(leader, 4096)
            if first is None:
                first = time.monotonic() - started
    check(b"products, " in seen and b"% of the search done" in seen, f"a progress line: {seen!r}")
    check(first is not None and first >= 0.9, f"the first progress after a second ({first})")
    process.send_signal(signal.SIGINT)
    out = process.stdout.read()
    status = process.wait(timeout=30)
    rest = b""
    while True:
        try:
            ready, _, _ = select.select([leader], [], [], 0.5)
            if not ready:
                break
            chunk = os.read(leader, 4096)
        except OSError:
            break
        if not chunk:
            break
        rest += chunk
    os.close(leader)
    check(status == 130, f"Ctrl-C: exit status 130 ({status})")
    check(out == b"", f"Ctrl-C: nothing on standard output ({out[:200]!r})")
    check(b"interrupted by Ctrl-C after " in rest and b"nothing written" in rest, f"Ctrl-C message: {rest!r}")
    # The progress line is wiped before the message.
    check(rest.find(b"\r\x1b[K") < rest.find(b"interrupted"), f"line wiped first: {rest!r}")

    # Ctrl-C while a long listing is being written: it ends at a row's end,
    # the JSON document closed, with how many rows were written.
    listing = ["--window", "449:451", "--order", "60", "--carriers",
               "450.35,453.7,453.325,453.2,472.8375,444.6,460.3", "--json"]
    counted = subprocess.run([CARMIX, *listing, "--hits"], env=ENV, capture_output=True, timeout=60)
    total = json.loads(counted.stdout)[0]["Hits"]
    process = subprocess.Popen([CARMIX, *listing], env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    first = process.stdout.read(1 << 16)
    process.send_signal(signal.SIGINT)
    rest = process.stdout.read()
    err = process.stderr.read().decode()
    status = process.wait(timeout=60)
    check(status == 130, f"Ctrl-C while writing: exit status 130 ({status})")
    try:
        rows = json.loads(first + rest)
    except ValueError as error:
        rows = None
        check(False, f"Ctrl-C while writing: the JSON is whole ({error}): ...{(first + rest)[-200:]!r}")
    if rows is not None:
        check(0 < len(rows) < total, f"Ctrl-C while writing: {len(rows)} of {total} rows")
        check(f"interrupted by Ctrl-C after {len(rows)} of {total} rows" in err, f"Ctrl-C while writing: {err!r}")

    # Standard error a pipe: no progress line, only the time limit's message.
    done = subprocess.run([CARMIX, *arguments, "--time-limit", "1.5"], env=ENV, capture_output=True, timeout=60)
    check(done.returncode == 1 and done.stdout == b"", f"time limit: {done.returncode} {done.stdout[:100]!r}")
    check(done.stderr.decode().count("\n") == 1 and "time limit of 1.5 s" in done.stderr.decode() and
          "\r" not in done.stderr.decode(), f"time limit message alone: {done.stderr!r}")


def file_size():
    """Under a file-size limit the report's write fails as a full device:
    the dialogue's failure report, exit status 1, no death by SIGXFSZ, the
    old report untouched and no temporary file left."""
    limit = 256 << 10

    def limit_file_size():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "CARMIX.OUT")
        with open(report, "wb") as f:
            f.write(OLD_REPORT[:limit // 2])
        done = subprocess.run([CARMIX], cwd=folder, env=ENV, input=LONG_REPORT, capture_output=True,
                              preexec_fn=limit_file_size, timeout=60)
        check(done.returncode == 1, f"exit status 1 (status {done.returncode})")
        text = done.stdout.decode("ascii", "replace")
        check("? Error: Device full error in file CARMIX.OUT" in text, f"the failure report: {text[-300:]!r}")
        check(read(report) == OLD_REPORT[:limit // 2], "the old report is untouched")
        check(leftovers(folder) == [], f"files left {leftovers(folder)}")


def stale():
    """At start the dialogue removes temporary reports that no live run
    holds and says so on standard error; a held one, a young one, a link
    and other names stay; the dialogue's own bytes are those of a run
    without them."""
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as clean:
        def plant(name, age=60):
            path = os.path.join(folder, name)
            with open(path, "wb") as f:
                f.write(b"part of a report\r\n")
            os.utime(path, (time.time() - age, time.time() - age))
            return path

        dead = [plant("CARMIX.OUT.carmix-a1B2c3"), plant("CARMIX.OUT.carmix-ZZZZZZ")]
        young = plant("CARMIX.OUT.carmix-yOuNg1", age=0)
        held = plant("CARMIX.OUT.carmix-held01")
        holder = open(held, "rb")
        fcntl.flock(holder, fcntl.LOCK_EX)
        # A user's own files of like names stay: "CARMIX.OUT.backup" too.
        others = [plant("CARMIX.OUT.carmix-toolong1"), plant("CARMIX.OUT.carmix-a-b_c1"),
                  plant("OTHER.OUT.matchchart-a1B2c3"), plant("CARMIX.OUT.backup"), plant("CARMIX.OUT.a1B2c3")]
        target = plant("victim")
        os.symlink(target, os.path.join(folder, "CARMIX.OUT.carmix-link01"))
        typed = b"449,451\n3\n/\nn\n449,451\n3\n/\ny\nn\n"
        done = subprocess.run([CARMIX], cwd=folder, env=ENV, input=typed, capture_output=True, timeout=60)
        plain = subprocess.run([CARMIX], cwd=clean, env=ENV, input=typed, capture_output=True, timeout=60)
        holder.close()
        check(done.returncode == 0, f"status {done.returncode}")
        check(done.stdout == plain.stdout, "the dialogue's bytes are those of a run without stale files")
        for path in dead:
            check(not os.path.exists(path), f"{path} removed")
        err = done.stderr.decode()
        check(sorted(err.splitlines()) ==
              sorted(f"carmix: removed {os.path.basename(p)}, a report left unfinished by a run that ended"
                     for p in dead), f"standard error names each: {err!r}")
        for path in [young, held, target, os.path.join(folder, "CARMIX.OUT.carmix-link01")] + others:
            check(os.path.lexists(path), f"{path} stays")
        check(plain.stderr == b"", f"no note without stale files: {plain.stderr!r}")


{"file_size": file_size, "stale": stale, "kills": kills, "progress": progress, "memory": memory, "listing_memory": listing_memory,
 "command_line_stop": command_line_stop, "memory_limit": memory_limit}[sys.argv[2]]()
sys.exit(1 if failures else 0)
