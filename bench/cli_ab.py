#!/usr/bin/env python3
"""Two trelvik-cli binaries against each other on one operation, as a person
meets it: a 20 MB page (or the page given) on the local disk with its default
backup, a fresh copy and a sync before every run, the runs of the two
binaries interleaved so that both meet the same moments of a machine whose
speed swings by more than the difference looked for. Prints the best and the
median MB/s of each.

  bench/cli_ab.py [--runs N] [--page FILE] [--pipe] OLD-CLI NEW-CLI OPERATION [OPTION...]

With --pipe the page goes through standard input to standard output (no
file, no backup), as the pipe figures of cli_file_bench.sh.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--page")
    parser.add_argument("--pipe", action="store_true")
    parser.add_argument("operation", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.operation:
        parser.error("OPERATION fehlt")
    work = tempfile.mkdtemp(prefix="trelvik-ab.", dir=os.environ.get("TMPDIR", "/tmp"))
    try:
        page = args.page
        if page is None:
            subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_corpus.py"), work,
                            "--size-mb", "20", "--name", "page.html"],
                           check=True, stdout=subprocess.DEVNULL)
            page = os.path.join(work, "page.html")
        size = os.path.getsize(page)
        target = os.path.join(work, "w.html")
        times = {args.old: [], args.new: []}
        for i in range(args.runs):
            order = (args.old, args.new) if i % 2 == 0 else (args.new, args.old)
            for cli in order:
                if args.pipe:
                    with open(page, "rb") as source:
                        start = time.perf_counter()
                        done = subprocess.run([cli] + args.operation + ["-"], stdin=source,
                                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                    times[cli].append(time.perf_counter() - start)
                    if done.returncode != 0:
                        sys.exit(f"{cli} endete mit {done.returncode}: {done.stderr.decode(errors='replace')}")
                    continue
                shutil.copyfile(page, target)
                if os.path.exists(target + ".kesto_backup"):
                    os.remove(target + ".kesto_backup")
                os.sync()
                start = time.perf_counter()
                done = subprocess.run([cli] + args.operation + [target],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                times[cli].append(time.perf_counter() - start)
                if done.returncode != 0:
                    sys.exit(f"{cli} endete mit {done.returncode}: {done.stderr.decode(errors='replace')}")
        way = " (Pipe)" if args.pipe else ""
        print(f"{' '.join(args.operation)}{way}: {size // 1000} KB, {args.runs} Läufe je Programm")
        for label, cli in (("alt", args.old), ("neu", args.new)):
            best = size / min(times[cli]) / 1e6
            median = size / statistics.median(times[cli]) / 1e6
            print(f"  {label}: bestes {best:7.1f} MB/s   Median {median:7.1f} MB/s   ({cli})")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
