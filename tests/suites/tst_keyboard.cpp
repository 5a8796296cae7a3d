// The window used with the keyboard alone: Tab and the arrows reach every
// mark, Space and Enter press it as a click does, the keyboard comes back
// to Reiniciar after each notice, and a ring shows where it is, only when
// the keyboard put it there. Runs at any screen scale.

#include "contrast.h"
#include "formdriver.h"
#include "wateruses.h"

#include "toolkit/widgets/focusring.h"
#include "window/unit1.h"

#include <QApplication>
#include <QTest>
#include <QTextDocument>

#include <array>

namespace {

// Reiniciar, then the marks in the order the legend lists them.
constexpr int roundSize = int(std::size(legend)) + 1;
const auto keyboardRound = [] {
    std::array<const char *, roundSize> round{ "btnReiniciar" };
    for (int i = 1; i < roundSize; ++i)
        round[i] = findUse(QLatin1String(legend[i - 1]))->control;
    return round;
}();

QString keyboardOn()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("nothing");
}

// Tabs from Reiniciar to the mark with this control's name.
void tabTo(FormDriver &d, const char *control)
{
    for (int i = 0; i < roundSize && keyboardOn() != QLatin1String(control); ++i)
        d.pressKey(Qt::Key_Tab);
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void tabGoesRoundTheMarks_data();
    void tabGoesRoundTheMarks();
    void keysPressTheMark_data();
    void keysPressTheMark();
    void keysAloneReachTheTank();
    void clicksNeverGiveAMarkTheKeyboard();
    void ringOnlyWhereTheKeyboardIs();
};

void KeyboardTest::tabGoesRoundTheMarks_data()
{
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("backward");
    QTest::newRow("Tab, Shift+Tab") << int(Qt::Key_Tab) << int(Qt::Key_Backtab);
    QTest::newRow("right and left arrows") << int(Qt::Key_Right) << int(Qt::Key_Left);
}

void KeyboardTest::tabGoesRoundTheMarks()
{
    QFETCH(int, forward);
    QFETCH(int, backward);
    FormDriver d;
    QCOMPARE(keyboardOn(), QLatin1String(keyboardRound[0]));
    // Twice round each way, back where it started; nothing is pressed.
    for (int i = 1; i <= 2 * roundSize; ++i) {
        QVERIFY(d.pressKey(forward).isEmpty());
        QCOMPARE(keyboardOn(), QLatin1String(keyboardRound[i % roundSize]));
    }
    for (int i = 2 * roundSize - 1; i >= 0; --i) {
        QVERIFY(d.pressKey(backward).isEmpty());
        QCOMPARE(keyboardOn(), QLatin1String(keyboardRound[i % roundSize]));
    }
    QCOMPARE(d.total(), QStringLiteral("---"));
    // Taking the keyboard leaves the marks plain labels: a focusable QLabel
    // lays its text out in a text document of its own, about 1 MiB for the
    // eight at start.
    for (const char *control : keyboardRound)
        QVERIFY2(!d.control(control)->findChild<QTextDocument *>(), control);
}

void KeyboardTest::keysPressTheMark_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    for (const Use &u : uses) {
        for (const auto &[name, key] : { std::pair{ "Space", Qt::Key_Space }, std::pair{ "Enter", Qt::Key_Return },
                                         std::pair{ "keypad Enter", Qt::Key_Enter } })
            QTest::addRow("%s, %s", u.mark, name) << QString::fromLatin1(u.control) << int(key);
    }
}

void KeyboardTest::keysPressTheMark()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    const Use &use = *findUse(control);
    FormDriver d;
    tabTo(d, use.control);
    QCOMPARE(keyboardOn(), control);

    // The same notice and total as a click gives, then the keyboard is back
    // on Reiniciar, and the next press resets.
    const QList<SeenNotice> seen = d.pressKey(key, Dismiss::Enter);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, QString::fromUtf8(use.notice));
    QCOMPARE(seen[0].totalWhileOpen, QStringLiteral("---"));
    QCOMPARE(d.total(), QString::number(use.litres));
    QCOMPARE(keyboardOn(), QLatin1String("btnReiniciar"));
    QVERIFY(d.pressKey(key).isEmpty());
    QCOMPARE(d.total(), QStringLiteral("---"));
}

void KeyboardTest::keysAloneReachTheTank()
{
    // The car, then the washing machine four times: 650 and the tank notice,
    // each mark reached anew from Reiniciar.
    FormDriver d;
    const char *const steps[] = { "lblAuto", "lblLavarropa", "lblLavarropa", "lblLavarropa", "lblLavarropa" };
    const char *const totals[] = { "350", "425", "500", "575", "650" };
    for (int i = 0; i < 5; ++i) {
        tabTo(d, steps[i]);
        const QList<SeenNotice> seen = d.pressKey(Qt::Key_Space, Dismiss::Escape);
        QCOMPARE(d.total(), QLatin1String(totals[i]));
        QCOMPARE(seen.size(), i == 4 ? 2 : 1);
        QCOMPARE(keyboardOn(), QLatin1String("btnReiniciar"));
    }
    QCOMPARE(d.pressKey(Qt::Key_Tab).size(), 0);
    QCOMPARE(d.pressKey(Qt::Key_Return).last().text, tankNotice);
}

