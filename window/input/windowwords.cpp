/*
 * Builds the French texts a screen reader hears of the window, all read afresh from a
 * ReadableWindow. The fraction comes from the numerator and denominator fields. The place of point
 * A comes from spokenplace's functions, with the graduation of the question on screen and the step
 * of the current level. The place functions fall back to the bare position number when there is no
 * question on screen or the level gives no step.
 */
#include "windowwords.h"

#include "controls.h"
#include "game.h"
#include "gate.h"
#include "numberline.h"
#include "qtaccessibility.h"
#include "readablewindow.h"
#include "spokenplace.h"

namespace volmik
{

QString discWords(DiscColour verdict, bool mayValidate)
{
    // Every colour other than lime counts as off a graduation.
    if (verdict != DiscColour::lime)
        return QStringLiteral("Le point A n'est pas sur une graduation.");
    return mayValidate ? QStringLiteral("Le point A est sur une graduation : vous pouvez valider "
                                        "votre r\u00e9ponse.")
                       : QStringLiteral("Le point A est sur une graduation.");
}

namespace
{

bool validMayAct(const ReadableWindow &w)
{
    // "Valider" must be both visible and allowed by mayAct before the pupil is told they may
    // validate.
    return w.controls().valid->isVisible() && mayAct(w.controls().valid);
}

} // namespace

QString verdictWords(const ReadableWindow &w)
{
    return discWords(w.controls().preciz->verdict(), validMayAct(w));
}

const Question *questionOnScreen(const ReadableWindow &w)
{
    const Stage stage = w.game().stage();
    // Only the answering and correction stages show a question.
    if (stage != Stage::answering && stage != Stage::correction)
        return nullptr;
    // current() must lie in 1..seriesLength before question() is read.
    if (w.game().current() < 1 || w.game().current() > seriesLength)
        return nullptr;
    return &w.game().question();
}

QString fractionWords(const ReadableWindow &w)
{
    // Both field texts are parsed with toInt, which yields 0 for text that is not a whole number.
    return fractionInWords(w.controls().nume->text().toInt(), w.controls().deno->text().toInt());
}

QString placeOnLine(const ReadableWindow &w, int position)
{
    const Question *q = questionOnScreen(w);
    const auto s = step(w.game().level());
    // Without a question on screen, or without a step for the level, the position is read as its
    // plain number.
    if (!q || !s)
        return QString::number(position);
    return placeInWords(position, q->graduation, *s);
}

QString placeAfterVerb(const ReadableWindow &w, int position)
{
    const Question *q = questionOnScreen(w);
    const auto s = step(w.game().level());
    if (!q || !s)
        return QString::number(position);
    return placePhrase(position, q->graduation, *s);
}

QString scoreWords(int score)
{
    return QStringLiteral("Votre score : %1 sur 10").arg(score);
}

QString questionWords(const ReadableWindow &w, int graduation)
{
    return QStringLiteral("Point A, \u00e0 placer sur %1, droite gradu\u00e9e en %2")
        .arg(fractionWords(w), partsName(graduation, 2));
}

QString sliderName(const ReadableWindow &w, int graduation)
{
    // When valueReadInWords is set, the name is only the question. Otherwise it starts with the
    // place, e.g. "Point A à 3 cinquièmes, à placer sur 7 quarts…".
    if (valueReadInWords)
        return questionWords(w, graduation);
    // The count 2 forces the plural of the line's parts: "graduée en quarts", or "en demis" for a
    // graduation of 2.
    return QStringLiteral("Point A %1, \u00e0 placer sur %2, droite gradu\u00e9e en %3")
        .arg(placeAfterVerb(w, w.controls().potard->value()), fractionWords(w),
             partsName(graduation, 2));
}

QString keyboardHint()
{
    return QStringLiteral("Touche \u00e9gal ou plus : graduation suivante. Touche moins : "
                          "graduation pr\u00e9c\u00e9dente. Fl\u00e8ches : petits pas. "
                          "Tab : Valider.");
}

QString sliderPosition(int position)
{
    return QStringLiteral("position %1 du curseur").arg(position);
}

} // namespace volmik
