// Contrast and target size as WCAG 2.2 measures them (1.4.3, 1.4.11,
// 2.5.8), from the pixels and places of the real window and notices. The
// figures are printed for the conformance report; what the design falls
// short of is reported, not failed: its colours and places are given. What
// this program adds, the keyboard's ring, must meet them.

#include "contrast.h"
#include "formdriver.h"
#include "wateruses.h"

#include "toolkit/widgets/focusring.h"
#include "window/unit1.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// WCAG's large text: 18 pt, or 14 pt bold (at 96 dpi, 24 and 18.67 px).
bool largeText(const QFont &font)
{
    const qreal pixels = QFontInfo(font).pixelSize();
    return pixels >= 24 || (font.bold() && pixels >= 18.66);
}

struct Measured
{
    QColor text;
    qreal worst = 0; // the least ratio over the pixels the text covers
    qreal median = 0;
    qreal meeting = 0; // the share of those pixels at or above the need
    qreal need = 0;
};

// The text's colour is the one its letters' pixels take most; its
// background, what each of those pixels shows without the text.
Measured measureText(const QImage &with, const QImage &without, qreal need)
{
    QHash<QRgb, int> inkColours;
    QList<QPoint> ink;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) != without.pixel(x, y)) {
                ink << QPoint(x, y);
                ++inkColours[with.pixel(x, y)];
            }
        }
    }
    Measured m;
    m.need = need;
    if (ink.isEmpty())
        return m;
    m.text = QColor(std::max_element(inkColours.begin(), inkColours.end()).key());
    QList<qreal> ratios;
    for (const QPoint &p : ink)
        ratios << contrast(m.text, QColor(without.pixel(p)));
    std::sort(ratios.begin(), ratios.end());
    m.worst = ratios.first();
    m.median = ratios.at(ratios.size() / 2);
    m.meeting =
            qreal(std::count_if(ratios.begin(), ratios.end(), [need](qreal r) { return r >= need; })) / ratios.size();
    return m;
}

void report(const QString &what, const Measured &m)
{
    qInfo("%-34s %s  least %5.2f  median %5.2f  needs %.1f: %s (%.1f%% of its pixels)", qPrintable(what),
          qPrintable(m.text.name()), m.worst, m.median, m.need, m.worst >= m.need ? "meets" : "falls short in places",
          100 * m.meeting);
}

// The control's text measured against what lies under it: a button's face
// without its text, a label's surroundings with the label hidden.
Measured measureControl(QWidget *form, QWidget *control)
{
    const qreal need = largeText(control->font()) ? 3.0 : 4.5;
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        const QImage with = grabbed(button);
        const QString text = button->text();
        button->setText(QString());
        const QImage without = grabbed(button);
        button->setText(text);
        return measureText(with, without, need);
    }
    const auto area = [form, control] {
        const QImage shot = grabbed(form);
        return shot.copy(onScreen(control, shot.devicePixelRatio()));
    };
    const QImage with = area();
    control->hide();
    const QImage without = area();
    control->show();
    return measureText(with, without, need);
}

} // namespace

class ContrastTest : public QObject
{
    Q_OBJECT

private slots:
    void textsOfTheWindow();
    void textsOfTheNotice();
    void keyboardRing();
    void targetSizes();
};

void ContrastTest::textsOfTheWindow()
{
    FormDriver d;
    // The eight marks in the legend's order, then the window's other texts.
    QList<const char *> names;
    for (const char *mark : legend)
        names << findUse(QLatin1String(mark))->control;
    for (const char *other : { "Label1", "Label8", "Label4", "lblTotaldeAgua", "lblTotal", "Label2", "btnReiniciar" })
        names << other;
    for (const char *name : names) {
        QWidget *control = d.control(name);
        const auto *label = qobject_cast<QLabel *>(control);
        const QString text = label ? label->text() : static_cast<QPushButton *>(control)->text();
        const Measured m = measureControl(d.form(), control);
        QVERIFY2(m.worst > 1, name);
        report(QStringLiteral("%1 \"%2\"").arg(QLatin1String(name), text.section(QLatin1Char('\n'), 0, 0).left(12)), m);
    }
}

void ContrastTest::textsOfTheNotice()
{
    FormDriver d;
    d.clickAndHandle("lblDucha", [](QMessageBox *box) {
        QLabel *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(text);
        const QImage with = grabbed(box);
        text->hide();
        const QImage without = grabbed(box);
        text->show();
        const Measured m = measureText(with, without, largeText(text->font()) ? 3.0 : 4.5);
        report(QStringLiteral("notice's text"), m);
        report(QStringLiteral("notice's OK"), measureControl(box, box->findChild<QPushButton *>()));
        dismissNotice(box, Dismiss::Enter);
    });
}

