"""What Orca says, read from its debug log as it writes it, and keys
pressed as a person presses them: for the tests that listen to Orca, the
program's (accessibility/orca.py) and the page's (web/orca_page.py)."""

import re
import subprocess
import time

from shared.checks import check

# One utterance: its text may run over several lines and hold quotes.
# Orca 43 ends it with the voice's settings, Orca 48 with a space first.
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?=[{\[]|ACSS|None|\n\S|\Z)", re.S)


class Orca:
    def __init__(self, log):
        self.log = log
        self.heard = 0  # utterances already taken

    def utterances(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            return [u.strip() for u in UTTERANCE.findall(f.read())]

    def listen(self, expected, seconds=10):
        """What Orca says from now until it says something holding the
        expected text (or until the time is up), in order."""
        end = time.monotonic() + seconds
        while True:
            said = self.utterances()[self.heard:]
            for i, text in enumerate(said):
                if expected in text:
                    self.heard += i + 1
                    return said[:i + 1]
            if time.monotonic() > end:
                self.heard += len(said)
                return said
            time.sleep(0.05)

    def press(self, keys):
        """Presses the keys together, held as a person holds them, and lets
        go of them long enough that Orca does not take the next press for a
        double click."""
        subprocess.run(["xdotool", "keydown"] + keys, check=True)
        time.sleep(0.1)
        subprocess.run(["xdotool", "keyup"] + keys[::-1], check=True)
        time.sleep(0.6)

    def after(self, keys, expected, seconds=10):
        """Presses the keys and listens for the expected text."""
        self.press(keys)
        return self.listen(expected, seconds)

    def says(self, keys):
        """Presses the keys and takes all that Orca says, until it has been
        quiet for a moment."""
        self.press(keys)
        said = []
        end = time.monotonic() + 5
        while time.monotonic() < end:
            new = self.utterances()[self.heard:]
            if not new and said:
                break
            self.heard += len(new)
            said += new
            time.sleep(0.4)
        return said


def heard(said, expected):
    return any(expected in text for text in said)


def said_once(what, said, text):
    """Checks that Orca said the notice's text, and only once."""
    times = sum(text in t for t in said)
    return check(what + ", and Orca says its text once", times == 1, repr(said))
