// The running total through real clicks on the marks and the reset button,
// with every notice read and dismissed while it is open.

#include "formdriver.h"
#include "wateruses.h"

#include "window/unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <algorithm>
#include <limits>

namespace {

// Looks up a use by mark letter or control name for tests that cannot go on without it. The
// reference points into the table itself, so it stays valid for the whole run.
const Use &useOf(const QString &mark)
{
    const Use *use = findUse(mark);
    // qFatal ends the program, so a mistyped mark in a data row stops the run with its name, and
    // the dereference below never meets null.
    if (!use)
        qFatal("no mark %s", qPrintable(mark));
    return *use;
}

// The program titles its notices with its own executable's name.
QString programName()
{
    // In a test run the executable is the test binary, so the expected title has to be computed.
    // completeBaseName drops only the last suffix: a.b.exe gives a.b.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

// Every test builds its own FormDriver and expects it to start from an empty total, so none may
// rely on what another left. A click through the driver returns the notices it met, each with the
// total shown while it was open; the tests compare those with the table of uses and with the total
// afterwards. Slots ending in _data supply the rows for the slot of the same name, which QTest
// runs once per row.
class TallyTest : public QObject
{
    Q_OBJECT

private slots:
    void startsEmpty();
    void sequences_data();
    void sequences();
    void eachMarkAndItsNotice_data();
    void eachMarkAndItsNotice();
    void noticeDismissals_data();
    void noticeDismissals();
    void clicksOutsideTheMarksDoNothing();
    void resetByKeyboard_data();
    void resetByKeyboard();
    void enterThatClosedNoticeDoesNotReset();
    void focusStaysOnTheButton();
    void pressActionWaitsForTheNotice();
    void totalStopsAtTheLargestCount();
    void longTotalGrowsToTheRight();
    void everyTextIsComposed();
};

void TallyTest::startsEmpty()
{
    FormDriver d;
    QCOMPARE(d.total(), QStringLiteral("---"));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QApplication::focusWidget(), d.control("btnReiniciar"));
}

void TallyTest::sequences_data()
{
    // Steps are mark letters or "reset"; after each, the total shown and
    // whether the empty-tank notice followed the use notice.
    QTest::addColumn<QStringList>("steps");
    // The three lists run in parallel, one entry per step. sequences() indexes all of them by the
    // step number, so a shorter list would be read past its end.
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QList<bool>>("tank");

    QTest::newRow("first shower") << QStringList{ "D" } << QStringList{ "65" } << QList<bool>{ false };
    QTest::newRow("shower, toilet") << QStringList{ "D", "I" } << QStringList{ "65", "71" }
                                    << QList<bool>{ false, false };
    QTest::newRow("car, then washing up to the tank")
            << QStringList{ "A", "LA", "LA", "LA", "LA" } << QStringList{ "350", "425", "500", "575", "650" }
            << QList<bool>{ false, false, false, false, true };
    // The limit is 650 inclusive. The row above lands on it exactly and must warn; this one
    // reaches 649 without a warning, then 5 more litres make 654 and bring it.
    QTest::newRow("649 is still water, the next use empties the tank")
            << QStringList{ "A", "LA", "LA", "BAC", "BAC", "D", "I", "I", "I", "I", "L" }
            << QStringList{ "350", "425", "500", "530", "560", "625", "631", "637", "643", "649", "654" }
            << QList<bool>{ false, false, false, false, false, false, false, false, false, false, true };
    QTest::newRow("past the tank every use warns again")
            << QStringList{ "A", "A", "L", "I" } << QStringList{ "350", "700", "705", "711" }
            << QList<bool>{ false, true, true, true };
    QTest::newRow("reset, then the count starts over")
            << QStringList{ "A", "A", "reset", "L" } << QStringList{ "350", "700", "---", "5" }
            << QList<bool>{ false, true, false, false };
    QTest::newRow("reset at start changes nothing")
            << QStringList{ "reset", "reset" } << QStringList{ "---", "---" } << QList<bool>{ false, false };
}

void TallyTest::sequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, totals);
    QFETCH(QList<bool>, tank);

    FormDriver d;
    for (int i = 0; i < steps.size(); ++i) {
        // Read before the click, because afterwards the label already holds the new total.
        const QString before = d.total();
        const bool reset = steps[i] == QLatin1String("reset");
        const QList<SeenNotice> seen = d.click(reset ? "btnReiniciar" : useOf(steps[i]).control);
        QCOMPARE(d.total(), totals[i]);

        if (reset) {
            QVERIFY2(seen.isEmpty(), "reset shows no notice");
            // The reset's entry in the tank list is not read; it only keeps the indexes aligned.
            continue;
        }
        QCOMPARE(seen.size(), tank[i] ? 2 : 1);
        QCOMPARE(seen[0].text, QString::fromUtf8(useOf(steps[i]).notice));
        // The use notice must open while the old total still shows, the tank notice once the new
        // one does. For A, A the second use notice goes with 350 and the tank notice with 700.
        QCOMPARE(seen[0].totalWhileOpen, before);
        if (tank[i]) {
            QCOMPARE(seen[1].text, tankNotice);
            QCOMPARE(seen[1].totalWhileOpen, totals[i]);
        }
    }
}

