#!/usr/bin/env python3
"""carmix site end to end: random small sites (coinciding frequencies on a
raster, bandwidths of their own, comma and semicolon files) against a plain
exhaustive search written here, with exact fractions: every coefficient
vector over the transmitters with an order asked for and at most --max-tx of
them, kept where its band overlaps the receiver's; the counts by order and
type, the culprits, and every listed product. Then a site worked by hand,
and bad files: one message naming file and line, exit 2, nothing written.

usage: site_test.py <carmix> [--sanitized]
"""
import csv
import io
import itertools
import json
import os
import random
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

CARMIX = os.path.abspath(sys.argv[1])
# Under the sanitizers a run's peak memory is mostly their shadow memory.
SANITIZED = "--sanitized" in sys.argv[2:]
MINUS = "\u2212"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(*arguments, cwd=None):
    done = subprocess.run([CARMIX, "site", *arguments], capture_output=True, timeout=120, cwd=cwd)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def type_name(coefficients):
    name = ""
    for i, c in enumerate(coefficients):
        if i > 0:
            name += "+" if c > 0 else MINUS
        elif c < 0:
            name += MINUS
        name += ("" if abs(c) == 1 else str(abs(c))) + "ABCDE"[i]
    return name


def formula(terms, names):
    text = ""
    for i, (c, x) in enumerate(terms):
        if i > 0:
            text += " + " if c > 0 else f" {MINUS} "
        elif c < 0:
            text += MINUS
        text += ("" if abs(c) == 1 else f"{abs(c)}\u00b7") + names[x]
    return text


def exhaustive(tx, rx, orders, max_tx):
    """Every vector of coefficients over the transmitters: (receiver, type,
    F, W, formula) for each hit."""
    hits = []
    top = max(orders)
    for n in itertools.product(range(-top, top + 1), repeat=len(tx)):
        order = sum(abs(c) for c in n)
        used = [i for i, c in enumerate(n) if c != 0]
        if order not in orders or len(used) > max_tx:
            continue
        F = sum(c * tx[i][1] for i, c in enumerate(n))
        W = sum(abs(c) * tx[i][2] for i, c in enumerate(n))
        if F <= 0:
            continue
        terms = sorted(((n[i], i) for i in used), key=lambda t: (-t[0], t[1]))
        for r, (name, R, B) in enumerate(rx):
            if abs(2 * F - 2 * R) <= W + B:
                hits.append((r, order, type_name([c for c, _ in terms]), F, W, terms))
    return hits


def number(value, decimal_comma):
    text = str(value.numerator / value.denominator) if value.denominator != 1 else str(value.numerator)
    text = f"{float(value):.4f}".rstrip("0").rstrip(".")
    return text.replace(".", ",") if decimal_comma else text


def write_site(folder, tx, rx, semicolon):
    sep = ";" if semicolon else ","
    with open(os.path.join(folder, "tx.csv"), "w") as f:
        f.write(sep.join(["Name", "Frequency", "Bandwidth (kHz)", "Power"]) + "\n")
        for name, F, b in tx:
            f.write(sep.join([name, number(F, semicolon), number(b * 1000, semicolon), "5"]) + "\n")
    with open(os.path.join(folder, "rx.csv"), "w") as f:
        f.write(sep.join(["name", "freq", "bw"]) + "\n")
        for name, R, B in rx:
            f.write(sep.join([name, number(R, semicolon), number(B, semicolon)]) + "\n")


