# Loaded by Orca from its private data folder: every utterance Orca hands to its speech server
# (speech-dispatcher) is also written, one a line, to the file named by VOLMIK_SPOKEN, with the
# time it was sent. The server's own speak() is the one door: a single character goes from
# there to speech-dispatcher as a character, longer words as text.
import os
import time

from orca import speechdispatcherfactory

_spoken = open(os.environ["VOLMIK_SPOKEN"], "a", buffering=1, encoding="utf-8")
_speak = speechdispatcherfactory.SpeechServer.speak


def _logged_speak(self, text=None, acss=None, interrupt=True):
    if isinstance(text, str) and text.strip():
        _spoken.write("%.3f\t%s\n" % (time.monotonic(), " ".join(text.split())))
    return _speak(self, text, acss, interrupt)


speechdispatcherfactory.SpeechServer.speak = _logged_speak