void TallyTest::eachMarkAndItsNotice_data()
{
    QTest::addColumn<QString>("mark");
    for (const Use &u : uses)
        QTest::newRow(u.mark) << QString::fromLatin1(u.mark);
}

void TallyTest::eachMarkAndItsNotice()
{
    QFETCH(QString, mark);
    FormDriver d;
    // Clicked twice: the amount is counted once per click, never the "=" figure.
    const QList<SeenNotice> first = d.click(useOf(mark).control);
    const QString once = d.total();
    d.click(useOf(mark).control);
    // For A the second click reaches 700 and brings the tank notice too, so only the first click's
    // notices are counted below. toInt reads --- as 0, and 0 is twice 0, so the comparison with
    // the figure at the end is needed as well.
    QCOMPARE(d.total().toInt(), 2 * once.toInt());

    QCOMPARE(first.size(), 1);
    const SeenNotice &n = first.first();
    QCOMPARE(n.text, QString::fromUtf8(useOf(mark).notice));
    QCOMPARE(n.title, programName());
    QVERIFY(n.okButton);
    QCOMPARE(n.buttonCount, 1);
    QVERIFY(n.noIcon);
    QVERIFY(n.ownedByMainWindow);
    QVERIFY(n.modal);
    // The litres counted are the first figure of the notice.
    const auto digit = [](QChar c) { return c.isDigit(); };
    const auto figure = std::find_if(n.text.cbegin(), n.text.cend(), digit);
    // Takes the first unbroken run of digits: a text with 65 + 10 would yield 65. A notice without
    // digits yields an empty string, which matches no count.
    QCOMPARE(once, QString(figure, std::find_if_not(figure, n.text.cend(), digit) - figure));
}

void TallyTest::noticeDismissals_data()
{
    QTest::addColumn<Dismiss>("how");
    QTest::newRow("OK button") << Dismiss::OkButton;
    QTest::newRow("Enter") << Dismiss::Enter;
    QTest::newRow("Esc") << Dismiss::Escape;
    QTest::newRow("close box") << Dismiss::CloseBox;
}

