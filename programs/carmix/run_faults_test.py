#!/usr/bin/env python3
"""The built carmix under faults: kills during the report, Ctrl-C during a
search, a search that shows its progress, and a product table beyond memory.

usage: run_faults_test.py <carmix> kills|progress|memory
Each case runs in a fresh temporary folder and is bounded to a few seconds.
"""
import os
import random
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

        # The command line's listing of the same products: a message, exit 1.
        arguments = ["--window", "0.5:1.5", "--order", "100", "--carriers", "1,0,0,0,0,0,0"]
        done = subprocess.run([CARMIX, *arguments], cwd=folder, env=ENV, capture_output=True,
                              preexec_fn=limit_memory, timeout=60)
        err = done.stderr.decode()
        check(done.returncode == 1, f"command line: exit status 1 (status {done.returncode})")
        check(err.startswith("carmix: not enough memory for the product table after ") and err.count("\n") == 1,
              f"command line: one message on standard error: {err!r}")
        check(done.stdout == b"", "command line: nothing on standard output")


{"kills": kills, "progress": progress, "memory": memory}[sys.argv[2]]()
sys.exit(1 if failures else 0)
