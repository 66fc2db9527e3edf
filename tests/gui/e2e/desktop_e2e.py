#!/usr/bin/env python3
"""The desktop program under a real X server and window manager.

Starts Xvfb and openbox, then drives the real `trelvik` with xdotool as a
user would, and looks at the windows with xprop:

- titles: every window's title is exactly its own, nothing appended;
- the progress window: no frame of the window manager (so no buttons), the
  active window each time it appears, Esc aborts the run;
- closing the main window at several moments of a run ("&Schließen" and the
  window manager's close) ends the run and the process, every file either
  untouched or completely converted;
- help opened from a modal dialog (About, result dialog) becomes the active
  window while the dialog stays open;
- the result dialog marks what the operation changed in both editors (their
  light background seen on a picture of the window, taken with xwd);
- reviewing several files: F1 in the result dialog opens its topic and
  Ctrl+W closes the help again; the next file's dialog comes up where the
  user put the last one and as large; Shift with "Übernehmen" under
  "Modifizierte Datei" takes the rest of the run without another dialog.

  desktop_e2e.py TRELVIK TRELVIK_CLI

Exit status 77 (skipped) when Xvfb, openbox or xdotool is missing.
"""

import os
import re
import shutil
import struct
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
TOOLS = ["Xvfb", "openbox", "xdotool", "xprop", "wmctrl", "xwd"]

MAIN_TITLE = "Trelvik 2.11"
PROGRESS_TITLE = "Bearbeite Datei..."
ABOUT_TITLE = "Über Trelvik 2.11"
RESULT_TITLE = "Ergebnis"
HELP_TITLE = "Trelvik 2.11 – Hilfe"
MARK_COLOUR = (255, 232, 150)  # the background of a changed place
PAGE_COUNT = 3


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


class Display:
    """An Xvfb server with openbox on it."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise Failure("Xvfb did not start")
                number += chunk
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip())
        # Now and then openbox ends at once without a word; it is started
        # again then, a few times.
        problems = []
        for _ in range(3):
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            deadline = time.time() + 60
            while time.time() < deadline and self.wm.poll() is None:
                if "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"):
                    return
                time.sleep(0.05)
            if self.wm.poll() is None:
                break
            problems.append(f"exit status {self.wm.returncode}: "
                            + self.wm.stderr.read().decode(errors="replace").strip())
            time.sleep(0.2)
        self.close()
        raise Failure("openbox did not start: " + "; ".join(problems or ["no answer within 60 s"]))

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()

    def run(self, *command):
        done = subprocess.run(command, env=self.env, capture_output=True, text=True)
        return done.stdout

    def windows(self, title):
        """The visible windows whose title is exactly `title`."""
        # xdotool's pattern works on bytes: a non-ASCII letter matches any
        # run of bytes there, and the title is compared exactly here.
        pattern = "".join(c if ord(c) < 128 else ".*" for c in re.escape(title))
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "^" + pattern + "$")
        windows = [int(line) for line in found.split()]
        if title.isascii():
            return windows
        return [window for window in windows if self.title(window) == title]

    def wait_window(self, title, timeout=10.0, other_than=()):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for window in self.windows(title):
                if window not in other_than:
                    return window
            time.sleep(0.01)
        raise Failure(f"no window \"{title}\" within {timeout} s")

    def wait_gone(self, title, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if not self.windows(title):
                return
            time.sleep(0.02)
        raise Failure(f"window \"{title}\" still there after {timeout} s")

    def active(self):
        out = self.run("xdotool", "getactivewindow").strip()
        return int(out) if out.isdigit() else None

    def wait_active(self, window, timeout=2.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.active() == window:
                return
            time.sleep(0.01)
        raise Failure(f"window {window} did not become the active window (active: {self.active()})")

    def title(self, window):
        """_NET_WM_NAME as the window manager reads it."""
        done = subprocess.run(["xprop", "-id", str(window), "-notype", "_NET_WM_NAME"],
                              env=dict(self.env, LC_ALL="C.UTF-8"), capture_output=True)
        match = re.search(rb'= "(.*)"$', done.stdout.strip())
        return match.group(1).decode("utf-8") if match else None

    def frame_extents(self, window):
        out = self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
        return [int(n) for n in re.findall(r"\d+", out.split("=", 1)[1])] if "=" in out else None

    def key(self, *keys):
        self.run("xdotool", "key", "--clearmodifiers", *keys)

    def activate(self, window):
        self.run("xdotool", "windowactivate", "--sync", str(window))

    def close_window(self, window):
        """The window manager's close (as its close button or Alt+F4 would),
        aimed at `window` whatever window has the focus."""
        self.run("wmctrl", "-i", "-c", hex(window))

    def picture(self, window):
        """The window's pixels as (width, height, rows of (r, g, b)), from
        xwd's dump of a true-colour window."""
        dump = subprocess.run(["xwd", "-silent", "-id", str(window)], env=self.env,
                              capture_output=True).stdout
        check(len(dump) >= 100, "xwd took a picture of the window")
        fields = struct.unpack(">25I", dump[:100])
        header_size, width, height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
        masks, colours = fields[14:17], fields[19]
        check(bits_per_pixel == 32, f"a 32-bit picture ({bits_per_pixel})")
        data = dump[header_size + 12 * colours:]
        order = "<" if byte_order == 0 else ">"
        shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
        rows = []
        for y in range(height):
            line = struct.unpack_from(f"{order}{width}I", data, y * bytes_per_line)
            rows.append([tuple((pixel & mask) >> shift for mask, shift in zip(masks, shifts))
                         for pixel in line])
        return width, height, rows

    def click(self, window, x, y):
        self.run("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")