void TallyTest::noticeDismissals()
{
    QFETCH(Dismiss, how);
    FormDriver d;
    // Both the use notice and the tank notice go away the same way, and
    // the click goes on to count once each has gone.
    QCOMPARE(d.click("lblAuto", how).size(), 1);
    // The first click stops at 350 and shows one notice; this one reaches 700 and adds the tank
    // notice, so both kinds are closed in the way under test.
    QCOMPARE(d.click("lblAuto", how).size(), 2);
    QCOMPARE(d.total(), QStringLiteral("700"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TallyTest::clicksOutsideTheMarksDoNothing()
{
    FormDriver d;
    // Something is counted first so that a stray effect shows either way: a use would raise 65 and
    // a reset would turn it into ---. From an empty total a reset would go unnoticed.
    d.click("lblDucha");
    QCOMPARE(d.total(), QStringLiteral("65"));

    QWidget *picture = d.control("Image1");
    // These points are in the picture's own coordinates and are mapped to the window before the
    // click. They must miss the marks lying over the picture, so moving a mark may mean moving a
    // point.
    const QPoint corners[] = { { 2, 2 }, { 600, 2 }, { 2, 345 }, { 300, 100 }, { 600, 340 } };
    for (const QPoint &p : corners) {
        QVERIFY(d.clickAt(picture->mapTo(d.form(), p)).isEmpty());
        QCOMPARE(d.total(), QStringLiteral("65"));
    }
    QVERIFY(d.click("lblTotal").isEmpty());
    for (const char *name : { "lblTotaldeAgua", "Label1", "Label8", "Label4", "Label2", "Image2" })
        QVERIFY2(d.click(name).isEmpty(), name);
    QVERIFY(d.clickAt(QPoint(1000, 800)).isEmpty());
    QCOMPARE(d.total(), QStringLiteral("65"));
}

void TallyTest::resetByKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TallyTest::resetByKeyboard()
{
    QFETCH(int, key);
    FormDriver d;
    d.click("lblLavarropa");
    QCOMPARE(d.total(), QStringLiteral("75"));
    // The key goes to whatever has the keyboard. It resets here only because the button has it
    // again once the notice of the clicked mark is closed.
    QVERIFY(d.pressKey(key).isEmpty());
    QCOMPARE(d.total(), QStringLiteral("---"));
}

void TallyTest::enterThatClosedNoticeDoesNotReset()
{
    FormDriver d;
    // The press closes the notice; its release reaches the main window.
    d.clickAndHandle("lblLimpieza", [](QMessageBox *box) { QTest::keyPress(box->windowHandle(), Qt::Key_Return); });
    QVERIFY(!QApplication::activeModalWidget());
    // Press and release are sent apart, to different windows. keyClick would send both to the
    // notice and the main window would never see the release; a reset caused by it would leave ---
    // in place of 25.
    QTest::keyRelease(d.form()->windowHandle(), Qt::Key_Return);
    QCOMPARE(d.total(), QStringLiteral("25"));
}

void TallyTest::focusStaysOnTheButton()
{
    FormDriver d;
    QWidget *button = d.control("btnReiniciar");
    d.click("lblAuto", Dismiss::Escape);
    d.click("lblAuto", Dismiss::CloseBox);
    QCOMPARE(QApplication::focusWidget(), button);
    d.pressKey(Qt::Key_Tab);
    d.pressKey(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), button);
    // Two uses of 350 and nothing more: neither the dismissals nor the Tab keys count or reset
    // anything.
    QCOMPARE(d.total(), QStringLiteral("700"));
}

void TallyTest::pressActionWaitsForTheNotice()
{
    // A screen reader's press on a mark while a notice is open is blocked,
    // as a mouse click on the window behind would be: no second use starts.
    FormDriver d;
    QAccessibleInterface *shower = QAccessible::queryAccessibleInterface(d.control("lblDucha"));
    QVERIFY(shower && shower->actionInterface());
    auto noticesOpen = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        // Qt lists hidden top-level widgets too, so the boxes must be filtered by visibility.
        return int(std::count_if(windows.begin(), windows.end(),
                                 [](QWidget *w) { return qobject_cast<QMessageBox *>(w) && w->isVisible(); }));
    };
    int mostOpen = 0;
    bool pressed = false;
    d.clickAndHandle("lblAuto", [&](QMessageBox *box) {
        mostOpen = qMax(mostOpen, noticesOpen());
        // Were a second notice to open, this handler could run again for it; the flag keeps it
        // from pressing once more each time.
        if (!pressed) {
            pressed = true;
            shower->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // Runs the event loop while the first notice is still open, so that a press delivered
            // late also has its chance to act before the box closes.
            QTest::qWait(50);
        }
        dismissNotice(box, Dismiss::OkButton);
    });
    // A value of 1 also proves that the handler ran, since it would otherwise still be 0.
    QCOMPARE(mostOpen, 1);
    QCOMPARE(d.total(), QStringLiteral("350"));

    // With no notice open the same press is a click.
    const QList<SeenNotice> seen = d.pressAction("lblDucha");
    QCOMPARE(seen.size(), 1);
    // 350 + 65: the press does work on this mark, so its lack of effect above came from the open
    // notice.
    QCOMPARE(d.total(), QStringLiteral("415"));
}

void TallyTest::totalStopsAtTheLargestCount()
{
    FormDriver d;
    const qint32 most = std::numeric_limits<qint32>::max();
    // Sets the program's counter directly, as millions of clicks would be needed to get here.
    // Adding 350 to 2147483547 would go 250 past the largest qint32, so the sum has to stop at the
    // limit and not wrap to a negative number.
    CONTADOR_AGUA = most - 100;
    QList<SeenNotice> seen = d.click("lblAuto");
    QCOMPARE(d.total(), QString::number(most));
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[1].text, tankNotice);

    seen = d.click("lblLavamanos");
    QCOMPARE(d.total(), QString::number(most));
    // At the limit the 5 litres add nothing, yet the use notice and the tank notice both still
    // come.
    QCOMPARE(seen.size(), 2);
}

