#!/usr/bin/env python3
"""Uses the program by keys only, as a blind user does with Orca, and checks what Orca spoke:
the name at every Tab stop, the result after Return, the choked-flow caution, a change of mode
by the arrow keys, the help read line by line, the menus walked with Left and Right, and the
glossary chosen from its menu; or (SCENARIO=check) the IEC 60534-2-1 check window: its inputs'
names at their Tab stops and its verdict spoken when the design and the standard disagree.
Prints the whole transcript, step by step. Exits 1 on anything not heard.
usage: listen.py PROGRAM SPEECH_LOG   (SPEECH_LOG: the reader's log of what it spoke)"""
import os
import re
import subprocess
import sys
import time

program, speech_log = sys.argv[1], sys.argv[2]
# "main" (the main window, its help and its menus) or "check" (the IEC 60534-2-1 check window).
scenario = os.environ.get("SCENARIO", "main")
work = os.environ.get("WORK", "/tmp")
# "12:00:00.000000 - SPEECH OUTPUT: 'tab ' {'established': False}" (the voice's settings last).
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?(?:\[?\{.*\}\]?)?\s*$")
ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ")  # how each entry of the log begins
# What the reader says of a key itself (its key echo), not of what the key did.
ECHO = re.compile(r"(?i)^(tab|return|enter|escape|space|F\d+|(left|right) (control|shift|alt)|"
                  r"up|down|left|right|home|end)$")
# How the reader presents a control that takes the focus: its name, then its role.
FOCUS = r"( text\.$|push button|radio button)"
failures = []
transcript = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


class Speech:
    """What the reader has spoken so far, read from its log as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.pending = None
        self.lines = []

    def poll(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                data = f.read()
                self.offset = f.tell()
        except FileNotFoundError:
            return
        data = self.partial + data
        *complete, self.partial = data.split("\n")
        for line in complete:
            # An utterance with line breaks (a message box's text) spans lines of the log.
            if self.pending is not None and ENTRY.match(line):
                self.pending = None  # an entry this reader did not understand; skipped
            if self.pending is not None:
                self.pending += " " + line.strip()
            elif "SPEECH OUTPUT: '" in line:
                self.pending = line
            else:
                continue
            m = SPOKEN.search(self.pending)
            if m:
                if m.group(1).strip():
                    self.lines.append(m.group(1).strip())
                self.pending = None
            elif len(self.pending) > 20000:
                self.pending = None

    def wait(self, since, expect=None, timeout=4.0, quiet=0.5):
        """The lines spoken after index `since`: waits for one matching `expect` (by default
        any line but the echo of a key), at most `timeout` seconds, then until the reader has
        been quiet for `quiet` seconds (at most `timeout` more)."""
        start = time.time()
        end = start + timeout
        last_count, last_change = len(self.lines), start
        heard = False
        while time.time() < end:
            self.poll()
            now = time.time()
            if len(self.lines) != last_count:
                last_count, last_change = len(self.lines), now
            new = self.lines[since:]
            if not heard:
                heard = any(re.search(expect, s) if expect else not ECHO.match(s) for s in new)
                if heard:
                    end = now + timeout
            if heard and now - last_change >= quiet:
                break
            time.sleep(0.05)
        self.poll()
        return self.lines[since:]


speech = Speech(speech_log)


def focused_text():
    """The text of the program's focused box, read through the accessibility bus (not from the
    reader), or None when no box of the program has the focus."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is None or os.path.basename(program) not in (app.name or ""):
                continue
            todo = list(app)
            while todo:
                obj = todo.pop()
                if obj is None:
                    continue
                state = obj.getState()
                if not state.contains(pyatspi.STATE_SHOWING):
                    continue
                if state.contains(pyatspi.STATE_FOCUSED):
                    try:
                        return obj.queryText().getText(0, -1)
                    except NotImplementedError:
                        return None
                todo.extend(obj)
        except Exception as e:  # the program or an object went away while walked
            print("(focused_text: %s)" % e, flush=True)
    return None