void KeyboardTest::clicksNeverGiveAMarkTheKeyboard()
{
    FormDriver d;
    QStringList hadIt;
    QObject watching;
    connect(qApp, &QApplication::focusChanged, &watching,
            [&](QWidget *, QWidget *now) { hadIt << (now ? now->objectName() : QString()); });

    // Every mark clicked: the keyboard stays on Reiniciar throughout.
    for (const Use &u : uses)
        d.click(u.control);
    QCOMPARE(keyboardOn(), QLatin1String("btnReiniciar"));
    for (const Use &u : uses)
        QVERIFY2(!hadIt.contains(QLatin1String(u.control)), u.control);

    // With the keyboard on one mark, pressing the mouse on another moves
    // nothing, and letting go elsewhere uses nothing; a click's notice then
    // hands the keyboard to Reiniciar.
    tabTo(d, "lblDucha");
    const QString total = d.total();
    hadIt.clear();
    QWidget *washer = d.control("lblLavarropa");
    QTest::mousePress(d.form()->windowHandle(), Qt::LeftButton, {}, washer->mapTo(d.form(), washer->rect().center()));
    QCOMPARE(keyboardOn(), QLatin1String("lblDucha"));
    QTest::mouseRelease(d.form()->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(d.total(), total);
    d.click("lblLavarropa");
    QCOMPARE(keyboardOn(), QLatin1String("btnReiniciar"));
    QVERIFY2(!hadIt.contains(QLatin1String("lblLavarropa")), qPrintable(hadIt.join(QLatin1Char(' '))));
}

void KeyboardTest::ringOnlyWhereTheKeyboardIs()
{
    FormDriver d;
    const QImage designed = grabbed(d.form());
    const qreal ratio = designed.devicePixelRatio();
    const int ringPixels = qRound(FocusRing::RingWidth * ratio);
    const int haloPixels = qRound(FocusRing::HaloWidth * ratio);
    QVERIFY2(FocusRing::RingWidth >= 2, "the outline is at least 2 px wide at 96 dpi");
    const auto ringAreaOf = [ratio](const QRect &control) {
        const int margin = qRound(FocusRing::Margin * ratio);
        return control.adjusted(-margin, -margin, margin, margin);
    };

    // Across the ring's band, at the middle of each side, from outside in:
    // halo, ring, halo, as wide as designed, the ring against its halos at
    // least 3:1; given what is there without the keyboard, against that too.
    const auto checkRing = [&](const QImage &shot, const QRect &ringArea, const QRect &control, const QImage *without) {
        const QPoint middle = control.center();
        const struct
        {
            QPoint start;
            QPoint step;
        } sides[] = {
            { { ringArea.left(), middle.y() }, { 1, 0 } },
            { { ringArea.right(), middle.y() }, { -1, 0 } },
            { { middle.x(), ringArea.top() }, { 0, 1 } },
            { { middle.x(), ringArea.bottom() }, { 0, -1 } },
        };
        for (const auto &side : sides) {
            QList<QColor> band;
            for (QPoint p = side.start; !control.contains(p); p += side.step)
                band << QColor(shot.pixel(p));
            const QColor outerHalo = band.first();
            const QColor ring = band.at(haloPixels);
            const QColor innerHalo = band.last();
            const QColor unfocused = without ? QColor(without->pixel(side.start + side.step * haloPixels)) : outerHalo;
            const int ringCount = int(std::count(band.begin(), band.end(), ring));
            QVERIFY2(ringCount >= ringPixels, qPrintable(QStringLiteral("ring %1 px wide").arg(ringCount)));
            QVERIFY2(contrast(ring, outerHalo) >= 3.0 && contrast(ring, innerHalo) >= 3.0
                             && contrast(ring, unfocused) >= 3.0,
                     qPrintable(QStringLiteral("ring %1 between %2 and %3, %4 without the keyboard")
                                        .arg(ring.name(), outerHalo.name(), innerHalo.name(), unfocused.name())));
        }
    };

    const QRect button = onScreen(d.control("btnReiniciar"), ratio);
    for (int i = 1; i < roundSize; ++i) {
        d.pressKey(Qt::Key_Tab);
        const QWidget *mark = d.control(keyboardRound[i]);
        const QImage shot = grabbed(d.form());
        const QRect letters = onScreen(mark, ratio);
        const QRect ringArea = ringAreaOf(letters);
        // Reiniciar shows the keyboard with the marks' ring from the start,
        // along its own edge.
        if (i == 1) {
            const int margin = qRound(FocusRing::Margin * ratio);
            checkRing(designed, button, button.adjusted(margin, margin, -margin, -margin), &shot);
        }

        // The letters and everything beyond the ring are as designed, but
        // round Reiniciar, which no longer shows the keyboard.
        int changedInside = 0;
        int changedOutside = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (shot.pixel(x, y) == designed.pixel(x, y))
                    continue;
                changedInside += letters.contains(x, y);
                changedOutside += !ringArea.contains(x, y) && !button.contains(x, y);
            }
        }
        QVERIFY2(changedInside == 0, qPrintable(QStringLiteral("%1 pixels of the letters covered").arg(changedInside)));
        QVERIFY2(changedOutside == 0, qPrintable(QStringLiteral("%1 pixels beyond the ring").arg(changedOutside)));
        checkRing(shot, ringArea, letters, nullptr);
    }

    // After a click the window looks as designed again
    d.click("lblInodoro");
    QCOMPARE(keyboardOn(), QLatin1String("btnReiniciar"));
    // (the total back to "---" by Reiniciar, which has the keyboard again).
    d.pressKey(Qt::Key_Space);
    QVERIFY(grabbed(d.form()) == designed);
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
