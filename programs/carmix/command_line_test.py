#!/usr/bin/env python3
"""carmix's command line end to end: the built program's table, CSV and JSON
against rows worked out by hand and against two independent searches written
here: the complete one in exact decimal arithmetic (every coefficient vector
up to the order), and the dialogue's (coefficients within M, 32-bit sums in
carrier order, a stable sort by frequency), for --dialogue-search; the notes
from their rules; --hits, the empty listing, the size estimate and --force,
a time limit, usage errors, --help and --version.

usage: command_line_test.py <carmix>
"""
import csv
import io
import itertools
from decimal import Decimal
import json
from fractions import Fraction
import os
import struct
import subprocess
import sys

CARMIX = sys.argv[1]
NAMES = ["NxFa", "NxFb", "NxFc", "NxFd", "NxFe", "NxFo1", "NxFo2"]
HEADS = ["F_MHz"] + NAMES + ["No", "Note", "model"]
TABLE_HEADS = ["F"] + NAMES + ["No", "Note", "model"]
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
    return [{"F": F, **dict(zip(NAMES, n)), "No": order, "Note": note(n), "model": "dialogue"}
            for F, n, order in found]


def exact_search(carriers, FL, FU, upper):
    """Every coefficient vector of the carriers given with an order from 1 to
    `upper`, the frequency summed in exact decimals; ascending frequency, equal
    frequencies with the coefficients from the largest down, FA's first."""
    values = [Decimal(str(c)) for c in carriers]
    FL, FU = Decimal(str(FL)), Decimal(str(FU))
    found = []
    for n in itertools.product(range(upper, -upper - 1, -1), repeat=len(values)):
        order = sum(abs(c) for c in n)
        if order < 1 or order > upper:
            continue
        F = sum(c * v for c, v in zip(n, values))
        if F > 0 and FL <= F <= FU:
            found.append((F, tuple(n) + (0,) * (7 - len(n)), order))
    found.sort(key=lambda p: p[0])  # stable: discovery order among equals
    return [{"F": F, **dict(zip(NAMES, n)), "No": order, "Note": note(n), "model": "exact"}
            for F, n, order in found]


def same_frequency(text, expected):
    """The exact search's F is the decimal itself; the dialogue's the float."""
    if isinstance(expected, Decimal):
        return Decimal(str(text)) == expected
    return f32(float(text)) == expected


def same_rows(got, expected, what, heads=HEADS):
    check(len(got) == len(expected), f"{what}: {len(got)} rows, expected {len(expected)}")
    for i, (g, e) in enumerate(zip(got, expected)):
        ok = (list(g.keys()) == heads and same_frequency(g[heads[0]], e["F"]) and
              all(int(g[k]) == e[k] for k in NAMES + ["No"]) and g["Note"] == e["Note"] and
              g["model"] == e["model"])
        check(ok, f"{what}: row {i + 1} is {g}, expected {e}")
        if not ok:
            break


def listing_json(*arguments):
    status, out, err = run(*arguments, "--json")
    check(status == 0 and err == "", f"{arguments}: status {status}, {err!r}")
    # Numbers kept as their text, so that a decimal is compared as written.
    return json.loads(out, parse_float=Decimal, parse_int=int)


def listing_csv(*arguments):
    status, out, err = run(*arguments, "--csv")
    check(status == 0 and err == "", f"{arguments}: status {status}, {err!r}")
    check(out.endswith("\n") and "\r" not in out, "CSV lines end in LF")
    return list(csv.DictReader(io.StringIO(out, newline="")))


def listing_table(*arguments):
    status, out, err = run(*arguments)
    check(status == 0 and err == "", f"{arguments}: status {status}, {err!r}")
    lines = out.splitlines()
    check(lines[0].split() == TABLE_HEADS, f"table heads {lines[0]!r}")
    check(lines[1].split() == ["MHz"], f"table units {lines[1]!r}")
    return [dict(zip(TABLE_HEADS, line.split())) for line in lines[2:]]


