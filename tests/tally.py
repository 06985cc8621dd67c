"""What the reference tests through the program share: a tally of their checks, each
failure printed as it comes, and one --batch --json run."""
import json
import subprocess
import sys

failures = []
checks = 0


def check(ok, what):
    global checks
    checks += 1
    if not ok:
        failures.append(what)
        print("FAIL", what)


def batchrun(prog, args, lines):
    """One run of prog --batch --json args over lines: its status, its objects and its
    lines on standard error."""
    got = subprocess.run([prog, "--batch", "--json"] + args, capture_output=True, timeout=120,
                         input=("\n".join(lines) + "\n").encode())
    objs = [json.loads(l) for l in got.stdout.decode().splitlines()]
    return got.returncode, objs, got.stderr.decode().splitlines()


def end(name):
    """The tally on one line, and the exit status that says whether all passed."""
    print(f"{name}: {checks - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)
