#!/usr/bin/env python3
"""How the desktop program meets a user with a large page, under Xvfb and
openbox (as the end-to-end test runs it):

- click -> progress window on the screen: from the key press of
  "&Umlaute korrigieren" to the progress window being mapped (the program
  then paints it before the file's work begins); the existence check and
  the backup copy come first;
- end of the operation -> result dialog: from the progress window going away
  to the result dialog being on the screen;
- peak memory of the whole process while the result dialog is up.

  desktop_bench.py TRELVIK TRELVIK_CLI [MB ...]     (default: 40)
  BACKUP=0 desktop_bench.py ...                       the same without backups

Each size is measured for a page of ordinary lines and for a page that is
one line (what the line-break removal makes of a page), best of three.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "gui", "e2e"))
import desktop_e2e as e2e  # noqa: E402

BACKUP = os.environ.get("BACKUP", "1") == "1"
MARKING_WAIT = 4.0


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def one_run(display, trelvik, cli, size, one_line):
    program = e2e.Program(display, trelvik, cli, preview=True, page_size=size, pages=1, backup=BACKUP,
                          one_line=one_line)
    try:
        display.click(program.main, 300, 40)
        display.key("ctrl+a")
        start = time.perf_counter()
        display.key("alt+u")
        display.wait_window(e2e.PROGRESS_TITLE, timeout=30)
        shown = time.perf_counter() - start
        display.wait_gone(e2e.PROGRESS_TITLE, 60)
        ended = time.perf_counter()
        display.wait_window(e2e.RESULT_TITLE, timeout=60)
        result = time.perf_counter() - ended
        time.sleep(MARKING_WAIT)  # the changes are found in the background meanwhile
        peak = peak_rss_mb(program.process.pid)
        display.key("alt+a")
        return shown, result, peak
    finally:
        program.finish()


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    trelvik, cli = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    sizes = [float(mb) for mb in sys.argv[3:]] or [40.0]
    display = e2e.Display()
    try:
        for mb in sizes:
            for one_line in (False, True):
                runs = [one_run(display, trelvik, cli, int(mb * 1e6), one_line) for _ in range(3)]
                shown = min(r[0] for r in runs)
                result = min(r[1] for r in runs)
                peak = max(r[2] for r in runs)
                shape = "one line" if one_line else "lines"
                print(f"{mb:.0f} MB page ({shape}), backup {'on' if BACKUP else 'off'}, preview on: click -> progress window "
                      f"{shown * 1000:.0f} ms, operation end -> result dialog {result * 1000:.0f} ms, "
                      f"peak memory {peak:.0f} MB (budget 4 x {2 * mb:.0f} + 100 = {8 * mb + 100:.0f} MB)")
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