# By hand: FA = 10 and FB = 11 alone in 8.5 to 9.5: 2 FA - FB = 9 (order 3),
# also at upper order 4, since the carriers not given take no part.
def ten_eleven(model):
    F = Decimal(9) if model == "exact" else 9.0
    return [{"F": F, "NxFa": 2, "NxFb": -1, "NxFc": 0, "NxFd": 0, "NxFe": 0, "NxFo1": 0, "NxFo2": 0,
             "No": 3, "Note": "-EX-", "model": model}]


# By hand: the same with the five others given as 0 MHz at upper order 4:
# eleven rows at 9, a +-1 on each zero carrier, the larger coefficients first.
def ten_eleven_zeros(model):
    rows = []
    for k, sign in [(2, 1), (3, 1), (4, 1), (5, 1), (6, 1), (None, 0), (6, -1), (5, -1), (4, -1), (3, -1), (2, -1)]:
        n = [2, -1, 0, 0, 0, 0, 0]
        if k is not None:
            n[k] = sign
        order = 3 + (k is not None)
        rows.append({"F": Decimal(9) if model == "exact" else 9.0, **dict(zip(NAMES, n)), "No": order,
                     "Note": "M1--" if k == 5 else "M2--" if k == 6 else "-EX-", "model": model})
    return rows


def carriers_of(arguments):
    return arguments[arguments.index("--carriers") + 1]


CASES = [
    (["--window", "8.5:9.5", "--order", "3", "--carriers", "10,11"], ten_eleven),
    (["--window", "8.5:9.5", "--order", "4", "--carriers", "10,11"], ten_eleven),
    # Prefixes and units: the same carriers and window in other words.
    (["--window", "8500k:9.5MHz", "--order", "4", "--carriers", "10MHz,11000kHz"], ten_eleven),
    (["--window", "8.5:9.5", "--order", "4", "--carriers", "10,11,0,0,0,0,0"], ten_eleven_zeros),
]
for arguments, rows in CASES:
    carriers = [10, 11] + [0] * (len(rows("exact")) > 1) * 5
    upper = int(arguments[3])
    check(search(carriers, 8.5, 9.5, upper) == rows("dialogue"),
          f"the independent dialogue search agrees with the hand rows of {arguments}")
    check(exact_search(carriers, 8.5, 9.5, upper) == rows("exact"),
          f"the independent exact search agrees with the hand rows of {arguments}")
    for extra, model in [([], "exact"), (["--dialogue-search"], "dialogue")]:
        expected = rows(model)
        same_rows(listing_json(*arguments, *extra), expected, f"JSON {arguments} {extra}")
        same_rows(listing_csv(*arguments, *extra), expected, f"CSV {arguments} {extra}")
        same_rows(listing_table(*arguments, *extra), expected, f"table {arguments} {extra}", TABLE_HEADS)