def compare(folder, tx, rx, orders, max_tx, what):
    hits = exhaustive(tx, rx, orders, max_tx)
    arguments = ["--tx", os.path.join(folder, "tx.csv"), "--rx", os.path.join(folder, "rx.csv"),
                 "--order", ",".join(map(str, orders)), "--max-tx", str(max_tx)]
    # Counted each way: the quickest, sorted ranges, the channel histogram.
    for method in ("fastest", "ranges", "histogram"):
        how = f"{what} ({method})"
        status, out, err = run(*arguments, "--method", method, "--csv")
        check(status == 0 and err == "", f"{how}: status {status} {err!r}")
        rows = {row["Receiver"]: row for row in csv.DictReader(io.StringIO(out))}
        check(len(rows) == len(rx), f"{how}: {len(rows)} receiver rows")
        for r, (name, R, B) in enumerate(rx):
            mine = [h for h in hits if h[0] == r]
            row = rows.get(name, {})
            check(int(row.get("Hits", -1)) == len(mine), f"{how}: {name} hits {row.get('Hits')} against {len(mine)}")
            for order in orders:
                check(int(row.get(f"O{order}", -1)) == sum(1 for h in mine if h[1] == order),
                      f"{how}: {name} order {order}")
            for key, value in row.items():
                if key not in ("Receiver", "F_MHz", "B_MHz", "Hits") and not key.startswith("O"):
                    check(int(value) == sum(1 for h in mine if h[2] == key), f"{how}: {name} type {key} {value}")
            for t in set(h[2] for h in mine):
                check(t in row, f"{how}: {name} has a column for {t}")
        # The culprits: each transmitter by the hits it takes part in.
        status, out, err = run(*arguments, "--method", method, "--csv", "--culprits")
        culprits = {row["Transmitter"]: int(row["Hits"]) for row in csv.DictReader(io.StringIO(out))}
        for x, (name, _, _) in enumerate(tx):
            expected = sum(1 for h in hits if any(i == x for _, i in h[5]))
            check(culprits.get(name) == expected, f"{how}: culprit {name} {culprits.get(name)} against {expected}")
        ranked = list(culprits.values())
        check(ranked == sorted(ranked, reverse=True), f"{how}: culprits ranked {ranked}")
    # Every product, listed.
    status, out, err = run(*arguments, "--csv", "--list", "all")
    check(status == 0, f"{what}: --list all status {status} {err!r}")
    listed = sorted((row["Receiver"], Fraction(row["F_MHz"]), Fraction(row["W_MHz"]), int(row["No"]), row["type"],
                     row["formula"]) for row in csv.DictReader(io.StringIO(out)))
    names = [t[0] for t in tx]
    expected = sorted((rx[h[0]][0], h[3], h[4], h[1], h[2], formula(h[5], names)) for h in hits)
    check(listed == expected, f"{what}: listing\n{listed}\nagainst\n{expected}")


random.seed(26)
with tempfile.TemporaryDirectory() as folder:
    for trial in range(40):
        T = random.randint(2, 5)
        raster = Fraction(25, 1000)
        base = Fraction(470)
        tx = [(f"TX{i + 1}", base + raster * random.randint(0, 40), Fraction(random.choice([0, 25, 50, 200]), 1000))
              for i in range(T)]
        rx = [(f"RX{i + 1}", base + raster * random.randint(-40, 80), Fraction(random.choice([0, 25, 200]), 1000))
              for i in range(random.randint(1, 4))]
        orders = random.choice([[3], [3, 5], [2, 3], [1, 3], [5]])
        max_tx = random.randint(2, min(5, T)) if T >= 2 else 2
        write_site(folder, tx, rx, semicolon=trial % 2 == 1)
        compare(folder, tx, rx, orders, max_tx, f"trial {trial} ({T} tx, orders {orders}, max-tx {max_tx})")

# One bandwidth for every transmitter, on rasters of their own, often
# sharing channels: the sites the channel histogram counts.
random.seed(29)
with tempfile.TemporaryDirectory() as folder:
    for trial in range(30):
        T = random.randint(2, 5)
        raster = Fraction(random.choice([25000, 12500, 7000, 200000]), 1000000)
        base = Fraction(random.randint(100000, 900000), 1000)
        spread = random.choice([2, 5, 40])
        width = Fraction(random.choice([0, 25, 200]), 1000)
        tx = [(f"TX{i + 1}", base + raster * random.randint(0, spread), width) for i in range(T)]
        rx = [(f"RX{i + 1}", base + raster * random.randint(-spread, 2 * spread), Fraction(random.choice([0, 25, 200]), 1000))
              for i in range(random.randint(1, 4))]
        orders = random.choice([[3], [3, 5], [2, 3], [1, 3], [4]])
        max_tx = random.randint(2, min(5, T)) if T >= 2 else 2
        write_site(folder, tx, rx, semicolon=trial % 2 == 0)
        compare(folder, tx, rx, orders, max_tx, f"one bandwidth, trial {trial} ({T} tx, orders {orders}, max-tx {max_tx})")

