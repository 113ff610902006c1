#!/usr/bin/env python3
"""One series of VOLMIK played by keyboard under Orca, inside the D-Bus session of orca-check.

Starts openbox where no compositor is the window manager already (orca-check starts KWin and
GNOME Shell, through volmik-session), Orca and the game (its clock frozen), then plays a level 2
series as a blind pupil would: the question, the line and where point A stands are taken from
what Orca says, and the keys pressed follow from them: "=" to the next graduation, "-" (at 0,
where it cannot go further), the arrows, Tab, Space and Enter, none of which needs Shift on a US or a French (AZERTY)
keyboard. Question 1 is first validated off the graduations, with Orca's "where am I" asked on
and off them, question 2 is answered one graduation short and corrected, the eight others are
right: 9 points.

Each screen change has the words Orca must say for it (the table CHANGES); the run fails at the
first change whose words do not come, at a message said twice, or at the end when a percentage
was said anywhere. Nothing here knows the questions beforehand: the clock is
frozen so that runs can be compared, but the pupil plays from what is heard. The words heard are kept in spoken.txt and the transcript
of the series in transcript.txt, both in the private folder.
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import time

GAME, WORK = sys.argv[1], sys.argv[2]
SPOKEN = os.environ["VOLMIK_SPOKEN"]
WAIT = float(os.environ.get("VOLMIK_ORCA_WAIT") or "15")  # seconds Orca may take for one change

PARTS = {"demis": 2, "tiers": 3, "quarts": 4, "cinquièmes": 5, "sixièmes": 6,
         "huitièmes": 8, "dixièmes": 10, "douzièmes": 12}
SINGULAR = {"demis": "demi", "tiers": "tiers", "quarts": "quart", "cinquièmes": "cinquième",
            "sixièmes": "sixième", "huitièmes": "huitième", "dixièmes": "dixième",
            "douzièmes": "douzième"}
# A fraction's parts, one or several: "1 demi", "13 quarts".
DENOMINATOR = {**PARTS, **{SINGULAR[p]: g for p, g in PARTS.items()}}
# The keyboard layout the pupil types on, by setxkbmap's name ("fr": AZERTY); the X server's
# own (US) when unset. "=" and "-" need no Shift on either.
LAYOUT = os.environ.get("VOLMIK_ORCA_LAYOUT") or "us"
QUESTION = r"Point A(?: [^,]+(?:, et [^,]+)?)?, à placer sur (\d+) (\w+), droite graduée en (\w+)"

# Each screen change and the words it must bring, in order ({} filled from what was heard).
CHANGES = {
    "start": [r"Bienvenue dans VOLMIK\. Vous devez placer des quotients"],
    "tab to level 2": [r"Niveau 2 : unité partagée en 4, 5 ou 6"],
    "level chosen": [r"Nouvelle série"],
    # Orca's flat review read twice: once while the question's labels are hidden, once while
    # they are shown. A control that appeared must then be read (it is "visible" again).
    "window read at the welcome": [r"Bienvenue dans VOLMIK", r"Choisissez votre niveau",
                                   r"Quitter"],
    "window read during a question": [r"Numérateur : {n}", r"Dénominateur : {d}",
                                      r"Placez le point A de façon à ce que son abscisse soit",
                                      r"Votre score : 0 sur 10"],
    # Reaching the slider says where point A stands, the question, then the keys.
    "question on the slider": [QUESTION,
                               r"Touche égal ou plus : graduation suivante\. "
                               r"Touche moins : graduation précédente\."],
    # Orca's "where am I" (the keypad's Enter) on the slider: the place in words, first (Qt 6.4:
    # the slider's name) or as the slider's value (Qt 6.8), never a number before it.
    "where am I": [r"^Point A {where}, à placer sur {fraction}, droite graduée en|"
                   r"^Point A, à placer sur {fraction}, droite graduée en \w+ glissière {value}"],
    "start of the line": [r"Début de la droite\."],
    "point moved": [r"^{place}(\.|$)"],
    "point off the graduations": [r"^juste avant {place}(\.|$)", r"Disque rouge"],
    "point back on a graduation": [r"^{place}(\.|$)", r"Disque vert"],
    "tab to Valider, off": [r"Valider", r"Le point A n'est pas sur une graduation\."],
    "tab to Valider, on": [r"Valider", r"Le point A est sur une graduation : vous pouvez valider"],
    "imprecise": [r"Le placement n'est pas assez précis\. Décalez le point A\."],
    "right": [r"Bien placé ! Votre score : {score} sur 10\. "
              r"Point A, à placer sur (\d+) (\w+), droite graduée en (\w+)\."],
    "wrong": [r"Non, regardez"],
    "correction": [r"OK", r"Le point rouge montre la bonne place de {fraction} : {place}\. "
                          r"Le point A est à [^.]+\. Votre score : {score} sur 10\."],
    "end": [r"C'est terminé, votre score est {score} sur 10"],
    "level choice again": [r"Niveau 1 : unité partagée en 2 ou 3"],
}


class Failed(Exception):
    pass


class Ear:
    """Reads Orca's utterances as they are logged."""

    def __init__(self):
        self.lines = []
        self.read = 0   # lines already taken into self.lines
        self.heard = 0  # lines already matched against
        self.transcript = []

    def _pull(self):
        with open(SPOKEN, encoding="utf-8") as f:
            all_lines = f.read().splitlines()
        for line in all_lines[self.read:]:
            self.lines.append(line.split("\t", 1)[1] if "\t" in line else line)
        self.read = len(all_lines)

    def hear(self, change, pattern):
        deadline = time.monotonic() + WAIT
        regex = re.compile(pattern)
        while True:
            self._pull()
            # The next words may be in the same utterance as the last ones matched.
            while self.heard < len(self.lines):
                match = regex.search(self.lines[self.heard])
                if match:
                    return match
                self.heard += 1
            if time.monotonic() > deadline:
                raise Failed('%s: "%s" never said; last words: %s'
                             % (change, pattern, self.lines[-5:]))
            time.sleep(0.05)

    def settle(self):
        """Waits until Orca has been quiet for a moment, and takes what it said."""
        last, quiet_since = -1, time.monotonic()
        while time.monotonic() - quiet_since < 0.8:
            self._pull()
            if len(self.lines) != last:
                last, quiet_since = len(self.lines), time.monotonic()
            time.sleep(0.05)
        self.heard = len(self.lines)