def make_page(number, size):
    row = ("<tr><td>Gr\xfc\xdfe aus K\xf6ln</td><td>Stra\xdfe %d</td>"
           "<td>\xc4rger \xfcber \xd6l</td></tr>\r\n" % number).encode("cp1252")
    head = b"<html><head><title>Seite</title></head><body><table>\r\n"
    return head + row * (size // len(row)) + b"</table></body></html>\r\n"


class Program:
    """One start of the desktop program in its own start directory."""

    def __init__(self, display, trelvik, cli, preview=False, page_size=3_000_000, pages=PAGE_COUNT,
                 backup=False, one_line=False):
        self.display = display
        self.dir = tempfile.mkdtemp(prefix="trelvik-e2e-")
        with open(os.path.join(self.dir, "HTML.INI"), "w") as ini:
            ini.write("[Einstellungen]\nBackup=%d\nVorschau=%d\nNoComment=0\nNoPre=0\n"
                      % (int(backup), int(preview)))
        self.names = ["seite%d.htm" % i for i in range(1, pages + 1)]
        self.original = {}
        self.converted = {}
        for i, name in enumerate(self.names):
            page = make_page(i, page_size)
            if one_line:
                page = page.replace(b"\r\n", b" ")
            self.original[name] = page
            scratch = os.path.join(self.dir, name + ".erwartet")
            with open(scratch, "wb") as f:
                f.write(page)
            subprocess.run([cli, "umlauts", "--no-backup", scratch], check=True)
            with open(scratch, "rb") as f:
                self.converted[name] = f.read()
            os.remove(scratch)
            check(self.converted[name] != page, "the command line converts the page")
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(page)
        env = dict(display.env, QT_QPA_PLATFORM="xcb", LANG="de_DE.UTF-8",
                   # The sanitizer build: leaks are the in-process tests' business.
                   ASAN_OPTIONS="detect_leaks=0")
        env.pop("QT_QPA_PLATFORMTHEME", None)
        self.process = subprocess.Popen([trelvik], cwd=self.dir, env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.main = display.wait_window(MAIN_TITLE, timeout=30)
        display.wait_active(self.main, timeout=5)

    def select_all_and_convert(self):
        # The file list (264, 24, 201 x 97): click into it, select all,
        # then "&Umlaute korrigieren".
        self.display.click(self.main, 300, 40)
        self.display.key("ctrl+a")
        self.display.key("alt+u")

    def click_close(self):
        # "&Schließen" (8, 456, 121 x 25), clear of the centred progress window.
        self.display.click(self.main, 60, 468)

    def states(self):
        """Per page: "original", "converted" or "damaged"."""
        result = []
        for name in self.names:
            with open(os.path.join(self.dir, name), "rb") as f:
                data = f.read()
            result.append("original" if data == self.original[name]
                          else "converted" if data == self.converted[name] else "damaged")
        return result

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def finish(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def progress_windows_are_bare_and_active_and_esc_aborts(display, trelvik, cli):
    program = Program(display, trelvik, cli, page_size=2_000_000)
    try:
        check(display.title(program.main) == MAIN_TITLE, f"main window title {display.title(program.main)!r}")
        main_frame = display.frame_extents(program.main)
        check(main_frame and main_frame[2] > 0, f"openbox decorates the main window {main_frame}")
        program.select_all_and_convert()
        first = display.wait_window(PROGRESS_TITLE)
        check(display.title(first) == PROGRESS_TITLE, f"progress title {display.title(first)!r}")
        check(display.frame_extents(first) in (None, [0, 0, 0, 0]),
              f"the progress window has a frame of the window manager: {display.frame_extents(first)}")
        display.wait_active(first)
        # The next file's window: active again, and Esc ends the run there.
        second = display.wait_window(PROGRESS_TITLE, other_than=(first,))
        display.wait_active(second)
        display.key("Escape")
        display.wait_gone(PROGRESS_TITLE, 3)
        time.sleep(0.3)
        check(program.states() == ["converted", "original", "original"],
              f"Esc on the second file: {program.states()}")
        check(program.process.poll() is None, "the program still runs after the abort")
        # "&Schließen" with no run: the program ends and saves its settings.
        program.click_close()
        check(program.wait_exit(15) == 0, "the program ends after \"&Schließen\"")
    finally:
        program.finish()


def closing_during_a_run_ends_the_process(display, trelvik, cli, delay, how):
    program = Program(display, trelvik, cli)
    try:
        program.select_all_and_convert()
        display.wait_window(PROGRESS_TITLE)
        time.sleep(delay)
        # A click on the button, or the window manager's close: either
        # reaches the main window while the progress window has the focus.
        if how == "Schließen":
            program.click_close()
        else:
            display.close_window(program.main)
        status = program.wait_exit(20)
        check(status is not None, f"close {delay} s into the run ({how}): the process still runs")
        check(status == 0, f"close {delay} s into the run ({how}): exit status {status}: "
              + program.process.stderr.read().decode(errors="replace")[-2000:])
        states = program.states()
        check("damaged" not in states, f"close {delay} s into the run ({how}): {states}")
        check(states == sorted(states), f"files after an untouched one were converted: {states}")
        with open(os.path.join(program.dir, "HTML.INI")) as ini:
            check("Win_X=" in ini.read(), "the settings were written at the close")
        return states
    finally:
        program.finish()


def help_from_modal_dialogs_takes_over(display, trelvik, cli):
    program = Program(display, trelvik, cli, preview=True, page_size=20_000, pages=1)
    try:
        # Nothing selected yet: the message box's title is the message's own.
        display.key("alt+u")
        box = display.wait_window("Fehler")
        check(display.title(box) == "Fehler", f"message box title {display.title(box)!r}")
        display.wait_active(box)
        display.key("Return")
        display.wait_gone("Fehler", 3)

        # "&About" (368, 456, 97 x 25); its accelerator is not unique.
        display.click(program.main, 410, 468)
        about = display.wait_window(ABOUT_TITLE)
        check(display.title(about) == ABOUT_TITLE, f"About title {display.title(about)!r}")
        display.wait_active(about)
        display.key("F1")
        help_window = display.wait_window(HELP_TITLE)
        display.wait_active(help_window)
        check(about in display.windows(ABOUT_TITLE), "About stays open under the help")
        display.close_window(help_window)
        display.wait_gone(HELP_TITLE, 3)
        display.activate(about)
        display.key("Escape")
        display.wait_gone(ABOUT_TITLE, 3)

        program.select_all_and_convert()
        result = display.wait_window(RESULT_TITLE, timeout=15)
        check(display.title(result) == RESULT_TITLE, f"result dialog title {display.title(result)!r}")
        display.wait_active(result)
        # The changes are marked in both editors once they are found.
        marked = (False, False)
        deadline = time.time() + 10
        while time.time() < deadline and not all(marked):
            width, height, rows = display.picture(result)
            editors = rows[:height - 19 - 96]
            marked = tuple(any(MARK_COLOUR in row[a:b] for row in editors)
                           for a, b in ((0, width // 2 - 10), (width // 2 + 10, width)))
            time.sleep(0.1)
        check(all(marked), f"changes marked in the left and the right editor: {marked}")
        display.key("alt+h")
        help_window = display.wait_window(HELP_TITLE)
        display.wait_active(help_window)
        check(result in display.windows(RESULT_TITLE), "the result dialog stays open under the help")
        display.close_window(help_window)
        display.wait_gone(HELP_TITLE, 3)
        display.activate(result)
        display.key("alt+a")  # "&Abbrechen": nothing is written
        display.wait_gone(RESULT_TITLE, 5)
        check(program.states() == ["original"], f"after \"&Abbrechen\": {program.states()}")
    finally:
        program.finish()


def geometry(display, window):
    """Position and size of a window as xdotool reports them."""
    out = display.run("xdotool", "getwindowgeometry", str(window))
    position = re.search(r"Position: (-?\d+),(-?\d+)", out)
    size = re.search(r"Geometry: (\d+)x(\d+)", out)
    check(position and size, f"geometry of {window}: {out!r}")
    return tuple(int(v) for v in position.groups() + size.groups())


def reviewing_several_files(display, trelvik, cli):
    program = Program(display, trelvik, cli, preview=True, page_size=20_000, pages=3)
    try:
        program.select_all_and_convert()
        first = display.wait_window(RESULT_TITLE, timeout=15)
        display.wait_active(first)
        # F1 from the editor that has the focus: the result dialog's topic,
        # in the help window, which Ctrl+W closes again.
        display.key("F1")
        help_window = display.wait_window(HELP_TITLE)
        display.wait_active(help_window)
        display.key("ctrl+w")
        display.wait_gone(HELP_TITLE, 3)
        display.activate(first)
        display.wait_active(first)
        # Put the dialog elsewhere and make it larger, then take the result.
        display.run("wmctrl", "-i", "-r", hex(first), "-e", "0,60,70,820,560")
        deadline = time.time() + 5
        while time.time() < deadline and geometry(display, first)[2:] != (820, 560):
            time.sleep(0.1)
        placed = geometry(display, first)
        check(placed[2:] == (820, 560), f"the window manager sized the dialog: {placed}")
        width, height = placed[2], placed[3]
        # "Übernehmen" under "Modifizierte Datei": 166 px from the right
        # edge, 51 px above the bottom (its group box in the right panel).
        display.click(first, width - 166, height - 51)
        second = display.wait_window(RESULT_TITLE, timeout=15, other_than=(first,))
        display.wait_active(second)
        again = geometry(display, second)
        check(again[2:] == placed[2:] and all(abs(a - b) <= 2 for a, b in zip(again[:2], placed[:2])),
              f"the second dialog at {again}, the first was at {placed}")
        # Shift with the same button: this file and the rest, no third dialog.
        display.run("xdotool", "mousemove", "--window", str(second), str(width - 166), str(height - 51),
                    "keydown", "shift", "click", "1", "keyup", "shift")
        display.wait_gone(RESULT_TITLE, 10)
        deadline = time.time() + 10
        while time.time() < deadline and program.states() != ["converted"] * 3:
            check(not display.windows(RESULT_TITLE), "a dialog for the third file")
            time.sleep(0.2)
        check(program.states() == ["converted"] * 3, f"after taking the rest: {program.states()}")
        check(not display.windows(RESULT_TITLE), "a dialog for the third file")
    finally:
        program.finish()


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("SKIP: not installed: " + ", ".join(missing) + " (scripts/install-deps.sh installs them)")
        return SKIP
    trelvik, cli = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    display = Display()
    failures = []
    try:
        tests = [("progress window, Esc", lambda: progress_windows_are_bare_and_active_and_esc_aborts(
                     display, trelvik, cli)),
                 ("help from modal dialogs", lambda: help_from_modal_dialogs_takes_over(display, trelvik, cli)),
                 ("reviewing several files", lambda: reviewing_several_files(display, trelvik, cli))]
        for delay, how in ((0.0, "Schließen"), (0.35, "Fenster schließen"), (0.7, "Schließen"),
                           (1.3, "Fenster schließen")):
            tests.append((f"close at {delay} s ({how})",
                          lambda delay=delay, how=how: closing_during_a_run_ends_the_process(
                              display, trelvik, cli, delay, how)))
        for name, test in tests:
            started = time.time()
            try:
                outcome = test()
                print(f"PASS {name} ({time.time() - started:.1f} s){'  ' + str(outcome) if outcome else ''}")
            except Failure as failure:
                print(f"FAIL {name}: {failure}")
                failures.append(name)
    finally:
        display.close()
    return 1 if failures else 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
