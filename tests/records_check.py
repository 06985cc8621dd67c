#!/usr/bin/env python3
"""The batch's records through the built program: no row of the input goes missing.

  records_check.py PROG

A batch with a header, bad lines, CRLF and blank lines, from standard input and from
files (one of them missing): every --json record reads back with json.loads at its
defaults, line by line; its line number and text are the input's; every integer's string
twin holds its digits, and --json-strings writes the same digits as strings alone;
--format gives one line for every input line. And a non-blocking standard input is
waited for, not taken as the end.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

from tally import check, failures

PROG = sys.argv[1]


def run(args, feed=b""):
    return subprocess.run([PROG] + args, input=feed, capture_output=True, timeout=60)


# The input: a header, numbers in several forms and both signs, lines that are no
# number, a fraction over 0, an answer past 32 bits under --exact, blank lines with and
# without a CR, bytes that are no UTF-8 and control characters.
LINES = [b"size", b"1.5", b"", b"  2.75 \r", b"abc", b"\r", b"-7-15/16", b"1/0",
         b"\t\x01\x7f\xc2\x85\xff x", b"355/113", b"123456789012345678901234567890.5",
         b"0.(3)", b"   ", b"3,5"]
FEED = b"".join(line + (b"\r\n" if i % 3 == 0 else b"\n") for i, line in enumerate(LINES))
INTS = ("integer", "numerator", "denominator", "improper_numerator", "max_numerator",
        "max_denominator", "term")


def expected_input(raw):
    """The line's text as a record holds it: trimmed, as Python decodes bytes."""
    return raw.strip(b" \t\r\n\v\f").decode("utf-8", "replace")


def integers(o, strings):
    """Each integer field of o and its kin (rows of the table), checked against its twin
    or, with strings, written as digits; the number of fields seen."""
    seen = 0
    for key in INTS:
        if key not in o or o[key] is None:
            continue
        seen += 1
        v = o[key]
        if strings:
            check(isinstance(v, str) and f"{key}_text" not in o and str(int(v)) == v,
                  f"{key} {v!r} as a string alone in {o}")
        else:
            check(isinstance(v, int) and o.get(f"{key}_text") == str(v),
                  f"{key} {v!r} against its twin {o.get(key + '_text')!r}")
    if "denominators" in o:
        d = o["denominators"]
        check(o.get("denominators_text") == [str(x) for x in d] if not strings
              else all(isinstance(x, str) for x in d), f"denominators {o}")
    for row in o.get("convergents", []):
        seen += integers(row, strings)
    return seen


def records(args, feed):
    """The run's records, each parsed on its own; the run itself."""
    got = run(args, feed)
    out = got.stdout.decode("utf-8")  # valid UTF-8, however the input is not
    objs = []
    for line in out.splitlines():
        try:
            objs.append(json.loads(line))
        except ValueError as e:
            check(False, f"{args}: {line!r} is no JSON: {e}")
    return got, objs


def check_stream(args, strings):
    got, objs = records(["--batch", "--skip-header", "--json"] + args, FEED)
    want = [(n, expected_input(raw)) for n, raw in enumerate(LINES, 1)
            if n > 1 and raw.strip(b" \t\r\n\v\f")]
    check([(o["line"], o["input"]) for o in objs] == want,
          f"{args}: lines {[(o['line'], o['input']) for o in objs]}, want {want}")
    bad = {o["line"] for o in objs if "error" in o}
    named = {int(l.split(":")[1].split()[-1]) for l in got.stderr.decode().splitlines()}
    check(got.returncode == 1 and bad and bad == named,
          f"{args}: status {got.returncode}, error records {bad}, named on stderr {named}")
    seen = sum(integers(o, strings) for o in objs if "error" not in o)
    check(seen > 0, f"{args}: no integers")
    return objs


def check_format():
    got = run(["--batch", "--skip-header", "--format", "{fraction}"], FEED)
    lines = got.stdout.decode().split("\n")
    check(lines[-1] == "" and len(lines) - 1 == len(LINES) - 1,
          f"--format: {len(lines) - 1} lines for {len(LINES) - 1}: {lines}")
    for raw, line in zip(LINES[1:], lines):
        blank = not raw.strip(b" \t\r\n\v\f")
        check(not blank or line == "", f"--format: {line!r} for the blank {raw!r}")


def check_files():
    with tempfile.TemporaryDirectory() as d:
        a, b = os.path.join(d, "a.txt"), os.path.join(d, "b.txt")
        with open(a, "wb") as f:
            f.write(b"h\n1.5\nx\n")
        with open(b, "wb") as f:
            f.write(b"h\r\n2.5\r\n")
        missing = os.path.join(d, "missing")
        got, objs = records(["--batch", "--json", "--skip-header", a, missing, "-", b],
                            b"h\n3.5\n")
        got_lines = [(o["file"], o["line"], o.get("input")) for o in objs]
        want = [(a, 2, "1.5"), (a, 3, "x"), ("-", 2, "3.5"), (b, 2, "2.5")]
        err = got.stderr.decode()
        check(got_lines == want and got.returncode == 1 and f"'{missing}'" in err and
              f"{a}:3: 'x'" in err,
              f"files: {got_lines}, status {got.returncode}, err {err!r}")


def check_nonblocking():
    """Lines that come slowly on a non-blocking pipe are answered, none dropped."""
    r, w = os.pipe()
    os.set_blocking(r, False)
    p = subprocess.Popen([PROG, "--batch", "--format", "{fraction}"], stdin=r,
                         stdout=subprocess.PIPE)
    os.close(r)
    for line in (b"1.5\n", b"2.5\n", b"3.5\n"):
        time.sleep(0.1)
        os.write(w, line)
    os.close(w)
    out, _ = p.communicate(timeout=20)
    check(p.returncode == 0 and out == b"3/2\n5/2\n7/2\n",
          f"non-blocking input: status {p.returncode}, out {out!r}")


plain = check_stream(["-x", "--max-numerator", "10000000000000000000000000000000000"], False)
strings = check_stream(["-x", "--max-numerator", "10000000000000000000000000000000000",
                        "--json-strings"], True)
check([{k: v for k, v in o.items() if not k.endswith("_text")} for o in plain] ==
      [{k: (int(v) if k in INTS else v) for k, v in o.items()} for o in strings],
      "--json-strings: other digits than --json")
check_stream(["--denominator", "8", "--denominator", "12", "--convergents"], False)
check_stream(["--simplest", "-a", "1", "--convergents"], False)
check_format()
check_files()
check_nonblocking()
print(f"records_check: {len(failures)} failed")
sys.exit(1 if failures else 0)
