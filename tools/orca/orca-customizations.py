# Loaded by Orca from its private data folder: every utterance Orca hands to speech-dispatcher
# is also written, one a line, to the file named by VOLMIK_SPOKEN, with the time it was sent.
import os
import time

from orca import speechdispatcherfactory

_spoken = open(os.environ["VOLMIK_SPOKEN"], "a", buffering=1, encoding="utf-8")
_speak = speechdispatcherfactory.SpeechServer._speak


def _log(text):
    if text:
        _spoken.write("%.3f\t%s\n" % (time.monotonic(), " ".join(str(text).split())))


def _logged_speak(self, text, acss, **kwargs):
    _log(text)
    return _speak(self, text, acss, **kwargs)


speechdispatcherfactory.SpeechServer._speak = _logged_speak
