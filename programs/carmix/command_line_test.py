#!/usr/bin/env python3
"""carmix's command line end to end: the built program's table, CSV and JSON
against rows worked out by hand and against an independent search written
here (every combination, 32-bit sums in carrier order, a stable sort by
frequency, the notes from their rules); --hits, the empty listing, usage
errors, --help and --version.

usage: command_line_test.py <carmix>
"""
import csv
import io
import json
import os
import struct
import subprocess
import sys

CARMIX = sys.argv[1]
NAMES = ["NxFa", "NxFb", "NxFc", "NxFd", "NxFe", "NxFo1", "NxFo2"]
HEADS = ["F_MHz"] + NAMES + ["No", "Note"]
INITIAL = "450.35,453.7,453.325,453.2,472.8375,444.6,460.3"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(*arguments):
    done = subprocess.run([CARMIX, *arguments], capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def note(n):
    """The note's two halves from the coefficients' sizes."""
    a = [abs(c) for c in n[:5]]
    o1, o2 = abs(n[5]), abs(n[6])
    if sum(a) == 0:
        return "IN" + ("OO" if o1 and o2 else "O1" if o1 else "O2" if o2 else "--")
    if o1 == 0 and o2 == 0:
        return "-EX-"
    if o2 == 0:
        return "M1--"
    if o1 == 0:
        return "M2--"
    if o1 != 1 or o2 != 1:
        return "----"
    if all(x in (0, 1) for x in a) and sum(a) in (1, 2):
        letters = "".join("ABCDE"[i] for i in range(5) if a[i])
        return "MM" + ("<" + letters if len(letters) == 1 else letters)
    return "MM--"


def search(carriers, FL, FU, upper):
    """Every combination, coefficients from +M down to -M, FA outermost; the
    carriers not given keep 0."""
    M = upper // 7 + 2
    values = [f32(c) for c in carriers] + [0.0] * (7 - len(carriers))
    ranges = [range(M, -M - 1, -1) if k < len(carriers) else [0] for k in range(7)]
    FL, FU = f32(FL), f32(FU)
    found = []

    def walk(k, n):
        if k == 7:
            order = sum(abs(c) for c in n)
            if order < 1 or order > upper:
                return
            F = f32(n[0] * values[0])
            for j in range(1, 7):
                F = f32(F + f32(n[j] * values[j]))
            if F > 0 and FL <= F <= FU:
                found.append((F, tuple(n), order))
            return
        for c in ranges[k]:
            walk(k + 1, n + [c])

    walk(0, [])
    found.sort(key=lambda p: p[0])  # stable
    return [{"F": F, **dict(zip(NAMES, n)), "No": order, "Note": note(n)} for F, n, order in found]


def same_rows(got, expected, what):
    check(len(got) == len(expected), f"{what}: {len(got)} rows, expected {len(expected)}")
    for i, (g, e) in enumerate(zip(got, expected)):
        ok = (list(g.keys()) == HEADS and f32(float(g["F_MHz"])) == e["F"] and
              all(int(g[k]) == e[k] for k in NAMES + ["No"]) and g["Note"] == e["Note"])
        check(ok, f"{what}: row {i + 1} is {g}, expected {e}")
        if not ok:
            break


def listing_json(*arguments):
    status, out, err = run(*arguments, "--json")
    check(status == 0 and err == "", f"{arguments}: status {status}, {err!r}")
    return json.loads(out)


def listing_csv(*arguments):
    status, out, err = run(*arguments, "--csv")
    check(status == 0 and err == "", f"{arguments}: status {status}, {err!r}")
    check(out.endswith("\n") and "\r" not in out, "CSV lines end in LF")
    return list(csv.DictReader(io.StringIO(out, newline="")))


def listing_table(*arguments):
    status, out, err = run(*arguments)
    check(status == 0 and err == "", f"{arguments}: status {status}, {err!r}")
    lines = out.splitlines()
    check(lines[0].split() == ["F"] + HEADS[1:], f"table heads {lines[0]!r}")
    check(lines[1].split() == ["MHz"], f"table units {lines[1]!r}")
    return [dict(zip(HEADS, line.split())) for line in lines[2:]]


# By hand: FA = 10 and FB = 11 alone in 8.5 to 9.5: 2 FA - FB = 9 (order 3),
# also at upper order 4, since the carriers not given take no part.
TEN_ELEVEN = [{"F": 9.0, "NxFa": 2, "NxFb": -1, "NxFc": 0, "NxFd": 0, "NxFe": 0, "NxFo1": 0, "NxFo2": 0,
               "No": 3, "Note": "-EX-"}]
# By hand: the same with the five others given as 0 MHz at upper order 4:
# eleven rows at 9, a +-1 on each zero carrier in discovery order.
def ten_eleven_zeros():
    rows = []
    for k, sign in [(2, 1), (3, 1), (4, 1), (5, 1), (6, 1), (None, 0), (6, -1), (5, -1), (4, -1), (3, -1), (2, -1)]:
        n = [2, -1, 0, 0, 0, 0, 0]
        if k is not None:
            n[k] = sign
        order = 3 + (k is not None)
        rows.append({"F": 9.0, **dict(zip(NAMES, n)), "No": order,
                     "Note": "M1--" if k == 5 else "M2--" if k == 6 else "-EX-"})
    return rows


CASES = [
    (["--window", "8.5:9.5", "--order", "3", "--carriers", "10,11"], TEN_ELEVEN),
    (["--window", "8.5:9.5", "--order", "4", "--carriers", "10,11"], TEN_ELEVEN),
    # Prefixes and units: the same carriers and window in other words.
    (["--window", "8500k:9.5MHz", "--order", "4", "--carriers", "10MHz,11000kHz"], TEN_ELEVEN),
    (["--window", "8.5:9.5", "--order", "4", "--carriers", "10,11,0,0,0,0,0"], ten_eleven_zeros()),
]
for arguments, expected in CASES:
    check(search([10, 11] + [0] * (len(expected) > 1) * 5, 8.5, 9.5, int(arguments[3])) == expected,
          f"the independent search agrees with the hand rows of {arguments}")
    same_rows(listing_json(*arguments), expected, f"JSON {arguments}")
    same_rows(listing_csv(*arguments), expected, f"CSV {arguments}")
    same_rows(listing_table(*arguments), expected, f"table {arguments}")

# Against the independent search: the dialogue's carriers, and three of them.
INDEPENDENT = [
    ([450.35, 453.7, 453.325, 453.2, 472.8375, 444.6, 460.3], "449:451", 449.0, 451.0, 3),
    ([450.35, 453.7, 453.325, 453.2, 472.8375, 444.6, 460.3], "1:20", 1.0, 20.0, 5),
    ([450.35, 453.7, 444.6], "440:460", 440.0, 460.0, 9),
]
for carriers, window, FL, FU, upper in INDEPENDENT:
    expected = search(carriers, FL, FU, upper)
    check(len(expected) > 5, f"{window} up to {upper} finds products")
    arguments = ["--window", window, "--order", str(upper), "--carriers", ",".join(map(str, carriers))]
    same_rows(listing_json(*arguments), expected, f"JSON {arguments}")
    same_rows(listing_csv(*arguments), expected, f"CSV {arguments}")

# The dialogue's own listing of window 449 to 451 at upper order 3, as its
# transcript shows it: the same rows, F as F8.3.
TRANSCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "transcripts", "products_listed.case")
with open(TRANSCRIPT) as f:
    text = f.read()
