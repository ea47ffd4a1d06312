#!/usr/bin/env python3
"""Runs one scenario script through quorvel-cli and checks what it prints.

A script is fed to the driver as it stands (the driver skips lines starting
with '#'). Lines the runner reads:
  #args: ARGS            command-line arguments of the driver
  #= JSON                the next line the driver prints must contain this:
                         objects match key by key (extra keys allowed), lists
                         element by element, "*" matches anything
  #+ JSON                more of what the same line must contain
  #!= JSON               the next printed line must NOT contain this
  #exit: N               the expected exit status (default 0)
  #file: PATH            a file written before the run, its lines from
  #| TEXT                the following '#| ' lines
  #expect-file: PATH     a file that must hold exactly the following
                         '#| ' lines after the run ('#missing' for none)
In ARGS and paths, {tmp} is a fresh temporary folder and {build} the build
folder (where the wave files are).
"""
import json
import os
import subprocess
import sys
import tempfile


def matches(expected, actual, path="$"):
    if expected == "*":
        return None
    if isinstance(expected, dict):
        if not isinstance(actual, dict):
            return f"{path}: expected an object, got {actual!r}"
        for key, value in expected.items():
            if key not in actual:
                return f"{path}: missing key {key!r}"
            why = matches(value, actual[key], f"{path}.{key}")
            if why:
                return why
        return None
    if isinstance(expected, list):
        if not isinstance(actual, list) or len(actual) != len(expected):
            return f"{path}: expected {expected!r}, got {actual!r}"
        for i, (e, a) in enumerate(zip(expected, actual)):
            why = matches(e, a, f"{path}[{i}]")
            if why:
                return why
        return None
    if expected != actual or type(expected) != type(actual):
        return f"{path}: expected {expected!r}, got {actual!r}"
    return None


def main():
    cli, script_path, build_dir = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(script_path, encoding="utf-8") as f:
        script = f.read().splitlines()
    tmp = tempfile.mkdtemp(prefix="quorvel-scenario-")

    def expand(text):
        return text.replace("{tmp}", tmp).replace("{build}", build_dir)

    args, checks, exit_status = [], [], 0
    files_before, files_after = [], []
    current = None
    for line in script:
        if line.startswith("#| ") or line == "#|":
            if current is None:
                sys.exit(f"{script_path}: '#|' outside a file block")
            current[1].append(line[3:])
            continue
        current = None
        if line.startswith("#args:"):
            args = expand(line[6:]).split()
        elif line.startswith("#= "):
            checks.append((True, [json.loads(line[3:])]))
        elif line.startswith("#+ "):
            if not checks:
                sys.exit(f"{script_path}: '#+' before any '#='")
            checks[-1][1].append(json.loads(line[3:]))
        elif line.startswith("#!= "):
            checks.append((False, [json.loads(line[4:])]))
        elif line.startswith("#exit:"):
            exit_status = int(line[6:])
        elif line.startswith("#file:"):
            current = (expand(line[6:].strip()), [])
            files_before.append(current)
        elif line.startswith("#expect-file:"):
            current = (expand(line[13:].strip()), [])
            files_after.append(current)

    for path, lines in files_before:
        with open(path, "w", encoding="utf-8") as f:
            f.write("".join(l + "\n" for l in lines))

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = subprocess.run([cli] + args, input="\n".join(script) + "\n", capture_output=True,
                         text=True, env=env, timeout=600)
    printed = [l for l in run.stdout.splitlines() if l.strip()]
    failures = []
    if run.returncode != exit_status:
        failures.append(f"exit status {run.returncode}, expected {exit_status}")
    if len(printed) != len(checks):
        failures.append(f"{len(printed)} lines printed, {len(checks)} expected")
    for i, ((positive, expectations), line) in enumerate(zip(checks, printed)):
        try:
            actual = json.loads(line)
        except json.JSONDecodeError as e:
            failures.append(f"line {i + 1} is not JSON ({e}): {line[:200]}")
            continue
        for expected in expectations:
            why = matches(expected, actual)
            if positive and why:
                failures.append(f"line {i + 1}: {why}")
            elif not positive and not why:
                failures.append(f"line {i + 1}: matched what it must not: {json.dumps(expected)}")
    for path, lines in files_after:
        if lines == ["#missing"]:
            if os.path.exists(path):
                failures.append(f"{path} exists")
            continue
        try:
            with open(path, encoding="utf-8") as f:
                got = f.read().splitlines()
        except OSError as e:
            failures.append(f"{path}: {e}")
            continue
        if got != lines:
            failures.append(f"{path} holds {got!r}, expected {lines!r}")
    if failures:
        print(f"FAIL {os.path.basename(script_path)}")
        for f in failures:
            print("  " + f)
        if run.stderr:
            print("stderr:\n" + run.stderr[-3000:])
        for i, l in enumerate(printed):
            print(f"  out {i + 1}: {l[:1500]}")
        sys.exit(1)
    print(f"ok {os.path.basename(script_path)}: {len(checks)} checks")


if __name__ == "__main__":
    main()
