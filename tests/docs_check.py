#!/usr/bin/env python3
"""The documents' examples, run: every command that README.md and the manual page's
EXAMPLES show, with what they print.

  docs_check.py PROG

An example is a line that begins with "$ ": in README.md, inside a fenced block (```),
and in the manual page, inside an .EX/.EE block of its EXAMPLES section. A command line
that ends with "|" or "\\" goes on with the next line. The lines after it, up to the next
"$ " or the end of the block, are what it must print: its standard output and standard
error together, as they come (2>&1), blank lines included. A line of README.md that
begins with "$ " outside a fenced block is an error, so that no example goes untested.

The commands of each document run in order, each by its own bash, in one scratch folder
of that document: a later example may read a file an earlier one wrote (sizes.csv), but
not a shell variable. PROG is first on PATH as ratapprox; standard input is /dev/null.
Blanks at the end of a line are not compared, since Markdown and roff drop them.
"""
import difflib
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)


class example:
    def __init__(self, where, command):
        self.where = where      # "README.md:123"
        self.command = command  # the shell's text, continuation lines joined
        self.want = []          # the lines it prints


def gather(lines, where):
    """The examples of one block: lines is a list of (line number, text). A block with no
    command shows a session or a file, and is not run."""
    found = []
    if not any(text.startswith("$ ") for _, text in lines):
        return found
    current = None
    pending = None  # a command line still going on
    for number, text in lines:
        if pending is not None:
            pending.command += "\n" + text
            if not re.search(r"[|\\]\s*$", text):
                pending = None
            continue
        if text.startswith("$ "):
            current = example(f"{where}:{number}", text[2:])
            found.append(current)
            if re.search(r"[|\\]\s*$", text):
                pending = current
        elif current is not None:
            current.want.append(text)
        elif text.strip():
            raise SystemExit(f"{where}:{number}: output before any command in its block")
    return found


def readme(path):
    """The examples of a Markdown file's fenced blocks, which may be indented (in a list)."""
    found = []
    name = os.path.basename(path)
    block = None
    indent = ""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.rstrip("\n")
            fence = re.match(r"^( *)```", text)
            if block is None:
                if fence:
                    block, indent = [], fence.group(1)
                elif re.match(r"^\s*\$ ", text):
                    raise SystemExit(f"{name}:{number}: a command outside a fenced block "
                                     "would go untested: fence it, or drop its '$ '")
                continue
            if fence and fence.group(1) == indent:
                found += gather(block, name)
                block = None
                continue
            if text.startswith(indent):
                text = text[len(indent):]
            block.append((number, text))
    if block is not None:
        raise SystemExit(f"{name}: a fenced block is never closed")
    return found


ESCAPES = {"-": "-", "e": "\\", "&": "", "(aq": "'", "(dq": '"', "(ti": "~", "(ha": "^",
           "(rs": "\\", "(em": "\u2014", "(en": "\u2013", " ": " ", "~": " "}


def unroff(text, where):
    """One line of an .EX block as the reader sees it."""
    def one(m):
        e = m.group(1)
        if e.startswith("[u"):
            return chr(int(e[2:-1], 16))
        if e not in ESCAPES:
            raise SystemExit(f"{where}: an escape the check does not know: \\{e}")
        return ESCAPES[e]
    return re.sub(r"\\(\[u[0-9A-Fa-f]+\]|\([a-z][a-z]|.)", one, text)


def manual(path):
    """The examples of the .EX blocks under .SH EXAMPLES."""
    found = []
    name = os.path.basename(path)
    inside = False  # in EXAMPLES
    block = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.rstrip("\n")
            if text.startswith(".SH"):
                inside = text.split(None, 1)[1:] == ["EXAMPLES"]
                continue
            if not inside:
                continue
            if text == ".EX":
                block = []
            elif text == ".EE":
                found += gather(block, name)
                block = None
            elif block is not None:
                if text.startswith((".", "'")):
                    raise SystemExit(f"{name}:{number}: a request inside .EX")
                block.append((number, unroff(text, f"{name}:{number}")))
    return found


def run(examples, prog):
    """Each example in turn in one scratch folder; the failures, as texts."""
    failures = []
    with tempfile.TemporaryDirectory(prefix="docs_check.") as scratch:
        bindir = os.path.join(scratch, ".bin")
        os.mkdir(bindir)
        os.symlink(os.path.abspath(prog), os.path.join(bindir, "ratapprox"))
        env = dict(os.environ, PATH=bindir + os.pathsep + os.environ.get("PATH", ""),
                   LC_ALL="C.UTF-8")
        env.pop("NO_COLOR", None)
        for e in examples:
            try:
                p = subprocess.run(["bash", "-c", e.command], cwd=scratch, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, timeout=120)
                got = p.stdout.decode("utf-8", "replace").split("\n")
            except subprocess.TimeoutExpired:
                got = ["(no end within 120 s)"]
            if got and got[-1] == "":
                got.pop()
            got = [g.rstrip() for g in got]
            want = [w.rstrip() for w in e.want]
            if got != want:
                diff = difflib.unified_diff(want, got, "as the document shows",
                                            "as the program prints", lineterm="")
                failures.append(f"FAIL {e.where}: $ {e.command}\n" + "\n".join(diff))
    return failures


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: docs_check.py PROG")
    prog = sys.argv[1]
    failures = []
    count = 0
    for examples in (readme(os.path.join(TOP, "README.md")),
                     manual(os.path.join(TOP, "man", "ratapprox.1"))):
        count += len(examples)
        failures += run(examples, prog)
    for f in failures:
        print(f)
    print(f"docs_check: {count} examples, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
