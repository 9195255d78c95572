#!/usr/bin/env python3
"""End-to-end scenarios of Orrindel6, driven as a user would drive it.

Each scenario runs the real program under an Xvfb of its own (-displayfd) with its own HOME,
XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR (the single-instance lock and
socket live there), so scenarios running in parallel and a copy the developer runs never receive each
other's links. The program gets links on the command line and from a second instance, keys and
clicks through xdotool (there is no window manager: windows are found by name, focused with
`windowfocus` and clicked with the pointer), and is checked through what a person can read: the
window title, text copied from a panel (read back with xclip) and a screenshot kept as
screens/e2e-<scenario>.png.

The driver reads the program's milestone log on standard error (logging category "orrindel.startup"):
the start-up's milestones, "window painted <title>" when a window shown anew has been painted, and
"idle <n> after activity at <t> ms" each time the program came to rest after input it handled at t.
After each step the driver waits for the first rest that follows input the program handled after the
step began (a rest of the step before may be logged while the step's keys are still on their way),
then until two screenshots taken one after the other are
identical (or differ only by a caret's blink). It never waits for time to pass: a sleep is left only
where it waits for something outside the program, and says so. A wait that runs out fails the
scenario and keeps the last screenshot as screens/e2e-<scenario>-timeout.png.

Usage: orrindel_e2e.py --program Orrindel6 --expected DIR --screens DIR --work DIR [--checkout DIR] SCENARIO
Exit codes: 0 passed, 1 failed.
"""

import argparse
import functools
import os
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import threading
import time
import unicodedata

# The caption of the main window.
WINDOW_TITLE = "Orrindel 6.2"

# Xvfb's screen. The window takes 80% of it, and the panel places below hold for this size only.
SCREEN = "1280x1024x24"
# Scenarios whose screen is another size: scenario -> Xvfb's screen.
SCREEN_OF = {}

# Panel views in the default layout on that screen: left, top, right, bottom, in pixels from the
# window's top-left corner (the frame of the HTML view, inside the panel's caption and toolbars), below
# the menus and the one row of toolbar bands that the window's width holds.
BIBLE_VIEW = (2, 171, 506, 559)
BOOKS_VIEW = (516, 136, 1021, 420)
# The Bible panel's view after a normal close and a new start: closing with the layout locked closes
# the results panels, and the Bible panel reaches down to the status bar.
BIBLE_VIEW_WITHOUT_RESULTS = (2, 171, 506, 798)
# The results panel's view once a search filled it (below the Bible panel).
RESULTS_VIEW = (2, 655, 506, 770)

# The commentary panel's view in the default layout (below the books panel), where the user's
# commentary shows its "Edit this comment" line in the page's link colour.
COMMENTARY_VIEW = (518, 495, 1021, 805)
LINK_COLOUR = (0x00, 0x00, 0xFF)
# The Bible panel's text; the hint of a held Ctrl, a window the program names by its class.
TEXT_COLOUR = (0x00, 0x00, 0x00)
HINT_WINDOW = "[QTipLabel]"
# Where the verse texts of the Bible panel lie across the view (from its left edge).
VERSE_TEXT_COLUMN = (140, 400)
TOPIC_GUIDE_TITLE = "Topic and Verse Guide"
EDITOR_TITLE_START = "Editing MyN on John 3:16"

SEARCH_DIALOG_TITLE = "Search Bible Text"
LIBRARY_SEARCH_TITLE = "Full Library Search"
# From the search box of the library search dialog to "Search set of modules:": the methods (one stop
# for the group) and the four options lie between.
LIBRARY_SEARCH_TABS_TO_SET = 6
# The first hit's link ("John 3:1") in the results panel's page, from the window's top-left corner.
LIBRARY_FIRST_HIT = (190, 667)
EXPORT_DIALOG_TITLE = "Export Verse(s) to Text File"
PRINT_DIALOG_TITLE = "Print"
# A word of few verses, all in chapters the expected texts hold: chapter file -> verse numbers.
SEARCH_WORD = "Nicodemus"
WORDS_OF_CHRIST_TITLE = "Search Words of Christ (KJV)"
REFERENCE_PATTERN_TITLE = "Reference Pattern Search"
# In the reference pattern dialog, from the scope button (the first control) to the "Go" of "Find the
# last verse of each book:".
REFERENCE_PATTERN_TABS_TO_LAST_OF_BOOK = 17
# A reference as the verse list writes it: "Genesis 50:26", "1 John 5:21", "Song of Solomon 8:14".
VERSE_REFERENCE = re.compile(r"(?<![\w:])(?:[1-3] ?)?[A-Z][a-z]*(?: of [A-Z][a-z]+)? \d+:\d+")
SEARCH_VERSES = {"John3": [1, 4, 9], "John7": [50], "John19": [39]}

# Strong's numbers show in the Bible panel with the KJV's twin that shows them, in the default colour
# of Strong's links (green).
STRONGS_BIBLE_LINK = "orrindel://bible+KJVSL/John1.1"
STRONGS_COLOUR = (0x00, 0x80, 0x00)
# The panel shows a Greek number as its word.
GREEK_WORD = re.compile(r"[\u0370-\u03ff\u1f00-\u1fff]+")
# Pixels of one colour closer than this across belong to one number; a text line is this high.
GLYPH_GAP = 6
LINE_HEIGHT = 14

# What the program says once on standard error when it runs as root.
ROOT_WARNING = "Orrindel: running as root: the browser engine starts without its sandbox"
# How long scripts/run lets the program run before its screenshot in the scenario; generous, for CI.
RUN_SCREENSHOT_DELAY = 20
# A screenshot of the window with its pages has over a thousand colours (anti-aliased text); an empty
# screen has one, the window before its pages came about 400.
RUN_SCREENSHOT_MIN_COLOURS = 800
# A window the screen capture left out is a black rectangle: rows with a run of black pixels this long
# (no text or line of the program's windows has one), this many of them.
BLACK_RUN_PIXELS = 200
BLACK_RUN_ROWS = 40
# Scenarios of a new user's first start, with the welcome form (the others start as a user who has
# answered it already).
FIRST_START_SCENARIOS = {"welcome", "scripts-run"}

MILESTONE_WINDOW_SHOWN = "window shown"
MILESTONE_BIBLE_PAGE = "Bible panel document complete"

# How many times a scenario starts its X server before it gives up, and the first of the display
# numbers the scenarios' servers take (see Session._start_xvfb).
XVFB_ATTEMPTS = 5
XVFB_FIRST_DISPLAY = 400

# Waits, in seconds. Generous: CI shares two cores among parallel scenarios.
START_TIMEOUT = 120
SETTLE_TIMEOUT = 60
EXIT_TIMEOUT = 30
CLIPBOARD_TIMEOUT = 10
# The largest box, in pixels, in which a blinking text caret changes a screenshot.
CARET_WIDTH = 3
CARET_HEIGHT = 64
# The xdotool commands whose input always reaches the program's focused window or the window under
# the pointer: each marks the start of input to wait for the program's rest after.
XDOTOOL_INPUT = {"key", "keydown", "keyup", "type", "click", "mousedown", "mouseup"}