console_pass = text[text.index("--- output"):]
console_pass = console_pass[:console_pass.index("\n---", 1)]
shown = []
for line in console_pass.splitlines():
    fields = line.replace("\\r\\n", "").split()
    if len(fields) == 11 and fields[0].isdigit() and "." in fields[1]:
        shown.append(fields[1:])
rows = listing_json("--window", "449:451", "--order", "3", "--carriers", INITIAL)
check(len(shown) == 7, f"the transcript lists seven products ({len(shown)})")
check([[f"{r['F_MHz']:.3f}"] + [str(r[k]) for k in NAMES + ["No"]] + [r["Note"]] for r in rows] == shown,
      f"the rows the dialogue lists: {rows} against {shown}")

# --hits: one row per upper order, counted by hand above.
status, out, err = run("--window", "8.5:9.5", "--order", "2:4:1", "--carriers", "10,11,0,0,0,0,0", "--hits", "--json")
check(status == 0, f"--hits status {status} {err!r}")
check(json.loads(out) == [{"Order": 2, "Hits": 0}, {"Order": 3, "Hits": 1, "LowestNo": 3},
                          {"Order": 4, "Hits": 11, "LowestNo": 3}], f"--hits rows {out!r}")
for carriers, window, FL, FU, upper in INDEPENDENT:
    status, out, err = run("--window", window, "--order", str(upper), "--carriers", ",".join(map(str, carriers)),
                           "--hits", "--csv")
    expected = search(carriers, FL, FU, upper)
    check(out == f"Order,Hits,LowestNo\n{upper},{len(expected)},{min(r['No'] for r in expected)}\n",
          f"--hits CSV {out!r}")

# Nothing in the window: the table says so, CSV keeps its header, JSON is empty.
nothing = ["--window", "449.575:449.625", "--order", "2", "--carriers", INITIAL]
check(run(*nothing) == (0, "no products in the window\n", ""), f"empty table {run(*nothing)}")
check(run(*nothing, "--csv") == (0, ",".join(HEADS) + "\n", ""), f"empty CSV {run(*nothing, '--csv')}")
check(run(*nothing, "--json")[:2] == (0, "[]\n"), f"empty JSON {run(*nothing, '--json')}")

# Usage errors: one message on standard error naming the fault, exit 2, no output.
USAGE = [
    (["--window", "449:451", "--order", "3", "--carriers", "1,2,3,4,5,6,7,8"], "one to seven carriers"),
    (["--window", "451:449", "--order", "3", "--carriers", "1"], "lower edge is above the upper edge"),
    (["--window", "449", "--order", "3", "--carriers", "1"], "FL:FU"),
    (["--window", "449:4x1", "--order", "3", "--carriers", "1"], "upper edge '4x1'"),
    (["--window", "449pF:451", "--order", "3", "--carriers", "1"], "takes a frequency (Hz), not F"),
    (["--window", "449:451", "--order", "0", "--carriers", "1"], "from 1"),
    (["--window", "449:451", "--order", "2.5", "--carriers", "1"], "whole number"),
    (["--window", "449:451", "--order", "3:5:1", "--carriers", "1"], "needs --hits"),
    (["--window", "449:451", "--order", "3", "--carriers", "1,2nH"], "--carriers"),
    (["--window", "449:451", "--order", "3"], "--carriers"),
    (["--window", "449:451", "--order", "3", "--carriers", "1", "--frobnicate"], "--frobnicate"),
]
for arguments, wanted in USAGE:
    status, out, err = run(*arguments)
    check(status == 2 and out == "" and wanted in err and "--help" in err,
          f"{arguments}: status {status}, out {out!r}, err {err!r}")

status, out, err = run("--help")
check(status == 0 and "--window" in out and "--hits" in out and "carmix --window 449:451" in out, f"--help {out!r}")
status, out, err = run("--version")
check(status == 0 and out.startswith("carmix (rfkit) "), f"--version {out!r}")

sys.exit(1 if failures else 0)