def check_value(where, spoken):
    """What a box holds is spoken whole on its focus: "45.88 selected.", never "45.8"."""
    value = focused_text()
    if value is None:
        fail("%s: no box of the program has the focus: %r" % (where, spoken))
    elif value and not re.search(r"(?:^|\s)%s(?: selected)?\.(?:\s|$)" % re.escape(value), spoken):
        fail("%s: the box holds %r, the reader spoke %r" % (where, value, spoken))
    return value


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "30"] + list(names), check=True)


def settle(quiet=0.5, timeout=3.0):
    """Lets the reader finish what it is saying."""
    since = len(speech.lines)
    speech.wait(since, r".", timeout, quiet)


def step(title, key_names, expect=None, timeout=4.0, quiet=0.4):
    since = len(speech.lines)
    keys(*key_names)
    heard = speech.wait(since, expect, timeout, quiet)
    transcript.append((title, heard))
    print("[%s] %s" % (title, " | ".join(heard)), flush=True)
    return " ".join(s for s in heard if not ECHO.match(s))  # what the key did


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def walk_main_window():
    # --- A full Tab round: 17 stops, back where it began. On the way, the worked example is
    # typed in (20 SCFM, 100 psi inlet, 10 psi drop) and Return finds a CV of 0.61.
    EXPECTED_STOPS = [
        "Flow, SCFM", "Flow, M³/min", "Flow, LPM", "Flow, LPS", "Coefficient, CV",
        "Inlet pressure (gauge), KPa", "Inlet pressure (gauge), PSI", "Density, SG (air = 1)",
        "Temperature, Deg C", "Temperature, Deg F", "Pressure drop, KPa", "Pressure drop, PSI",
        "Pressure drop, % of inlet (absolute)", "Calculate", "Clear", "Exit", "Valve CV",
    ]
    WORKED_EXAMPLE = {"Flow, SCFM": "20", "Inlet pressure (gauge), PSI": "100",
                      "Pressure drop, PSI": "10"}

    def type_over(value):
        keys("ctrl+a")
        type_text(value)
        settle()

    stops = []
    result = caution = after = ""
    for i, name in enumerate(EXPECTED_STOPS):
        stops.append(step("Tab %d" % (i + 1), ["Tab"], expect=FOCUS, quiet=0.3))
        if name not in stops[-1]:
            fail("Tab %d spoke %r, expected %r" % (i + 1, stops[-1], name))
        if stops[-1].startswith(name) and re.search(r" text\.", stops[-1]):
            check_value("Tab %d" % (i + 1), stops[-1])
        if name in WORKED_EXAMPLE:
            type_over(WORKED_EXAMPLE[name])
        if name == "Pressure drop, PSI":
            result = step("Return", ["Return"], expect=r"0\.61", timeout=5)
            # A caution: a drop above half of the absolute inlet pressure (60 psi on 100 psi
            # gauge); its message box is spoken, and the result once the box is closed.
            type_over("60")
            caution = step("Return (choked)", ["Return"], expect=r"CAUTION", timeout=5)
            after = step("Return (closes the caution)", ["Return"], expect=r"Coefficient, CV",
                         timeout=4)
    if "Coefficient, CV 0.61" not in result:
        fail("the result was not spoken after Return: %r" % result)
    if "CAUTION: Pressure drop exceeds 50% of absolute inlet pressure" not in caution:
        fail("the caution was not spoken: %r" % caution)
    if "result: Coefficient, CV" not in after:
        fail("the result was not spoken after the caution: %r" % after)
    for name, s in zip(EXPECTED_STOPS, stops):
        if name == "Coefficient, CV" and "read only" not in s:
            fail("the result box was not said to be read only: %r" % s)
        if name == "Valve CV" and "selected radio button" not in s:
            fail("the mode button was not said to be the chosen one: %r" % s)
        if name in ("Calculate", "Clear", "Exit") and "push button" not in s:
            fail("%r was not said to be a button: %r" % (name, s))

    # --- A change of mode by the arrow keys, from the mode button where the round ended.
    mode = step("Down", ["Down"], expect=r"Valve Pressure drop", timeout=3)
    if "Valve Pressure drop" not in mode or "selected radio button" not in mode:
        fail("the change of mode was not spoken: %r" % mode)
    back = step("Up", ["Up"], expect=r"Valve CV", timeout=3)
    if "Valve CV" not in back:
        fail("the change of mode back was not spoken: %r" % back)

    # --- The help, read line by line.
    help_start = time.time()
    opened = step("F1", ["F1"], expect=r"General", timeout=6, quiet=0.8)
    took = time.time() - help_start
    if "Help" not in opened:
        fail("the help window's title was not spoken: %r" % opened)
    if "General" not in opened:
        fail("the beginning of the help was not spoken within 6 s: %r" % opened)
    if "txtFocus" in opened:
        fail("the covered focus holder was read out: %r" % opened)
    lines = [step("Down %d" % (i + 1), ["Down"], timeout=3, quiet=0.3)
             for i in range(4)]
    for want in ("This calculator is designed to assist", "By entering the known parameters",
                 "can be either of Flow, CV, or Pressure drop"):
        if not any(want in s for s in lines):
            fail("Down never read the help line %r" % want)
    step("Up", ["Up"], timeout=3, quiet=0.3)
    step("Escape (closes the help)", ["Escape"], expect=r"Brevanto", timeout=3)

    # --- The menus, walked with Left and Right.
    first = step("F10", ["F10"], timeout=3)
    # The menu's name, then (a moment later) its first item.
    right = [step("Right %d" % (i + 1), ["Right"], timeout=3, quiet=1.0) for i in range(2)]
    left = step("Left", ["Left"], timeout=3, quiet=1.0)
    menus = [first] + right + [left]
    for want in ("About", "Contact", "Help"):
        if not any(want in s for s in menus):
            fail("the %r menu was never spoken" % want)
    if not all(menus):
        fail("a move between menus was silent: %r" % menus)
    for s in right[:1] + [left]:
        if "Brevanto - Air and Gas Valve sizing calculator" not in s:
            fail("the first item of the Contact menu was not spoken: %r" % s)

    # --- The glossary, chosen from the Help menu and read line by line.
    step("Right 3", ["Right"], timeout=3, quiet=1.0)
    item = step("Down", ["Down"], expect=r"Glossary", timeout=3)
    if "Glossary of terms" not in item:
        fail("the glossary's menu item was not spoken: %r" % item)
    opened = step("Return", ["Return"], expect=r"SCFM", timeout=6, quiet=0.8)
    if "Glossary of terms used" not in opened or "SCFM" not in opened:
        fail("the glossary's title and first line were not spoken: %r" % opened)
    line = step("Down (glossary)", ["Down"], timeout=3, quiet=0.3)
    if "Standard cubic feet per minute of flow" not in line:
        fail("Down did not read the glossary's second line: %r" % line)
    back = step("Escape (closes the glossary)", ["Escape"], expect=r"radio button", timeout=3)
    if "selected radio button" not in back:
        fail("the focus back in the main window was not spoken: %r" % back)


