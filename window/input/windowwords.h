#pragma once

#include "windowops.h"

#include <QString>

namespace volmik
{

class ReadableWindow;
struct Question;

// The words a screen reader hears of what the window shows, in French: the question, where a
// point stands on its line, the disc's verdict, the score. Read from the window when asked.

// The disc's verdict; that the pupil may validate is said only while "Valider" can act.
QString discWords(DiscColour verdict, bool mayValidate);
// The same, of the window's disc and "Valider".
QString verdictWords(const ReadableWindow &w);

// The question on screen, while there is one.
const Question *questionOnScreen(const ReadableWindow &w);

// The fraction asked, as a teacher reads it: "7 quarts".
QString fractionWords(const ReadableWindow &w);

// Where a position stands on the line of the question on screen.
QString placeOnLine(const ReadableWindow &w, int position);
// The same after "Point A" or "est": "\u00e0 3 cinqui\u00e8mes", "entre 3 et 4 cinqui\u00e8mes".
QString placeAfterVerb(const ReadableWindow &w, int position);

QString scoreWords(int score);

// The question and the line it is asked on, said with the praise of the answer before it.
QString questionWords(const ReadableWindow &w, int graduation);

// The slider's name during a question: the question itself and the line it is asked on. Both
// change from one question to the next, and a name is read afresh where a screen reader may
// keep a description it read a moment ago (Orca 48 does, for 2 s). Where the slider has no
// value in words, its name says first where point A stands.
QString sliderName(const ReadableWindow &w, int graduation);

// Read in place of the mouse's tool tip: the keys that move point A. "=" is "+" without Shift.
QString keyboardHint();

// A place on the line counted in slider positions, as the pictures' descriptions give it.
QString sliderPosition(int position);

} // namespace volmik