void TallyTest::longTotalGrowsToTheRight()
{
    FormDriver d;
    QWidget *total = d.control("lblTotal");
    const QRect before = total->geometry();
    // Both lists are gathered in the same child order, so comparing them at the end compares each
    // control with itself.
    QList<QRect> others;
    for (QWidget *w : d.form()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w != total)
            others << w->geometry();
    }

    for (int i = 0; i < 3; ++i)
        d.click("lblAuto");
    // Three uses of 350 give four digits, which need more room than the three dashes measured at
    // the start.
    QCOMPARE(d.total(), QStringLiteral("1050"));
    QCOMPARE(total->pos(), before.topLeft());
    QVERIFY(total->width() > before.width());
    QCOMPARE(total->width(), total->sizeHint().width());

    QList<QRect> after;
    for (QWidget *w : d.form()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w != total)
            after << w->geometry();
    }
    QCOMPARE(after, others);
}

// Every text the window and its notices show is in composed form (NFC): an
// accent written as a letter and a combining mark would draw as a box
// where Qt maps characters to glyphs one by one, without shaping.
void TallyTest::everyTextIsComposed()
{
    FormDriver d;
    QStringList texts{ d.form()->windowTitle() };
    for (const QLabel *label : d.form()->findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : d.form()->findChildren<QAbstractButton *>())
        texts << button->text();
    QList<SeenNotice> seen;
    for (const Use &u : uses)
        seen << d.click(u.control);
    // Past the tank, so that its notice is among them.
    seen << d.click("lblAuto") << d.click("lblAuto");
    // The last two uses add 700 by themselves, so the limit is passed whatever the uses before
    // them added up to.
    QVERIFY(std::any_of(seen.cbegin(), seen.cend(), [](const SeenNotice &n) { return n.text == tankNotice; }));
    for (const SeenNotice &n : seen)
        texts << n.title << n.text;

    QStringList decomposed;
    for (const QString &text : std::as_const(texts)) {
        // Normalizing leaves composed text unchanged. An e followed by U+0301 becomes the single
        // character U+00E9, so the strings differ and the text is reported.
        if (text != text.normalized(QString::NormalizationForm_C))
            decomposed << text;
    }
    QVERIFY2(decomposed.isEmpty(), qPrintable(decomposed.join(QLatin1String(" | "))));
    // An empty list would pass the check above, so a minimum count shows that texts were really
    // gathered.
    QVERIFY(texts.size() > 20);
}

QTEST_MAIN(TallyTest)
#include "tst_tally.moc"