def walk_check_window():
    """The IEC 60534-2-1 check window, opened by its shortcut over a case where the design and
    the standard come apart once a butterfly valve is chosen: each input's name at its Tab stop,
    the verdict spoken when it changes, the verdict read again at its own stop."""
    # CV mode (the fresh store's), 500 SCFM of air at 100 psig through a 45.88 psi (40 %) drop.
    case = {1: ("Flow, SCFM", "500"), 7: ("Inlet pressure (gauge), PSI", "100"),
            12: ("Pressure drop, PSI", "45.88")}
    for i in range(1, 13):
        spoken = step("main Tab %d" % i, ["Tab"], expect=FOCUS, quiet=0.2)
        if " text." in spoken:
            check_value("main Tab %d" % i, spoken)
        if i in case:
            name, value = case[i]
            if name not in spoken:
                fail("main Tab %d spoke %r, expected %r" % (i, spoken, name))
            keys("ctrl+a")
            type_text(value)
            settle(quiet=0.3)

    opened = step("Ctrl+I", ["ctrl+i"], expect=r"Gas", timeout=8, quiet=0.8)
    if "IEC 60534-2-1 check" not in opened:
        fail("the check window's title was not spoken: %r" % opened)
    if not re.search(r"Gas.*combo box", opened):
        fail("the check window's first input was not spoken: %r" % opened)

    # The inputs a table gas and a valve style leave in use, then the results, the verdict and
    # Close; the greyed boxes (typed gas, typed xT, typed Z) are no stops.
    inputs = ["Valve style", "Compressibility Z from", "Valve size, mm", "Inlet pipe, mm",
              "Outlet pipe, mm"]
    results = ["CV", "Kv", "Pressure drop ratio x", "Choked flow", "Piping factor Fp, xTP",
               "Expansion factor Y", "Compressibility Z", "Difference of the design"]
    stops = []
    verdict = ""
    for i, name in enumerate(inputs):
        role = "combo box" if i < 2 else "text"
        stops.append(step("check Tab %d" % (i + 1), ["Tab"], expect=role, quiet=0.3))
        if name + ": " + role not in stops[-1]:
            fail("check Tab %d spoke %r, expected the %s %r" % (i + 1, stops[-1], role, name))
        if name == "Valve style":
            # Typing a name's first letters chooses it: a butterfly valve, xT 0.35, chokes at
            # this drop where the design's 50 % limit gives no caution.
            verdict = step("type 'bu'", ["b", "u"], expect=r"Verdict", timeout=5, quiet=0.8)
            if "butterfly" not in verdict:
                fail("the chosen valve style was not spoken: %r" % verdict)
            if not re.search(r"Verdict: The standard finds the flow choked.*no caution", verdict):
                fail("the verdict was not spoken when the valve made them disagree: %r" % verdict)
    heard_results = []
    for i in range(len(results) + 3):
        spoken = step("check Tab %d" % (len(stops) + 1), ["Tab"], expect=FOCUS + r"|label|Verdict",
                      quiet=0.3)
        stops.append(spoken)
        if "Verdict" in spoken:
            break
        heard_results.append(spoken)
        if "read only" not in spoken:
            fail("a result box was not said to be read only: %r" % spoken)
        value = check_value("check Tab %d" % len(stops), spoken)
        if "Choked flow: " in spoken and value != "yes":
            fail("the flow this case chokes was not said to be choked: %r" % value)
    for name in results:
        if not any(name + ": read only text" in s for s in heard_results):
            fail("the result %r was never spoken at its Tab stop: %r" % (name, heard_results))
    if not re.search(r"Verdict: The standard finds the flow choked.*too small.* label", stops[-1]):
        fail("the verdict's stop did not read the verdict: %r" % stops[-1])
    close = step("check Tab (Close)", ["Tab"], expect=r"push button", quiet=0.3)
    if "Close push button" not in close:
        fail("the Close button was not spoken: %r" % close)
    # The last word is the value of the box the focus is back on.
    back = step("Escape (closes the check)", ["Escape"], expect=r"45\.88", timeout=4)
    if "Brevanto - Air & Gas valve sizing calculator" not in back:
        fail("the return to the main window was not spoken: %r" % back)
    # The focus is back on the box the drop was typed into, and its value is spoken whole.
    if not re.search(r"Pressure drop, PSI text\. 45\.88\.", back):
        fail("the typed drop was not spoken whole on the way back: %r" % back)
    check_value("Escape", back)