ear = Ear()
table = []  # (change, words expected, words heard)


def press(keys):
    for key in keys:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        # A pupil's pace: a key within a quarter of a second of a change does not act on it.
        time.sleep(0.4)


def change(name, keys=(), once=False, **fill):
    """Presses the keys, then waits for each of the change's words in turn. With once, waits
    until Orca falls quiet and fails if the words were said more than once."""
    start = ear.heard
    press(keys)
    matches = []
    patterns = [p.format(**{k: re.escape(str(v)) for k, v in fill.items()})
                for p in CHANGES[name]]
    for pattern in patterns:
        matches.append(ear.hear(name, pattern))
    ear.heard += 1
    if once:
        ear.settle()
    said = ear.lines[start:ear.heard]
    if once:
        for pattern in patterns:
            times = sum(len(re.findall(pattern, line)) for line in said)
            if times > 1:
                raise Failed('%s: "%s" said %d times: %s' % (name, pattern, times, said))
    table.append((name, " | ".join(m.group(0) for m in matches)))
    ear.transcript.append("[%s] %s" % ("+".join(keys) or "-", " / ".join(said)))
    return matches


def reading(name, **fill):
    """Has Orca read the whole window (the keypad's + twice) and finds each of the change's
    words in what it read, in any order: the order of a window's lines is Orca's."""
    start = ear.heard
    subprocess.run(["xdotool", "key", "--delay", "80", "KP_Add", "KP_Add"], check=True)
    # Read to its end: the first words come, then Orca falls quiet.
    first = CHANGES[name][0].format(**{k: re.escape(str(v)) for k, v in fill.items()})
    ear.hear(name, first)
    ear.settle()
    said = ear.lines[start:ear.heard]
    matches = []
    for pattern in CHANGES[name]:
        pattern = pattern.format(**{k: re.escape(str(v)) for k, v in fill.items()})
        found = [m for m in (re.search(pattern, line) for line in said) if m]
        if not found:
            raise Failed('%s: "%s" not read; read: %s' % (name, pattern, said))
        matches.append(found[0])
    table.append((name, " | ".join(m.group(0) for m in matches)))
    ear.transcript.append("[KP_Add+KP_Add] %s" % " / ".join(said))
    return matches


