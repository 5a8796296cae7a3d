// Thousands of random mouse and keyboard actions on the real window, checked
// after each one against a model of the total, of the notices it must show
// and of the control that has the keyboard.
// The seed is fixed so that every run checks the same actions; set
// TERVALO_SOAK_SEED to try others and TERVALO_SOAK_ACTIONS to run longer.

#include "formdriver.h"
#include "wateruses.h"

#include "window/unit1.h"

#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QTest>

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void randomUse();
};

namespace {

const char *dismissalName(Dismiss how)
{
    switch (how) {
    case Dismiss::OkButton:
        return "OK";
    case Dismiss::Enter:
        return "Enter";
    case Dismiss::Escape:
        return "Esc";
    case Dismiss::CloseBox:
        return "close box";
    }
    return "?";
}

} // namespace

void SoakTest::randomUse()
{
    const quint32 seed = qEnvironmentVariableIsSet("TERVALO_SOAK_SEED")
            ? quint32(qEnvironmentVariableIntValue("TERVALO_SOAK_SEED"))
            : 20261213u;
    const int actions = qEnvironmentVariableIsSet("TERVALO_SOAK_ACTIONS")
            ? qEnvironmentVariableIntValue("TERVALO_SOAK_ACTIONS")
            : 5000;
    qInfo("seed %u, %d actions", seed, actions);
    QRandomGenerator random(seed);

    FormDriver d;
    QWidget *form = d.form();
    QWidget *button = d.control("btnReiniciar");
    // The keyboard's round: Reiniciar, then the marks in the legend's order.
    QList<QWidget *> round{ button };
    for (const char *mark : legend)
        round << d.control(findUse(QString::fromLatin1(mark))->control);
    const QList<QWidget *> controls = form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QStringList dismissals;
    d.setDismissal([&] {
        const Dismiss how = Dismiss(random.bounded(4));
        dismissals << QString::fromLatin1(dismissalName(how));
        return how;
    });

    // The model: the total, or none since the start or the last reset.
    qint64 total = 0;
    bool counted = false;
    qsizetype keyboardAt = 0; // in the round

    for (int i = 0; i < actions; ++i) {
        QString action;
        QStringList expected;
        QList<SeenNotice> seen;
        dismissals.clear();

        // What a mark's use does, by click or by key: its notice, the tank's
        // past 650, and the keyboard back on the button once they close.
        const auto useMark = [&](const Use *use) {
            total += use->litres;
            counted = true;
            expected << QString::fromUtf8(use->notice);
            if (total >= 650)
                expected << tankNotice;
            keyboardAt = 0;
        };
        const auto resetTotal = [&] {
            total = 0;
            counted = false;
        };

        const int kind = random.bounded(100);
        if (kind < 80) {
            // A click somewhere on a control, or anywhere in the window.
            const int pick = random.bounded(int(controls.size()) + 1);
            const QRect area = pick < controls.size() ? controls[pick]->geometry() : form->rect();
            const QPoint at(area.left() + random.bounded(area.width()), area.top() + random.bounded(area.height()));
            QWidget *target = form->childAt(at);
            const QString name = target ? target->objectName() : QStringLiteral("window");
            action = QStringLiteral("click at %1,%2 (%3)").arg(at.x()).arg(at.y()).arg(name);

            if (const Use *use = findUse(name)) {
                useMark(use);
            } else if (target == button) {
                resetTotal();
                keyboardAt = 0;
            }
            seen = d.clickAt(at);
        } else {
            const int keys[] = { Qt::Key_Space, Qt::Key_Return,  Qt::Key_Enter, Qt::Key_Escape,
                                 Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Left,  Qt::Key_Right };
            const int key = keys[random.bounded(int(std::size(keys)))];
            action = QStringLiteral("key %1 on %2").arg(QKeySequence(key).toString(), round[keyboardAt]->objectName());
            const qsizetype steps = round.size();
            switch (key) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // They press what has the keyboard: the button, or a mark.
                if (keyboardAt == 0)
                    resetTotal();
                else
                    useMark(findUse(round[keyboardAt]->objectName()));
                break;
            case Qt::Key_Tab:
            case Qt::Key_Right:
                keyboardAt = (keyboardAt + 1) % steps;
                break;
            case Qt::Key_Backtab:
            case Qt::Key_Left:
                keyboardAt = (keyboardAt + steps - 1) % steps;
                break;
            }
            seen = d.pressKey(key);
        }

        QStringList shown;
        for (const SeenNotice &n : seen)
            shown << n.text;
        const QString where = QStringLiteral("seed %1, action %2: %3, notices dismissed by %4")
                                      .arg(seed)
                                      .arg(i)
                                      .arg(action, dismissals.join(QLatin1String(", ")));
        QVERIFY2(shown == expected, qPrintable(where + QLatin1String(": notices ") + shown.join(QLatin1String(" | "))));
        const QString want = counted ? QString::number(total) : QStringLiteral("---");
        QVERIFY2(d.total() == want,
                 qPrintable(where + QLatin1String(": total ") + d.total() + QLatin1String(", model ") + want));
        QVERIFY2(!QApplication::activeModalWidget(), qPrintable(where + QLatin1String(": a notice stayed open")));
        QVERIFY2(QApplication::focusWidget() == round[keyboardAt],
                 qPrintable(where + QLatin1String(": the keyboard is on ")
                            + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                           : QStringLiteral("nothing"))
                            + QLatin1String(", model ") + round[keyboardAt]->objectName()));
    }
}

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
