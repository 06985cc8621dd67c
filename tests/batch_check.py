#!/usr/bin/env python3
"""The batch and the JSON line against the dialogue, through the built program.

  batch_check.py PROG

Over a few thousand random numbers: each JSON object, read back by Python's json
module, agrees with the text report of the same number; the batch's reports are those
the dialogue prints for the number as argument; and a line that arrives alone on a pipe
that stays open is answered at once.
"""
import json
import random
import re
import select
import subprocess
import sys

PROG = sys.argv[1]
ACC = "0.01"
REPORT = re.compile(
    r"\nNumber = (-?[0-9,.]+)\n"
    r"-?(\d+) & (\d+)/(\d+) = (-?\d+)/(\d+) = (-?[0-9,.]+)\n"
    r"Approximation Error = (\S+) %\n")
failures = []


def fail(what):
    failures.append(what)
    print("FAIL", what)


def numbers(rng, n):
    """Every magnitude from 1e-3 to 1e6, 1 to 12 significant digits, either sign."""
    out = []
    for _ in range(n):
        digits = rng.randint(1, 12)
        exp = rng.randint(-3, 6)
        mant = rng.randint(10 ** (digits - 1), 10 ** digits - 1)
        text = f"{mant}e{exp - digits + 1}"
        out.append(format(float(text), ".12g") if rng.random() < 0.5 else text)
        if rng.random() < 0.1:
            out[-1] = "-" + out[-1]
    return out


def run(args, text):
    return subprocess.run([PROG] + args, input=text.encode(), capture_output=True,
                          timeout=60)


def near(text, v):
    back = float(text.replace(",", ""))
    return abs(back - v) <= max(1e-9, abs(v) * 1e-15)


def check_json(nums):
    feed = "\n".join(nums) + "\n"
    text = run(["--batch", "-a", ACC], feed)
    js = run(["--batch", "--json", "--accuracy", ACC], feed)
    if text.returncode or js.returncode or text.stderr or js.stderr:
        fail(f"batch status {text.returncode}/{js.returncode}: {text.stderr[:200]}")
        return []
    reports = REPORT.findall("\n" + text.stdout.decode())  # the first has no empty line before it
    objects = [json.loads(line) for line in js.stdout.decode().splitlines()]
    if len(reports) != len(nums) or len(objects) != len(nums):
        fail(f"{len(nums)} numbers gave {len(reports)} reports, {len(objects)} objects")
        return []
    for n, r, o in zip(nums, reports, objects):
        num, w, p, q, imp, q2, val, err = r
        ints = (o["integer"], o["numerator"], o["denominator"], o["improper_numerator"])
        ok = (ints == (int(w), int(p), int(q), int(imp)) and q == q2  # w: the magnitude's
              and abs(o["improper_numerator"]) == o["integer"] * o["denominator"] + o["numerator"]
              and o["sign"] * o["improper_numerator"] >= 0
              and near(num, o["number"]) and near(val, o["value"])
              and o["number"] == float(n)
              and "%g" % o["error_percent"] == err
              and o["accuracy_percent"] == float(ACC))
        if not ok:
            fail(f"{n}: report {r} against {o}")
    return text.stdout.decode()


def check_dialogue(nums, batch_out):
    blocks = [m.group(0) for m in REPORT.finditer("\n" + batch_out)]
    for n, block in zip(nums, blocks):
        got = run(["-a", ACC, "--", n], "")
        want = block[1:]  # a run that asks nothing: the report alone
        if got.returncode or got.stdout.decode() != want:
            fail(f"{n}: dialogue {got.stdout!r} against batch {block!r}")


def check_open_pipe():
    p = subprocess.Popen([PROG, "--batch", "--json"], stdin=subprocess.PIPE,
                         stdout=subprocess.PIPE)
    for line in (b"3.14159\n", b"2.75\n"):
        p.stdin.write(line)
        p.stdin.flush()
        ready, _, _ = select.select([p.stdout], [], [], 10)
        if not ready:
            fail(f"no answer to {line!r} while the pipe stays open")
            p.kill()
            return
        answer = p.stdout.readline()
        if b'"number":' + line.strip() not in answer:
            fail(f"answer {answer!r} to {line!r}")
    p.stdin.close()
    if p.wait(timeout=10) != 0:
        fail("status after the pipe closed")


rng = random.Random(20261222)
nums = numbers(rng, 3000)
out = check_json(nums)
check_dialogue(nums[:200], out)
check_open_pipe()
checks = len(nums) + 200 + 1
print(f"batch_check: {checks - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