# By hand: TX1 = 100, TX2 = 101, TX3 = 103 MHz, no bandwidth; RX at 99 and
# 102 MHz, 0.5 MHz wide. Third order: 2·TX1 − TX2 = 99; TX1 + TX2 − TX3 = 98,
# TX1 + TX3 − TX2 = 102, TX2 + TX3 − TX1 = 104, 2·TX2 − TX1 = 102,
# 2·TX2 − TX3 = 99, 2·TX3 − TX2 = 105, 2·TX1 − TX3 = 97, 2·TX3 − TX1 = 106.
# So RX99 takes 2·TX1 − TX2 and 2·TX2 − TX3; RX102 takes TX1 + TX3 − TX2 and
# 2·TX2 − TX1. With TX1 200 kHz wide, 2·TX1 − TX3 = 97 ± 0.2 stays out.
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "tx.csv"), "w") as f:
        f.write("name,frequency,bandwidth\nTX1,100,0.2\nTX2,101,0\nTX3,103,0\n")
    with open(os.path.join(folder, "rx.csv"), "w") as f:
        f.write("name,frequency,bandwidth\nRX99,99,0.5\nRX102,102,0.5\n")
    arguments = ["--tx", os.path.join(folder, "tx.csv"), "--rx", os.path.join(folder, "rx.csv"), "--order", "3"]
    status, out, err = run(*arguments, "--json")
    document = json.loads(out)
    check(status == 0, f"by hand: {status} {err!r}")
    check([(r["Receiver"], r["Hits"], r.get("2A\u2212B"), r.get("A+B\u2212C")) for r in document["receivers"]] ==
          [("RX99", 2, 2, 0), ("RX102", 2, 1, 1)], f"by hand receivers {document['receivers']}")
    check([(c["Transmitter"], c["Hits"]) for c in document["culprits"]] == [("TX2", 4), ("TX1", 3), ("TX3", 2)],
          f"by hand culprits {document['culprits']}")
    status, out, err = run(*arguments, "--list", "RX102", "--csv")
    check(out == "Receiver,F_MHz,W_MHz,No,type,formula\n"
                 f"RX102,102,0.2,3,2A{MINUS}B,2\u00b7TX2 {MINUS} TX1\n"
                 f"RX102,102,0.2,3,A+B{MINUS}C,TX1 + TX3 {MINUS} TX2\n", f"by hand listing {out!r}")