# The reader is up when it says so; on a busy machine (both of these tests at once, a build
# beside them) it takes a while to start.
if not speech.wait(0, r"(?i)screen reader on", timeout=60, quiet=0.3):
    print("FAIL: Orca did not start (it spoke nothing in 60 s)", file=sys.stderr)
    sys.exit(1)
speech.lines.clear()

log = open(os.path.join(work, "program.log"), "w")
app = subprocess.Popen([program], stdout=log, stderr=subprocess.STDOUT)
try:
    # The window takes the focus; the reader names it.
    started = speech.wait(0, r"Brevanto", timeout=20, quiet=1.0)
    transcript.append(("start", started))
    print("[start] %s" % " | ".join(started), flush=True)
    if not any("Brevanto" in s for s in started):
        fail("the window's title was not spoken at start")
        raise SystemExit(1)

    if scenario == "check":
        walk_check_window()
    else:
        walk_main_window()
finally:
    app.terminate()
    try:
        app.wait(timeout=5)
    except subprocess.TimeoutExpired:
        app.kill()
        app.wait()
    log.close()

print("--- transcript (what Orca spoke):")
for title, heard in transcript:
    print("%-28s %s" % (title + ":", " | ".join(heard) if heard else "(silence)"))
if failures:
    print("%d failure(s)" % len(failures))
    sys.exit(1)
print("everything was heard")