void ContrastTest::keyboardRing()
{
    // WCAG 1.4.11: the ring against the halos on either side of it, and the
    // outer halo against the room it lies on, round every mark.
    FormDriver d;
    qreal least = 100;
    qreal leastHalo = 100;
    qreal leastRingRoom = 100;
    for (int i = 0; i < 8; ++i) {
        d.pressKey(Qt::Key_Tab);
        const QImage shot = grabbed(d.form());
        const qreal ratio = shot.devicePixelRatio();
        const QRect mark = QApplication::focusWidget()->geometry();
        const QPoint left((mark.left() - FocusRing::Margin) * ratio, mark.center().y() * ratio);
        const QColor outer(shot.pixel(left));
        const QColor ring(shot.pixel(left + QPoint(qRound(FocusRing::HaloWidth * ratio), 0)));
        const QColor inner(shot.pixel(left + QPoint(qRound((FocusRing::HaloWidth + FocusRing::RingWidth) * ratio), 0)));
        const QColor room(shot.pixel(left - QPoint(1, 0)));
        least = qMin(least, qMin(contrast(ring, outer), contrast(ring, inner)));
        leastHalo = qMin(leastHalo, contrast(outer, room));
        leastRingRoom = qMin(leastRingRoom, contrast(ring, room));
    }
    // Reiniciar shows the keyboard in the platform's own way: how many of
    // its pixels change, and how far, when the keyboard leaves it.
    const QRect button = d.control("btnReiniciar")->geometry();
    while (QApplication::focusWidget() != d.control("btnReiniciar"))
        d.pressKey(Qt::Key_Tab);
    const QImage focused = grabbed(d.form());
    d.pressKey(Qt::Key_Tab);
    const QImage unfocused = grabbed(d.form());
    const qreal r = focused.devicePixelRatio();
    int changed = 0;
    qreal most = 1;
    for (int y = button.top() * r; y < (button.bottom() + 1) * r; ++y) {
        for (int x = button.left() * r; x < (button.right() + 1) * r; ++x) {
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                ++changed;
                most = qMax(most, contrast(QColor(focused.pixel(x, y)), QColor(unfocused.pixel(x, y))));
            }
        }
    }
    qInfo("Reiniciar with the keyboard: %d of its %d pixels change, by at most %.2f:1", changed,
          int(button.width() * r * button.height() * r), most);
    QVERIFY(changed > 0);

    qInfo("keyboard ring %s between halos %s: least %.2f (needs 3.0); against the rooms round it: ring least %.2f, "
          "outer halo least %.2f",
          qPrintable(FocusRing::ringColour().name()), qPrintable(FocusRing::haloColour().name()), least, leastRingRoom,
          leastHalo);
    QVERIFY(least >= 3.0);
}

void ContrastTest::targetSizes()
{
    // WCAG 2.5.8 in CSS pixels (the layout's): 24 x 24, or a circle of 24
    // across on the target's middle that meets no other target and no other
    // such circle. The targets: the eight marks and Reiniciar.
    FormDriver d;
    QList<QWidget *> targets{ d.control("btnReiniciar") };
    for (const Use &u : uses)
        targets << d.control(u.control);
    auto undersized = [](const QWidget *w) { return w->width() < 24 || w->height() < 24; };
    for (const QWidget *t : targets) {
        const QPointF centre = QRectF(t->geometry()).center();
        qreal nearestTarget = 1e9;
        bool clear = true;
        for (const QWidget *other : targets) {
            if (other == t)
                continue;
            // The distance from the circle's centre to the other's box.
            const QRectF box = other->geometry();
            const qreal dx = qMax(qMax(box.left() - centre.x(), 0.0), centre.x() - box.right());
            const qreal dy = qMax(qMax(box.top() - centre.y(), 0.0), centre.y() - box.bottom());
            nearestTarget = qMin(nearestTarget, std::hypot(dx, dy));
            const qreal centres = std::hypot(QRectF(other->geometry()).center().x() - centre.x(),
                                             QRectF(other->geometry()).center().y() - centre.y());
            if (std::hypot(dx, dy) < 12 || (undersized(other) && centres < 24))
                clear = false;
        }
        qInfo("%-15s %3d x %2d px  nearest other target %5.1f px from its middle: %s", qPrintable(t->objectName()),
              t->width(), t->height(), nearestTarget,
              !undersized(t)  ? "24 x 24, meets"
                      : clear ? "under 24, meets by spacing"
                              : "falls short");
        QVERIFY2(nearestTarget > 0, qPrintable(t->objectName() + QLatin1String(" overlaps another target")));
    }
}

QTEST_MAIN(ContrastTest)
#include "tst_contrast.moc"