# Bad files and options: one message naming the file and line, exit 2,
# nothing on standard output.
GOOD_TX = "name,frequency,bandwidth\nTX1,100,0\nTX2,101,0\n"
GOOD_RX = "name,frequency,bandwidth\nRX1,99,0.1\n"
BAD = [
    ("name,frequency\nTX1,0\n", GOOD_RX, [], "tx.csv:2: the frequency must be above 0"),
    ("name,frequency\nTX1,-5\n", GOOD_RX, [], "tx.csv:2: the frequency must be above 0"),
    ("name,frequency,bandwidth\nTX1,100,-1\n", GOOD_RX, [], "tx.csv:2: the bandwidth must be 0 or more"),
    ("name,frequency\nTX1,100\nTX1,101\n", GOOD_RX, [], "tx.csv:3: the name 'TX1' comes twice"),
    ("", GOOD_RX, [], "tx.csv: the file is empty"),
    ("name,frequency\n", GOOD_RX, [], "tx.csv:1: only a header row"),
    ("name,frequency,bandwidth\nTX1\n", GOOD_RX, [], "tx.csv:2: 1 fields"),
    ("name,frequency\nTX1,abc\n", GOOD_RX, [], "tx.csv:2: the frequency"),
    ("name,frequency\nTX1,100.0000000001\n", GOOD_RX, [], "tx.csv:2: the frequency '100.0000000001' has more digits"),
    ("name,level\nTX1,100\n", GOOD_RX, [], "tx.csv:1: no column for the frequency"),
    (GOOD_TX, "name,frequency\nRX1,99\n", [], "rx.csv:1: no column for the bandwidth"),
    (GOOD_TX, "name,frequency,bandwidth\nRX1,99,0.1\nRX2,1,3\n", [], "rx.csv:3: the band reaches 0 Hz"),
    (GOOD_TX, "name,frequency,bandwidth\nRX1,99,0.1\n\"RX2,1,3\n", [], "rx.csv:3: a quote is not closed"),
    (GOOD_TX, GOOD_RX, ["--order", "3,x"], "--order takes orders from 1 to 9"),
    (GOOD_TX, GOOD_RX, ["--order", "11"], "--order takes orders from 1 to 9"),
    (GOOD_TX, GOOD_RX, ["--max-tx", "6"], "--max-tx"),
    (GOOD_TX, GOOD_RX, ["--list", "RX7"], "--list RX7: no receiver of that name"),
]
with tempfile.TemporaryDirectory() as folder:
    for tx_text, rx_text, extra, wanted in BAD:
        with open(os.path.join(folder, "tx.csv"), "w") as f:
            f.write(tx_text)
        with open(os.path.join(folder, "rx.csv"), "w") as f:
            f.write(rx_text)
        status, out, err = run("--tx", "tx.csv", "--rx", "rx.csv", *extra, cwd=folder)
        check(status == 2 and out == "" and wanted in err and err.count("\n") == 2,
              f"{wanted}: status {status}, out {out!r}, err {err!r}")
    status, out, err = run("--tx", "missing.csv", "--rx", "rx.csv", cwd=folder)
    check(status == 2 and "missing.csv: cannot be opened" in err, f"missing file {err!r}")

# A count too large to finish in about a minute is refused with its estimate
# unless --force; a time limit stops it with nothing written. (Two
# bandwidths: one would let the channel histogram count it in seconds.)
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "tx.csv"), "w") as f:
        f.write("name,frequency,bandwidth\n" +
                "".join(f"TX{i},{470 + 0.025 * i:.3f},{0.2 if i % 2 else 0.1}\n" for i in range(300)))
    with open(os.path.join(folder, "rx.csv"), "w") as f:
        f.write("name,frequency,bandwidth\n" + "".join(f"RX{i},{471 + 0.025 * i:.3f},0.2\n" for i in range(50)))
    arguments = ["--tx", "tx.csv", "--rx", "rx.csv", "--order", "5", "--max-tx", "5"]
    status, out, err = run(*arguments, cwd=folder)
    check(status == 2 and out == "" and "would take about" in err and "--force" in err, f"long count: {err!r}")
    status, out, err = run(*arguments, "--force", "--time-limit", "0.5", cwd=folder)
    check(status == 1 and out == "" and "time limit of 0.5 s" in err and "nothing written" in err,
          f"count time limit: {status} {out[:100]!r} {err!r}")

    status, out, err = run(*arguments, "--method", "quickest", cwd=folder)
    check(status == 2 and out == "" and "--method quickest" in err and "fastest, ranges or histogram" in err,
          f"bad --method: {status} {err!r}")