# Products that coefficients within M miss, and 32-bit sums that lose or
# invent one: the exact search finds exactly what decimal arithmetic gives.
# By hand: 3 FA = 30; 3 FA - 2 FB = 8; FA - FC + FE = 1842.5125 and
# 2 FB - FA = 1842.5125 exactly; at 10000.001 .. 10000.003 each carrier, and
# 2 FB - FC = 10000.001, FA - FB + FC = 10000.002, 2 FB - FA = 10000.003.
MISSED = [
    (["--window", "29.5:30.5", "--order", "3", "--carriers", "10"], [("30", (3,))]),
    (["--window", "7.5:8.5", "--order", "5", "--carriers", "10,11"], [("8", (3, -2))]),
    (["--window", "1842.5125:1842.5125", "--order", "5",
      "--carriers", "1840.1125,1841.3125,1843.5125,1844.7375,1845.9125"],
     [("1842.5125", (1, 0, -1, 0, 1)), ("1842.5125", (-1, 2, 0, 0, 0))]),
    (["--window", "10000.001:10000.003", "--order", "3", "--carriers", "10000.001,10000.002,10000.003"],
     [("10000.001", (1, 0, 0)), ("10000.001", (0, 2, -1)), ("10000.002", (1, -1, 1)),
      ("10000.002", (0, 1, 0)), ("10000.003", (0, 0, 1)), ("10000.003", (-1, 2, 0))]),
]
for arguments, by_hand in MISSED:
    window = arguments[1].split(":")
    carriers = carriers_of(arguments).split(",")
    expected = exact_search(carriers, window[0], window[1], int(arguments[3]))
    check([(r["F"], tuple(r[k] for k in NAMES[:len(carriers)])) for r in expected] ==
          [(Decimal(F), n) for F, n in by_hand], f"the exact search finds the hand products of {arguments}")
    rows = listing_csv(*arguments)
    same_rows(rows, expected, f"CSV {arguments}")
    # F is written with the carriers' decimals, exactly.
    check([r["F_MHz"] for r in rows] == [F for F, _ in by_hand], f"F as the decimals: {rows}")
    table = listing_table(*arguments)
    check([r["F"] for r in table] == [F for F, _ in by_hand], f"table F as the decimals: {table}")
# The dialogue's search at the same cases, as its bound and its sums give them.
for arguments, _ in MISSED:
    window = arguments[1].split(":")
    carriers = [float(c) for c in carriers_of(arguments).split(",")]
    same_rows(listing_json(*arguments, "--dialogue-search"),
              search(carriers, float(window[0]), float(window[1]), int(arguments[3])),
              f"JSON {arguments} --dialogue-search")

# Against the independent searches: the dialogue's carriers, and three of them.
INDEPENDENT = [
    ([450.35, 453.7, 453.325, 453.2, 472.8375, 444.6, 460.3], "449:451", 449.0, 451.0, 3),
    ([450.35, 453.7, 453.325, 453.2, 472.8375, 444.6, 460.3], "1:20", 1.0, 20.0, 4),
    ([450.35, 453.7, 444.6], "440:460", 440.0, 460.0, 9),
    ([1.5, 2.25], "0.001:40", 0.001, 40.0, 12),
]
for carriers, window, FL, FU, upper in INDEPENDENT:
    arguments = ["--window", window, "--order", str(upper), "--carriers", ",".join(map(str, carriers))]
    expected = exact_search(carriers, FL, FU, upper)
    check(len(expected) > 5, f"{window} up to {upper} finds products")
    same_rows(listing_json(*arguments), expected, f"JSON {arguments}")
    same_rows(listing_csv(*arguments), expected, f"CSV {arguments}")
    expected = search(carriers, FL, FU, upper)
    same_rows(listing_json(*arguments, "--dialogue-search"), expected, f"JSON {arguments} --dialogue-search")
    same_rows(listing_csv(*arguments, "--dialogue-search"), expected, f"CSV {arguments} --dialogue-search")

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
rows = listing_json("--window", "449:451", "--order", "3", "--carriers", INITIAL, "--dialogue-search")
check(len(shown) == 7, f"the transcript lists seven products ({len(shown)})")
check([[f"{f32(float(r['F_MHz'])):.3f}"] + [str(r[k]) for k in NAMES + ["No"]] + [r["Note"]] for r in rows] == shown,
      f"the rows the dialogue lists: {rows} against {shown}")

# --hits: one row per upper order, counted by hand above.
for extra, model in [([], "exact"), (["--dialogue-search"], "dialogue")]:
    status, out, err = run("--window", "8.5:9.5", "--order", "2:4:1", "--carriers", "10,11,0,0,0,0,0", "--hits",
                           "--json", *extra)
    check(status == 0, f"--hits status {status} {err!r}")
    check(json.loads(out) == [{"Order": 2, "Hits": 0, "model": model},
                              {"Order": 3, "Hits": 1, "LowestNo": 3, "model": model},
                              {"Order": 4, "Hits": 11, "LowestNo": 3, "model": model}], f"--hits rows {out!r}")
