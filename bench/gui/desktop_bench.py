#!/usr/bin/env python3
"""How the desktop program meets a user with a large page, under Xvfb and
openbox (as the end-to-end test runs it):

- click -> progress window on the screen: from the key press of
  "&Umlaute korrigieren" to the progress window being mapped (the program
  then paints it before the file's work begins); the existence check and
  the backup copy come first;
- end of the operation -> result dialog: from the progress window going away
  to the result dialog being on the screen;
- end of the operation -> both editors take input: a click into each
  editor, Ctrl+End and a letter typed in each, then Ctrl+F; X delivers the
  events in order, so the find window appearing means the program has taken
  every key before it (an upper bound: it includes xdotool's and the window
  manager's time, which a page of a few kilobytes, "0.02", shows alone);
- peak memory of the whole process while the result dialog is up, against
  4 x (original + result) + 100 MB;
- the write-back: "Übernehmen" under the edited original (first and third
  run) or the edited result (second run), and the file must then hold
  exactly that text with the typed letter at its end.

  desktop_bench.py TRELVIK TRELVIK_CLI [MB ...]     (default: 40)
  BACKUP=0 desktop_bench.py ...                       the same without backups

Each size is measured for a page of ordinary lines and for a page that is
one line (what the line-break removal makes of a page), best of three.
Memory is in MiB (2^20 bytes).
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "gui", "e2e"))
import desktop_e2e as e2e  # noqa: E402

BACKUP = os.environ.get("BACKUP", "1") == "1"
MARKING_WAIT = 4.0
FIND_TITLE = "Suchen"


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def geometry(display, window):
    out = display.run("xdotool", "getwindowgeometry", str(window))
    width, height = re.search(r"Geometry: (\d+)x(\d+)", out).groups()
    return int(width), int(height)


def wait_file(path, expected, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        with open(path, "rb") as f:
            if f.read() == expected:
                return True
        time.sleep(0.05)
    return False


def one_run(display, trelvik, cli, size, one_line, take_original):
    program = e2e.Program(display, trelvik, cli, preview=True, page_size=size, pages=1, backup=BACKUP,
                          one_line=one_line)
    try:
        display.click(program.main, 300, 40)
        display.key("ctrl+a")
        start = time.perf_counter()
        display.key("alt+u")
        display.wait_window(e2e.PROGRESS_TITLE, timeout=30)
        shown = time.perf_counter() - start
        display.wait_gone(e2e.PROGRESS_TITLE, 120)
        ended = time.perf_counter()
        dialog = display.wait_window(e2e.RESULT_TITLE, timeout=60)
        result = time.perf_counter() - ended
        # Both editors: the left one and then the right one, each typed into
        # at its end.
        width, height = geometry(display, dialog)
        keys = ["xdotool"]
        for x, letter in ((width // 4, "L"), (width * 3 // 4, "R")):
            keys += ["mousemove", "--window", str(dialog), str(x), "60", "click", "1",
                     "key", "--clearmodifiers", "ctrl+End", letter]
        display.run(*keys, "key", "--clearmodifiers", "ctrl+f")  # one xdotool for all
        find = display.wait_window(FIND_TITLE, timeout=60)
        typed = time.perf_counter() - ended
        display.activate(find)
        display.key("Escape")
        display.wait_gone(FIND_TITLE, 10)
        time.sleep(MARKING_WAIT)  # the changes are found in the background meanwhile
        peak = peak_rss_mb(program.process.pid)
        # "Übernehmen" of the left or the right group box (8, 44, 97 x 25 in
        # boxes at 7 in panels of 222 at the ends of the 96 high button panel
        # above the 19 high status bar).
        display.activate(dialog)
        y = height - 19 - 96 + 1 + 7 + 44 + 12
        x = 1 + 3 + 8 + 48 if take_original else width - 1 - 222 + 1 + 8 + 48
        display.click(dialog, x, y)
        name = program.names[0]
        expected = program.original[name] + b"L" if take_original else program.converted[name] + b"R"
        exact = wait_file(os.path.join(program.dir, name), expected, 120)
        sizes = len(program.original[name]) + len(program.converted[name])
        return shown, result, typed, peak, exact, sizes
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
                runs = [one_run(display, trelvik, cli, int(mb * 1e6), one_line, take_original=i != 1)
                        for i in range(3)]
                shown = min(r[0] for r in runs)
                result = min(r[1] for r in runs)
                typed = min(r[2] for r in runs)
                peak = max(r[3] for r in runs)
                exact = "".join("ok " if r[4] else "WRONG " for r in runs).strip()
                texts = runs[0][5] / 2**20
                shape = "one line" if one_line else "lines"
                print(f"{mb:g} MB page ({shape}), backup {'on' if BACKUP else 'off'}, preview on: click -> progress window "
                      f"{shown * 1000:.0f} ms, operation end -> result dialog {result * 1000:.0f} ms, "
                      f"-> both editors took a key {typed * 1000:.0f} ms, "
                      f"peak memory {peak:.0f} MiB (budget 4 x {texts:.0f} + 100 = {4 * texts + 100:.0f} MiB), "
                      f"written back byte-exact: {exact}", flush=True)
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