# Clean channels, worked by hand. TX1 100 MHz and TX2 101 MHz, no width;
# third order: 2·TX1 − TX2 = 99 and 2·TX2 − TX1 = 102 MHz are the only
# products between 97 and 104 MHz (3·TX = 300, 303; the rest beyond 198).
# Channels 0.2 MHz wide every 1 MHz: 99 and 102 reached at order 3, 100 and
# 101 clean but each with a transmitter. A new transmitter N with RX1 at 99
# and RX2 at 102 (0.1 MHz wide): N at 98 adds 2·TX1 − N = 102 and
# N + TX2 − TX1 = 99; at 103, 2·TX2 − N = 99 and N + TX1 − TX2 = 102; at 97
# and 104 nothing (103, 96, 98, 104 and 98, 103, 105, 97 miss both), so the
# ranking is 97, 104 (0 each, by frequency), then 98, 103 (2 each).
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "tx.csv"), "w") as f:
        f.write("name,frequency,bandwidth\nTX1,100,0\nTX2,101,0\n")
    with open(os.path.join(folder, "rx.csv"), "w") as f:
        f.write("name,frequency,bandwidth\nRX1,99,0.1\nRX2,102,0.1\n")
    status, out, err = run("--tx", "tx.csv", "--free", "--band", "97:104", "--raster", "1MHz", "--bandwidth", "200kHz",
                           "--order", "3", "--csv", cwd=folder)
    rows = [(r["F_MHz"], r["Hits"], r["LowestNo"], r["TX"], r["state"]) for r in csv.DictReader(io.StringIO(out))]
    check(status == 0 and err == "" and rows == [
        ("97", "0", "", "0", "clean"), ("98", "0", "", "0", "clean"), ("99", "1", "3", "0", "reached"),
        ("100", "0", "", "1", "clean"), ("101", "0", "", "1", "clean"), ("102", "1", "3", "0", "reached"),
        ("103", "0", "", "0", "clean"), ("104", "0", "", "0", "clean")], f"clean channels: {status} {err!r} {rows}")
    # A site file's value typed with its unit beyond the range meant is taken and said at its line.
    with open(os.path.join(folder, "tx_narrow.csv"), "w") as f:
        f.write("name,frequency,bandwidth\nTX1,100,0\nTX2,101,0.5Hz\n")
    status, out, err = run("--tx", "tx_narrow.csv", "--rx", "rx.csv", "--order", "3", "--csv", cwd=folder)
    check(status == 0 and out != "" and
          err == "carmix site: note: tx_narrow.csv:3: the bandwidth 0.5Hz is 500 mHz, beyond the 1 Hz to 1 THz "
                 "these programs are meant for\n", f"site file value beyond the range meant: {status} {err!r}")
    # A bandwidth typed with its unit beyond the range meant is taken and said.
    status, out, err = run("--tx", "tx.csv", "--free", "--band", "97:104", "--raster", "1MHz", "--bandwidth",
                           "0.5Hz", "--order", "3", "--csv", cwd=folder)
    check(status == 0 and out != "" and
          err == "carmix site: note: --bandwidth is 500 mHz, beyond the 1 Hz to 1 THz these programs are meant for\n",
          f"bandwidth beyond the range meant: {status} {err!r}")
    status, out, err = run("--tx", "tx.csv", "--rx", "rx.csv", "--free", "--band", "97:104", "--raster", "1",
                           "--bandwidth", "0", "--order", "3", "--rank", "--json", cwd=folder)
    ranked = [(r["Rank"], r["F_MHz"], r["NewHits"]) for r in json.loads(out)] if status == 0 else []
    check(ranked == [(1, 97, 0), (2, 104, 0), (3, 98, 2), (4, 103, 2)], f"ranked channels: {status} {err!r} {ranked}")
    for arguments, wanted in [
            (["--free", "--raster", "1"], "--band FL:FU"),
            (["--free", "--band", "104:97", "--raster", "1"], "lower edge is above the upper edge"),
            (["--free", "--band", "97:104", "--raster", "0"], "--raster takes a step above 0"),
            (["--free", "--band", "97:104", "--raster", "1furlong"], "--raster takes a frequency"),
            (["--free", "--band", "0:1000", "--raster", "1Hz"], "more than 1000000 channels"),
            (["--free", "--band", "97:104", "--raster", "1", "--rank"], "--rank counts the new products"),
            (["--rank"], "--rank ranks the clean channels of --free"),
            (["--free", "--band", "97:104", "--raster", "0.0000005"],
             "carmix site: --raster 0.0000005 is 500 mHz in MHz, beyond the 1 Hz to 1 THz these programs are meant "
             "for; write it with its unit (0.0000005MHz) to compute it anyway\n")]:
        status, out, err = run("--tx", "tx.csv", *arguments, cwd=folder)
        check(status == 2 and out == "" and wanted in err, f"{arguments}: {status} {err!r}")