def xwd_pixels(image):
    """The pixel rows of an xwd screenshot: (offset of the first, bytes per row, bytes per pixel)."""
    field = lambda k: int.from_bytes(image[4 * k:4 * k + 4], "big")
    header, bits_per_pixel, bytes_per_line, colours = field(0), field(11), field(12), field(19)
    return header + 12 * colours, bytes_per_line, max(1, bits_per_pixel // 8)


def differ_only_by_a_caret(first, second):
    """True when two screenshots differ only within a box the size of a text caret."""
    if len(first) != len(second) or first[:100] != second[:100]:
        return False
    start, row_bytes, pixel_bytes = xwd_pixels(first)
    if start <= 0 or row_bytes <= 0 or start > len(first):
        return False
    diff = int.from_bytes(first[start:], "little") ^ int.from_bytes(second[start:], "little")
    if diff == 0:
        return True
    low, high = ((diff & -diff).bit_length() - 1) // 8, (diff.bit_length() - 1) // 8
    top, bottom = low // row_bytes, high // row_bytes
    if bottom - top >= CARET_HEIGHT:
        return False
    left, right = row_bytes, 0
    for row in range(top, bottom + 1):
        a = start + row * row_bytes
        changed = int.from_bytes(first[a:a + row_bytes], "little") ^ int.from_bytes(second[a:a + row_bytes], "little")
        if changed:
            left = min(left, ((changed & -changed).bit_length() - 1) // 8)
            right = max(right, (changed.bit_length() - 1) // 8)
    return right // pixel_bytes - left // pixel_bytes < CARET_WIDTH

class ScenarioFailed(Exception):
    pass


def stat_fields(pid):
    """Fields 3 and later of /proc/<pid>/stat (after the command, which may hold blanks and
    parentheses); None when the process is gone."""
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read()
    except OSError:
        return None
    return stat[stat.rindex(b")") + 2:].split()


def process_tree(root):
    """The pid `root` and all its descendants, found by the parent ids in /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        fields = stat_fields(entry)
        if fields:
            children.setdefault(int(fields[1]), []).append(int(entry))
    tree, pending = [], [root]
    while pending:
        pid = pending.pop()
        tree.append(pid)
        pending.extend(children.get(pid, []))
    return tree


def normalised(text):
    """`text` with every run of white space made one blank, ends trimmed."""
    return " ".join(text.split())


def first_mark_of_colour(pixels, width, colour):
    """Where the first thing drawn in `colour` lies in `pixels` (RGB bytes, `width` pixels a row): on
    the topmost line that has the colour, the leftmost group of such pixels; its centre as (x, y), or
    None when the colour does not occur."""
    wanted = bytes(colour)
    points = [(i // 3 % width, i // 3 // width) for i in range(0, len(pixels), 3)
              if pixels[i:i + 3] == wanted]
    if not points:
        return None
    top = min(y for _, y in points)
    line = sorted(p for p in points if p[1] < top + LINE_HEIGHT)
    group = [line[0]]
    for p in line[1:]:
        if p[0] - group[-1][0] > GLYPH_GAP:
            break
        group.append(p)
    xs = [x for x, _ in group]
    ys = [y for _, y in group]
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


def marks_of_colour(pixels, width, colour, line):
    """Where the things drawn in `colour` on the `line`-th line that has the colour (0 the topmost, -1
    the lowest) lie in `pixels`: the leftmost group's centre as (x, y), or None."""
    wanted = bytes(colour)
    points = [(i // 3 % width, i // 3 // width) for i in range(0, len(pixels), 3)
              if pixels[i:i + 3] == wanted]
    lines = []
    for y in sorted({y for _, y in points}):
        if not lines or y - lines[-1] >= LINE_HEIGHT:
            lines.append(y)
    if not lines or not -len(lines) <= line < len(lines):
        return None
    top = lines[line]
    group = sorted(p for p in points if top <= p[1] < top + LINE_HEIGHT)
    xs = [x for x, _ in group if x - group[0][0] <= 40]
    ys = [y for x, y in group if x - group[0][0] <= 40]
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


def expected_verses(folder, chapter, numbers):
    """The texts of verses `numbers` of an expected chapter file (lines "John 3:1 ¶ text"), without
    the reference and the paragraph mark, normalised: (number, text) pairs."""
    with open(os.path.join(folder, chapter + ".txt"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    texts = {}
    for line in lines:
        m = re.match(r"\S.*? \d+:(\d+) (?:\u00b6 )?(.*)$", line)
        if m:
            texts[int(m.group(1))] = normalised(m.group(2))
    return [(n, texts[n]) for n in numbers]


# A milestone line: its name (with the rest's number or the window's title) and its time on the
# monotonic clock, in milliseconds (the clock of time.monotonic()).
MILESTONE_LINE = re.compile(r"milestone (.+) at (-?\d+) ms, -?\d+ ms after process start$")
MILESTONE_IDLE = "idle"
# The rest's detail: its number, and when the program handled what it follows.
REST_DETAIL = re.compile(r"^idle \d+ after activity at (-?\d+) ms$")
MILESTONE_WINDOW_PAINTED = "window painted"


class Program:
    """One running Orrindel6 with its standard error collected line by line."""

    def __init__(self, args, env, log_path):
        self.lines = []
        self.ended = False
        self.condition = threading.Condition()
        self.log = open(log_path, "w", encoding="utf-8")
        self.process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.PIPE)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.process.stderr:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            self.log.write(line + "\n")
            self.log.flush()
            with self.condition:
                self.lines.append(line)
                self.condition.notify_all()
        with self.condition:
            self.ended = True
            self.condition.notify_all()

    def wait_for_line(self, wanted, timeout, what, start=0):
        """The index of the first line from `start` on for which `wanted(line)` holds, waited for."""
        deadline = time.monotonic() + timeout
        index = start
        with self.condition:
            while True:
                while index < len(self.lines):
                    if wanted(self.lines[index]):
                        return index
                    index += 1
                if self.ended:
                    code = self.process.wait(EXIT_TIMEOUT)
                    raise ScenarioFailed(f"the program ended (code {code}) before {what}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise ScenarioFailed(f"no {what} within {timeout} s")
                self.condition.wait(left)

    def wait_for_milestone(self, name, timeout, after=None, prefix=False):
        """Waits for milestone `name` (or one whose name starts with it), logged after the monotonic
        time `after` (seconds) when given; returns its line's index."""
        def wanted(line):
            m = MILESTONE_LINE.search(line)
            return bool(m) and (m.group(1) == name or (prefix and m.group(1).startswith(name))) and (
                after is None or int(m.group(2)) > after * 1000)
        return self.wait_for_line(wanted, timeout, f"milestone '{name}'")

    def wait_for_rest(self, after, timeout, start=0):
        """Waits for the program's first rest ("idle <n> ...") that follows activity the program handled
        at or after the monotonic time `after` (seconds); returns its line's index."""
        def wanted(line):
            m = MILESTONE_LINE.search(line)
            if not m or not m.group(1).startswith(MILESTONE_IDLE + " "):
                return False
            detail = REST_DETAIL.match(m.group(1))
            if not detail:
                raise ScenarioFailed(f"a rest without the time of its activity: '{line}'")
            return int(detail.group(1)) >= int(after * 1000)
        rests = [line for line in self.lines if MILESTONE_LINE.search(line) and " idle " in line]
        last = f"; the last rest: '{rests[-1]}'" if rests else ""
        return self.wait_for_line(wanted, timeout, f"rest of the program after the last input at {after * 1000:.0f} ms"
                                  f"{last}", start)

    def wait_for_painted(self, title, after, timeout, prefix=False, start=0):
        """Waits until a window titled `title` (or whose title starts with it) was painted after the
        monotonic time `after` (seconds); returns the line's index."""
        name = f"{MILESTONE_WINDOW_PAINTED} {title}"
        def wanted(line):
            m = MILESTONE_LINE.search(line)
            return bool(m) and (m.group(1) == name or (prefix and m.group(1).startswith(name))) and (
                int(m.group(2)) > after * 1000)
        return self.wait_for_line(wanted, timeout, f"painted window '{title}'", start)

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise ScenarioFailed(f"the program did not end within {timeout} s") from None

    def stop(self):
        if self.process.poll() is None:
            # The desktop's logout: the program closes its window as the user would.
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(15)
            except subprocess.TimeoutExpired:
                for pid in reversed(process_tree(self.process.pid)):
                    try:
                        os.kill(pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                self.process.wait()
        self.reader.join(5)
        self.log.close()


class Session:
    """The private display and folders of one scenario, and the user's hands on them."""

    def __init__(self, options):
        self.options = options
        self.name = options.scenario
        self.work = os.path.join(options.work, self.name)
        shutil.rmtree(self.work, ignore_errors=True)
        folders = {}
        for key, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                         ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
            folders[key] = os.path.join(self.work, sub)
            os.makedirs(folders[key], mode=0o700)
        os.makedirs(options.screens, exist_ok=True)
        # A new user meets the welcome form once; every scenario but those about it starts as a user
        # who has answered it already.
        if self.name not in FIRST_START_SCENARIOS:
            settings = os.path.join(folders["XDG_CONFIG_HOME"], "Orrindel", "Orrindel.ini")
            os.makedirs(os.path.dirname(settings))
            with open(settings, "w") as f:
                f.write("[_Welcome]\nShowWelcome=0\n")
        self.xvfb = None
        self.display = self._start_xvfb()
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "WAYLAND_", "QTWEBENGINE_"))}
        env.update(folders)
        env["DISPLAY"] = self.display
        env["QT_LOGGING_RULES"] = "orrindel.startup.debug=true"
        # Nothing here turns the engine's sandbox off: run as root (CI), the program does that itself.
        self.env = env
        self.programs = []
        self.last_screen = None
        self.window_manager = None
        if self.name in WITH_WINDOW_MANAGER:
            try:
                self.window_manager = start_window_manager(self)
            except BaseException:
                self.close()
                raise
        # When the last input to the program began (time.monotonic()): the rest to wait for is the
        # first one the program logs after it.
        self.acted_at = 0.0
        self.marking = threading.Lock()

    def _start_xvfb(self):
        """Starts the scenario's X server and returns its display once it serves a client. Each
        scenario has display numbers of its own, so that its logs name the same display in every run
        and scenarios side by side never take turns on one number. A number that is taken (another run
        on the machine) gives the next try the scenario's next number."""
        index = sorted(SCENARIOS).index(self.name)
        for attempt in range(1, XVFB_ATTEMPTS + 1):
            number = XVFB_FIRST_DISPLAY + index + (attempt - 1) * len(SCENARIOS)
            if self._launch_xvfb(number, attempt) and self._serves(f":{number}"):
                return f":{number}"
            stop_process(self.xvfb)
        raise ScenarioFailed(f"Xvfb did not start in {XVFB_ATTEMPTS} tries (see xvfb-*.log in the work folder)")

    def _launch_xvfb(self, number, attempt):
        """Starts an X server on display `number`; whether it came to serve it (it ends at once when
        the display is taken). The server never resets: by default it resets whenever its last client
        leaves, and drops a client that connects meanwhile, so that a window manager or the program
        starting while a short client of ours (xdpyinfo, xprop) ends fails to open the display."""
        read_end, write_end = os.pipe()
        with open(os.path.join(self.work, f"xvfb-{attempt}.log"), "w") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0", SCREEN_OF.get(self.name, SCREEN),
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
        os.close(write_end)
        # The server writes its display number once it listens, and nothing when it ends before.
        with os.fdopen(read_end, "rb") as pipe:
            return pipe.readline().strip() == str(number).encode()

    def _serves(self, display):
        """Whether the server just started answers a client on `display`."""
        env = dict(os.environ, DISPLAY=display)
        try:
            answered = subprocess.run(["xdpyinfo"], env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, timeout=30).returncode == 0
        except subprocess.TimeoutExpired:
            answered = False
        return answered and self.xvfb.poll() is None

    def close(self):
        for program in self.programs:
            program.stop()
        stop_process(self.window_manager)
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()

    # --- the program

    def start(self, *arguments, env=None):
        """Starts the program as the scenario's user, or as the user of `env` (see own_user)."""
        log = os.path.join(self.work, f"program-{len(self.programs) + 1}.log")
        self.mark()
        program = Program([self.options.program, *arguments], env or self.env, log)
        self.programs.append(program)
        return program

    def start_and_wait(self, *arguments, env=None):
        program = self.start(*arguments, env=env)
        program.wait_for_milestone(MILESTONE_WINDOW_SHOWN, START_TIMEOUT)
        program.wait_for_milestone(MILESTONE_BIBLE_PAGE, START_TIMEOUT)
        self.settle(program)
        return program

    def run_second_instance(self, *arguments):
        """Runs another Orrindel6 that should hand its link over and end by itself."""
        log = os.path.join(self.work, f"second-instance-{len(self.programs) + 1}.log")
        self.mark()
        with open(log, "w") as out:
            try:
                return subprocess.run([self.options.program, *arguments], env=self.env, stdout=out,
                                      stderr=subprocess.STDOUT, timeout=EXIT_TIMEOUT).returncode
            except subprocess.TimeoutExpired:
                raise ScenarioFailed("the second instance did not end: it did not hand its link over")

    def mark(self, at=None):
        """Notes that input to the program began now (or at the monotonic time `at`, for input known
        to have reached the program only later): the next rest waited for comes after it."""
        at = time.monotonic() if at is None else at
        with self.marking:
            self.acted_at = max(self.acted_at, at)

    def running_program(self):
        """The program started last, while it runs; None otherwise."""
        if self.programs and self.programs[-1].process.poll() is None:
            return self.programs[-1]
        return None

    def rest(self, program, timeout=SETTLE_TIMEOUT):
        """Waits for the program's rest after the last input; no screenshots."""
        program.wait_for_rest(self.acted_at, timeout)

    # --- seeing

    def tool(self, *args, check=True):
        # Keys and buttons always reach the window that has the focus or lies under the pointer (a
        # move may not: the pointer may be there already, and then the program hears nothing).
        if args and args[0] == "xdotool" and XDOTOOL_INPUT.intersection(args[1:]):
            self.mark()
        result = subprocess.run(args, env=self.env, capture_output=True, timeout=30)
        if check and result.returncode != 0:
            raise ScenarioFailed(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout

    def screenshot(self):
        return self.tool("xwd", "-root", "-silent")

    def save_screen(self, image, suffix=""):
        path = os.path.join(self.options.screens, f"e2e-{self.name}{suffix}.png")
        subprocess.run(["convert", "xwd:-", "png:" + path], input=image, check=True, timeout=60)
        return path

    def save_window(self, window, suffix=""):
        """Saves a screenshot of the top-level `window` alone: xwd's picture of the root window can show
        further top-level windows black, though the screen holds them painted. Raised, a window that was covered repaints what
        was covered: the picture is taken once two in a row are the same."""
        self.tool("xdotool", "windowraise", window, check=False)
        image = self.tool("xwd", "-id", window, "-silent")
        for _ in range(20):
            again = self.tool("xwd", "-id", window, "-silent")
            if again == image:
                break
            image = again
        return self.save_screen(image, suffix)

    def pixels(self, image, region):
        """The RGB bytes of `region` (left, top, right, bottom on the screen) of the screenshot `image`,
        row after row."""
        left, top, right, bottom = region
        return subprocess.run(["convert", "xwd:-", "-crop", f"{right - left}x{bottom - top}+{left}+{top}",
                               "+repage", "-depth", "8", "rgb:-"],
                              input=image, capture_output=True, check=True, timeout=60).stdout

    def settle(self, program, timeout=SETTLE_TIMEOUT):
        """Waits for the program's rest after the last input, then until two screenshots taken one
        after the other are identical, or differ only by a caret's blink."""
        deadline = time.monotonic() + timeout
        try:
            self.rest(program, timeout)
        except ScenarioFailed as e:
            path = self.save_screen(self.screenshot(), "-timeout")
            raise ScenarioFailed(f"the program did not come to rest: {e}; last screen: {path}") from None
        while True:
            first = self.screenshot()
            self.last_screen = self.screenshot()
            if first == self.last_screen:
                return
            # A focused edit's caret blinks; two screenshots may straddle a blink. The screen rests
            # when only a caret changed and a third screenshot shows one of the two states again.
            if differ_only_by_a_caret(first, self.last_screen):
                third = self.screenshot()
                if third in (first, self.last_screen):
                    self.last_screen = third
                    return
            if program.process.poll() is not None:
                raise ScenarioFailed(f"the program ended (code {program.process.returncode})")
            if time.monotonic() > deadline:
                path = self.save_screen(self.last_screen, "-timeout")
                raise ScenarioFailed(f"the screen did not stand still within {timeout} s; "
                                     f"last screen: {path}")

    def main_windows(self):
        return self.main_windows_named(WINDOW_TITLE)

    def main_windows_named(self, title):
        """The windows titled exactly `title`."""
        out = self.tool("xdotool", "search", "--name", "^" + re.escape(title) + "$", check=False)
        return out.decode().split()

    def wait_for_window(self, title, timeout=30, painted=True):
        """The one window titled `title`, waited for: a window of the program until the program
        painted it after the last input; another program's (`painted` false) until it exists."""
        program = self.running_program() if painted else None
        if program:
            program.wait_for_painted(title, self.acted_at, timeout)
            windows = self.main_windows_named(title)
            if not windows:
                raise ScenarioFailed(f"the program painted a window titled '{title}' that X does not know")
            return windows[0]
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            windows = self.main_windows_named(title)
            if windows:
                return windows[0]
            # Another program's window: nothing tells when it comes but the X server's window list.
            time.sleep(0.2)
        raise ScenarioFailed(f"no window titled '{title}' appeared within {timeout} s")

    def focus_when_mapped(self, window, timeout=30):
        """Gives `window` the keyboard focus once it is mapped (X refuses the focus before)."""
        deadline = time.monotonic() + timeout
        while True:
            result = subprocess.run(["xdotool", "windowfocus", "--sync", window], env=self.env,
                                    capture_output=True, timeout=30)
            if result.returncode == 0:
                return
            if time.monotonic() > deadline:
                raise ScenarioFailed(f"window {window} never took the focus: {result.stderr.decode()}")
            # Only the X server tells when it maps a window (another program's: the text box).
            time.sleep(0.2)

    def main_window(self):
        windows = self.main_windows()
        if len(windows) != 1:
            raise ScenarioFailed(f"expected one window titled '{WINDOW_TITLE}', found {len(windows)}")
        return windows[0]

    def window_origin(self, window):
        if self.window_manager:
            # xdotool adds the frame's offsets once more to the place of a framed window.
            return absolute_geometry(self, window)[:2]
        out = self.tool("xdotool", "getwindowgeometry", "--shell", window).decode()
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def check_title(self):
        window = self.main_window()
        title = self.tool("xdotool", "getwindowname", window).decode().strip()
        if title != WINDOW_TITLE:
            raise ScenarioFailed(f"window title '{title}', expected '{WINDOW_TITLE}'")
        return window

    # --- hands

    def show_page_start(self, program, window, view):
        """Scrolls the HTML view `view` to its page's start as a user does: a click in the page's
        top-left margin gives the view the keyboard focus, then Home. Returns the margin point."""
        x0, y0 = self.window_origin(window)
        start = (x0 + view[0] + 3, y0 + view[1] + 11)
        self.tool("xdotool", "windowfocus", window)
        self.tool("xdotool", "mousemove", *map(str, start), "click", "1")
        self.tool("xdotool", "key", "Home")
        self.settle(program)
        return start

    def copy_view_text(self, program, window, view):
        """Selects everything in the HTML view `view` as a user does with the mouse (a press in
        the page's top-left margin, End to reach the page's end, the release below the view) and
        copies it with Ctrl+C; returns the clipboard's text."""
        x0, y0 = self.window_origin(window)
        left, top, right, bottom = view
        start = self.show_page_start(program, window, view)
        x = lambda *args: self.tool("xdotool", *map(str, args))
        self.clear_clipboard()
        x("mousemove", *start, "mousedown", "1")
        x("mousemove", x0 + (left + right) // 2, y0 + (top + bottom) // 2)
        x("key", "End")
        self.rest(program)
        # The pointer surely moves (out of the view): the program hears the move.
        self.mark()
        x("mousemove", x0 + (left + right) // 2, y0 + bottom + 40)
        self.rest(program)
        x("mouseup", "1")
        self.settle(program)
        return self.copy_with_key("ctrl+c")

    def clear_clipboard(self):
        """An empty clipboard, so that the text read next is the next copy's. xclip stays behind to
        serve the selection and must not hold our pipes."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)

    def copy_with_key(self, key):
        """Presses `key` (a copy command) and returns the clipboard's text once it holds some."""
        self.tool("xdotool", "key", key)
        program = self.running_program()
        if program:
            self.rest(program)
        deadline = time.monotonic() + CLIPBOARD_TIMEOUT
        while time.monotonic() < deadline:
            result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env,
                                    capture_output=True, timeout=30)
            text = result.stdout.decode("utf-8", "replace")
            if text.strip():
                return text
            # A copy made by the page's own process may reach the clipboard after the program's
            # rest (the program waits for no page process): the X server's clipboard is asked again.
            time.sleep(0.25)
        raise ScenarioFailed(f"nothing reached the clipboard after {key}")

    def check_bible_chapter(self, program, window, chapter, view=BIBLE_VIEW):
        copied = self.copy_view_text(program, window, view)
        with open(os.path.join(self.options.expected, chapter + ".txt"), encoding="utf-8") as f:
            expected = f.read()
        if normalised(copied) != normalised(expected):
            with open(os.path.join(self.work, "copied.txt"), "w", encoding="utf-8") as f:
                f.write(copied)
            got, want = normalised(copied), normalised(expected)
            at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
            raise ScenarioFailed(f"the Bible panel's copied text is not {chapter} of the KJV; first "
                                 f"difference at character {at}:\n  copied:   ...{got[max(0, at - 60):at + 60]}\n"
                                 f"  expected: ...{want[max(0, at - 60):at + 60]}\n"
                                 f"(whole copy in {self.work}/copied.txt)")

    def close_with_key(self, program, title, key):
        """Presses `key` in the focused window titled `title`; once the program is at rest again that
        window must be gone."""
        self.tool("xdotool", "key", key)
        self.settle(program)
        if self.main_windows_named(title):
            raise ScenarioFailed(f"the window '{title}' is still open after {key}")

    def exit_from_menu(self, program, window):
        """File > Exit from the keyboard: Alt+F opens the menu on its first item; Up goes round to the
        last, "Exit"."""
        self.tool("xdotool", "windowfocus", window)
        self.tool("xdotool", "key", "alt+f")
        self.rest(program)
        self.tool("xdotool", "key", "Up", "Return")
        code = program.wait_exit(EXIT_TIMEOUT)
        if code != 0:
            raise ScenarioFailed(f"the program ended with code {code} after File > Exit")


# --- scenarios


def first_start(s):
    """A new user's first start with the default library: the title, and the Bible panel shows
    John 1 (the start-up verse of a new user) as the KJV has it."""
    program = s.start_and_wait()
    window = s.check_title()
    s.save_screen(s.last_screen)
    s.check_bible_chapter(program, window, "John1")


def command_line_link(s):
    """`Orrindel6 orrindel://bible/John3.16` opens the Bible panel on John 3."""
    program = s.start_and_wait("orrindel://bible/John3.16")
    window = s.check_title()
    s.save_screen(s.last_screen)
    s.check_bible_chapter(program, window, "John3")


def second_instance(s):
    """A second start hands its Strong's link to the running program and ends; the running
    program shows the entry in its books panel."""
    program = s.start_and_wait()
    code = s.run_second_instance("orrindel://strongs/G26")
    if code != 0:
        raise ScenarioFailed(f"the second instance ended with code {code}")
    s.settle(program)
    window = s.check_title()
    s.save_screen(s.last_screen)
    copied = normalised(s.copy_view_text(program, window, BOOKS_VIEW))
    for wanted in ("Strong's Greek Dictionary", "0026", "\u1f00\u03b3\u03ac\u03c0\u03b7"):
        if wanted not in copied:
            raise ScenarioFailed(f"the books panel does not show '{wanted}' after the hand-over; "
                                 f"it shows: {copied[:300]}")


def restart(s):
    """Closing with File > Exit and starting again comes back to the same chapter."""
    program = s.start_and_wait("orrindel://bible/John3.16")
    s.exit_from_menu(program, s.check_title())
    program = s.start_and_wait()
    window = s.check_title()
    s.save_screen(s.last_screen)
    s.check_bible_chapter(program, window, "John3", BIBLE_VIEW_WITHOUT_RESULTS)


# The separator between the Bible column and the books column of the default layout (window
# coordinates), and how far the layout scenario drags it to the left.
COLUMN_SEPARATOR = (511, 300)
SEPARATOR_DRAG = 160
# Window rows where the Bible and the books panels stand side by side in the default layout, also
# once the results panel below the Bible is gone.
ARRANGEMENT_ROWS = (150, 400)


def window_geometry(s, window):
    out = s.tool("xdotool", "getwindowgeometry", "--shell", window).decode()
    values = dict(line.split("=", 1) for line in out.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def separator_columns(s, window, colour):
    """The window columns of the last screenshot that are of the separators' colour `colour` over all
    of ARRANGEMENT_ROWS: where the separators between panels stand."""
    x0, y0, width, _ = window_geometry(s, window)
    top, bottom = ARRANGEMENT_ROWS
    data = s.pixels(s.last_screen, (x0, y0 + top, x0 + width, y0 + bottom))
    rows = range(bottom - top)
    return [x for x in range(width)
            if all(data[3 * (row * width + x):3 * (row * width + x) + 3] == colour for row in rows)]


def layout_restart(s):
    """The separator between the Bible and the books is dragged to the left; after File > Exit and
    a new start the separators stand where they were left."""
    program = s.start_and_wait("orrindel://bible/John3.16")
    window = s.check_title()
    x0, y0 = s.window_origin(window)
    x, y = x0 + COLUMN_SEPARATOR[0], y0 + COLUMN_SEPARATOR[1]
    colour = s.pixels(s.last_screen, (x, y, x + 1, y + 1))
    before = separator_columns(s, window, colour)
    if not before:
        raise ScenarioFailed(f"no separator of the colour {colour.hex()} at {COLUMN_SEPARATOR}")
    # Dragged in steps, as a hand moves; the pointer then leaves the window's panels.
    s.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
    for step in range(1, 9):
        s.mark()
        s.tool("xdotool", "mousemove", str(x - SEPARATOR_DRAG * step // 8), str(y))
        s.rest(program)
    s.tool("xdotool", "mouseup", "1")
    s.tool("xdotool", "mousemove", str(x0 + 5), str(y0 + 5))
    s.settle(program)
    moved = separator_columns(s, window, colour)
    if moved == before:
        raise ScenarioFailed(f"dragging the separator moved nothing (separators at {before})")
    s.save_screen(s.last_screen, "-moved")
    s.exit_from_menu(program, window)
    program = s.start_and_wait()
    window = s.check_title()
    s.tool("xdotool", "mousemove", str(x0 + 5), str(y0 + 5))
    s.settle(program)
    s.save_screen(s.last_screen)
    again = separator_columns(s, window, colour)
    if again != moved:
        raise ScenarioFailed(f"after the new start the separators stand at {again}, not at {moved} "
                             f"where they were left (at first {before})")


def search_from_dialog(s, program, window):
    """F2 opens the Bible search dialog with its search box focused, the search word is typed and
    Enter starts the search; then a click in the results panel's text gives it the focus."""
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "F2")
    s.focus_when_mapped(s.wait_for_window(SEARCH_DIALOG_TITLE))
    s.tool("xdotool", "type", "--delay", "20", SEARCH_WORD)
    s.tool("xdotool", "key", "Return")
    s.settle(program)
    if s.main_windows_named(SEARCH_DIALOG_TITLE):
        raise ScenarioFailed("the search dialog is still open after Enter")
    s.save_screen(s.last_screen)
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = RESULTS_VIEW
    s.tool("xdotool", "mousemove", str(x0 + (left + right) // 2), str(y0 + bottom - 10), "click", "1")
    s.settle(program)


def search_dialog(s):
    """A search from the Bible search dialog, shown in the results panel: the results panel's copied
    verses, copied with F7, are every KJV verse with the word and no other."""
    program = s.start_and_wait()
    window = s.check_title()
    search_from_dialog(s, program, window)
    # "Copy All Verses from Verse List" (F7) with the focus in the results panel's text.
    s.clear_clipboard()
    copied = normalised(s.copy_with_key("F7"))
    check_search_verses(s, copied, "the results panel")
    found = len(re.findall(r"\bJoh(?:n)? \d+:\d+", copied))
    wanted = sum(len(v) for v in SEARCH_VERSES.values())
    if found != wanted:
        raise ScenarioFailed(f"the results panel lists {found} references, expected {wanted}: {copied[:400]}")


def first_strongs_number(s, program, window):
    """Where the first Strong's number of the Bible panel's page shows on the screen, found by its
    colour once the page is at its start."""
    s.show_page_start(program, window, BIBLE_VIEW)
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = BIBLE_VIEW
    view = (x0 + left, y0 + top, x0 + right, y0 + bottom)
    found = first_mark_of_colour(s.pixels(s.last_screen, view), right - left, STRONGS_COLOUR)
    if not found:
        s.save_screen(s.last_screen, "-no-number")
        raise ScenarioFailed("nothing in the Bible panel is drawn in the colour of Strong's numbers")
    return view[0] + found[0], view[1] + found[1]


def strongs_click(s):
    """A click on a Strong's number in the Bible panel shows its lexicon entry in the books panel. The
    numbers show with the KJV's twin that carries them (opened by a program link); the number clicked
    is the first one the page shows, found where the user sees it, by its colour."""
    program = s.start_and_wait(STRONGS_BIBLE_LINK)
    window = s.check_title()
    # The panel shows each number as its Greek word; the first one, as copying the panel gives it.
    bible_text = normalised(s.copy_view_text(program, window, BIBLE_VIEW))
    m = re.search(GREEK_WORD, bible_text)
    if not m:
        raise ScenarioFailed(f"the Bible panel shows no Greek Strong's word: {bible_text[:300]}")
    word = m.group(0)
    point = first_strongs_number(s, program, window)
    s.tool("xdotool", "mousemove", *map(str, point), "click", "1")
    s.settle(program)
    s.save_screen(s.last_screen)
    copied = normalised(s.copy_view_text(program, window, BOOKS_VIEW))
    for wanted in ("Strong's Greek Dictionary", word):
        if wanted not in copied:
            raise ScenarioFailed(f"after a click on {word} the books panel does not show '{wanted}'; "
                                 f"it shows: {copied[:300]}")


def scripts_run(s):
    """`scripts/run` on a machine without a display, as CI runs it (as root), for a new user: the program
    as built runs under an Xvfb of the script's own and leaves a screenshot of its window with its pages
    and the welcome form over it, painted (not a black rectangle). Given switches of Qt's on its command
    line ("-platform offscreen"), the program ignores them: they would take the window off the
    screen."""
    checkout = s.options.checkout
    if not checkout:
        raise ScenarioFailed("the scenario needs --checkout")
    screenshot = os.path.join(checkout, "out", "screenshot.png")
    log = os.path.join(checkout, "out", "program.log")
    env = {k: v for k, v in s.env.items() if k != "DISPLAY"}
    env["ORRINDEL_RUN_BUILT"] = "1"
    env["ORRINDEL_SCREENSHOT_DELAY"] = str(RUN_SCREENSHOT_DELAY)
    with open(os.path.join(s.work, "scripts-run.log"), "w") as out:
        code = subprocess.run([os.path.join(checkout, "scripts", "run"), "-platform", "offscreen"],
                              env=env, stdout=out, stderr=subprocess.STDOUT,
                              timeout=RUN_SCREENSHOT_DELAY + START_TIMEOUT).returncode
    if code != 0:
        raise ScenarioFailed(f"scripts/run ended with code {code} (see scripts-run.log in the work folder)")
    if not os.path.exists(screenshot):
        raise ScenarioFailed("scripts/run left no out/screenshot.png")
    kept = os.path.join(s.options.screens, f"e2e-{s.name}.png")
    shutil.copyfile(screenshot, kept)
    colours = int(s.tool("identify", "-format", "%k", screenshot).decode().strip())
    if colours < RUN_SCREENSHOT_MIN_COLOURS:
        raise ScenarioFailed(f"the screenshot has {colours} colours: no window with its pages ({kept})")
    black_rows = rows_with_black_run(s, screenshot)
    if black_rows >= BLACK_RUN_ROWS:
        raise ScenarioFailed(f"the screenshot has a black rectangle ({black_rows} rows): a window left out "
                             f"of the screen capture ({kept})")
    with open(log, encoding="utf-8", errors="replace") as f:
        warnings = [line for line in f.read().splitlines() if line == ROOT_WARNING]
    wanted = 1 if os.geteuid() == 0 else 0
    if len(warnings) != wanted:
        raise ScenarioFailed(f"the program warned {len(warnings)} times that it runs without the engine's "
                             f"sandbox, expected {wanted} (see {log})")


def rows_with_black_run(s, image_file):
    """How many rows of the picture `image_file`, without the black screen around the windows, hold
    BLACK_RUN_PIXELS black pixels in a row."""
    trimmed = subprocess.run(["convert", image_file, "-trim", "+repage", "png:-"], capture_output=True,
                             check=True, timeout=60).stdout
    size = subprocess.run(["identify", "-format", "%w %h", "png:-"], input=trimmed, capture_output=True,
                          check=True, timeout=60).stdout.decode().split()
    width, height = int(size[0]), int(size[1])
    pixels = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=trimmed, capture_output=True,
                            check=True, timeout=60).stdout
    run = bytes(3 * BLACK_RUN_PIXELS)
    return sum(1 for y in range(height) if pixels.find(run, 3 * width * y, 3 * width * (y + 1)) >= 0)


def quick_edits(s):
    """The toolbar's edits: Alt+G, "Joh 3:16" and Enter in the go-to-verse edit move the Bible panel
    to John 3; Shift+F2, "nicodemus" and Enter in the quick search edit open a verse list whose copied
    verses (F7) are every KJV verse with the word."""
    program = s.start_and_wait()
    window = s.check_title()
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "alt+g")
    s.tool("xdotool", "type", "--delay", "20", "Joh 3:16")
    s.tool("xdotool", "key", "Return")
    s.settle(program)
    s.save_screen(s.last_screen, "-go-to-verse")
    s.check_bible_chapter(program, window, "John3")
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "shift+F2")
    s.tool("xdotool", "type", "--delay", "20", SEARCH_WORD.lower())
    s.tool("xdotool", "key", "Return")
    s.settle(program)
    s.save_screen(s.last_screen)
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = RESULTS_VIEW
    s.tool("xdotool", "mousemove", str(x0 + (left + right) // 2), str(y0 + bottom - 10), "click", "1")
    s.settle(program)
    s.clear_clipboard()
    check_search_verses(s, normalised(s.copy_with_key("F7")), "the quick search's verse list")


def check_search_verses(s, text, what, squeeze=lambda t: t):
    """Every verse of the search word is in `text` (normalised), both compared through `squeeze`."""
    text = squeeze(text)
    for chapter, verses in SEARCH_VERSES.items():
        for number, verse in expected_verses(s.options.expected, chapter, verses):
            if squeeze(verse) not in text:
                raise ScenarioFailed(f"{what} lacks {chapter} verse {number} ('{verse[:60]}...'): {text[:400]}")


def wait_for_file(s, program, path):
    """Waits for the program's rest after the last input, by which the file at `path` must have been
    written: the program writes files whole (a temporary file renamed), and a print to a PDF file
    keeps the program from rest until the engine has written it."""
    s.rest(program)
    if not os.path.exists(path) or os.path.getsize(path) == 0:
        raise ScenarioFailed(f"{path} was not written")


def export_verse_list(s):
    """File > "Export Verse from Verse List to File" after a search: in the save dialog the user picks
    the text type and types a file name; the file holds the verses found."""
    program = s.start_and_wait()
    window = s.check_title()
    search_from_dialog(s, program, window)
    target = os.path.join(s.work, "exported.txt")
    # The File menu opens on its first item, the export command, while a verse list is active.
    s.tool("xdotool", "key", "alt+f")
    s.rest(program)
    s.tool("xdotool", "key", "Return")
    dialog = s.wait_for_window(EXPORT_DIALOG_TITLE)
    s.focus_when_mapped(dialog)
    s.settle(program)
    # The name box has the focus; the file type list comes next; "Text Files" stands above HTML.
    s.tool("xdotool", "key", "Tab", "Up", "shift+Tab")
    s.tool("xdotool", "type", "--delay", "20", target)
    s.settle(program)
    s.tool("xdotool", "key", "Return")
    wait_for_file(s, program, target)
    s.settle(program)
    s.save_screen(s.last_screen)
    with open(target, encoding="utf-8") as f:
        text = f.read()
    if re.search(r"<\w+[^>]*>", text):
        raise ScenarioFailed(f"the text export holds markup: {text[:300]}")
    check_search_verses(s, normalised(text), "the exported file")


def squeezed(text):
    """`text` without white space, in compatibility form: the engine places a PDF's glyphs one by one
    (the text's spacing is not the page's) and writes ligatures as one character."""
    return re.sub(r"\s+", "", unicodedata.normalize("NFKC", text))


def print_to_pdf(s, program):
    """Answers the print dialog that is opening: without a print server it offers "Print to File
    (PDF)" into print.pdf in the home folder, and Enter presses Print. Returns the printed file's
    text."""
    s.focus_when_mapped(s.wait_for_window(PRINT_DIALOG_TITLE))
    s.settle(program)
    target = os.path.join(s.env["HOME"], "print.pdf")
    s.tool("xdotool", "key", "Return")
    wait_for_file(s, program, target)
    s.settle(program)
    s.save_screen(s.last_screen)
    with open(target, "rb") as f:
        if f.read(4) != b"%PDF":
            raise ScenarioFailed(f"{target} is no PDF file")
    if not s.options.pdftext:
        raise ScenarioFailed("no --pdftext tool given")
    result = subprocess.run([s.options.pdftext, target], capture_output=True, timeout=60)
    text = result.stdout.decode("utf-8", "replace")
    if result.returncode != 0 or not text.strip():
        raise ScenarioFailed(f"the printed file {target} holds no text (pages as pictures?)")
    return text


def print_verse_list(s):
    """File > "Print Verses from Verse List" after a search, printed to a PDF file from the print
    dialog; the file holds the verses' text."""
    program = s.start_and_wait()
    window = s.check_title()
    search_from_dialog(s, program, window)
    s.tool("xdotool", "key", "alt+f")
    s.rest(program)
    s.tool("xdotool", "key", "Down", "Return")
    text = normalised(print_to_pdf(s, program))
    check_search_verses(s, text, "the printed file", squeezed)


def library_search(s):
    """The Search menu's Full Library Search (Alt+L) over every module for the search word: the results
    panel shows the modules that found it in their groups; a click on the first hit in the results page
    moves the Bible panel, whose copied text is then John 3."""
    program = s.start_and_wait()
    window = s.check_title()
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "alt+l")
    s.focus_when_mapped(s.wait_for_window(LIBRARY_SEARCH_TITLE))
    s.tool("xdotool", "type", "--delay", "20", SEARCH_WORD)
    # "Search set of modules:" with its first set, "All Bibles, Books, and Commentaries".
    s.tool("xdotool", "key", *["Tab"] * LIBRARY_SEARCH_TABS_TO_SET, "space")
    s.tool("xdotool", "key", "Return")
    s.settle(program)
    if s.main_windows_named(LIBRARY_SEARCH_TITLE):
        s.save_screen(s.last_screen, "-dialog")
        raise ScenarioFailed("the library search dialog is still open after Enter")
    s.save_screen(s.last_screen)
    # A click on the first hit of the first module.
    x0, y0 = s.window_origin(window)
    s.tool("xdotool", "mousemove", str(x0 + LIBRARY_FIRST_HIT[0]), str(y0 + LIBRARY_FIRST_HIT[1]), "click", "1")
    s.settle(program)
    s.save_screen(s.last_screen, "-hit")
    s.check_bible_chapter(program, window, "John3")


def copied_results(s, program, window):
    """The results panel's verses as F7 copies them, after a click in its text gives it the focus."""
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = RESULTS_VIEW
    s.tool("xdotool", "mousemove", str(x0 + (left + right) // 2), str(y0 + bottom - 10), "click", "1")
    s.settle(program)
    s.clear_clipboard()
    return normalised(s.copy_with_key("F7"))


def words_of_christ(s):
    """Search > "Search KJV Words of Christ..." (Alt+F2) for "love": the dialog closes and the results
    panel lists New Testament verses holding the word."""
    program = s.start_and_wait()
    window = s.check_title()
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "alt+F2")
    dialog = s.wait_for_window(WORDS_OF_CHRIST_TITLE)
    s.focus_when_mapped(dialog)
    s.tool("xdotool", "type", "--delay", "20", "love")
    s.save_window(dialog, "-dialog")
    s.tool("xdotool", "key", "Return")
    s.settle(program)
    if s.main_windows_named(WORDS_OF_CHRIST_TITLE):
        raise ScenarioFailed("the words-of-Christ dialog is still open after Enter")
    s.save_screen(s.last_screen)
    copied = copied_results(s, program, window)
    references = VERSE_REFERENCE.findall(copied)
    if not references or "love" not in copied.lower():
        raise ScenarioFailed(f"the results panel shows no verse with \"love\": {copied[:400]}")
    if any(r.startswith(("Gen", "Psa", "Isa")) for r in references):
        raise ScenarioFailed(f"an Old Testament verse among the words of Christ: {references[:20]}")


def open_last_menu_item(s, program, window, menu_key, title, ups=1):
    """Opens the menu of `menu_key` (on its first item), goes Up `ups` times (round to its last enabled
    item first) and presses Return; returns the window titled `title` that it opens, focused and at
    rest."""
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", menu_key)
    s.rest(program)
    s.tool("xdotool", "key", *["Up"] * ups, "Return")
    dialog = s.wait_for_window(title)
    s.focus_when_mapped(dialog)
    s.settle(program)
    return dialog


def reference_pattern(s):
    """Search > "Reference Pattern Search", "Find the last verse of each book:" over the Entire Bible:
    the results panel lists 66 verses, from Genesis 50:26 to Revelation 22:21."""
    program = s.start_and_wait()
    window = s.check_title()
    # The Search menu opens on its first item; its last item is the pattern search.
    dialog = open_last_menu_item(s, program, window, "alt+s", REFERENCE_PATTERN_TITLE)
    s.save_window(dialog, "-dialog")
    s.tool("xdotool", "key", *["Tab"] * REFERENCE_PATTERN_TABS_TO_LAST_OF_BOOK, "space")
    s.settle(program)
    if s.main_windows_named(REFERENCE_PATTERN_TITLE):
        raise ScenarioFailed("the reference pattern dialog is still open after its Go")
    s.save_screen(s.last_screen)
    references = VERSE_REFERENCE.findall(copied_results(s, program, window))
    if (len(set(references)) != 66 or references[0].split()[-1] != "50:26" or not references[0].startswith("Gen")
            or references[-1].split()[-1] != "22:21" or not references[-1].startswith("Rev")):
        raise ScenarioFailed(f"the results panel lists {len(set(references))} verses, expected the 66 last "
                             f"verses of the books: {references[:10]} ... {references[-3:]}")


def open_comment_editor(s):
    """With the user's own commentary in the user folder, "Edit this comment" on John 3:16 opens the
    editor: returns the program, the main window, the commentary panel's area and the editor window,
    its page loaded."""
    folder = os.path.join(s.env["HOME"], "Documents", "Orrindel User Modules")
    tool = s.options.user_commentary.split(" ", 1)
    result = subprocess.run([tool[0], tool[1], folder], capture_output=True, timeout=120)
    if result.returncode != 0:
        raise ScenarioFailed(f"the user commentary was not written: {result.stderr.decode()}")
    program = s.start_and_wait("orrindel://cmty+MyN/John3.16")
    window = s.check_title()
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = COMMENTARY_VIEW
    area = (x0 + left, y0 + top, x0 + right, y0 + bottom)
    image = s.screenshot()
    # The verse's title is the first link, "Edit this comment" the second.
    found = marks_of_colour(s.pixels(image, area), right - left, LINK_COLOUR, 1)
    if not found:
        s.save_screen(image, "-no-edit-link")
        raise ScenarioFailed("no link drawn in the commentary panel for 'Edit this comment'")
    s.tool("xdotool", "mousemove", str(area[0] + found[0]), str(area[1] + found[1]), "click", "1")
    try:
        program.wait_for_painted(EDITOR_TITLE_START, s.acted_at, 30, prefix=True)
    except ScenarioFailed:
        s.save_screen(s.screenshot(), "-no-editor")
        raise ScenarioFailed("the editor did not open on John 3:16") from None
    out = s.tool("xdotool", "search", "--name", "^" + re.escape(EDITOR_TITLE_START), check=False)
    editor = (out.decode().split() or [None])[0]
    if not editor:
        raise ScenarioFailed("the program painted the editor's window, which X does not know")
    s.focus_when_mapped(editor)
    # The editor's page loads after the window shows: at rest, the page is loaded and painted.
    s.rest(program)
    return program, window, area, editor


def drag_over_line(s, program, window, area, dy):
    """Selects the line `dy` pixels below the top of the HTML view `area` (screen coordinates) as a
    user does: a click at its start, then a drag to the view's right. Unlike a triple click, this
    does not depend on how fast a loaded machine delivers the clicks."""
    x = lambda *args: s.tool("xdotool", *map(str, args))
    x("windowfocus", window)
    x("mousemove", area[0] + 3, area[1] + dy, "click", "1")
    s.settle(program)
    x("mousedown", "1")
    s.mark()  # the pointer surely moves: the program hears it
    x("mousemove", area[2] - 20, area[1] + dy)
    s.rest(program)
    x("mouseup", "1")
    s.settle(program)


def save_and_close_editor(s, program, window, editor):
    """Alt+S in the editor; the editor must close (the text arrived and was saved)."""
    s.tool("xdotool", "key", "alt+s")
    s.rest(program)
    if editor in s.tool("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(EDITOR_TITLE_START),
                        check=False).decode().split():
        s.save_window(editor, "-not-saved")
        raise ScenarioFailed("the editor is still open after Alt+S: the typed text did not arrive")
    s.settle(program)
    s.tool("xdotool", "windowfocus", window)
    s.settle(program)


def click_lowest_comment_link(s, program, area, suffix, failure):
    """Clicks the lowest link of the commentary panel's `area`: the saved comment's text comes after the
    page's heading, so its last reference is the lowest link."""
    image = s.screenshot()
    found = marks_of_colour(s.pixels(image, area), area[2] - area[0], LINK_COLOUR, -1)
    if not found:
        s.save_screen(image, suffix)
        raise ScenarioFailed(failure)
    s.tool("xdotool", "mousemove", str(area[0] + found[0]), str(area[1] + found[1]), "click", "1")
    s.settle(program)


def edit_comment(s):
    """With the user's own commentary in the user folder, "Edit this comment" on John 3:16 opens the
    editor; "See Rom 8:28" typed and saved with Alt+S becomes a reference link in the commentary
    panel, and a click on it moves the Bible panel to Romans 8."""
    program, window, area, editor = open_comment_editor(s)
    # The design page holds the caret: type, then Save And Close.
    s.tool("xdotool", "type", "--delay", "40", "See Rom 8:28")
    s.rest(program)
    s.save_window(editor, "-editor")
    save_and_close_editor(s, program, window, editor)
    click_lowest_comment_link(s, program, area, "-no-reference-link", "the saved comment shows no reference link")
    s.save_screen(s.last_screen)
    copied = normalised(s.copy_view_text(program, window, BIBLE_VIEW))
    if "all things work together for good" not in copied:
        raise ScenarioFailed(f"after a click on the saved reference the Bible panel does not show Romans 8:28: "
                             f"{copied[:300]}")


def user_menu_item(s, window, downs, submenu=False):
    """Opens the User menu from the keyboard (Alt+U, on its first item), moves `downs` items down
    (disabled items are passed over) and chooses the item, or the first item of its submenu."""
    program = s.running_program()
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "alt+u")
    s.rest(program)
    for _ in range(downs):
        s.tool("xdotool", "key", "Down")
        s.rest(program)
    if submenu:
        s.tool("xdotool", "key", "Right")
        s.rest(program)
    s.tool("xdotool", "key", "Return")


def name_dialog(s, title, name, abbreviation):
    """Types the title and abbreviation into the title dialog captioned `title` and presses OK."""
    dialog = s.wait_for_window(title)
    s.focus_when_mapped(dialog)
    for text in (name, abbreviation):
        s.tool("xdotool", "key", "ctrl+a")
        s.tool("xdotool", "type", "--delay", "40", text)
        s.tool("xdotool", "key", "Tab")
    s.save_window(dialog, "-" + title.lower().replace(" ", "-"))
    s.tool("xdotool", "key", "Return")


def user_modules(s):
    """A user commentary created from the User menu, renamed and deleted: its file follows each step,
    goes to the trash under the session's own data folder, and the next start does not find it."""
    folder = os.path.join(s.env["HOME"], "Documents", "Orrindel User Modules")
    trash = os.path.join(s.env["XDG_DATA_HOME"], "Trash", "files")
    program = s.start_and_wait()
    window = s.check_title()
    # Create New User Commentary... is the menu's first item.
    user_menu_item(s, window, 0)
    name_dialog(s, "Create User Commentary", "End To End Notes", "EtoE")
    wait_for_file(s, program, os.path.join(folder, "EtoE.qv5cmty"))
    s.settle(program)
    s.save_screen(s.last_screen, "-created")
    # Rename User Commentary is the third item (after Create New User Book...), its one entry the module.
    user_menu_item(s, window, 2, submenu=True)
    name_dialog(s, "Rename User Commentary", "Renamed Notes", "Renamed")
    wait_for_file(s, program, os.path.join(folder, "Renamed.qv5cmty"))
    if os.path.exists(os.path.join(folder, "EtoE.qv5cmty")):
        raise ScenarioFailed("the renamed commentary's old file is still in the user folder")
    s.settle(program)
    # Delete User Commentary follows; Rename User Book is disabled (no user book) and passed over.
    user_menu_item(s, window, 3, submenu=True)
    # The question box takes the keyboard as it opens, with Yes its default button.
    s.rest(program)
    s.save_window(s.tool("xdotool", "getwindowfocus").decode().strip(), "-delete-question")
    s.tool("xdotool", "key", "Return")
    wait_for_file(s, program, os.path.join(trash, "Renamed.qv5cmty"))
    if os.path.exists(os.path.join(folder, "Renamed.qv5cmty")):
        raise ScenarioFailed("the deleted commentary's file is still in the user folder")
    s.settle(program)
    s.exit_from_menu(program, window)
    program = s.start_and_wait()
    window = s.check_title()
    s.save_screen(s.last_screen)
    left = [name for name in os.listdir(folder) if name.lower().endswith((".qv5cmty", ".qv6cmty"))]
    if left:
        raise ScenarioFailed(f"after the restart the user folder still holds {left}")


def viewable_windows(s):
    """The ids of the viewable top-level windows (children of the root window)."""
    out = s.tool("xwininfo", "-root", "-children", check=False).decode(errors="replace")
    ids = set()
    for wid in re.findall(r"^\s+(0x[0-9a-f]+) ", out, re.M):
        if "IsViewable" in s.tool("xwininfo", "-id", wid, check=False).decode(errors="replace"):
            ids.add(int(wid, 16))
    return ids


def viewable_hints(s):
    """The ids of the viewable tool-tip windows (hints), by the window type the program gives them: a
    tool tip of a moment before may be the same window, shown again with the hint."""
    return {wid for wid in viewable_windows(s)
            if b"_NET_WM_WINDOW_TYPE_TOOLTIP" in s.tool("xprop", "-id", str(wid), "_NET_WM_WINDOW_TYPE", check=False)}


def first_word_point(s, program, window):
    """Where the first word of the Bible panel's verse text shows on the screen, found by its colour
    once the page is at its start."""
    s.show_page_start(program, window, BIBLE_VIEW)
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = BIBLE_VIEW
    # The verse texts' column, right of the references and the verse widgets.
    column = (x0 + left + VERSE_TEXT_COLUMN[0], y0 + top, x0 + left + VERSE_TEXT_COLUMN[1], y0 + bottom)
    found = first_mark_of_colour(s.pixels(s.last_screen, column), column[2] - column[0], TEXT_COLOUR)
    if not found:
        s.save_screen(s.last_screen, "-no-text")
        raise ScenarioFailed("the Bible panel shows no verse text")
    # Past the paragraph sign, on the first word.
    return column[0] + found[0] + 4 * GLYPH_GAP, column[1] + found[1] + LINE_HEIGHT // 2


def rest_on_word_with_ctrl(s, program, window):
    """Rests the pointer on the first word of the Bible panel's text and holds Ctrl, so that the hint of
    the word's look-up shows (by default an immediate search of the Bible, with its first and last
    verse); Ctrl stays held. Returns the word's point."""
    x, y = first_word_point(s, program, window)
    # The pointer comes to the word first (it surely moves: the program hears it), then Ctrl: a move
    # while the hint shows sends the hint away.
    s.mark()
    s.tool("xdotool", "mousemove", str(x), str(y))
    s.rest(program)
    s.tool("xdotool", "keydown", "ctrl")
    # The hint is a window of its own, shown once the page named the word under the pointer. It stays
    # while Ctrl is held and the pointer rests: at the program's rest it still shows. (A tool-tip
    # window shown before may show again without a paint of its own: the screen is what tells.)
    try:
        program.wait_for_painted(HINT_WINDOW, s.acted_at, SETTLE_TIMEOUT)
    except ScenarioFailed:
        pass
    s.rest(program)
    return x, y


def word_lookups(s):
    """Held Ctrl over a word of the Bible panel shows the hint of its look-up beside the word; a double
    click on a word opens the configured look-up, by default the topic and verse guide window for the
    word. The word is the first text the page shows, found where the user sees it."""
    program = s.start_and_wait()
    window = s.check_title()
    x, y = rest_on_word_with_ctrl(s, program, window)
    picture = None
    for tip in sorted(viewable_hints(s)):
        picture = s.tool("xwd", "-id", str(tip), "-silent", check=False) or None
        if picture:
            break
    s.last_screen = s.screenshot()
    s.save_screen(s.last_screen, "-hint")
    if picture:
        s.save_screen(picture, "-hint-window")
    s.tool("xdotool", "keyup", "ctrl")
    if not picture:
        raise ScenarioFailed("holding Ctrl over a word of the Bible panel showed no hint")
    s.mark()
    s.tool("xdotool", "mousemove", str(x + 40), str(y + 200))
    s.rest(program)
    s.tool("xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")
    guide = s.wait_for_window(TOPIC_GUIDE_TITLE)
    s.settle(program)
    s.save_window(guide, "-guide")


def editor_replace_all(s):
    """In the editor, the comment becomes "a a a"; Replace (Ctrl+H) "a" with "b", All: the editor
    shows its "Replace All" message, and the saved comment reads "b b b" in the commentary panel."""
    program, window, area, editor = open_comment_editor(s)
    x = lambda *args: s.tool("xdotool", *map(str, args))
    x("key", "ctrl+a")
    x("type", "--delay", "40", "a a a")
    s.rest(program)
    x("key", "ctrl+h")
    dialog = s.wait_for_window("Replace Text in Editor")
    s.focus_when_mapped(dialog)
    x("type", "--delay", "40", "a")
    x("key", "Tab")
    x("type", "--delay", "40", "b")
    s.save_window(dialog, "-replace-dialog")
    x("key", "Return")
    confirm = s.wait_for_window("Confirm")
    s.focus_when_mapped(confirm)
    x("key", "alt+a")
    done = s.wait_for_window("Replace All")
    s.focus_when_mapped(done)
    # The count's text is checked over the real window by the editor's tests; here its screenshot.
    s.save_window(done, "-replace-count")
    x("key", "Return")
    s.rest(program)
    s.tool("xdotool", "windowfocus", editor)
    save_and_close_editor(s, program, window, editor)
    s.save_screen(s.screenshot(), "-saved")
    # The comment's first line, under the page's heading.
    drag_over_line(s, program, window, area, 80)
    s.clear_clipboard()
    copied = normalised(s.copy_with_key("ctrl+c"))
    if "b b b" not in copied or "a a a" in copied:
        s.save_screen(s.last_screen)
        raise ScenarioFailed(f"the saved comment does not read 'b b b': {copied[:300]}")
    s.save_screen(s.last_screen)


# Absolute verse of John 3:16 in the standard versification (1-based), as a note set counts verses.
JOHN_3_16 = 26137
NOTE_SET_TEXT = "God gave his only Son. Compare #Rom 5:8"


def write_note_set(folder, name, notes):
    """A note set as the program's version 3 kept it: an index of one little-endian int32 offset per
    verse (-1 for none) into a text file of notes, each ended by a NUL byte."""
    index = [-1] * 31102
    data = bytearray()
    for verse, text in sorted(notes.items()):
        index[verse - 1] = len(data)
        data += text.encode("cp1252") + b"\0"
    nmi = os.path.join(folder, name + ".NMI")
    with open(nmi, "wb") as f:
        f.write(b"".join(v.to_bytes(4, "little", signed=True) for v in index))
    with open(os.path.join(folder, name + ".NMD"), "wb") as f:
        f.write(bytes(data))
    return nmi


def import_note_set(s):
    """User > "Import Orrindel 3.x Note Set" over a note set written here: after the notice, the file
    dialog and the names, the new commentary shows the note of John 3:16, and a click on its reference
    moves the Bible panel to Romans 5:8."""
    nmi = write_note_set(s.work, "My Old Notes", {JOHN_3_16: NOTE_SET_TEXT})
    program = s.start_and_wait("orrindel://bible/John3.16")
    window = s.check_title()
    x = lambda *args: s.tool("xdotool", *map(str, args))
    # The User menu ends with "Select User Module...", disabled while there is no user module, after the
    # two import commands: Up goes round to the 4.x import, then to the note set's.
    notice = open_last_menu_item(s, program, window, "alt+u", "Import Note Set", ups=2)
    s.save_window(notice, "-notice")
    x("key", "Return")
    chooser = s.wait_for_window("Import Orrindel 3.x Note Set")
    s.focus_when_mapped(chooser)
    s.settle(program)
    x("type", "--delay", "20", nmi)
    x("key", "Return")
    names = s.wait_for_window("Import 3.x Note Set")
    s.focus_when_mapped(names)
    s.save_window(names, "-names")
    x("key", "Return")
    done = visible_window(s, MESSAGE_BOX_TITLE, 60)
    if not done:
        s.save_screen(s.screenshot(), "-no-message")
        raise ScenarioFailed("the import ended without its message")
    s.focus_when_mapped(done)
    s.save_window(done, "-done")
    x("key", "Return")
    folder = os.path.join(s.env["HOME"], "Documents", "Orrindel User Modules")
    built = [n for n in os.listdir(folder) if n.lower().endswith(".qv5cmty")] if os.path.isdir(folder) else []
    if not built:
        raise ScenarioFailed("the import left no user commentary in the user folder")
    s.settle(program)
    s.save_screen(s.last_screen)
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = COMMENTARY_VIEW
    area = (x0 + left, y0 + top, x0 + right, y0 + bottom)
    # The note's one line, under the page's heading.
    drag_over_line(s, program, window, area, 80)
    s.clear_clipboard()
    copied = normalised(s.copy_with_key("ctrl+c"))
    if NOTE_SET_TEXT.replace("#", "") not in copied:
        raise ScenarioFailed(f"the commentary panel does not show the imported note: {copied[:300]}")
    image = s.screenshot()
    found = marks_of_colour(s.pixels(image, area), right - left, LINK_COLOUR, -1)
    if not found:
        s.save_screen(image, "-no-reference-link")
        raise ScenarioFailed("the imported note shows no reference link")
    x("mousemove", area[0] + found[0], area[1] + found[1], "click", "1")
    s.settle(program)
    s.save_screen(s.last_screen, "-followed")
    copied = normalised(s.copy_view_text(program, window, BIBLE_VIEW))
    if "God commendeth his love toward us" not in copied:
        raise ScenarioFailed(f"after a click on the note's reference the Bible panel does not show Romans 5:8: "
                             f"{copied[:300]}")


# The books of the Bible as chapter audio files name them, with their chapter counts.
BIBLE_BOOKS = [
    ("Genesis", 50), ("Exodus", 40), ("Leviticus", 27), ("Numbers", 36), ("Deuteronomy", 34),
    ("Joshua", 24), ("Judges", 21), ("Ruth", 4), ("1 Samuel", 31), ("2 Samuel", 24), ("1 Kings", 22),
    ("2 Kings", 25), ("1 Chronicles", 29), ("2 Chronicles", 36), ("Ezra", 10), ("Nehemiah", 13),
    ("Esther", 10), ("Job", 42), ("Psalms", 150), ("Proverbs", 31), ("Ecclesiastes", 12),
    ("Song of Solomon", 8), ("Isaiah", 66), ("Jeremiah", 52), ("Lamentations", 5), ("Ezekiel", 48),
    ("Daniel", 12), ("Hosea", 14), ("Joel", 3), ("Amos", 9), ("Obadiah", 1), ("Jonah", 4), ("Micah", 7),
    ("Nahum", 3), ("Habakkuk", 3), ("Zephaniah", 3), ("Haggai", 2), ("Zechariah", 14), ("Malachi", 4),
    ("Matthew", 28), ("Mark", 16), ("Luke", 24), ("John", 21), ("Acts", 28), ("Romans", 16),
    ("1 Corinthians", 16), ("2 Corinthians", 13), ("Galatians", 6), ("Ephesians", 6), ("Philippians", 4),
    ("Colossians", 4), ("1 Thessalonians", 5), ("2 Thessalonians", 3), ("1 Timothy", 6), ("2 Timothy", 4),
    ("Titus", 3), ("Philemon", 1), ("Hebrews", 13), ("James", 5), ("1 Peter", 5), ("2 Peter", 3),
    ("1 John", 5), ("2 John", 1), ("3 John", 1), ("Jude", 1), ("Revelation", 22),
]
# Psalm 119's recording: long enough that the estimated verse positions move the panel on as it plays.
PSALM_119_SECONDS = 90
CONFIGURE_AUDIO_TITLE = "Configure Bible Audio"


def write_tone(path, seconds, rate=8000):
    """A quiet 440 Hz tone as 16-bit mono WAV."""
    import math
    import struct
    import wave
    period = [int(2000 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(rate // 440 * 10)]
    frames = b"".join(struct.pack("<h", v) for v in period)
    count = rate * seconds // len(period) + 1
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames * count)


def write_audio_folder(folder):
    """A folder of chapter recordings "<book> <chapter>.wav" for the whole Bible: Psalm 119 its own
    long tone, every other chapter a link to one short tone."""
    os.makedirs(folder, exist_ok=True)
    short = os.path.join(folder, "tone.data")
    write_tone(short, 2)
    for book, chapters in BIBLE_BOOKS:
        for chapter in range(1, chapters + 1):
            name = os.path.join(folder, f"{book} {chapter}.wav")
            if (book, chapter) == ("Psalms", 119):
                write_tone(name, PSALM_119_SECONDS)
            else:
                os.symlink(short, name)


def visible_window(s, title, timeout=60):
    """The viewable window titled `title` that the program painted after the last input, once the
    program rests with it shown (a window that flashes up and goes is passed over); None when none
    came."""
    program = s.running_program()
    deadline = time.monotonic() + timeout
    start = 0
    while program:
        try:
            start = program.wait_for_painted(title, s.acted_at, max(deadline - time.monotonic(), 0),
                                             start=start)
            program.wait_for_rest(s.acted_at, max(deadline - time.monotonic(), 0), start=start)
        except ScenarioFailed:
            return None
        out = s.tool("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(title) + "$", check=False)
        windows = out.decode().split()
        if windows:
            return windows[0]
        start += 1
    return None


def choose_audio_folder(s, program, window, folder):
    """Tools > "Configure Bible Audio...", "Link Audio Files", and `folder` chosen in the folder
    chooser: the linking run starts. Returns the set-up dialog."""
    x = lambda *args: s.tool("xdotool", *map(str, args))
    # The set-up is the Tools menu's fourth item, after the topic guide, the English-Strong's indexer and
    # the text scanner. Alt+T belongs to the topic guide: the Tools menu is reached from the User menu
    # after it.
    x("windowfocus", window)
    for key in ("alt+u", "Left", "Down", "Down", "Down"):
        x("key", key)
        s.rest(program)
    x("key", "Return")
    dialog = visible_window(s, CONFIGURE_AUDIO_TITLE, 30)
    if not dialog:
        s.save_screen(s.screenshot(), "-no-dialog")
        raise ScenarioFailed("Tools > Configure Bible Audio... opened no dialog")
    s.focus_when_mapped(dialog)
    s.settle(program)
    s.save_window(dialog, "-dialog")
    # "Link Audio Files" stands at the left under the set-up's explanation; OK has the keyboard. A
    # click the X server took before the dialog could is clicked again.
    chooser = None
    for _ in range(3):
        x("mousemove", "--window", dialog, 160, 139, "click", "1")
        chooser = visible_window(s, "Locate Bible Audio Files", 20)
        if chooser:
            break
    if not chooser:
        s.save_window(dialog, "-no-chooser")
        raise ScenarioFailed("Link Audio Files opened no folder chooser")
    s.focus_when_mapped(chooser)
    s.settle(program)
    x("type", "--delay", "20", folder)
    x("key", "Return")
    return dialog


def chapter_audio(s):
    """Tools > "Configure Bible Audio..." links a folder of chapter recordings; on Psalm 119, Pause/Resume
    (Ctrl+Space) plays the chapter and, with estimated verse timing (on by default), the Bible panel
    follows the playing verse: two screenshots some seconds apart differ in the panel."""
    folder = os.path.join(s.work, "Bible Audio")
    write_audio_folder(folder)
    program = s.start_and_wait("orrindel://bible/Ps119.1")
    window = s.check_title()
    x = lambda *args: s.tool("xdotool", *map(str, args))
    dialog = choose_audio_folder(s, program, window, folder)
    done = visible_window(s, MESSAGE_BOX_TITLE, 120)
    if not done:
        s.save_screen(s.screenshot(), "-no-message")
        raise ScenarioFailed("the linking run ended without its message")
    s.focus_when_mapped(done)
    s.save_window(done, "-linked")
    dismiss_with_key(s, program, done, "Return", "the linking message")
    dismiss_with_key(s, program, dialog, "Return", "Configure Bible Audio")
    s.settle(program)
    # The Bible panel plays its chapter: a click in its margin gives it the keyboard.
    s.show_page_start(program, window, BIBLE_VIEW)
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = BIBLE_VIEW
    area = (x0 + left, y0 + top - 60, x0 + right, y0 + bottom)
    x("key", "ctrl+space")
    # Playing shows in the panel, which then moves on with the recording.
    first = screen_change(s, area, s.last_screen, PLAYING_TIMEOUT)
    if not first:
        s.save_screen(s.screenshot(), "-not-playing")
        raise ScenarioFailed("Ctrl+Space in the Bible panel did not show Psalm 119 playing")
    s.save_screen(first, "-playing")
    second = screen_change(s, area, first, PLAYING_TIMEOUT)
    x("key", "ctrl+space")
    if not second:
        s.save_screen(s.screenshot(), "-followed")
        raise ScenarioFailed("the Bible panel and its audio bar did not change while Psalm 119 played")
    s.save_screen(second, "-followed")


# How long the panel may take to move on as Psalm 119 plays (it plays 90 seconds).
PLAYING_TIMEOUT = 60


def window_viewable(s, window):
    return "IsViewable" in s.tool("xwininfo", "-id", str(window), check=False).decode(errors="replace")


def dismiss_with_key(s, program, window, key, what):
    """Presses `key` in `window` until the window is gone. A window that has just taken the focus
    from one closing may not have it yet on a busy machine: a key the X server sent elsewhere is
    pressed again once the program rests."""
    for _ in range(3):
        if not window_viewable(s, window):
            return
        # A window that went in the meantime refuses the focus; the key then finds it gone.
        s.tool("xdotool", "windowfocus", str(window), check=False)
        s.tool("xdotool", "key", key)
        s.rest(program)
    if window_viewable(s, window):
        s.save_screen(s.screenshot(), "-not-dismissed")
        raise ScenarioFailed(f"{what} is still open after {key}")


def screen_change(s, area, reference, timeout):
    """The first screenshot whose `area` differs from the screenshot `reference`; None when none did
    within `timeout` seconds."""
    before = s.pixels(reference, area)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        image = s.screenshot()
        if s.pixels(image, area) != before:
            return image
        # The recording plays in real time, outside the program's events: the screen is looked at
        # again after a moment.
        time.sleep(0.5)
    return None
def editor_verse_link(s):
    """In the editor, Insert > "Link to verse(s)..." with "Gen 1:1,31" puts "#Gen 1:1,31#" at the caret;
    saved with Alt+S, the commentary panel shows it as a link, and a click on it opens Genesis 1 with
    both verses in the Bible panel."""
    program, window, area, editor = open_comment_editor(s)
    x = lambda *args: s.tool("xdotool", *map(str, args))
    x("key", "ctrl+End")
    x("type", "--delay", "40", " See ")
    s.rest(program)
    # Insert menu: Line Break, Non-Breaking Space, Division, Horizontal Line, the verse text, the link.
    x("key", "alt+i")
    s.rest(program)
    x("key", "Home")
    for _ in range(5):
        x("key", "Down")
    x("key", "Return")
    dialog = s.wait_for_window("Insert Verse References")
    s.focus_when_mapped(dialog)
    x("type", "--delay", "40", "Gen 1:1,31")
    s.rest(program)
    s.save_window(dialog, "-verse-refs")
    x("key", "Return")
    s.rest(program)
    s.tool("xdotool", "windowfocus", editor)
    s.save_window(editor, "-editor")
    save_and_close_editor(s, program, window, editor)
    click_lowest_comment_link(s, program, area, "-no-verse-link",
                              "the saved comment shows no link for the inserted verses")
    s.save_screen(s.screenshot(), "-opened")
    copied = normalised(s.copy_view_text(program, window, BIBLE_VIEW))
    for words in ("In the beginning God created the heaven and the earth", "behold, it was very good"):
        if words not in copied:
            raise ScenarioFailed(f"after a click on the inserted verse link the Bible panel does not show "
                                 f"'{words}': {copied[:300]}")
CHOOSER_TITLE = "Select Library Module"


def module_chooser(s):
    """Ctrl+M opens the module chooser; "web" typed into it leaves the World English Bible, and Enter
    opens it: the Bible panel's copied chapter is the WEB's John 1, no longer the KJV's."""
    program = s.start_and_wait()
    window = s.check_title()
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "ctrl+m")
    chooser = s.wait_for_window(CHOOSER_TITLE)
    s.focus_when_mapped(chooser)
    s.tool("xdotool", "type", "--delay", "40", "web")
    s.settle(program)
    s.save_window(chooser, "-filtered")
    s.close_with_key(program, CHOOSER_TITLE, "Return")
    s.save_screen(s.last_screen)
    copied = normalised(s.copy_view_text(program, window, BIBLE_VIEW))
    for wanted in ("In the beginning was the Word", "made through him"):
        if wanted not in copied:
            raise ScenarioFailed(f"the Bible panel does not show the WEB's John 1 ('{wanted}' missing); "
                                 f"it shows: {copied[:300]}")
    if "made by him" in copied:
        raise ScenarioFailed("the Bible panel still shows the KJV's John 1")
def copy_verses(s):
    """Edit > Copy Verse(s) with F5: "Joh 3:16" and Enter in its dialog put the verse, in the copy
    format, on the clipboard. File > Print Verse(s) of "Ps 23", printed to a PDF file from the print
    dialog: the file holds the psalm."""
    program = s.start_and_wait()
    window = s.check_title()
    s.tool("xdotool", "windowfocus", window)
    s.clear_clipboard()
    s.tool("xdotool", "key", "F5")
    type_copy_verses_reference(s, program)
    copied = s.copy_with_key("Return")
    if normalised(copied) != COPIED_JOHN_3_16:
        raise ScenarioFailed(f"the clipboard holds '{copied[:200]}', expected '{COPIED_JOHN_3_16}'")
    s.settle(program)

    # The File menu opens on "Export Verses to File..." (the verse-list items above it are off); Up
    # wraps round to its last item, "Exit", then "Exit without saving layout", "Preferences..." and
    # "Print Verse(s)...".
    open_last_menu_item(s, program, window, "alt+f", PRINT_VERSES_TITLE, ups=4)
    s.tool("xdotool", "type", "--delay", "20", "Ps 23")
    s.tool("xdotool", "key", "Return")
    text = squeezed(print_to_pdf(s, program))
    for words in ("23:1-6", "The LORD is my shepherd; I shall not want.",
                  "and I will dwell in the house of the LORD for ever."):
        if squeezed(words) not in text:
            raise ScenarioFailed(f"the printed file lacks '{words}': {text[:300]}")


def type_copy_verses_reference(s, program):
    """Waits for the Copy Verse(s) dialog, keeps its screenshot and types "Joh 3:16" into it."""
    dialog = s.wait_for_window(COPY_VERSES_TITLE)
    s.focus_when_mapped(dialog)
    s.settle(program)
    s.save_window(dialog, "-dialog")
    # The reference box has the focus, its text selected: typing replaces it.
    s.tool("xdotool", "type", "--delay", "20", "Joh 3:16")


COPY_VERSES_TITLE = "Copy Verse(s)"
PRINT_VERSES_TITLE = "Print Verse(s)"
COPIED_JOHN_3_16 = ("John 3:16 For God so loved the world, that he gave his only begotten Son, that whosoever "
                    "believeth in him should not perish, but have everlasting life.")


SCENARIOS = {
    "first-start": first_start,
    "command-line-link": command_line_link,
    "second-instance": second_instance,
    "restart": restart,
    "layout-restart": layout_restart,
    "search-dialog": search_dialog,
    "library-search": library_search,
    "export-verse-list": export_verse_list,
    "print-verse-list": print_verse_list,
    "strongs-click": strongs_click,
    "quick-edits": quick_edits,
    "scripts-run": scripts_run,
    "edit-comment": edit_comment,
    "words-of-christ": words_of_christ,
    "reference-pattern": reference_pattern,
    "user-modules": user_modules,
    "word-lookups": word_lookups,
    "editor-replace-all": editor_replace_all,
    "import-note-set": import_note_set,
    "chapter-audio": chapter_audio,
    "editor-verse-link": editor_verse_link,
    "module-chooser": module_chooser,
    "copy-verses": copy_verses,
}


# --- hostile input

# The hand-over frame a second start sends (SingleInstance.h): tag, data byte count, UTF-16LE text
# and one NUL; the running program answers a frame it took with one byte.
HAND_OVER_TAG = 1611
HAND_OVER_ACK = b"\x06"
HAND_OVER_BUSY = b"\x15"
# The message boxes of the program carry its application name as their title.
MESSAGE_BOX_TITLE = "Orrindel"


def hand_over(s, text, timeout=10, again_when_busy=True):
    """Sends `text` as a second start would, straight to the running program's socket, again while the
    program answers that it is busy (its queue of links full) and `timeout` has not run out, unless
    `again_when_busy` is false; True when the program answered that it took it."""
    import socket
    import struct
    data = text.encode("utf-16-le") + b"\0\0"
    frame = struct.pack("<II", HAND_OVER_TAG, len(data)) + data
    path = os.path.join(s.env["XDG_RUNTIME_DIR"], "Orrindel5_Mutex.socket")
    # A link the program refused brings no rest: only a link it took counts as input, from when it
    # was sent.
    deadline = time.monotonic() + timeout
    while True:
        sent = time.monotonic()
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
            client.settimeout(max(deadline - time.monotonic(), 1))
            try:
                client.connect(path)
                client.sendall(frame)
                answer = client.recv(1)
            except OSError:
                return False
        if answer == HAND_OVER_ACK:
            s.mark(sent)
            return True
        if answer != HAND_OVER_BUSY or not again_when_busy or time.monotonic() > deadline:
            return False
        # A second start tries again after the same pause.
        time.sleep(0.1)


class BoxDismisser:
    """Presses Return on every message box of the program as it shows, as a patient user would."""

    def __init__(self, s):
        self.s = s
        self.program = s.running_program()
        self.dismissed = 0
        self.stopping = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _boxes(self):
        # Only shown boxes: a closed window may linger unmapped under the same name.
        out = self.s.tool("xdotool", "search", "--onlyvisible", "--name",
                          "^" + re.escape(MESSAGE_BOX_TITLE) + "$", check=False)
        return out.decode().split()

    def _run(self):
        program = self.program
        painted = f"{MILESTONE_WINDOW_PAINTED} {MESSAGE_BOX_TITLE}"
        is_box = lambda line: (lambda m: bool(m) and m.group(1) == painted)(MILESTONE_LINE.search(line))
        seen = 0
        while True:
            boxes = self._boxes()
            for window in boxes:
                self.s.mark()
                if subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Return"],
                                  env=self.s.env, capture_output=True, timeout=30).returncode == 0:
                    with program.condition:
                        self.dismissed += 1
                        program.condition.notify_all()
            if boxes:
                continue  # the next box, or one that Return did not close
            # None shown: the next one announces itself in the program's log.
            with program.condition:
                while True:
                    if self.stopping or program.ended:
                        return
                    found = any(is_box(line) for line in program.lines[seen:])
                    seen = len(program.lines)
                    if found:
                        break
                    program.condition.wait()

    def wait_quiet(self, program, timeout=240):
        """Waits until the program rests after the last box was answered with no box shown: every
        link that came has run."""
        start = 0
        while True:
            mark = self.s.acted_at
            index = program.wait_for_rest(mark, timeout, start=start)
            if self.s.acted_at != mark:
                continue  # a box was answered meanwhile: the rest after that answer counts
            if not self._boxes():
                return
            start = index + 1

    def wait_dismissed(self, timeout):
        """Waits until a box was answered; False when none was within `timeout` seconds."""
        with self.program.condition:
            return self.program.condition.wait_for(lambda: self.dismissed > 0 or self.program.ended, timeout) \
                and self.dismissed > 0

    def stop(self):
        with self.program.condition:
            self.stopping = True
            self.program.condition.notify_all()
        self.thread.join(30)


def check_responsive(s, program):
    """The program is up, has no message left open and still follows a link: the Bible panel goes to
    John 3."""
    if program.process.poll() is not None:
        raise ScenarioFailed(f"the program ended (code {program.process.returncode})")
    if not hand_over(s, "orrindel://bible/John3.16", timeout=30):
        raise ScenarioFailed("the program did not take a link after the flood")
    s.settle(program)
    window = s.check_title()
    s.check_bible_chapter(program, window, "John3")
    return window


def hostile_switches(s):
    """Qt's and the engine's switches on the command line change nothing: no DevTools port opens, the
    window is not mirrored, and a second start's switch is not handed over as a link."""
    port = 9239
    program = s.start_and_wait("--webEngineArgs", f"--remote-debugging-port={port}", "-reverse")
    window = s.check_title()
    s.save_screen(s.last_screen)
    import socket
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.settimeout(2)
        if probe.connect_ex(("127.0.0.1", port)) == 0:
            raise ScenarioFailed(f"a DevTools port {port} opened")
    with open(program.log.name, encoding="utf-8", errors="replace") as log:
        if "the command line's argument is not used" not in log.read():
            raise ScenarioFailed("the refused argument was not named on stderr")
    # The menu bar's first item stands at the left of a window that is not mirrored.
    left, _ = s.window_origin(window)
    code = s.run_second_instance("-reverse")
    if code == 0:
        raise ScenarioFailed("a second start with a switch reported its link as handed over")
    check_responsive(s, program)
    if s.window_origin(window)[0] != left:
        raise ScenarioFailed("the window moved")


def link_flood(s):
    """5,000 bad links arrive faster than anyone reads their messages: the messages come one at a
    time (never one inside another), links beyond the queue are refused, and the program stays up."""
    program = s.start_and_wait()
    dismisser = BoxDismisser(s)
    try:
        # Four second starts at a time, as a script starting the program in a loop would.
        from concurrent.futures import ThreadPoolExecutor
        with ThreadPoolExecutor(max_workers=4) as pool:
            taken = sum(pool.map(lambda i: hand_over(s, f"qvbook:NoSuchBook|{i}", again_when_busy=False), range(5000)))
        dismisser.wait_quiet(program)
    finally:
        dismisser.stop()
    if program.process.poll() is not None:
        raise ScenarioFailed(f"the program ended during the flood (code {program.process.returncode})")
    if taken == 0:
        raise ScenarioFailed("no link of the flood was taken")
    check_responsive(s, program)
    s.save_screen(s.last_screen)


def search_flood(s):
    """200 search links in a row reuse the results panel instead of opening 200 (each with its own
    page process); an expression nested thousands deep is refused with a message."""
    program = s.start_and_wait()
    words = ["love", "faith", "hope", "grace", "peace", "light", "truth", "life"]
    for i in range(200):
        if not hand_over(s, f"orrindel://search+KJV/{words[i % len(words)]}", timeout=60):
            raise ScenarioFailed(f"search link {i} was not taken")
    s.settle(program, timeout=240)
    processes = len(process_tree(program.process.pid))
    if processes > 40:
        raise ScenarioFailed(f"{processes} processes after 200 search links")
    dismisser = BoxDismisser(s)
    try:
        deep = "(" * 4000 + "love" + ")" * 4000
        if not hand_over(s, "orrindel://search+KJV/" + deep):
            raise ScenarioFailed("the deep search link was not taken")
        dismisser.wait_dismissed(60)
    finally:
        dismisser.stop()
    if dismisser.dismissed == 0:
        raise ScenarioFailed("no message about the deep search expression")
    check_responsive(s, program)
    s.save_screen(s.last_screen)


SCENARIOS.update({
    "hostile-switches": hostile_switches,
    "link-flood": link_flood,
    "search-flood": search_flood,
})


# --- pictures

IMAGE_VIEWER_TITLE = "Canaan - Orrindel Image Viewer"
IMAGE_COLOUR = (0xFF, 0xA5, 0x00)


def program_copy(s, images, own=()):
    """A copy of the program's folder in the work folder: the program itself copied (it finds its
    library beside the file it runs from), the library linked, and `images` (relative path: ImageMagick
    drawing) written into its "Images" folder. The modules named in `own` are copies of the program's
    own, which the scenario may change (never the build's files); the others are linked. Returns the
    copied program."""
    source = os.path.dirname(os.path.abspath(s.options.program))
    folder = os.path.join(s.work, "program")
    os.makedirs(folder)
    program = os.path.join(folder, os.path.basename(s.options.program))
    shutil.copy2(s.options.program, program)
    for name in ("pmap.dat", "stgdat.qv6") + (() if own else ("Modules",)):
        os.symlink(os.path.join(source, name), os.path.join(folder, name))
    if own:
        os.makedirs(os.path.join(folder, "Modules"))
        for name in os.listdir(os.path.join(source, "Modules")):
            path, copy = os.path.join(source, "Modules", name), os.path.join(folder, "Modules", name)
            if name in own:
                shutil.copyfile(path, copy)
            else:
                os.symlink(path, copy)
    for relative, drawing in images.items():
        path = os.path.join(folder, "Images", relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["convert", *drawing, path], check=True, timeout=60)
    return program


def start_program_copy(s, program_path):
    """Starts the copied program `program_path` and waits until its window and Bible page settled."""
    program = Program([program_path], s.env, os.path.join(s.work, "program-1.log"))
    s.programs.append(program)
    program.wait_for_milestone(MILESTONE_WINDOW_SHOWN, START_TIMEOUT)
    program.wait_for_milestone(MILESTONE_BIBLE_PAGE, START_TIMEOUT)
    s.settle(program)
    return program


def image_link(s):
    """A second start hands an image link to the running program, started from a copy of its
    folder with pictures of the test's own; the image viewer opens on the picture."""
    program_path = program_copy(s, {
        "Maps/Canaan.png": ["-size", "360x240", "xc:#FFA500", "-fill", "black", "-draw", "line 0,0 359,239"],
        "Maps/Jerusalem.jpg": ["-size", "100x80", "xc:navy"],
        "Odd/<a> & b.png": ["-size", "50x50", "xc:green"],
    })
    program = start_program_copy(s, program_path)
    s.check_title()
    log = os.path.join(s.work, "second-instance.log")
    s.mark()
    with open(log, "w") as out:
        code = subprocess.run([program_path, "orrindel://image/maps/canaan.png"], env=s.env, stdout=out,
                              stderr=subprocess.STDOUT, timeout=EXIT_TIMEOUT).returncode
    if code != 0:
        raise ScenarioFailed(f"the second instance ended with code {code}")
    viewer = s.wait_for_window(IMAGE_VIEWER_TITLE)
    s.settle(program)
    path = s.save_window(viewer)
    out = s.tool("xdotool", "getwindowgeometry", "--shell", viewer).decode()
    size = dict(line.split("=", 1) for line in out.split())
    image = s.tool("xwd", "-id", viewer, "-silent")
    pixels = s.pixels(image, (0, 0, int(size["WIDTH"]), int(size["HEIGHT"])))
    shown = sum(1 for i in range(0, len(pixels) - 2, 3) if tuple(pixels[i:i + 3]) == IMAGE_COLOUR)
    # The picture is fitted into the box: a good part of its 86,400 pixels must show.
    if shown < 20000:
        raise ScenarioFailed(f"the image viewer shows {shown} pixels of the picture; screenshot: {path}")


SCENARIOS.update({
    "image-link": image_link,
})
# The menu bar's menus in order; each is opened from the keyboard in turn.
TOP_LEVEL_MENUS = 12


def menus_bookmarks(s):
    """Every top-level menu opened in turn from the keyboard (a screenshot of each), then bookmark 1
    set on John 3:16 from its key, the Bible panel moved to John 1 and the bookmark followed back:
    the panel's copied text is John 3 again."""
    program = s.start_and_wait()
    window = s.check_title()
    s.tool("xdotool", "windowfocus", window)
    # Alt+F opens the first menu; Escape closes a menu and leaves its title highlighted, Right moves
    # to the next title and Down opens it.
    closed = []

    def save_open_menu(index):
        # The open menu is a window of its own, which the root window's image shows black. A menu
        # with nothing in it (Images without pictures) does not open: the window shows its title.
        s.rest(program)
        found = s.tool("xdotool", "search", "--onlyvisible", "--class", "Orrindel", check=False).decode().split()
        popups = [w for w in found if w != window]
        if popups:
            s.save_window(popups[-1], f"-menu-{index:02d}")
        else:
            closed.append(index)
            s.save_window(window, f"-menu-{index:02d}")

    s.tool("xdotool", "key", "alt+f")
    save_open_menu(1)
    for index in range(2, TOP_LEVEL_MENUS + 1):
        for key in ("Escape", "Right", "Down"):
            s.tool("xdotool", "key", key)
            s.rest(program)
        save_open_menu(index)
    if len(closed) > 1:
        raise ScenarioFailed(f"the menus {closed} (counted from File) did not open")
    s.tool("xdotool", "key", "Escape")
    s.tool("xdotool", "key", "Escape")
    s.settle(program)

    go_to = lambda reference: (s.tool("xdotool", "windowfocus", window), s.tool("xdotool", "key", "alt+g"),
                               s.tool("xdotool", "type", "--delay", "20", reference),
                               s.tool("xdotool", "key", "Return"), s.settle(program))
    go_to("Joh 3:16")
    s.show_page_start(program, window, BIBLE_VIEW)
    s.tool("xdotool", "key", "ctrl+shift+1")
    dialog = s.wait_for_window("Set Bookmark")
    s.focus_when_mapped(dialog)
    s.save_window(dialog, "-set-bookmark")
    s.tool("xdotool", "key", "Return")
    s.settle(program)
    go_to("Joh 1:1")
    s.check_bible_chapter(program, window, "John1")
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "ctrl+1")
    s.settle(program)
    s.save_screen(s.last_screen, "-followed")
    s.check_bible_chapter(program, window, "John3")


SCENARIOS.update({"menus-bookmarks": menus_bookmarks})
# --- preferences

PREFS_TITLE = "Orrindel Preferences"
# Places in the preferences dialog (window coordinates; `None` counts from the right or bottom edge).
PREFS_PAGE_VISIBLE_TABS = (70, 46)
PREFS_DEFAULT_SIZE_FROM_RIGHT = (83, 60)
PREFS_OK_FROM_CORNER = (310, 23)
PREFS_WEB_CHECK = (236, 70)
# The rows of the Bible panel's module tabs.
BIBLE_TAB_ROW = (2, 80, 506, 130)


def open_preferences(s, program, window):
    """File > Preferences..., above the exit commands at the File menu's end."""
    return open_last_menu_item(s, program, window, "alt+f", PREFS_TITLE, ups=3)


def click_in(s, window, x, y):
    x0, y0 = s.window_origin(window)
    s.tool("xdotool", "mousemove", str(x0 + x), str(y0 + y), "click", "1")
    s.rest(s.running_program())


def press_ok(s, program, dialog):
    _, _, width, height = window_geometry(s, dialog)
    click_in(s, dialog, width - PREFS_OK_FROM_CORNER[0], height - PREFS_OK_FROM_CORNER[1])
    s.settle(program)
    if s.main_windows_named(PREFS_TITLE):
        raise ScenarioFailed("the preferences dialog is still open after OK")


def screen_region(s, window, region):
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = region
    return s.pixels(s.last_screen, (x0 + left, y0 + top, x0 + right, y0 + bottom))


def preferences(s):
    """The default font size set to 16 in the preferences: after OK the Bible panel shows its text
    larger. Then WEB unticked under "Visible Library Tabs": after OK its tab is gone from the Bible
    panel."""
    program = s.start_and_wait()
    window = s.check_title()
    s.settle(program)
    s.save_screen(s.last_screen, "-before")
    text_before = screen_region(s, window, BIBLE_VIEW)

    dialog = open_preferences(s, program, window)
    _, _, width, _ = window_geometry(s, dialog)
    click_in(s, dialog, width - PREFS_DEFAULT_SIZE_FROM_RIGHT[0], PREFS_DEFAULT_SIZE_FROM_RIGHT[1])
    s.tool("xdotool", "type", "--delay", "50", "16")
    s.tool("xdotool", "key", "Return")
    s.save_window(dialog, "-dialog")
    press_ok(s, program, dialog)
    s.save_screen(s.last_screen, "-after")
    if screen_region(s, window, BIBLE_VIEW) == text_before:
        raise ScenarioFailed("the Bible panel looks the same after the default font size changed")

    tabs_before = screen_region(s, window, BIBLE_TAB_ROW)
    dialog = open_preferences(s, program, window)
    click_in(s, dialog, *PREFS_PAGE_VISIBLE_TABS)
    click_in(s, dialog, *PREFS_WEB_CHECK)
    s.settle(program)
    s.save_window(dialog, "-tabs")
    press_ok(s, program, dialog)
    s.save_screen(s.last_screen, "-no-web")
    if screen_region(s, window, BIBLE_TAB_ROW) == tabs_before:
        raise ScenarioFailed("the Bible panel's tabs look the same after WEB was unticked")


SCENARIOS.update({
    "preferences": preferences,
})


# --- help

HELP_FOLDER = "help"
HELP_WINDOW_SUFFIX = " - Orrindel Help"
OPENER_TIMEOUT = 20


def recording_opener(s):
    """A stand-in for the desktop's opener (xdg-open, which Qt runs for documents and addresses) first
    on the program's PATH: it writes each target it is given, one a line, to a file in the work folder,
    whose path it returns."""
    folder = os.path.join(s.work, "opener")
    os.makedirs(folder)
    record = os.path.join(s.work, "opened.txt")
    script = os.path.join(folder, "xdg-open")
    with open(script, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$ORRINDEL_E2E_OPENED\"\n")
    os.chmod(script, 0o755)
    s.env["ORRINDEL_E2E_OPENED"] = record
    s.env["PATH"] = folder + os.pathsep + s.env.get("PATH", "")
    return record


def opened_targets(record):
    if not os.path.exists(record):
        return []
    with open(record, encoding="utf-8") as f:
        return f.read().splitlines()


def wait_for_opened(record, count):
    """The targets the opener recorded, once there are `count` of them."""
    deadline = time.monotonic() + OPENER_TIMEOUT
    while time.monotonic() < deadline:
        targets = opened_targets(record)
        if len(targets) >= count:
            return targets
        # The opener is a process of its own, started by the program: only its file tells.
        time.sleep(0.2)
    raise ScenarioFailed(f"the desktop's opener was run {len(opened_targets(record))} times, "
                         f"expected {count}")


def help_windows(s):
    """The program's help windows: their titles are the page's title followed by HELP_WINDOW_SUFFIX."""
    out = s.tool("xdotool", "search", "--onlyvisible", "--name", re.escape(HELP_WINDOW_SUFFIX) + "$", check=False)
    return out.decode().split()


def wait_for_help_page(s, program, title, timeout=30):
    """The one help window, once it shows the page titled `title`; a second help window fails."""
    wanted = title + HELP_WINDOW_SUFFIX
    deadline = time.monotonic() + timeout
    while True:
        found = s.tool("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(wanted) + "$",
                       check=False).decode().split()
        window = found[0] if found else None
        if window or time.monotonic() > deadline:
            break
        # The window takes the page's title when the page has loaded, after its first paint: the title
        # itself is what there is to wait for.
        time.sleep(0.2)
    if not window:
        shown = [s.tool("xdotool", "getwindowname", w, check=False).decode().strip() for w in help_windows(s)]
        s.save_screen(s.screenshot(), "-no-help")
        raise ScenarioFailed(f"no help window showing '{title}' within {timeout} s; help windows: {shown}")
    s.settle(program)
    if len(help_windows(s)) != 1:
        raise ScenarioFailed(f"{len(help_windows(s))} help windows, expected the one help window reused")
    return window


def help_file(s):
    """The help pages beside the program, in the program's own help window: F1 in the main window opens
    the page of the panel with the focus (the Bible panel's after a click in it), Ctrl+F1 the quick-start
    guide in the same window, and nothing goes to the desktop's opener (a recording stand-in first on
    PATH). With the help window closed and the help folder gone, F1 shows a message box naming the
    missing file."""
    record = recording_opener(s)
    program_path = program_copy(s, {})
    folder = os.path.dirname(program_path)
    help_path = os.path.join(folder, HELP_FOLDER)
    os.symlink(os.path.join(os.path.dirname(os.path.abspath(s.options.program)), HELP_FOLDER), help_path)
    program = start_program_copy(s, program_path)
    window = s.check_title()
    s.show_page_start(program, window, BIBLE_VIEW)
    s.tool("xdotool", "key", "F1")
    page = wait_for_help_page(s, program, "The Bible Panel")
    s.save_window(page, "-bible-panel")
    s.focus_when_mapped(window)
    s.tool("xdotool", "key", "ctrl+F1")
    guide = wait_for_help_page(s, program, "Quick Start Guide")
    if guide != page:
        raise ScenarioFailed("Ctrl+F1 opened a second help window")
    s.save_window(guide, "-guide")
    if opened_targets(record):
        raise ScenarioFailed(f"the help went to the desktop's opener: {opened_targets(record)}")
    # The user closes the help window (its title bar's close button).
    s.tool("xdotool", "windowclose", guide)
    s.settle(program)
    if help_windows(s):
        raise ScenarioFailed("the help window is still open after closing it")

    os.remove(help_path)
    s.focus_when_mapped(window)
    s.tool("xdotool", "key", "F1")
    box = visible_window(s, MESSAGE_BOX_TITLE, 30)
    if not box:
        raise ScenarioFailed("no message box after F1 without the help folder")
    s.settle(program)
    s.save_window(box, "-missing")
    s.focus_when_mapped(box)
    s.tool("xdotool", "key", "Return")
    s.settle(program)
    s.save_screen(s.last_screen)
    if opened_targets(record):
        raise ScenarioFailed(f"the opener ran without the help folder: {opened_targets(record)}")
    if s.main_windows_named(MESSAGE_BOX_TITLE) and visible_window(s, MESSAGE_BOX_TITLE, 2):
        raise ScenarioFailed("the message box is still open after Return")


SCENARIOS.update({
    "help": help_file,
})


# --- welcome

WELCOME_TITLE = "Welcome to Orrindel"


def welcome(s):
    """A new user's first start shows the welcome form over the main window; Esc closes it. The settings
    file then says not to welcome again, and the next start shows no welcome form."""
    program = s.start_and_wait()
    form = s.wait_for_window(WELCOME_TITLE)
    s.focus_when_mapped(form)
    s.settle(program)
    s.save_window(form, "-form")
    s.close_with_key(program, WELCOME_TITLE, "Escape")
    s.save_screen(s.last_screen)
    s.exit_from_menu(program, s.check_title())
    settings = os.path.join(s.env["XDG_CONFIG_HOME"], "Orrindel", "Orrindel.ini")
    with open(settings, encoding="utf-8") as f:
        text = f.read()
    if not re.search(r"^\[_Welcome\]\n(?:[^\[\n].*\n)*?ShowWelcome=0$", text, re.MULTILINE):
        raise ScenarioFailed(f"the settings file does not say ShowWelcome=0 after the welcome:\n{text[:500]}")
    program = s.start_and_wait()
    s.check_title()
    # The form would come from the first idle turn's work, which the start's rest waits for (its
    # window would keep the program from rest until painted).
    if s.main_windows_named(WELCOME_TITLE):
        s.save_screen(s.last_screen, "-again")
        raise ScenarioFailed("the welcome form came again on the second start")


SCENARIOS.update({
    "welcome": welcome,
})


def welcome_guide(s):
    """A new user's first start: the welcome form's first choice (its default button, taken with Enter)
    opens the quick-start guide in the program's help window, beside the main window."""
    # This scenario's user has never answered the welcome form.
    settings = os.path.join(s.env["XDG_CONFIG_HOME"], "Orrindel", "Orrindel.ini")
    if os.path.exists(settings):
        os.remove(settings)
    program = s.start_and_wait()
    form = s.wait_for_window(WELCOME_TITLE)
    s.focus_when_mapped(form)
    s.settle(program)
    s.tool("xdotool", "key", "Return")
    guide = wait_for_help_page(s, program, "Quick Start Guide")
    if s.main_windows_named(WELCOME_TITLE) and visible_window(s, WELCOME_TITLE, 2):
        raise ScenarioFailed("the welcome form is still open after its first choice")
    s.save_window(guide)
    s.check_title()


SCENARIOS.update({
    "welcome-guide": welcome_guide,
})


# --- the system-wide hot key and key sending

TEXT_BOX_TITLE = "Orrindel e2e text box"
HOT_KEY_REFUSED = "Ctrl+Alt+V is in use by another program: the system-wide hotkey is off."


class Helper:
    """Another program on the scenario's display, ended with the scenario."""

    def __init__(self, s, variable, *arguments):
        program = os.environ.get(variable)
        if not program or not os.path.exists(program):
            raise ScenarioFailed(f"{variable} names no helper program (ctest sets it)")
        self.process = subprocess.Popen([program, *arguments], env=s.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def hot_key(s):
    """Ctrl+Alt+V while another program's text box has the focus: the Copy Verses dialog comes up,
    "Joh 3:16" and Enter, and the verse lands in the text box."""
    text_file = os.path.join(s.work, "textbox.txt")
    box = Helper(s, "ORRINDEL_E2E_TEXTBOX", text_file)
    try:
        program = s.start_and_wait()
        s.check_title()
        if any(HOT_KEY_REFUSED in line for line in program.lines):
            raise ScenarioFailed("the program could not grab Ctrl+Alt+V on a display of its own")
        text_box = s.wait_for_window(TEXT_BOX_TITLE, painted=False)
        s.focus_when_mapped(text_box)
        s.tool("xdotool", "key", "ctrl+alt+v")
        type_copy_verses_reference(s, program)
        s.tool("xdotool", "key", "Return")
        text = read_when_written(text_file, CLIPBOARD_TIMEOUT * 3)
        s.settle(program)
        s.save_window(text_box, "-textbox")
        if normalised(text) != COPIED_JOHN_3_16:
            raise ScenarioFailed(f"the text box holds '{text[:200]}', expected '{COPIED_JOHN_3_16}'")
    finally:
        box.stop()


def hot_key_refused(s):
    """Another program holds Ctrl+Alt+V before the start: the program says that the key is in use
    (status bar, and standard error for a terminal), and F5 still opens the Copy Verses dialog."""
    grabber = Helper(s, "ORRINDEL_E2E_GRAB_HOTKEY")
    try:
        first = grabber.process.stdout.readline().decode().strip()
        if first != "grabbed":
            raise ScenarioFailed(f"the helper could not grab Ctrl+Alt+V first: '{first}'")
        program = s.start_and_wait()
        window = s.check_title()
        program.wait_for_line(lambda line: HOT_KEY_REFUSED in line, SETTLE_TIMEOUT,
                              "word that Ctrl+Alt+V is in use")
        s.settle(program)
        s.save_screen(s.last_screen)
        s.tool("xdotool", "windowfocus", window)
        s.tool("xdotool", "key", "F5")
        dialog = s.wait_for_window(COPY_VERSES_TITLE)
        s.focus_when_mapped(dialog)
        s.tool("xdotool", "key", "Escape")
        s.settle(program)
    finally:
        grabber.stop()


def read_when_written(path, timeout, wanted=None):
    """The text of the file at `path` once it holds some (or `wanted`, when given); what it holds when
    that does not come within `timeout`."""
    deadline = time.monotonic() + timeout
    text = ""
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            if (text == wanted) if wanted is not None else text.strip():
                break
        # The text box is another program's: only the file it writes tells.
        time.sleep(0.25)
    return text


# Key names, a Shift group, and characters the Xvfb's US layout lacks (typed through spare keys).
SENT_KEYS = 'Joh 3:16[Return]{!a}b "\u00e9\u20ac\u03b1" x@y'
SENT_TEXT = 'Joh 3:16\nAb "\u00e9\u20ac\u03b1" x@y'


OTHER_BOX_TITLE = "Orrindel e2e other box"
# Part of the other box's title, in other letter cases.
OTHER_BOX_TITLE_TEXT = "E2E OTHER"
TITLED_KEYS = "Titled[Return]{!x}"
TITLED_TEXT = "Titled\nX"


def key_sender(s):
    """The key sender types a key string into another program's text box: the text box then holds
    the characters, also those the keyboard layout does not have. With a title text and a delay, it
    first activates the window whose title holds that text (while another window has the focus) and
    types into that one."""
    text_file = os.path.join(s.work, "textbox.txt")
    other_file = os.path.join(s.work, "otherbox.txt")
    box = Helper(s, "ORRINDEL_E2E_TEXTBOX", text_file)
    other = Helper(s, "ORRINDEL_E2E_TEXTBOX", other_file, OTHER_BOX_TITLE)
    try:
        text_box = s.wait_for_window(TEXT_BOX_TITLE, painted=False)
        other_box = s.wait_for_window(OTHER_BOX_TITLE, painted=False)
        s.focus_when_mapped(text_box)
        sender = os.environ.get("ORRINDEL_E2E_SENDKEYS")
        if not sender or not os.path.exists(sender):
            raise ScenarioFailed("ORRINDEL_E2E_SENDKEYS names no helper program (ctest sets it)")
        out = s.tool(sender, SENT_KEYS).decode()
        if out.strip():
            raise ScenarioFailed(f"the sender left characters out: {out.strip()}")
        text = read_when_written(text_file, CLIPBOARD_TIMEOUT, SENT_TEXT)
        s.save_window(text_box)
        if text != SENT_TEXT:
            raise ScenarioFailed(f"the text box holds {text!r}, expected {SENT_TEXT!r}")

        # The first box keeps the focus; the title text names the other one.
        out = s.tool(sender, "--title", OTHER_BOX_TITLE_TEXT, "--delay", "30", TITLED_KEYS).decode()
        if out.strip():
            raise ScenarioFailed(f"the sender with a title text said: {out.strip()}")
        text = read_when_written(other_file, CLIPBOARD_TIMEOUT, TITLED_TEXT)
        s.save_window(other_box)
        if text != TITLED_TEXT:
            raise ScenarioFailed(f"the other box holds {text!r}, expected {TITLED_TEXT!r}")
        with open(text_file, encoding="utf-8") as f:
            if f.read() != SENT_TEXT:
                raise ScenarioFailed("keys meant for the other box reached the box that had the focus")
        out = s.tool(sender, "--title", "no such window title", "").decode()
        if out.strip() != "no window":
            raise ScenarioFailed(f"a title text no window holds gave {out.strip()!r}")
    finally:
        other.stop()
        box.stop()


SCENARIOS.update({
    "key-sender": key_sender,
    "hot-key": hot_key,
    "hot-key-refused": hot_key_refused,
})

# --- the window manager

def start_window_manager(s):
    """Runs openbox on the scenario's display and waits until it manages the display (it then names its
    check window on the root window)."""
    log = open(os.path.join(s.work, "openbox.log"), "w")
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=s.env, stdin=subprocess.DEVNULL,
                               stdout=log, stderr=subprocess.STDOUT)
    log.close()
    deadline = time.monotonic() + START_TIMEOUT
    while b"window id" not in s.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False):
        if manager.poll() is not None:
            raise ScenarioFailed(f"openbox ended with code {manager.returncode} (see openbox.log)")
        if time.monotonic() > deadline:
            stop_process(manager)
            raise ScenarioFailed(f"openbox did not manage the display within {START_TIMEOUT} s")
        time.sleep(0.1)
    return manager


# Clients that open and close the display side by side, and the opens each makes: about half of these
# fail against a server that resets when its last client leaves.
X_CLIENT_THREADS = 4
X_CLIENT_OPENS = 300


def x_clients(s):
    """Short clients opening and closing the scenario's display from several threads at once, as the
    harness's own xdpyinfo and xprop do while openbox or the program connects: every open succeeds."""
    program = os.environ.get("ORRINDEL_E2E_XCLIENTS")
    if not program or not os.path.exists(program):
        raise ScenarioFailed("ORRINDEL_E2E_XCLIENTS names no helper program (ctest sets it)")
    result = subprocess.run([program, str(X_CLIENT_THREADS), str(X_CLIENT_OPENS)], env=s.env,
                            capture_output=True, timeout=START_TIMEOUT)
    if result.returncode != 0:
        raise ScenarioFailed(f"{result.stdout.decode(errors='replace').strip()} "
                             f"{result.stderr.decode(errors='replace').strip()}")


SCENARIOS.update({"x-clients": x_clients})


def stop_process(process):
    """Ends a helper process that the scenario started (None: nothing to end)."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# --- a window left maximised, in each preset layout

# Starts in a row of a window left maximised at the last exit; the Set Layout presets take turns.
MAXIMISED_STARTS = 50
# The presets as "LastSetLayout6" stores them: Classic, Bible on Left, Bible on Left with the right side
# tabbed, Bible, Results, Commentary and Books.
LAYOUT_PRESETS = (0, 1, 2, 3)
# Scenarios that run openbox on their display (the others have none): a maximised window needs a window
# manager to maximise it, as a desktop does.
WITH_WINDOW_MANAGER = {f"start-maximised-{preset}" for preset in LAYOUT_PRESETS}


def set_ini_value(path, section, key, value):
    """Sets `key` of `section` in the settings file at `path` (written whole; the program is not running)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    header = f"[{section}]"
    if header not in lines:
        lines += ["", header]
    start = lines.index(header) + 1
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("[")), len(lines))
    for i in range(start, end):
        if lines[i].split("=", 1)[0] == key:
            lines[i] = f"{key}={value}"
            break
    else:
        lines.insert(start, f"{key}={value}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def own_user(s, name, settings):
    """The environment of a user of their own: HOME and the XDG folders in the folder `name` of the
    scenario's work folder (the runtime folder is the scenario's), and a settings file that holds
    `settings`."""
    env = dict(s.env)
    for key, sub in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                     ("XDG_CACHE_HOME", "cache")):
        env[key] = os.path.join(s.work, name, sub)
        os.makedirs(env[key], mode=0o700)
    path = os.path.join(env["XDG_CONFIG_HOME"], "Orrindel", "Orrindel.ini")
    os.makedirs(os.path.dirname(path))
    with open(path, "w") as f:
        f.write(settings)
    return env


def preset_home(s, preset):
    """The environment of a user of their own (own_user) whose settings say to start in the layout
    `preset` without the welcome form."""
    return own_user(s, f"preset-{preset}",
                    f"[_Welcome]\nShowWelcome=0\n\n[Layout]\nLastSetLayout6={preset}\n")


def wait_until_maximised(s, timeout=START_TIMEOUT):
    """Waits until the window manager shows the main window maximised."""
    deadline = time.monotonic() + timeout
    while True:
        windows = s.main_windows()
        if len(windows) == 1:
            state = s.tool("xprop", "-id", windows[0], "_NET_WM_STATE", check=False)
            if b"_NET_WM_STATE_MAXIMIZED_VERT" in state and b"_NET_WM_STATE_MAXIMIZED_HORZ" in state:
                return
        if time.monotonic() > deadline:
            raise ScenarioFailed(f"the window was not shown maximised within {timeout} s")
        time.sleep(0.1)


def start_and_end(s, env, name, maximised=False, screen_suffix=None):
    """One start of the program in `env`: waits until the window shows and the Bible panel's page is
    complete (and, when `maximised`, until the window shows maximised), then asks the program to end as
    the desktop's logout does; it must end cleanly."""
    program = Program([s.options.program], env, os.path.join(s.work, f"program-{name}.log"))
    s.programs.append(program)
    try:
        program.wait_for_milestone(MILESTONE_WINDOW_SHOWN, START_TIMEOUT)
        program.wait_for_milestone(MILESTONE_BIBLE_PAGE, START_TIMEOUT)
        if maximised:
            wait_until_maximised(s)
        if screen_suffix:
            s.settle(program)
            s.save_screen(s.last_screen, screen_suffix)
        program.process.send_signal(signal.SIGTERM)
        code = program.wait_exit(EXIT_TIMEOUT)
    except ScenarioFailed as e:
        raise ScenarioFailed(f"start {name}: {e}") from None
    program.stop()
    s.programs.remove(program)
    if code != 0:
        how = f"signal {-code}" if code < 0 else f"code {code}"
        raise ScenarioFailed(f"start {name}: the program ended with {how}")


def start_maximised(s, preset):
    """A window left maximised at the last exit starts again and again in the preset layout `preset`:
    after a first start, the window is marked as left maximised, and then the program starts this
    preset's share of MAXIMISED_STARTS times in a row; each start shows its window maximised and ends
    cleanly, and none may crash. From the second start on, the arrangement it loads was saved from the
    maximised window. Each preset is a scenario of its own, so that they run side by side."""
    env = preset_home(s, preset)
    start_and_end(s, env, f"preset-{preset}-first")
    if not os.path.isfile(os.path.join(env["XDG_DATA_HOME"], "Orrindel", "LastLayout6")):
        raise ScenarioFailed(f"the first start in preset {preset} left no LastLayout6")
    set_ini_value(os.path.join(env["XDG_CONFIG_HOME"], "Orrindel", "Orrindel.ini"), "MainForm",
                  "Maximized", "1")
    starts = share_of(MAXIMISED_STARTS, LAYOUT_PRESETS.index(preset), len(LAYOUT_PRESETS))
    for start in range(starts):
        start_and_end(s, env, f"maximised-{start + 1}-preset-{preset}", maximised=True,
                      screen_suffix=f"-preset-{preset}" if start == starts - 1 else None)


def share_of(total, part, parts):
    """How many of `total` repetitions part `part` of `parts` runs: the first parts take the rest."""
    return total // parts + (1 if part < total % parts else 0)


SCENARIOS.update({
    f"start-maximised-{preset}": functools.partial(start_maximised, preset=preset) for preset in LAYOUT_PRESETS
})


# --- the end while a message is open

SIGTERM_RUNS = 50
BAD_BIBLE_LINK = "orrindel://bible/NoSuchBook"


# The runs are shared among this many scenarios, which run side by side.
SIGTERM_PARTS = 5


def sigterm_with_box(s, part):
    """SIGTERM while the message about a bad link handed over by a second start is open, this part's
    share of 50 times: the program closes its window, dismisses the message and ends with code 0 each
    time (it crashed in most runs: the link ran inside the hand-over socket's handler, and the socket
    was freed under it)."""
    for run in range(1, share_of(SIGTERM_RUNS, part - 1, SIGTERM_PARTS) + 1):
        program = s.start()
        program.wait_for_milestone(MILESTONE_WINDOW_SHOWN, START_TIMEOUT)
        # The second start waits for the first to listen and hands its link over.
        code = s.run_second_instance(BAD_BIBLE_LINK)
        if code != 0:
            raise ScenarioFailed(f"run {run}: the second start ended with code {code}")
        box = visible_window(s, MESSAGE_BOX_TITLE, SETTLE_TIMEOUT)
        if not box:
            raise ScenarioFailed(f"run {run}: no message about the bad link")
        if run == 1:
            s.save_window(box, "-box")
        program.process.send_signal(signal.SIGTERM)
        code = program.wait_exit(EXIT_TIMEOUT)
        if code != 0:
            raise ScenarioFailed(f"run {run}: the program ended with code {code} on SIGTERM with the message open")
        program.stop()


SCENARIOS.update({
    f"sigterm-with-box-{part}": functools.partial(sigterm_with_box, part=part)
    for part in range(1, SIGTERM_PARTS + 1)
})


# --- the end when the settings cannot be saved

def sigterm_with_failed_save(s):
    """SIGTERM when the exit's save of the settings fails (a folder took the settings file's place
    while the program ran, so the new file cannot be renamed over it, also as root): the failure goes
    to standard error, naming the file, and the program ends with code 0 (it showed a message box
    inside the window's close and ran on until someone answered it)."""
    program = s.start_and_wait()
    settings = os.path.join(s.env["XDG_CONFIG_HOME"], "Orrindel", "Orrindel.ini")
    os.remove(settings)
    os.makedirs(os.path.join(settings, "in-the-way"))
    program.process.send_signal(signal.SIGTERM)
    code = program.wait_exit(EXIT_TIMEOUT)
    program.stop()
    if code != 0:
        raise ScenarioFailed(f"the program ended with code {code} on SIGTERM with a failed save")
    said = [line for line in program.lines if settings in line]
    if not said:
        raise ScenarioFailed("standard error does not name the settings file that could not be saved")
    if not said[0].startswith("Orrindel: "):
        raise ScenarioFailed(f"unexpected line about the settings file: {said[0]}")


# --- touch scale-up

def touch_scale_up(s):
    """With the touch scale-up on, the window's first place lies inside the screen (it grew with its
    controls after it was placed, and reached past the screen's right and bottom edges)."""
    set_ini_value(os.path.join(s.env["XDG_CONFIG_HOME"], "Orrindel", "Orrindel.ini"), "Touch UI Enhance",
                  "ScaleUpControls", "1")
    program = s.start_and_wait()
    window = s.main_window()
    x, y, width, height = window_geometry(s, window)
    s.save_screen(s.last_screen)
    screen_width, screen_height = (int(n) for n in SCREEN.split("x")[:2])
    if x < 0 or y < 0 or x + width > screen_width or y + height > screen_height:
        raise ScenarioFailed(f"the window ({width}x{height} at {x},{y}) reaches past the "
                             f"{screen_width}x{screen_height} screen")
    program.stop()


SCENARIOS.update({
    "sigterm-with-failed-save": sigterm_with_failed_save,
    "touch-scale-up": touch_scale_up,
})


# --- the end while the entry editor holds unsaved text, and during the start-up

# The caption of the editor's message boxes, its close query among them.
EDITOR_BOX_TITLE = "Editor"
# The words typed into the editor in each case, found in the commentary at the next start.
UNSAVED_WORDS = {"design": "Kept at the end", "code": "Kept from the code view", "asked": "Kept though asked"}


def end_by_sigterm(program, situation, times=1):
    """Sends SIGTERM `times` times in a row; the program must end with code 0 (`situation` says when)."""
    for _ in range(times):
        program.process.send_signal(signal.SIGTERM)
    code = program.wait_exit(EXIT_TIMEOUT)
    program.stop()
    if code != 0:
        how = f"signal {-code}" if code < 0 else f"code {code}"
        raise ScenarioFailed(f"the program ended with {how} on SIGTERM {situation}")


def sigterm_in_editor(s, case):
    """SIGTERM while the entry editor holds unsaved text on John 3:16 of the user's commentary: typed in
    the formatted view ("design"), in the code view ("code", with a second SIGTERM right after the
    first), or typed in the formatted view with the close query ("Do you want to save your changes
    before closing?") already open ("asked"). Nobody is there to answer: the program saves the text
    without asking and ends with code 0, and the next start shows the words in the commentary. (It
    waited on the close query, or with the query open closed its main window and kept the editor,
    and the words were lost.)"""
    if case == "code":
        # The code view comes without the warning about it.
        set_ini_value(os.path.join(s.env["XDG_CONFIG_HOME"], "Orrindel", "Orrindel.ini"), "Warnings",
                      "WarnCodeEdit", "0")
    program, window, area, editor = open_comment_editor(s)
    x = lambda *args: s.tool("xdotool", *map(str, args))
    words = UNSAVED_WORDS[case]
    if case == "code":
        # Edit > "Code Edit Mode", the last item but one: the memo takes the caret.
        x("key", "alt+e")
        s.rest(program)
        x("key", "Up", "Up", "Return")
        s.settle(program)
        x("type", "--delay", "40", f"<p>{words}</p>")
    else:
        x("type", "--delay", "40", words)
    s.rest(program)
    s.save_window(editor, "-typed")
    if case == "asked":
        # File > Close, the menu's second item.
        x("key", "alt+f")
        s.rest(program)
        x("key", "Down", "Return")
        box = visible_window(s, EDITOR_BOX_TITLE, SETTLE_TIMEOUT)
        if not box:
            raise ScenarioFailed("File > Close in the editor brought no close query")
        s.save_window(box, "-box")
    end_by_sigterm(program, "with unsaved text in the editor", times=2 if case == "code" else 1)
    program = s.start_and_wait("orrindel://cmty+MyN/John3.16")
    window = s.check_title()
    s.save_screen(s.last_screen, "-next-start")
    # The comment's first line, under the page's heading.
    x0, y0 = s.window_origin(window)
    left, top, right, bottom = COMMENTARY_VIEW
    drag_over_line(s, program, window, (x0 + left, y0 + top, x0 + right, y0 + bottom), 80)
    s.clear_clipboard()
    copied = normalised(s.copy_with_key("ctrl+c"))
    if normalised(words) not in copied:
        raise ScenarioFailed(f"the words typed before SIGTERM are not in the commentary at the next start: "
                             f"{copied[:300]}")


def sigterm_at_start_up_box(s):
    """SIGTERM while a message of the start-up is open (the saved layout is a folder, which the start-up
    sets aside and tells of): the program dismisses the message, goes no further and ends with code 0
    (no handler was in place before the main window showed, and the signal itself ended it)."""
    os.makedirs(os.path.join(s.env["XDG_DATA_HOME"], "Orrindel", "LastLayout6", "in-the-way"))
    program = s.start()
    box = visible_window(s, MESSAGE_BOX_TITLE, START_TIMEOUT)
    if not box:
        raise ScenarioFailed("no message about the saved layout at the start")
    s.save_window(box, "-box")
    end_by_sigterm(program, "with a start-up message open")
    milestones = (MILESTONE_LINE.search(line) for line in program.lines)
    if any(m and m.group(1) == MILESTONE_WINDOW_SHOWN for m in milestones):
        raise ScenarioFailed("the main window showed after SIGTERM during the start-up")


SCENARIOS.update({f"sigterm-in-editor-{case}": functools.partial(sigterm_in_editor, case=case)
                  for case in UNSAVED_WORDS})
SCENARIOS.update({"sigterm-at-start-up-box": sigterm_at_start_up_box})


# --- the end while the entry editor holds text that cannot be saved

# What the program says on standard error before the name of the file that keeps the text.
KEPT_IN = "The text that could not be saved is kept in "
KEPT_WORDS = "Kept in a file of its own"


def sigterm_with_unsaved_text_kept(s):
    """SIGTERM while the entry editor holds unsaved text on John 3:16 that cannot be saved: the user-modules
    folder was moved away and a file took its name, so no new module file can be made there (also as root).
    The program ends with code 0, keeps the typed text in a file of the folder "Recovered" of the settings
    folder, named after the module and the verse, and names that file on standard error (the text was
    lost). With the folder back, the next start shows a message naming the file, the module and the
    entry (a message "Orrindel" at the first idle turn; its picture is kept); SIGTERM dismisses it (code 0),
    so the start after that shows it again, and once the user has closed it with OK, a further start does
    not."""
    program, window, area, editor = open_comment_editor(s)
    x = lambda *args: s.tool("xdotool", *map(str, args))
    x("type", "--delay", "40", KEPT_WORDS)
    s.rest(program)
    s.save_window(editor, "-typed")
    folder = os.path.join(s.env["HOME"], "Documents", "Orrindel User Modules")
    away = folder + ".away"
    os.rename(folder, away)
    with open(folder, "w") as f:
        f.write("in the way\n")
    end_by_sigterm(program, "with unsaved text that cannot be saved")
    os.remove(folder)
    os.rename(away, folder)
    said = [line.split(KEPT_IN, 1)[1].strip() for line in program.lines if KEPT_IN in line]
    if not said:
        raise ScenarioFailed("standard error names no file that keeps the text: " + " | ".join(program.lines[-10:]))
    kept = said[0]
    expected = os.path.join(s.env["XDG_DATA_HOME"], "Orrindel", "Recovered", "MyN - John 3_16.html")
    if kept != expected:
        raise ScenarioFailed(f"the text was kept in {kept}, not in {expected}")
    with open(kept, encoding="utf-8") as f:
        text = f.read()
    missing = [word for word in KEPT_WORDS.split() if word not in text]
    if missing:
        raise ScenarioFailed(f"the kept file lacks the typed words {missing}: {text[:300]}")

    def message_at_start(run):
        program = s.start()
        box = visible_window(s, MESSAGE_BOX_TITLE, START_TIMEOUT)
        if not box:
            raise ScenarioFailed(f"start {run}: no message names the kept text")
        # Its text (the file, the module and the entry) is checked by the main window's start-up test:
        # a message box offers no copy of its text here. Its picture is kept.
        s.save_window(box, f"-message-{run}")
        return program, box

    program, box = message_at_start(1)
    end_by_sigterm(program, "with the message about the kept text open")
    program, box = message_at_start(2)
    s.focus_when_mapped(box)
    s.tool("xdotool", "key", "Return")
    s.settle(program)
    end_by_sigterm(program, "after the message about the kept text")
    program = s.start_and_wait()
    # At rest the first idle turn's messages would show.
    s.settle(program)
    if s.tool("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(MESSAGE_BOX_TITLE) + "$",
              check=False).split():
        raise ScenarioFailed("the message about the kept text shows again after the user closed it")
    end_by_sigterm(program, "after a start without the message")
    if not os.path.isfile(kept):
        raise ScenarioFailed("the kept file is gone")


SCENARIOS.update({"sigterm-with-unsaved-text-kept": sigterm_with_unsaved_text_kept})


def recovery_folder_pipe(s):
    """The folder of kept editor text holds what the start must not read: a named pipe at the list
    "Announced", a link to /dev/zero and a 200 MB file (sparse) under names of kept text, and what a
    write killed before its rename left three hours ago. The start reaches the main window (it hung
    on its splash for good in the pipe's open), names the three in a message ("Orrindel", its picture
    kept) and on standard error, sets them aside under ".corrupt" names and sweeps the leftover;
    SIGTERM with the message open ends it with code 0."""
    folder = os.path.join(s.env["XDG_DATA_HOME"], "Orrindel", "Recovered")
    os.makedirs(folder)
    refused = {"Announced": stat.S_ISFIFO, "Zero.html": stat.S_ISLNK, "Junk.html": stat.S_ISREG}
    os.mkfifo(os.path.join(folder, "Announced"))
    os.symlink("/dev/zero", os.path.join(folder, "Zero.html"))
    with open(os.path.join(folder, "Junk.html"), "wb") as f:
        f.truncate(200 * 1024 * 1024)
    leftover = os.path.join(folder, "0123456789ABCDEF0123456789ABCDEF")
    with open(leftover, "w") as f:
        f.write("<!-- Orrindel could not save")
    hours_ago = time.time() - 3 * 3600
    os.utime(leftover, (hours_ago, hours_ago))
    program = s.start()
    program.wait_for_milestone(MILESTONE_WINDOW_SHOWN, START_TIMEOUT)
    box = visible_window(s, MESSAGE_BOX_TITLE, START_TIMEOUT)
    if not box:
        raise ScenarioFailed("no message names the files of the recovery folder that were not read")
    s.save_window(box, "-message")
    end_by_sigterm(program, "with the message about the recovery folder open")
    for name, kind in refused.items():
        path = os.path.join(folder, name)
        if os.path.lexists(path):
            raise ScenarioFailed(f"{name} was not set aside")
        aside = path + ".corrupt"
        if not os.path.lexists(aside) or not kind(os.lstat(aside).st_mode):
            raise ScenarioFailed(f"{name} is not set aside as {aside}")
        if not any(f"{path} is not read: " in line and aside in line for line in program.lines):
            raise ScenarioFailed(f"standard error does not name {path} and where it was set aside")
    if os.path.exists(leftover):
        raise ScenarioFailed("what a killed write left in the recovery folder is still there")


# What standard error says of a place that did not take the text, and around the text when none did.
NOT_MADE = "Cannot make the folder "
NOT_USED = "Cannot use the folder "
UNSAVED_BEGIN = "----- BEGIN OF THE TEXT THAT COULD NOT BE SAVED -----"
UNSAVED_END = "----- END OF THE TEXT THAT COULD NOT BE SAVED -----"
UNWRITABLE_WORDS = {"runtime": "Kept in the session folder", "stderr": "Kept on standard error"}


def sigterm_with_recovery_unwritable(s, case):
    """SIGTERM while the entry editor holds unsaved text on John 3:16 that cannot be saved (the user-modules
    folder is a file, as in sigterm-with-unsaved-text-kept), and the recovery folder cannot be made either
    (a file has its name; also as root). The program ended with code 0 and the words "Cannot make the
    folder ..." on standard error, and the typed text was lost. Now it still ends with code 0, and the
    text is where standard error says: in "Orrindel Recovered" of the session's runtime folder
    ("runtime"), or, when neither that folder nor the one in the temporary folder can take it (files
    have their names), on standard error itself between two marked lines ("stderr")."""
    if case == "stderr":
        temporary = os.path.join(s.work, "tmp")
        os.makedirs(temporary)
        s.env["TMPDIR"] = temporary
    program, window, area, editor = open_comment_editor(s)
    x = lambda *args: s.tool("xdotool", *map(str, args))
    words = UNWRITABLE_WORDS[case]
    x("type", "--delay", "40", words)
    s.rest(program)
    s.save_window(editor, "-typed")
    folder = os.path.join(s.env["HOME"], "Documents", "Orrindel User Modules")
    os.rename(folder, folder + ".away")
    blockers = [folder, os.path.join(s.env["XDG_DATA_HOME"], "Orrindel", "Recovered")]
    session_folder = os.path.join(s.env["XDG_RUNTIME_DIR"], "Orrindel Recovered")
    if case == "stderr":
        blockers += [session_folder, os.path.join(temporary, f"Orrindel Recovered {os.geteuid()}")]
    for path in blockers:
        with open(path, "w") as f:
            f.write("in the way\n")
    end_by_sigterm(program, "with unsaved text that can be kept in no recovery folder")
    lines = program.lines
    recovered = os.path.join(s.env["XDG_DATA_HOME"], "Orrindel", "Recovered")
    if not any(NOT_MADE + recovered in line for line in lines):
        raise ScenarioFailed("standard error does not say that the recovery folder could not be made: "
                             + " | ".join(lines[-10:]))
    if case == "runtime":
        said = [line.split(KEPT_IN, 1)[1].strip() for line in lines if KEPT_IN in line]
        expected = os.path.join(session_folder, "MyN - John 3_16.html")
        if said != [expected]:
            raise ScenarioFailed(f"standard error names {said} as keeping the text, not {expected}")
        with open(expected, encoding="utf-8") as f:
            text = f.read()
    else:
        if not any(NOT_USED + session_folder in line for line in lines):
            raise ScenarioFailed("standard error does not say that the runtime folder's place could not be used")
        if any(KEPT_IN in line for line in lines):
            raise ScenarioFailed("standard error names a file that keeps the text, which no place could take")
        try:
            begin = lines.index(UNSAVED_BEGIN)
            end = lines.index(UNSAVED_END, begin)
        except ValueError:
            raise ScenarioFailed("the text is not on standard error between the marked lines: "
                                 + " | ".join(lines[-10:])) from None
        text = "\n".join(lines[begin + 1:end])
    if "MyN" not in text or "John 3:16" not in text:
        raise ScenarioFailed(f"the kept text does not name its entry: {text[:300]}")
    missing = [word for word in words.split() if word not in text]
    if missing:
        raise ScenarioFailed(f"the kept text lacks the typed words {missing}: {text[:300]}")


SCENARIOS.update({"recovery-folder-pipe": recovery_folder_pipe})
SCENARIOS.update({f"sigterm-with-recovery-{case}": functools.partial(sigterm_with_recovery_unwritable, case=case)
                  for case in UNWRITABLE_WORDS})
# --- the end with a worker running, a hint showing, or requests one after the other

# How long the program may take to end once asked, from the request to its last process gone. It ends
# within a few seconds (the time taken is printed); the bound is generous so that a loaded machine is not
# taken for a program that hangs.
END_TIMEOUT = EXIT_TIMEOUT
# Other recordings' names beside the chapters in the linking scenario: folders, and names in each.
OTHER_AUDIO_FOLDERS = 30
OTHER_AUDIO_PER_FOLDER = 1000
LINKING_TITLE = "Linking Bible Audio..."
SEARCHING_TITLE = "Searching..."
# Two requests this far apart, in seconds; and the pace of requests sent until the program ends.
SECOND_REQUEST_AFTER = 0.05
REPEATED_REQUEST_EVERY = 0.02


def process_handles(pids):
    """A pidfd for each process of `pids` still running, by pid: it turns readable when its process
    ends (a zombie no parent collected counts as ended), and it keeps naming that process when its pid
    is given to another one."""
    handles = {}
    for pid in pids:
        try:
            handles[pid] = os.pidfd_open(pid)
        except ProcessLookupError:
            pass
    return handles


def wait_processes_ended(handles, timeout):
    """Waits until the processes of `handles` (process_handles) have ended, `timeout` seconds at the
    most; returns the pids of those still running."""
    left = dict(handles)
    deadline = time.monotonic() + timeout
    while left:
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            break
        ready, _, _ = select.select(list(left.values()), [], [], remaining)
        left = {pid: fd for pid, fd in left.items() if fd not in ready}
    return list(left)


def end_within(s, program, situation, request):
    """Runs `request` (which asks the program to end); the program must end with code 0 within
    END_TIMEOUT seconds, and its page processes with it. On a timeout the screen is kept, and the
    windows still there are named."""
    tree = process_handles(process_tree(program.process.pid))
    try:
        end_tree_within(s, program, situation, request, tree)
    finally:
        for fd in tree.values():
            os.close(fd)


def end_tree_within(s, program, situation, request, tree):
    start = time.monotonic()
    request()
    try:
        code = program.wait_exit(END_TIMEOUT)
    except ScenarioFailed:
        path = s.save_screen(s.screenshot(), "-not-ended")
        names = [s.tool("xdotool", "getwindowname", w, check=False).decode(errors="replace").strip()
                 for w in s.tool("xdotool", "search", "--onlyvisible", "--name", ".", check=False).decode().split()]
        raise ScenarioFailed(f"the program did not end within {END_TIMEOUT} s {situation}; visible windows: "
                             f"{names}; screen: {path}") from None
    program.stop()
    if code != 0:
        how = f"signal {-code}" if code < 0 else f"code {code}"
        raise ScenarioFailed(f"the program ended with {how} {situation}")
    # The page processes end by themselves once the program is gone.
    left = wait_processes_ended(tree, END_TIMEOUT - (time.monotonic() - start))
    if left:
        raise ScenarioFailed(f"processes {left} of the program still run {END_TIMEOUT} s after it was "
                             f"asked to end {situation}")
    print(f"the program and its page processes ended {time.monotonic() - start:.2f} s after the request "
          f"{situation}")


def sigterm(program):
    return lambda: program.process.send_signal(signal.SIGTERM)


def write_other_audio(folder):
    """Many recordings that are no chapter of the Bible, empty, in subfolders of `folder`."""
    for f in range(OTHER_AUDIO_FOLDERS):
        sub = os.path.join(folder, "Other", f"{f:02d}")
        os.makedirs(sub)
        for n in range(OTHER_AUDIO_PER_FOLDER):
            open(os.path.join(sub, f"{n:05d}.wav"), "wb").close()


def sigterm_linking_audio(s):
    """SIGTERM while the chapter audio of a large folder (a recording of every chapter and thirty
    thousand other names in subfolders) is being linked, the moment the progress window shows: the
    linking stops, every window goes and the program ends with code 0 (it closed every window and
    stayed in its event loop, with no window, until it was killed)."""
    folder = os.path.join(s.work, "Bible Audio")
    write_audio_folder(folder)
    write_other_audio(folder)
    program = s.start_and_wait()
    window = s.check_title()
    choose_audio_folder(s, program, window, folder)
    program.wait_for_painted(LINKING_TITLE, s.acted_at, SETTLE_TIMEOUT)
    end_within(s, program, "while chapter audio was being linked", sigterm(program))


def sigterm_library_search(s):
    """SIGTERM the moment the library search's "Searching..." window shows (a common word over every
    module): the search stops and the program ends with code 0 (it closed its windows and stayed in
    its event loop)."""
    program = s.start_and_wait()
    window = s.check_title()
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "alt+l")
    s.focus_when_mapped(s.wait_for_window(LIBRARY_SEARCH_TITLE))
    s.tool("xdotool", "type", "--delay", "20", "the")
    s.tool("xdotool", "key", *["Tab"] * LIBRARY_SEARCH_TABS_TO_SET, "space")
    s.tool("xdotool", "key", "Return")
    program.wait_for_painted(SEARCHING_TITLE, s.acted_at, SETTLE_TIMEOUT)
    end_within(s, program, "the moment the library search started", sigterm(program))


def exit_with_hint(s):
    """"Exit without saving layout" (Ctrl+Shift+F4) while the hover preview of a Strong's number shows:
    the preview goes with the window and the program ends with code 0 (the preview stayed, and the
    program sat in its event loop, deaf to SIGTERM)."""
    program = s.start_and_wait(STRONGS_BIBLE_LINK)
    window = s.check_title()
    rest_on_strongs_number(s, program, window)
    check_hint_shows(s, "resting on a Strong's number")
    end_within(s, program, "after Exit without saving layout with a preview showing",
               lambda: s.tool("xdotool", "key", "ctrl+shift+F4"))


def sigterm_twice(s):
    """Two SIGTERMs 0.05 s apart: code 0 (the second one could come after the handler was gone, and the
    program then ended by the signal)."""
    program = s.start_and_wait()

    def twice():
        handle = process_handles([program.process.pid])
        try:
            program.process.send_signal(signal.SIGTERM)
            # The gap is the case itself; a program that ended meanwhile gets no second request.
            if not wait_processes_ended(handle, SECOND_REQUEST_AFTER):
                return
            program.process.send_signal(signal.SIGTERM)
        finally:
            for fd in handle.values():
                os.close(fd)
    end_within(s, program, "on two SIGTERMs", twice)


def sigterm_repeated(s):
    """SIGTERM after SIGTERM until the program has ended, so that some come while it tears itself down
    after its loop: none of them ends it by the signal, and it ends with code 0."""
    program = s.start_and_wait()

    def until_ended():
        handle = process_handles([program.process.pid])

        def send():
            try:
                # A request each REPEATED_REQUEST_EVERY seconds until the program has ended.
                while wait_processes_ended(handle, REPEATED_REQUEST_EVERY):
                    program.process.send_signal(signal.SIGTERM)
            finally:
                for fd in handle.values():
                    os.close(fd)
        program.process.send_signal(signal.SIGTERM)
        threading.Thread(target=send, daemon=True).start()
    end_within(s, program, "on SIGTERM after SIGTERM", until_ended)


SCENARIOS.update({
    "sigterm-linking-audio": sigterm_linking_audio,
    "sigterm-library-search": sigterm_library_search,
    "exit-with-hint": exit_with_hint,
    "sigterm-twice": sigterm_twice,
    "sigterm-repeated": sigterm_repeated,
})


# --- a panel left floating, stacked by the window manager

# The caption of the books panel (top of the right column in the default layout), in window coordinates,
# and the panel's title.
BOOKS_CAPTION = (630, 64)
BOOKS_TITLE = "Books and Dictionaries"
# The upper part of the books panel's view once it is docked back (the layout's place for it).
BOOKS_DOCKED_VIEW = (516, 136, 1021, 250)
# A point of the Bible panel's text where a click only gives the view the focus.
BIBLE_TEXT_POINT = (300, 400)


def absolute_geometry(s, window):
    """Left, top, width and height of `window` on the screen. Under a window manager xdotool adds the
    frame's offsets to the place of a window it has framed once more; xwininfo does not."""
    out = s.tool("xwininfo", "-id", window).decode()
    value = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", out).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


def stacking_order(s):
    """The window manager's client windows from the bottom of the stack to the top."""
    out = s.tool("xprop", "-root", "_NET_CLIENT_LIST_STACKING").decode()
    return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", out)]


def check_panel_above(s, window, panel, when):
    order = stacking_order(s)
    main, floating = int(window), int(panel)
    if main not in order or floating not in order:
        raise ScenarioFailed(f"{when}: the window manager does not list the main window {main} and the "
                             f"floating panel {floating} among its clients ({order})")
    if order.index(floating) < order.index(main):
        raise ScenarioFailed(f"{when}: the floating panel stands under the main window in the window "
                             f"manager's stacking order (bottom to top: {order})")


def floating_window(s, title):
    """The one window titled `title` once the program painted it."""
    program = s.running_program()
    program.wait_for_painted(title, 0, START_TIMEOUT)
    windows = s.main_windows_named(title)
    if len(windows) != 1:
        raise ScenarioFailed(f"expected one window titled '{title}', found {len(windows)}")
    return windows[0]


def floating_panel(s):
    """Under openbox, the books panel floated by a double-click on its caption (the layout unlocked)
    stands above the main window; after File > Exit and a new start it floats at the same place and
    still stands above the main window, also once the main window was clicked; a double-click on its
    caption docks it back with its text in view."""
    settings = os.path.join(s.env["XDG_CONFIG_HOME"], "Orrindel", "Orrindel.ini")
    set_ini_value(settings, "Layout", "LayoutLocked", "0")
    set_ini_value(settings, "Warnings", "WarnLayoutCustom", "0")
    program = s.start_and_wait()
    window = s.check_title()
    x0, y0, _, _ = absolute_geometry(s, window)
    s.tool("xdotool", "mousemove", str(x0 + BOOKS_CAPTION[0]), str(y0 + BOOKS_CAPTION[1]), "click", "--repeat",
           "2", "1")
    s.settle(program)
    panel = floating_window(s, BOOKS_TITLE)
    check_panel_above(s, window, panel, "after floating it")
    place = absolute_geometry(s, panel)
    s.exit_from_menu(program, window)

    program = s.start_and_wait()
    window = s.check_title()
    panel = floating_window(s, BOOKS_TITLE)
    s.settle(program)
    check_panel_above(s, window, panel, "after the new start")
    again = absolute_geometry(s, panel)
    if again != place:
        raise ScenarioFailed(f"after the new start the floating panel stands at {again}, not at {place}")
    x0, y0, _, _ = absolute_geometry(s, window)
    s.tool("xdotool", "mousemove", str(x0 + BIBLE_TEXT_POINT[0]), str(y0 + BIBLE_TEXT_POINT[1]), "click", "1")
    s.settle(program)
    check_panel_above(s, window, panel, "after a click on the main window")
    s.save_screen(s.last_screen)

    px, py, _, _ = again
    s.tool("xdotool", "mousemove", str(px + 60), str(py + 8), "click", "--repeat", "2", "1")
    s.settle(program)
    if s.main_windows_named(BOOKS_TITLE):
        raise ScenarioFailed("a double-click on the floating panel's caption did not dock it")
    s.save_screen(s.last_screen, "-docked")
    # Docked back, its text shows: the books panel's page (Nave's first entry) fills rows of the right
    # column below its tool bar.
    copied = normalised(s.copy_view_text(program, window, BOOKS_DOCKED_VIEW))
    if "AARON" not in copied:
        raise ScenarioFailed(f"the books panel docked back shows no text of its page: '{copied[:200]}'")


SCENARIOS.update({"floating-panel": floating_panel})
WITH_WINDOW_MANAGER.add("floating-panel")


# --- a panel floated for the first time, the program ended at once

# New users one after the other, each floating the books panel for the first time. The fault showed after
# about one float in six: the window manager took the panel's new window while the program asked where it
# stood.
FLOAT_EXIT_USERS = 5
FLOAT_EXIT_PARTS = 2
LAYOUT_CUSTOMIZATION_TITLE = "Layout customization"
# From the View menu's first item, Up goes round to its last ("Toolbars") and once more to "Enable Layout
# Customization".
LAYOUT_CUSTOMIZATION_UPS = 2
# Where the drag of the caption ends: right of the main window, above its lower edge (from the window's
# bottom-right corner). The panel does not fit there: it floats moved onto the screen.
FLOAT_DROP = (28, -20)
# The pointer's moves from the caption to there, each one the program hears.
FLOAT_DRAG_STEPS = 4


def wait_until_managed(s, window, timeout=START_TIMEOUT):
    """Waits until the window manager has framed and mapped `window` (it then sets its WM_STATE)."""
    deadline = time.monotonic() + timeout
    while b"Normal" not in s.tool("xprop", "-id", window, "WM_STATE", check=False):
        if time.monotonic() > deadline:
            raise ScenarioFailed(f"the window manager did not map window {window} within {timeout} s")
        # Only the X server tells when the window manager has taken the window.
        time.sleep(0.05)


def enable_layout_customization(s, program, window):
    """View > Enable Layout Customization, and OK in the warning a new user gets first."""
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "alt+v")
    s.rest(program)
    s.tool("xdotool", "key", *["Up"] * LAYOUT_CUSTOMIZATION_UPS, "Return")
    s.wait_for_window(LAYOUT_CUSTOMIZATION_TITLE)
    s.close_with_key(program, LAYOUT_CUSTOMIZATION_TITLE, "Return")


def float_books_panel_and_exit(s, program, window):
    """Drags the docked books panel's caption off the main window with the mouse and, right after its
    release, opens the File menu from the keyboard; while the menu is open, notes where the floating panel
    stands once the window manager has its window, then chooses Exit. Returns the panel's place."""
    x0, y0, width, height = absolute_geometry(s, window)
    start = (x0 + BOOKS_CAPTION[0], y0 + BOOKS_CAPTION[1])
    drop = (x0 + width + FLOAT_DROP[0], y0 + height + FLOAT_DROP[1])
    s.tool("xdotool", "mousemove", *map(str, start), "mousedown", "1")
    for step in range(1, FLOAT_DRAG_STEPS + 1):
        # The pointer surely moves: the program hears it.
        s.mark()
        point = (a + (b - a) * step // FLOAT_DRAG_STEPS for a, b in zip(start, drop))
        s.tool("xdotool", "mousemove", *map(str, point))
        s.rest(program)
    s.tool("xdotool", "mouseup", "1")
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "alt+f")
    s.rest(program)
    panels = s.main_windows_named(BOOKS_TITLE)
    if len(panels) != 1:
        raise ScenarioFailed(f"after the drag {len(panels)} windows are titled '{BOOKS_TITLE}': the panel "
                             f"did not float")
    wait_until_managed(s, panels[0])
    place = absolute_geometry(s, panels[0])
    # "Exit" is the menu's last item.
    s.tool("xdotool", "key", "Up", "Return")
    code = program.wait_exit(EXIT_TIMEOUT)
    if code != 0:
        raise ScenarioFailed(f"the program ended with code {code} after File > Exit")
    return place


def floating_books_panel_at(s, program, place, when):
    """The floating books panel of `program` stands at `place` once the window manager has it."""
    panel = floating_window(s, BOOKS_TITLE)
    wait_until_managed(s, panel)
    s.settle(program)
    s.tool("import", "-window", "root", os.path.join(s.options.screens, f"e2e-{s.name}.png"))
    again = absolute_geometry(s, panel)
    if again != place:
        window = absolute_geometry(s, s.main_window())
        raise ScenarioFailed(f"{when} the floating panel stands at {again[:2]} (size {again[2:]}), not at "
                             f"{place[:2]} (size {place[2:]}) where it stood at the exit; the main window "
                             f"stands at {window[:2]}")


def float_and_exit(s, part):
    """Under openbox, FLOAT_EXIT_USERS new users one after the other (the users of part `part` of
    FLOAT_EXIT_PARTS, which run side by side): View > Enable Layout Customization,
    the books panel's caption dragged off the main window (the panel floats moved onto the screen) and
    File > Exit at once. The next start shows the panel where it stood (it came back at 0,0, over the
    menu bar, for some of them). For the last user the program ends and starts once more: the panel has
    not moved by its frame or otherwise."""
    for user in range(part * FLOAT_EXIT_USERS + 1, (part + 1) * FLOAT_EXIT_USERS + 1):
        env = own_user(s, f"user-{user}", "[_Welcome]\nShowWelcome=0\n")
        program = s.start_and_wait(env=env)
        window = s.check_title()
        enable_layout_customization(s, program, window)
        place = float_books_panel_and_exit(s, program, window)
        last = user == (part + 1) * FLOAT_EXIT_USERS
        starts = ["the next start"] + (["a further exit and start"] if last else [])
        for start in starts:
            program = s.start_and_wait(env=env)
            floating_books_panel_at(s, program, place, f"user {user}: after {start}")
            s.exit_from_menu(program, s.main_window())


SCENARIOS.update({f"float-and-exit-{part}": functools.partial(float_and_exit, part=part)
                  for part in range(FLOAT_EXIT_PARTS)})
WITH_WINDOW_MANAGER.update(f"float-and-exit-{part}" for part in range(FLOAT_EXIT_PARTS))


# --- the end asked for while a preview shows, under openbox

def rest_on_strongs_number(s, program, window):
    """Rests the pointer on the first Strong's number of the Bible panel until its preview shows."""
    point = first_strongs_number(s, program, window)
    # The pointer surely moves onto the number (it rested in the page's margin): the program hears it.
    s.mark()
    s.tool("xdotool", "mousemove", *map(str, point))
    program.wait_for_painted(HINT_WINDOW, s.acted_at, SETTLE_TIMEOUT)
    s.rest(program)


def check_hint_shows(s, what):
    """The hint is viewable; the screen and the hint window are kept."""
    hints = viewable_hints(s)
    if not hints:
        s.save_screen(s.screenshot(), "-no-hint")
        raise ScenarioFailed(f"{what} showed no preview")
    # The root window's picture shows the hint black: it is kept as a window of its own.
    s.save_screen(s.screenshot())
    s.save_screen(s.tool("xwd", "-id", str(min(hints)), "-silent"), "-hint")


def end_with_preview(s, show, held, end):
    """Under openbox, a preview shows (`show`: "strongs", the hover preview of a Strong's number, or
    "ctrl", the look-up hint of a word under a held Ctrl), held open by the modifier `held` (None:
    nothing held), and the end is asked for (`end`: "exit-no-layout", "menu" or "sigterm"): the
    program ends with code 0 and leaves no process (a preview that outlived the main window kept the
    program running, deaf to SIGTERM)."""
    # The Strong's numbers show with the KJV's twin that carries them; the words of the plain KJV.
    program = s.start_and_wait(*([STRONGS_BIBLE_LINK] if show == "strongs" else []))
    window = s.check_title()
    if show == "strongs":
        rest_on_strongs_number(s, program, window)
        if held:
            s.tool("xdotool", "keydown", held)
            s.rest(program)
        check_hint_shows(s, "resting on a Strong's number")
    else:
        rest_on_word_with_ctrl(s, program, window)
        check_hint_shows(s, "holding Ctrl over a word")
        held = "ctrl"
    situation = f"with a {show} preview showing ({held or 'no key'} held)"
    if end == "exit-no-layout":
        # With Ctrl held already, the rest of the chord; the F4 closes the hint as any key does.
        keys = "shift+F4" if held == "ctrl" else "ctrl+shift+F4"
        request = lambda: s.tool("xdotool", "key", keys)
        situation = "after Exit without saving layout " + situation
    elif end == "menu":
        if held:
            s.tool("xdotool", "keyup", held)
        def request():
            s.tool("xdotool", "key", "alt+f")
            s.rest(program)
            s.tool("xdotool", "key", "Up", "Return")
        situation = "after File > Exit " + situation
    else:
        request = sigterm(program)
        situation = "on SIGTERM " + situation
    try:
        end_within(s, program, situation, request)
    finally:
        if held:
            s.tool("xdotool", "keyup", held, check=False)


PREVIEW_ENDS = {
    "exit-with-hint-wm": ("strongs", None, "exit-no-layout"),
    "exit-with-ctrl-hint-wm": ("ctrl", None, "exit-no-layout"),
    "exit-with-held-hint-wm": ("strongs", "shift", "exit-no-layout"),
    "menu-exit-with-hint-wm": ("strongs", None, "menu"),
    "sigterm-with-held-hint-wm": ("strongs", "alt", "sigterm"),
    "sigterm-with-ctrl-hint-wm": ("ctrl", None, "sigterm"),
}
for _name, (_show, _held, _end) in PREVIEW_ENDS.items():
    SCENARIOS[_name] = lambda s, show=_show, held=_held, end=_end: end_with_preview(s, show, held, end)
    WITH_WINDOW_MANAGER.add(_name)


# --- the results panel's place across restarts

# Words of the quick search that fills the results panel, and the restarts after it.
RESULTS_PANEL_SEARCH = "mercy seat"
RESULTS_PANEL_RESTARTS = 3
# Window columns inside the Bible column of the default layout, over which a separator row is looked for.
BIBLE_COLUMN_SPAN = (20, 490)


def separator_rows(s, window, colour):
    """The window rows of the last screenshot whose pixels over BIBLE_COLUMN_SPAN are all of the
    separators' colour `colour`: where the separators above and below the panels of the Bible column
    stand."""
    x0, y0, _, height = absolute_geometry(s, window)
    left, right = BIBLE_COLUMN_SPAN
    data = s.pixels(s.last_screen, (x0 + left, y0, x0 + right, y0 + height))
    width = right - left
    return [y for y in range(height) if data[3 * width * y:3 * width * (y + 1)] == colour * width]


def panels_place(s, program, window, colour):
    s.tool("xdotool", "mousemove", "0", "0")
    s.settle(program)
    return absolute_geometry(s, window), separator_rows(s, window, colour)


def quick_search(s, program, window):
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "shift+F2")
    s.tool("xdotool", "type", "--delay", "20", RESULTS_PANEL_SEARCH)
    s.tool("xdotool", "key", "Return")
    s.settle(program)


def results_panel_restarts(s):
    """Under openbox, a quick search (Shift+F2, "mercy seat") opens the results panel below the Bible;
    over three restarts, ended in turn by File > Exit and by SIGTERM, each followed by the same search,
    the main window and the separators of the Bible column (the results panel's edges among them)
    stay where they were."""
    program = s.start_and_wait("orrindel://bible/John3.16")
    window = s.check_title()
    x0, y0, _, _ = absolute_geometry(s, window)
    quick_search(s, program, window)
    x, y = x0 + COLUMN_SEPARATOR[0], y0 + COLUMN_SEPARATOR[1]
    colour = s.pixels(s.last_screen, (x, y, x + 1, y + 1))
    first = panels_place(s, program, window, colour)
    if not first[1]:
        raise ScenarioFailed(f"no separator of the colour {colour.hex()} across the Bible column")
    s.save_screen(s.last_screen, "-0")
    for restart in range(1, RESULTS_PANEL_RESTARTS + 1):
        if restart % 2:
            s.exit_from_menu(program, window)
            how = "File > Exit"
        else:
            end_by_sigterm(program, "with a results panel open")
            how = "SIGTERM"
        program = s.start_and_wait()
        window = s.check_title()
        quick_search(s, program, window)
        again = panels_place(s, program, window, colour)
        s.save_screen(s.last_screen, f"-{restart}")
        if again != first:
            raise ScenarioFailed(f"after restart {restart} (ended by {how}) the window and the Bible "
                                 f"column's separator rows are {again}, not {first} as at first")


SCENARIOS.update({"results-panel-restarts": results_panel_restarts})
WITH_WINDOW_MANAGER.add("results-panel-restarts")


# --- a module file cut short by another program while the program has it open

# What the program says of a module file that was cut short under it (before the file's name, after it).
CHANGED_FILE_MESSAGE = ("The file {} was changed by another program while it was open: restart the program "
                        "to read it again.")
# The size the Bible is cut to: its header and first tables stay, the verses of the New Testament go.
CUT_SIZE = 64 * 1024


def changed_messages(program, path):
    """How many times the program said on standard error that `path` was changed under it."""
    return sum(1 for line in program.lines if CHANGED_FILE_MESSAGE.format(path) in line)


def open_message_boxes(s):
    """The message boxes of the program that are open now."""
    return s.tool("xdotool", "search", "--onlyvisible", "--name", "^" + re.escape(MESSAGE_BOX_TITLE) + "$",
                  check=False).decode().split()


def one_box_for(s, program, action, path, what, right_after_cut=False):
    """Runs `action` (one action of the user's) and checks that it brings exactly one message, which
    names `path` as changed: the box is waited for, answered with Return, and once the program rests
    after that answer no further box has come, nor is one open. Each message shown is said once on
    standard error; a repeat that is not shown is not. With `right_after_cut`, the file was cut just
    before: work the program was still doing may have met the cut file first and named it in a box of
    its own before the action's (idle work names a file once in a run); that box is answered too."""
    said = changed_messages(program, path)
    action()
    boxes = 0
    box = visible_window(s, MESSAGE_BOX_TITLE, SETTLE_TIMEOUT)
    while box:
        boxes += 1
        if boxes > (2 if right_after_cut else 1):
            break
        s.save_window(box, f"-box-{said + boxes}")
        dismiss_with_key(s, program, box, "Return", f"the message after {what}")
        s.settle(program)
        open_boxes = open_message_boxes(s)
        box = open_boxes[0] if open_boxes else None
    told = changed_messages(program, path) - said
    if boxes == 0:
        s.save_screen(s.screenshot(), f"-boxes-{said + 1}")
        raise ScenarioFailed(f"{what}: no message box came")
    if box or told != boxes:
        s.save_screen(s.screenshot(), f"-boxes-{said + boxes}")
        raise ScenarioFailed(f"{what}: {told} messages naming the file for one action, {boxes} boxes answered"
                             f"{' and more still open' if box else ''}: " + " | ".join(program.lines[-5:]))


def cut_bible(s):
    """The KJV (a copy of the program's own) is cut to 64 KiB by another program while the program shows
    it; a second start hands over a link to Rev 22:21. Exactly one message names the file (the link
    failed, and then every idle turn's update of the commentary panel, which names its entry with the
    KJV, showed the message again, box after box). The program goes on: a Strong's link shows its entry
    in the books panel without a message, and another link into the KJV names the file again, with one
    box."""
    program_path = program_copy(s, {}, own={"KJV.qv5bible"})
    kjv = os.path.join(os.path.dirname(program_path), "Modules", "KJV.qv5bible")
    program = start_program_copy(s, program_path)
    window = s.check_title()
    os.truncate(kjv, CUT_SIZE)

    def link(text):
        def hand_over_by_second_start():
            code = s.run_second_instance(text)
            if code != 0:
                raise ScenarioFailed(f"the second instance with {text} ended with code {code}")
        return hand_over_by_second_start

    one_box_for(s, program, link("orrindel://bible/Rev22.21"), kjv, "the link to Rev 22:21 of the cut KJV",
                right_after_cut=True)
    # The program still follows a link that needs no KJV: the books panel shows the Strong's entry.
    said = changed_messages(program, kjv)
    if not hand_over(s, "orrindel://strongs/G26", timeout=30):
        raise ScenarioFailed("the program did not take the Strong's link after the message")
    s.settle(program)
    s.save_screen(s.last_screen)
    if open_message_boxes(s) or changed_messages(program, kjv) != said:
        raise ScenarioFailed("the Strong's link brought a message box")
    copied = normalised(s.copy_view_text(program, window, BOOKS_VIEW))
    if "0026" not in copied:
        raise ScenarioFailed(f"the books panel does not show G26 after the message: {copied[:300]}")
    one_box_for(s, program, link("orrindel://bible/Jude1.25"), kjv, "a later link into the cut KJV")


SCENARIOS.update({"cut-bible": cut_bible})


# --- the search report window and the help window on a small screen, under a window manager

REPORT_TITLE = "Bible Search Result Information and Statistics"
# A phrase with a report (its verse list has the "Result Map" link), on the screen the user had.
REPORT_SEARCH = "mercy seat"
SMALL_SCREEN = "1280x800x24"
# A painted report window holds text, a list, a button and frames: far more colours than this. A
# black (or otherwise unpainted) client area has one or two.
PAINTED_MIN_COLOURS = 50


def frame_extents(s, window):
    """The window manager's frame around `window`: left, right, top, bottom."""
    out = s.tool("xprop", "-id", window, "_NET_FRAME_EXTENTS").decode()
    found = re.findall(r"\d+", out.split("=", 1)[1]) if "=" in out else []
    if len(found) != 4:
        raise ScenarioFailed(f"the window manager names no frame for window {window}: '{out.strip()}'")
    return tuple(int(n) for n in found)


def check_frame_on_screen(s, window, what):
    """The window `window` with its frame lies inside the screen."""
    x, y, width, height = absolute_geometry(s, window)
    left, right, top, bottom = frame_extents(s, window)
    screen_width, screen_height = (int(n) for n in SMALL_SCREEN.split("x")[:2])
    frame = (x - left, y - top, x + width + right, y + height + bottom)
    if frame[0] < 0 or frame[1] < 0 or frame[2] > screen_width or frame[3] > screen_height:
        raise ScenarioFailed(f"{what} with its frame ({frame[0]},{frame[1]} to {frame[2]},{frame[3]}) reaches "
                             f"past the {screen_width}x{screen_height} screen")


def colour_count(pixels):
    return len({pixels[i:i + 3] for i in range(0, len(pixels), 3)})


def result_map_link(s, window):
    """Where the "Result Map" link of the results panel lies on the screen: the first link on the
    verse list's top line (centred above the verses, in the lower part of the window)."""
    x, y, width, height = absolute_geometry(s, window)
    area = (x, y + height // 2, x + width // 2, y + height)
    found = first_mark_of_colour(s.pixels(s.screenshot(), area), area[2] - area[0], LINK_COLOUR)
    if not found:
        raise ScenarioFailed("the results panel shows no link after the quick search")
    return area[0] + found[0], area[1] + found[1]


def screen_pixels(s, region, suffix):
    """The RGB bytes of `region` (left, top, right, bottom) of the screen as the X server holds it, read
    from the root window in one piece; the screen is kept as a PNG. xwd's picture of the root window is
    no use here: it puts the picture together per colour map and reads all windows of one colour map
    (all of the program's) through the lowest of them, so a window of the program standing over another
    one comes out black there, though the screen shows it painted."""
    path = os.path.join(s.options.screens, f"e2e-{s.name}{suffix}.png")
    s.tool("import", "-window", "root", path)
    left, top, right, bottom = region
    return subprocess.run(["convert", path, "-crop", f"{right - left}x{bottom - top}+{left}+{top}", "+repage",
                           "-depth", "8", "rgb:-"], capture_output=True, check=True, timeout=60).stdout


def report_painted(s):
    """On a 1280x800 screen under openbox: a quick search "mercy seat" and a click on the "Result Map"
    link above its verses open the search report, whose client area the screen shows painted as in the
    window's own picture; the window and its frame lie inside the screen. F1 opens the help window, which
    with its frame lies inside the screen too (it reached past the screen's bottom edge)."""
    program = s.start_and_wait()
    window = s.check_title()
    s.tool("xdotool", "windowfocus", window)
    s.tool("xdotool", "key", "shift+F2")
    s.tool("xdotool", "type", "--delay", "20", REPORT_SEARCH)
    s.tool("xdotool", "key", "Return")
    s.settle(program)
    s.save_screen(s.last_screen, "-search")
    link = result_map_link(s, window)
    s.tool("xdotool", "mousemove", *map(str, link), "click", "1")
    report = s.wait_for_window(REPORT_TITLE)
    s.settle(program)
    check_frame_on_screen(s, report, "the report window")
    own = s.save_window(report, "-report-own")
    x, y, width, height = absolute_geometry(s, report)
    seen = screen_pixels(s, (x, y, x + width, y + height), "-report")
    own_pixels = subprocess.run(["convert", own, "-depth", "8", "rgb:-"], capture_output=True, check=True,
                                timeout=60).stdout
    if colour_count(own_pixels) < PAINTED_MIN_COLOURS:
        raise ScenarioFailed(f"the report window's own picture holds {colour_count(own_pixels)} colours: it "
                             f"is not painted ({own})")
    if seen != own_pixels:
        raise ScenarioFailed(f"on the screen the report window's client area ({colour_count(seen)} colours) "
                             f"is not its own picture ({colour_count(own_pixels)} colours)")
    s.tool("xdotool", "key", "Escape")
    s.settle(program)

    s.show_page_start(program, window, BIBLE_VIEW)
    s.tool("xdotool", "key", "F1")
    page = wait_for_help_page(s, program, "The Bible Panel")
    s.save_screen(s.last_screen, "-help")
    check_frame_on_screen(s, page, "the help window")


SCENARIOS.update({"report-painted": report_painted})
WITH_WINDOW_MANAGER.add("report-painted")
SCREEN_OF["report-painted"] = SMALL_SCREEN


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--expected", required=True, help="folder of the expected chapter texts")
    parser.add_argument("--screens", required=True, help="folder of the screenshots")
    parser.add_argument("--work", required=True, help="folder of the scenarios' homes and logs")
    parser.add_argument("--checkout", help="the checkout whose scripts/run runs build/bin/Orrindel6")
    parser.add_argument("--pdftext", help="the tool that prints a PDF file's text")
    parser.add_argument("--user-commentary", help="the tool that writes the user commentary, with its library folder")
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    options = parser.parse_args()
    tools = ("Xvfb", "xdotool", "xclip", "xwd", "xprop", "convert", "identify", "import")
    if options.scenario in WITH_WINDOW_MANAGER or options.scenario == "scripts-run":
        tools += ("openbox",)
    for tool in tools:
        if not shutil.which(tool):
            print(f"e2e: {tool} is missing (scripts/setup installs it)", file=sys.stderr)
            return 1
    session = None
    try:
        session = Session(options)
        SCENARIOS[options.scenario](session)
    except ScenarioFailed as e:
        print(f"e2e {options.scenario}: FAILED: {e}", file=sys.stderr)
        if session:
            print(f"program logs in {session.work}", file=sys.stderr)
        return 1
    finally:
        if session:
            session.close()
    print(f"e2e {options.scenario}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

