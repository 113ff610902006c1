#include "jeu.h"
#include "messagebox.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using namespace volmik;

// The game's message box as a window: a fixed dialog of the game's window, centred, wide
// enough for its title and its text.
class TestMessageBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBoxIsAFixedDialogOfTheWindowCentredOnTheScreen_data();
    void theBoxIsAFixedDialogOfTheWindowCentredOnTheScreen();
    void aScreenReaderFindsTheTextOnceAsTheBoxsName_data();
    void aScreenReaderFindsTheTextOnceAsTheBoxsName();
};

void TestMessageBox::theBoxIsAFixedDialogOfTheWindowCentredOnTheScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title"); // empty: the box's own

    QTest::newRow("a short message keeps the width of a platform box")
        << QStringLiteral("Non, regardez") << QString();
    QTest::newRow("a long message wraps at half the screen's width")
        << QStringLiteral("Le placement n'est pas assez pr\u00e9cis. ").repeated(8) << QString();
    QTest::newRow("a long title widens the box so that it shows in full")
        << QStringLiteral("Non, regardez")
        << QStringLiteral("un titre bien plus long que le texte de la bo\u00eete, et encore");
}

void TestMessageBox::theBoxIsAFixedDialogOfTheWindowCentredOnTheScreen()
{
    QFETCH(QString, text);
    QFETCH(QString, title);

    WindowFixture fixture{QSize()};
    Tfm &window = fixture.window;
    STEP(fixture.open());
    MessageBox box(text, &window);
    if (!title.isEmpty())
        box.setWindowTitle(title);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    // A dialog of the game's window, with a title and a close box, never minimized or maximized.
    QCOMPARE(box.windowType(), Qt::Dialog);
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(box.windowHandle()->transientParent(), window.windowHandle());
    // Not resizable.
    QCOMPARE(box.minimumSize(), box.size());
    QCOMPARE(box.maximumSize(), box.size());

    // As wide as platform boxes keep, and as its title needs in a bold title-bar font.
    QVERIFY2(box.width() >= 300, qPrintable(QString::number(box.width())));
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle());
    QVERIFY2(
        box.width() >= titleWidth + 3 * 24,
        qPrintable(QStringLiteral("%1 pixels for a title of %2").arg(box.width()).arg(titleWidth)));

    // The text shows whole, wrapped at half the screen's width.
    const QRect screen = box.screen()->availableGeometry();
    auto *label = box.findChild<QLabel *>(QStringLiteral("text"));
    QVERIFY(label);
    QVERIFY(label->width() <= qMax(screen.width() / 2, box.minimumBoxWidth()));
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    const bool wraps = QFontMetrics(label->font()).horizontalAdvance(text) > screen.width() / 2;
    QCOMPARE(label->height() > 2 * label->fontMetrics().height(), wraps);

    // Centred on the screen by its frame.
    const QRect frame = box.frameGeometry();
    QVERIFY2(qAbs(2 * frame.x() + frame.width() - 2 * screen.x() - screen.width()) <= 2 &&
                 qAbs(2 * frame.y() + frame.height() - 2 * screen.y() - screen.height()) <= 2,
             qPrintable(QStringLiteral("frame at %1,%2 %3x%4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
}

void TestMessageBox::aScreenReaderFindsTheTextOnceAsTheBoxsName_data()
{
    QTest::addColumn<QString>("text");

    // Screen readers look for labels of three words or more in a box that has no description.
    QTest::newRow("two words") << QStringLiteral("Non, regardez");
    QTest::newRow("a sentence") << QStringLiteral(
        "Le placement n'est pas assez pr\u00e9cis. D\u00e9calez le point A.");
}

// A screen reader that reaches a box says its name, then its description or the labels in it
// that do not repeat the name (Orca 43), or both (Orca 48): the text must be the name alone.
void TestMessageBox::aScreenReaderFindsTheTextOnceAsTheBoxsName()
{
    QFETCH(QString, text);

    WindowFixture fixture{QSize()};
    STEP(fixture.open());
    MessageBox box(text, &fixture.window);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QAccessibleInterface *dialog = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(dialog);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name), text);
    QCOMPARE(dialog->text(QAccessible::Description), QString());
    QStringList saying; // the box's parts that say the text, or some of it
    QStringList buttons;
    for (int i = 0; i < dialog->childCount(); ++i) {
        QAccessibleInterface *part = dialog->child(i);
        if (part->role() == QAccessible::Button)
            buttons << part->text(QAccessible::Name);
        if (part->text(QAccessible::Description).contains(text.left(8)))
            saying << QStringLiteral("description of ") + part->text(QAccessible::Name);
        if (part->role() == QAccessible::StaticText)
            saying << part->text(QAccessible::Name);
    }
    // The text shows once, in a label a screen reader passes over as the box's own name.
    QCOMPARE(saying, QStringList{text});
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    // Its title stays the program's.
    QCOMPARE(box.windowTitle(), applicationTitle());
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