def count_to(ticks, parts):
    """Takes point A to 0, then "=" once per graduation, listening each time for where it
    stands, as a pupil counts the graduations: every graduation on the way must be said."""
    press(["Home"])
    ear.settle()
    for k in range(1, ticks + 1):
        change("point moved", ["equal"], place=place(k, parts))
    # One row for the whole count in the table; the transcript keeps every step.
    steps = table[-ticks:]
    del table[-ticks:]
    table.append(("point moved", " > ".join(row[1] for row in steps)))


def place(ticks, parts):
    g = PARTS[parts]
    whole, part = divmod(ticks, g)
    if part == 0:
        return str(whole)
    name = parts if part > 1 else SINGULAR[parts]
    if whole == 0:
        return "%d %s" % (part, name)
    return "%d et demi" % whole if g == 2 else "%d et %d %s" % (whole, part, name)


def fraction(n, d_parts):
    return "%d %s" % (n, d_parts)


def start(command, log, **env):
    return subprocess.Popen(command, stdout=open(os.path.join(WORK, log), "w"),
                            stderr=subprocess.STDOUT, env={**os.environ, **env},
                            start_new_session=True)


def stop(process):
    if process and process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


def libfaketime():
    # The variant libfaketime offers for programs with threads, as Qt's are.
    found = sorted(glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1"))
    if not found:
        raise Failed("libfaketime is missing: run bash tools/deps orca")
    return found[0]


def forget_fake_clock(process):
    # libfaketime keeps a shared memory segment and a semaphore named after the process id, and
    # leaves them when the process is killed. A later game with the same id, as ids repeat in a
    # namespace of its own, would find them and run a clock of its own instead of the frozen one.
    if process:
        for name in ("faketime_shm_%d" % process.pid, "sem.faketime_sem_%d" % process.pid):
            try:
                os.remove(os.path.join("/dev/shm", name))
            except FileNotFoundError:
                pass


def enable_accessibility():
    # Qt and Orca both look for the accessibility bus through the session bus.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
                   check=True, stdout=subprocess.DEVNULL)


def play():
    score = 0
    change("start")
    ear.settle()
    reading("window read at the welcome")
    change("tab to level 2", ["Tab"])
    change("level chosen", ["space"])
    m = change("question on the slider", ["space"])
    for i in range(1, 11):
        n, d = int(m[0].group(1)), DENOMINATOR[m[0].group(2)]
        parts = m[0].group(3)
        g = PARTS[parts]
        target = n * g // d
        asked = fraction(n, m[0].group(2))
        if i == 1:
            ear.settle()
            reading("window read during a question", n=n, d=d)
            # At 0, "-" cannot go further: the pupil hears so.
            press(["Home"])
            ear.settle()
            change("start of the line", ["minus"])
        # Home, then "=" once per graduation; question 2 one graduation short.
        wanted = target - 1 if i == 2 else target
        count_to(wanted, parts)
        if i == 1:
            change("where am I", ["KP_Enter"], where="à " + place(target, parts),
                   value=place(target, parts), fraction=asked)
            # One small step back leaves the graduation; "=" finds it again.
            change("point off the graduations", ["Left"], place=place(target, parts))
            change("where am I", ["KP_Enter"], where="juste avant " + place(target, parts),
                   value="juste avant " + place(target, parts), fraction=asked)
            change("tab to Valider, off", ["Tab"])
            change("imprecise", ["space"], once=True)
            change("question on the slider", ["Return", "shift+Tab"])
            change("point back on a graduation", ["equal"], place=place(target, parts))
            # Orca 48 keeps the description it read of a control for up to 2 s
            # (Generator.CACHED_DESCRIPTION): "Valider", read a moment ago with a red disc,
            # would be read so again. A pupil who just heard the message takes longer.
            time.sleep(2.5)
        change("tab to Valider, on", ["Tab"])
        if i == 2:
            change("wrong", ["space"], once=True)
            change("correction", ["Return"], fraction=asked, place=place(target, parts),
                   score=score)
            m = change("question on the slider", ["space"])
            continue
        score += 1
        if i == 10:
            change("end", ["space"], once=True, score=score)
            change("level choice again", ["Return"])
            break
        praise = change("right", ["space"], score=score)
        m = change("question on the slider", ["shift+Tab"])
        if m[0].groups() != praise[0].groups():
            raise Failed("the question praised is not the question on the slider")
    # The line and the score are said in their own words, never as a percentage.
    percent = [line for line in ear.lines if re.search(r"\bpour cent\b|%", line)]
    if percent:
        raise Failed("a percentage was said: %s" % percent[:3])
    return score