# Clean channels and their ranking on seeded sites against the exhaustive
# search: each channel a receiver of the channels' width, a new transmitter
# on each clean channel counted with the others.
random.seed(12)
for trial in range(6):
    with tempfile.TemporaryDirectory() as folder:
        tx = [(f"TX{i}", Fraction(100) + Fraction(random.randrange(0, 40), 8), Fraction(random.choice([0, 1, 2]), 20))
              for i in range(random.randrange(2, 5))]
        rx = [(f"RX{i}", Fraction(97) + Fraction(random.randrange(0, 100), 8), Fraction(random.choice([0, 1]), 10))
              for i in range(3)]
        write_site(folder, tx, rx, False)
        orders = random.choice([[3], [2, 3], [3, 5]])
        width = Fraction(random.choice([0, 1, 4]), 40)
        channels = [Fraction(97) + Fraction(k, 4) for k in range(4 * 14 + 1)]
        base = ["--tx", "tx.csv", "--rx", "rx.csv", "--order", ",".join(map(str, orders)), "--free",
                "--band", "97:111", "--raster", "250kHz", "--bandwidth", f"{float(width) * 1000:g}kHz"]
        status, out, err = run(*base, "--csv", cwd=folder)
        got = list(csv.DictReader(io.StringIO(out)))
        hits = exhaustive(tx, [(str(c), c, width) for c in channels], orders, 3)
        check(status == 0 and len(got) == len(channels), f"seeded channels {trial}: {status} {err!r}")
        clean = []
        for k, row in enumerate(got):
            mine = [h for h in hits if h[0] == k]
            lowest = str(min(h[1] for h in mine)) if mine else ""
            on = sum(1 for t in tx if abs(2 * t[1] - 2 * channels[k]) <= t[2] + width)
            check(int(row["Hits"]) == len(mine) and row["LowestNo"] == lowest and int(row["TX"]) == on,
                  f"seeded channel {trial} {row}: {len(mine)} hits, lowest {lowest!r}, {on} transmitters")
            if not mine and on == 0:
                clean.append(k)
        status, out, err = run(*base, "--rank", "--csv", cwd=folder)
        ranked = [(r["F_MHz"], int(r["NewHits"])) for r in csv.DictReader(io.StringIO(out))]
        new = len(tx)
        expected = []
        for k in clean:
            added = exhaustive(tx + [("NEW", channels[k], width)], rx, orders, 3)
            expected.append((channels[k], sum(1 for h in added if any(x == new for _, x in h[5]))))
        expected.sort(key=lambda e: e[1])
        check(status == 0 and [Fraction(f) for f, _ in ranked] == [c for c, _ in expected] and
              [n for _, n in ranked] == [n for _, n in expected], f"seeded ranking {trial}: {ranked} against {expected}")