for carriers, window, FL, FU, upper in INDEPENDENT:
    for extra, model, expected in [([], "exact", exact_search(carriers, FL, FU, upper)),
                                   (["--dialogue-search"], "dialogue", search(carriers, FL, FU, upper))]:
        status, out, err = run("--window", window, "--order", str(upper), "--carriers", ",".join(map(str, carriers)),
                               "--hits", "--csv", *extra)
        check(out == f"Order,Hits,LowestNo,model\n{upper},{len(expected)},{min(r['No'] for r in expected)},{model}\n",
              f"--hits CSV {out!r}")

# Nothing in the window: the table says so, CSV keeps its header, JSON is empty.
nothing = ["--window", "449.575:449.625", "--order", "2", "--carriers", INITIAL]
for extra in [[], ["--dialogue-search"]]:
    check(run(*nothing, *extra) == (0, "no products in the window\n", ""), f"empty table {run(*nothing)}")
    check(run(*nothing, "--csv", *extra) == (0, ",".join(HEADS) + "\n", ""), f"empty CSV {run(*nothing, '--csv')}")
    check(run(*nothing, "--json", *extra)[:2] == (0, "[]\n"), f"empty JSON {run(*nothing, '--json')}")

# The listing is streamed in stretches of the window, as many products at a
# time as --max-memory leaves room for: 2.7 million rows in one or two
# stretches or in dozens, the same bytes, every row valid (its frequency the
# sum of its coefficients times the carriers, within the window and the
# order), strictly ascending, as many as --hits counts.
stretched = ["--window", "449:451", "--order", "55", "--carriers", INITIAL, "--csv"]
status, whole, err = run(*stretched)
check(status == 0 and err == "", f"order 55: {status} {err!r}")
status, pieces, err = run(*stretched, "--max-memory", "8MB")
check(status == 0 and err == "" and pieces == whole, f"order 55 in small stretches: {status} {err!r}")
counted = json.loads(run(*stretched[:-1], "--hits", "--json")[1])[0]["Hits"]
rows = whole.splitlines()[1:]
check(len(rows) == counted, f"order 55: {len(rows)} rows, --hits {counted}")
carriers = [Fraction(x) for x in INITIAL.split(",")]
previous = None
for line in rows[::97] + rows[-3:]:
    fields = line.split(",")
    n = [int(x) for x in fields[1:8]]
    F = Fraction(fields[0])
    key = (F, [-x for x in n])
    check(F == sum(c * f for c, f in zip(n, carriers)) and 449 <= F <= 451 and sum(map(abs, n)) <= 55,
          f"order 55: row {line}")
    check(previous is None or previous < key, f"order 55: rows out of order at {line}")
    previous = key

# A search of hours is refused with its size unless --force asks for it;
# a time limit then stops it with nothing written.
long_search = ["--window", "449:451", "--order", "200", "--carriers", INITIAL, "--hits"]
status, out, err = run(*long_search)
check(status == 2 and out == "" and "would take about" in err and "--force" in err, f"long search: {err!r}")
status, out, err = run(*long_search, "--force", "--time-limit", "0.5")
check(status == 1 and out == "" and "time limit of 0.5 s" in err and "nothing written" in err,
      f"time limit: {status} {out!r} {err!r}")
status, out, err = run("--window", "449:451", "--order", "300", "--carriers", INITIAL, "--dialogue-search")
check(status == 2 and "would take about" in err, f"long dialogue search: {err!r}")

