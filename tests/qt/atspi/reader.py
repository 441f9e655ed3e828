#!/usr/bin/env python3
"""Reads the running program through the AT-SPI bus as a screen reader does: the window and its
frames, the names of the thirteen entry boxes (whole, not replaced by a related unit caption),
which boxes say they hold the result, and what the reader is told after a press of Calculate.
Exits 1 on anything missing."""
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = "Brevanto"
# name: the unit caption drawn beside the box (the Tab key's order).
EXPECTED = {
    "Flow, SCFM": "SCFM",
    "Flow, M³/min": "M³/min",
    "Flow, LPM": "LPM",
    "Flow, LPS": "LPS",
    "Coefficient, CV": "CV",
    "Inlet pressure (gauge), KPa": "KPa",
    "Inlet pressure (gauge), PSI": "PSI",
    "Density, SG (air = 1)": "SG (air = 1)",
    "Temperature, Deg C": "Deg C",
    "Temperature, Deg F": "Deg F",
    "Pressure drop, KPa": "KPa",
    "Pressure drop, PSI": "PSI",
    "Pressure drop, % of inlet (absolute)": "% of Inlet (Absolute)",
}
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def walk(obj):
    yield obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_window(timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for win in app:
                if win is not None and TITLE in (win.name or ""):
                    return win
        time.sleep(0.2)
    return None


def text_of(obj):
    t = obj.queryText()
    return t.getText(0, t.characterCount)


def showing(obj):
    states = obj.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


window = find_window()
if window is None:
    print("FAIL: no window titled %r on the accessibility bus" % TITLE)
    sys.exit(1)
print("window: %r" % window.name)

# A reader looks for the window around a focused control: the window is the one frame, the
# panels inside it are not frames.
if window.getRole() != pyatspi.ROLE_FRAME:
    fail("the window reads as a %r, expected a frame" % window.getRoleName())
inner_frames = [o for o in walk(window) if o is not window and o.getRole() == pyatspi.ROLE_FRAME]
if inner_frames:
    fail("%d frames inside the window" % len(inner_frames))

captions = [o.name for o in walk(window) if o.getRole() == pyatspi.ROLE_LABEL]
boxes = [o for o in walk(window) if o.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)]
by_name = {}
for box in boxes:
    by_name.setdefault(box.name, []).append(box)
if len(boxes) != 13:
    fail("%d entry boxes, expected 13" % len(boxes))

print("The thirteen boxes, as a reader names them:")
for name, unit in EXPECTED.items():
    found = by_name.get(name, [])
    if len(found) != 1:
        fail("%d boxes named %r" % (len(found), name))
        continue
    box = found[0]
    # A reader speaks a related label in place of the box's own name ("KPa" for both KPa boxes).
    labels = [t.name for r in box.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for t in (r.getTarget(i) for i in range(r.getNTargets()))]
    if labels:
        fail("%r is labelled by %r, which a reader speaks instead of its name" % (name, labels))
    if unit not in captions:
        fail("no caption %r beside %r" % (unit, name))
    states = box.getState()
    editable = ("read-only " if states.contains(pyatspi.STATE_READ_ONLY)
                or not states.contains(pyatspi.STATE_EDITABLE) else "")
    description = box.description
    print("  %s, %sedit %r%s; label %r" % (name, editable, text_of(box),
                                          ", " + description if description else "", labels))
unnamed = [b for b in boxes if b.name not in EXPECTED]
for b in unnamed:
    fail("a box named %r" % b.name)

stray = [o for o in walk(window)
         if o.getRole() == pyatspi.ROLE_LABEL and o.name == "3" and showing(o)]
if stray:
    fail("a visible label reads a stray '3'")
cubic = [o.name for o in walk(window) if o.getRole() == pyatspi.ROLE_LABEL and "min" in o.name]
print("flow captions read: %r" % cubic)
if "M³/min" not in cubic:
    fail("no caption reads 'M³/min'")

results = [b for b in boxes if b.description.startswith("result")]
print("boxes that say they hold the result: %r" % [b.name for b in results])
if not results:
    fail("no box says it holds the result")

calculate = [o for o in walk(window) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON
             and o.name == "Calculate"]
if len(calculate) != 1:
    fail("no Calculate button")
    sys.exit(1)

if failures:
    print("%d failure(s)" % len(failures))
    sys.exit(1)

# The worked example, typed in through the reader's editing interface: 100 psi inlet, 20 SCFM,
# a drop of 10 psi; in the first start's mode (valve CV) Calculate finds a CV of 0.61.
for name, value in (("Inlet pressure (gauge), PSI", "100"), ("Flow, SCFM", "20"),
                    ("Pressure drop, PSI", "10")):
    box = by_name[name][0]
    if not box.queryEditableText().insertText(0, value, len(value)):
        fail("could not type into %r" % name)
time.sleep(0.5)
print("typed: " + ", ".join("%s %r" % (n, text_of(by_name[n][0])) for n in
                            ("Inlet pressure (gauge), PSI", "Flow, SCFM", "Pressure drop, PSI")))

heard = []


notified = []


def on_event(event):
    if event.type.startswith("object:property-change:accessible-description"):
        source = event.source
        heard.append((source.name, source.description))
    if (event.type.startswith("object:state-changed:showing") and event.detail1
            and event.source.getRole() == pyatspi.ROLE_NOTIFICATION):
        notified.append(event.source.name)


def press():
    action = calculate[0].queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return False
    action.doAction(0)
    return False


def stop():
    pyatspi.Registry.stop()
    return False


pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-description",
                                       "object:state-changed:showing")
GLib.timeout_add(1500, press)
GLib.timeout_add(5000, stop)
pyatspi.Registry.start()

print("After Calculate the reader hears:")
for name, description in heard:
    print("  %s: %s" % (name, description))
told = [(n, d) for n, d in heard if d.startswith("result: ")]
if len(told) != 1:
    fail("%d result announcements after Calculate, expected 1" % len(told))
else:
    name, description = told[0]
    box = by_name[name][0]
    value = text_of(box)
    print("  the box %r now holds %r" % (name, value))
    if not value or description != "result: %s %s" % (name, value):
        fail("the announcement %r does not tell the box's value %r" % (description, value))
    if description != "result: Coefficient, CV 0.61":
        fail("expected the coefficient 0.61 of the worked example")

# A reader speaks a notification that appears, wherever the focus is.
print("notifications shown: %r" % notified)
if notified != ["result: Coefficient, CV 0.61"]:
    fail("expected one notification of the result, got %r" % notified)

if failures:
    print("%d failure(s)" % len(failures))
    sys.exit(1)
print("OK")