# Product levels, worked by hand. TX1 100 MHz at 10 W (40 dBm), TX2 101 MHz
# at 30 dBm, 30 dB apart, IP3 50 dBm: 2·TX1 − TX2 = 99 MHz forms in TX1's
# stage from 40 dBm twice and 30 − 30 = 0 dBm once, 2·40 + 0 − 2·50 = −20
# dBm; 2·TX2 − TX1 = 102 MHz in TX2's, 2·30 + (40 − 30) − 100 = −30 dBm.
# Above −25 dBm only RX1's product counts. With a file giving the pair 20
# dB: 2·40 + (30 − 20) − 100 = −10 and 2·30 + (40 − 20) − 100 = −20 dBm.
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "tx.csv"), "w") as f:
        f.write("name,frequency,bandwidth,power\nTX1,100,0,10 W\nTX2,101,0,30 dBm\n")
    with open(os.path.join(folder, "rx.csv"), "w") as f:
        f.write("name,frequency,bandwidth\nRX1,99,0.1\nRX2,102,0.1\n")
    with open(os.path.join(folder, "iso.csv"), "w") as f:
        f.write("a,b,isolation\nTX2,TX1,20 dB\n")
    site = ["--tx", "tx.csv", "--rx", "rx.csv", "--order", "3"]
    status, out, err = run(*site, "--list", "all", "--ip3", "50", "--coupling", "30", "--csv", cwd=folder)
    rows = [(r["Receiver"], r["formula"], r["Level_dBm"]) for r in csv.DictReader(io.StringIO(out))]
    check(status == 0 and rows == [("RX1", "2\u00b7TX1 \u2212 TX2", "-20.0"), ("RX2", "2\u00b7TX2 \u2212 TX1", "-30.0")],
          f"levels: {status} {err!r} {rows}")
    status, out, err = run(*site, "--list", "all", "--ip3", "50", "--coupling", "iso.csv", "--csv", cwd=folder)
    rows = [r["Level_dBm"] for r in csv.DictReader(io.StringIO(out))]
    check(status == 0 and rows == ["-10.0", "-20.0"], f"levels with a file of isolations: {status} {err!r} {rows}")
    status, out, err = run(*site, "--ip3", "50", "--coupling", "30", "--threshold", "-25", "--json", cwd=folder)
    summary = json.loads(out) if status == 0 else {}
    hits = {r["Receiver"]: r["Hits"] for r in summary.get("receivers", [])}
    culprits = {r["Transmitter"]: r["Hits"] for r in summary.get("culprits", [])}
    check(hits == {"RX1": 1, "RX2": 0} and culprits == {"TX1": 1, "TX2": 1}, f"threshold: {status} {err!r} {summary}")
    status, out, err = run(*site, "--list", "all", "--ip3", "50", "--coupling", "30", "--threshold", "-25", "--csv",
                           cwd=folder)
    check(status == 0 and [r["Receiver"] for r in csv.DictReader(io.StringIO(out))] == ["RX1"],
          f"listing above the threshold: {status} {err!r} {out!r}")
    with open(os.path.join(folder, "bare.csv"), "w") as f:
        f.write("name,frequency,power\nTX1,100,5\nTX2,101,5\n")
    with open(os.path.join(folder, "half.csv"), "w") as f:
        f.write("a,b,isolation\nTX1,TX9,20\n")
    for arguments, wanted in [
            (["--ip3", "50"], "--ip3 needs --coupling"),
            (["--threshold", "-20"], "need --ip3"),
            (["--ip3", "50", "--coupling", "-3"], "--coupling takes an isolation from 0 to 1000 dB"),
            (["--ip3", "50", "--coupling", "half.csv"], "TX9, which is not in the --tx file"),
            (["--ip3", "50", "--coupling", "missing.csv"], "missing.csv")]:
        status, out, err = run(*site, *arguments, cwd=folder)
        check(status == 2 and out == "" and wanted in err, f"{arguments}: {status} {err!r}")
    status, out, err = run("--tx", "bare.csv", "--rx", "rx.csv", "--ip3", "50", "--coupling", "30", cwd=folder)
    check(status == 2 and "with its unit: W, mW, dBm or dBW" in err, f"power without a unit: {status} {err!r}")