def main():
    openbox = orca = game = None
    try:
        # Under KWin and GNOME Shell the compositor is the window manager already.
        if os.environ.get("VOLMIK_ORCA_DESKTOP") not in ("kwin", "gnome"):
            openbox = start(["openbox"], "openbox.log")
        if os.environ.get("VOLMIK_ORCA_LAYOUT"):
            # The pupil's keyboard, as the desktop sets it; xdotool types through it.
            subprocess.run(["setxkbmap", LAYOUT], check=True)
        enable_accessibility()
        # VOLMIK_ORCA_DEBUG=1 keeps Orca's own debug log too, to find why words did not come
        # (it slows Orca down: never for a timed run).
        debug = ["--debug-file=" + os.path.join(WORK, "orca-debug.txt")] \
            if os.environ.get("VOLMIK_ORCA_DEBUG") else []
        orca = start(["orca"] + debug, "orca.log")
        ear.hear("Orca starts", r".")  # its first words: it is listening
        ear.settle()
        # The clock stands still ("i0": no time passes between two readings), so the game's
        # seed, the milliseconds of the time of day, is the same at every run. Qt's timers run
        # on the monotonic clock, which is left alone. libfaketime is preloaded directly: the
        # faketime wrapper names a semaphore after its process id, which in a namespace of its
        # own repeats from run to run.
        # In a Wayland session the game chooses its platform itself, as from a menu.
        platform = {} if os.environ.get("WAYLAND_DISPLAY") else {"QT_QPA_PLATFORM": "xcb"}
        game = start([GAME], "game.log", LD_PRELOAD=libfaketime(),
                     FAKETIME="@2026-03-02 10:15:00 i0", FAKETIME_DONT_FAKE_MONOTONIC="1",
                     QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **platform)
        began = time.monotonic()
        score = play()
        took = time.monotonic() - began
        print("series played in %.0f s, score %d sur 10" % (took, score))
        ok = score == 9
    except Failed as failure:
        print("FAILED:", failure)
        # What the screen showed then, for whoever looks into it.
        if shutil.which("import"):
            subprocess.run(["import", "-window", "root", os.path.join(WORK, "failed.png")],
                           check=False)
        ok = False
    finally:
        stop(game)
        forget_fake_clock(game)
        stop(orca)
        stop(openbox)
        pidfile = os.path.join(os.environ["XDG_RUNTIME_DIR"],
                               "speech-dispatcher/pid/speech-dispatcher.pid")
        if os.path.exists(pidfile):
            try:
                os.kill(int(open(pidfile).read().strip()), signal.SIGTERM)
            except (ValueError, ProcessLookupError):
                pass
    with open(os.path.join(WORK, "transcript.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(ear.transcript) + "\n")
    print("\n".join("%-28s %s" % row for row in table))
    print("transcript in", os.path.join(WORK, "transcript.txt"))
    return 0 if ok else 1


sys.exit(main())