# Usage errors: one message on standard error naming the fault, exit 2, no output.
USAGE = [
    (["--window", "449:451", "--order", "3", "--carriers", "1,2,3,4,5,6,7,8"], "one to seven carriers"),
    (["--window", "451:449", "--order", "3", "--carriers", "1"], "lower edge is above the upper edge"),
    (["--window", "449:451", "--order", "3", "--carriers", "1.0000000001"], "more digits than a millihertz"),
    (["--window", "449.0000000001:451", "--order", "3", "--carriers", "1"], "more digits than a millihertz"),
    (["--window", "449:451", "--order", "3", "--carriers", "1e10MHz"], "beyond the largest frequency"),
    (["--window", "449:451", "--order", "5", "--carriers", "1e9MHz"], "64-bit"),
    (["--window", "449", "--order", "3", "--carriers", "1"], "FL:FU"),
    (["--window", "449:4x1", "--order", "3", "--carriers", "1"], "upper edge '4x1'"),
    (["--window", "449pF:451", "--order", "3", "--carriers", "1"], "takes a frequency (Hz), not F"),
    (["--window", "449:451", "--order", "0", "--carriers", "1"], "from 1"),
    (["--window", "449:451", "--order", "2147483647", "--carriers", "1"], "at most 32767"),
    (["--window", "449:451", "--order", "32768", "--carriers", "1", "--dialogue-search"], "at most 32767"),
    (["--window", "449:451", "--order", "2.5", "--carriers", "1"], "whole number"),
    (["--window", "449:451", "--order", "3:5:1", "--carriers", "1"], "needs --hits"),
    (["--window", "449:451", "--order", "3", "--carriers", "1,2nH"], "--carriers"),
    (["--window", "449:451", "--order", "3"], "--carriers"),
    (["--window", "449:451", "--order", "3", "--carriers", "1", "--frobnicate"], "--frobnicate"),
    (["--window", "449:451", "--order", "3", "--carriers", "1", "--time-limit", "0"], "--time-limit"),
]
for arguments, wanted in USAGE:
    status, out, err = run(*arguments)
    check(status == 2 and out == "" and wanted in err and "--help" in err,
          f"{arguments}: status {status}, out {out!r}, err {err!r}")

# A bare frequency far beyond the range meant is refused with the reading
# meant; one typed with its unit is computed, with a note on standard error.
BEYOND_MEANT = [
    (["--window", "449:451", "--order", "3", "--carriers", "435e6"], 2,
     "carmix: --carriers: FA 435e6 is 435 THz in MHz; for 435 MHz write 435e6Hz or 435MHz\n"),
    (["--window", "449e6:451", "--order", "3", "--carriers", "1"], 2,
     "carmix: --window: the lower edge 449e6 is 449 THz in MHz; for 449 MHz write 449e6Hz or 449MHz\n"),
    (["--window", "449:451", "--order", "3", "--carriers", "1,0.0000005"], 2,
     "carmix: --carriers: FB 0.0000005 is 500 mHz in MHz, beyond the 1 Hz to 1 THz these programs are meant "
     "for; write it with its unit (0.0000005MHz) to compute it anyway\n"),
    (["--window", "449:451", "--order", "3", "--carriers", "450,1500GHz"], 0,
     "carmix: note: --carriers: FB is 1.5 THz, beyond the 1 Hz to 1 THz these programs are meant for\n"),
    (["--window", "449:451", "--order", "3:5:2", "--hits", "--carriers", "450,0.5Hz"], 0,
     "carmix: note: --carriers: FB is 500 mHz, beyond the 1 Hz to 1 THz these programs are meant for\n"),
]
for arguments, wanted_status, wanted in BEYOND_MEANT:
    status, out, err = run(*arguments)
    first = err.splitlines(keepends=True)[0] if err else ""
    check(status == wanted_status and first == wanted and (status == 0) == (out != ""),
          f"{arguments}: status {status}, out {out[:80]!r}, err {err!r}")

status, out, err = run("--help")
check(status == 0 and "--window" in out and "--hits" in out and "--dialogue-search" in out and
      "carmix --window 449:451" in out, f"--help {out!r}")
status, out, err = run("--version")
check(status == 0 and out.startswith("carmix (rfkit) "), f"--version {out!r}")

sys.exit(1 if failures else 0)