# Levels on seeded sites against the law summed here from the exhaustive
# search's products: the first transmitter (largest coefficient, then the
# lowest index) is the stage, the others come in less the isolation.
random.seed(31)
for trial in range(5):
    with tempfile.TemporaryDirectory() as folder:
        tx = [(f"TX{i}", Fraction(100) + Fraction(random.randrange(0, 24), 4), Fraction(random.choice([0, 1]), 10))
              for i in range(random.randrange(2, 5))]
        rx = [(f"RX{i}", Fraction(95) + Fraction(random.randrange(0, 60), 4), Fraction(random.choice([1, 2]), 10))
              for i in range(3)]
        powers = [random.randrange(20, 47) for _ in tx]
        write_site(folder, tx, rx, False)
        with open(os.path.join(folder, "tx.csv"), "w") as f:
            f.write("name,frequency,bandwidth (kHz),power (dBm)\n" + "".join(
                f"{n},{number(F, False)},{number(b * 1000, False)},{p}\n" for (n, F, b), p in zip(tx, powers)))
        iso = {}
        with open(os.path.join(folder, "iso.csv"), "w") as f:
            f.write("from;to;coupling\n")
            for i in range(len(tx)):
                for j in range(i + 1, len(tx)):
                    iso[(i, j)] = iso[(j, i)] = random.randrange(15, 40)
                    f.write(f"{tx[i][0]};{tx[j][0]};{iso[(i, j)]}\n")
        orders = random.choice([[3], [3, 5]])
        ip3 = random.randrange(40, 60)
        status, out, err = run("--tx", "tx.csv", "--rx", "rx.csv", "--order", ",".join(map(str, orders)), "--list",
                               "all", "--ip3", str(ip3), "--coupling", "iso.csv", "--csv", cwd=folder)
        got = sorted((r["Receiver"], r["formula"], r["Level_dBm"]) for r in csv.DictReader(io.StringIO(out)))
        names = [t[0] for t in tx]
        expected = []
        for r, order, _, F, W, terms in exhaustive(tx, rx, orders, 3):
            stage = terms[0][1]
            level = sum(abs(c) * (powers[x] - (0 if x == stage else iso[(stage, x)])) for c, x in terms)
            expected.append((rx[r][0], formula(terms, names), f"{level - (order - 1) * ip3:.1f}"))
        check(status == 0 and got == sorted(expected), f"seeded levels {trial}: {status} {err!r} {got[:3]} {sorted(expected)[:3]}")

# A count whose memory would pass --max-memory is refused naming both
# figures, unless --force; the estimate is within a factor of 2 of what the
# count takes (the peak of the whole process).
with tempfile.TemporaryDirectory() as folder:
    rng = random.Random(7)
    with open(os.path.join(folder, "tx.csv"), "w") as f:
        f.write("name,frequency,bandwidth (kHz)\n" + "".join(
            f"TX{i},{470 + rng.randrange(230_000_000) / 1e6:.6f},{rng.choice([12.5, 25, 200])}\n" for i in range(1200)))
    with open(os.path.join(folder, "rx.csv"), "w") as f:
        f.write("name,frequency,bandwidth\n" + "".join(
            f"RX{i},{470 + rng.randrange(230_000_000) / 1e6:.6f},0.2\n" for i in range(300)))
    arguments = ["--tx", "tx.csv", "--rx", "rx.csv", "--order", "3", "--csv"]
    status, out, err = run(*arguments, "--max-memory", "8MB", cwd=folder)
    found = re.search(r"the count would take about ([0-9.]+) MB, more than the limit of 8\.0 MB \(--max-memory", err)
    check(status == 2 and out == "" and found is not None and "--force" in err, f"memory refusal: {status} {err!r}")
    if found:
        process = subprocess.Popen([CARMIX, "site", *arguments, "--max-memory", "8MB", "--force"], cwd=folder,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, code, usage = os.wait4(process.pid, 0)
        estimate, measured = float(found.group(1)), usage.ru_maxrss / 1024
        check(os.waitstatus_to_exitcode(code) == 0, "the count forced past --max-memory runs")
        check(SANITIZED or measured / 2 < estimate < 2 * measured,
              f"estimated {estimate} MB, measured {measured:.0f} MB")
        print(f"site count: estimated {estimate} MB, measured peak {measured:.0f} MB")
    status, out, err = run(*arguments, "--max-memory", "lots", cwd=folder)
    check(status == 2 and "--max-memory takes a size" in err, f"bad --max-memory: {status} {err!r}")

status, out, err = run("--help")
check(status == 0 and "--tx" in out and "--max-tx" in out and "carmix site --tx" in out, f"--help {out!r}")

sys.exit(1 if failures else 0)
