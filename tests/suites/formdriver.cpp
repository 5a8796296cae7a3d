#include "formdriver.h"

#include "toolkit/application/application.h"
#include "window/unit1.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

namespace {

QtMessageHandler s_previousHandler = nullptr;

// The offscreen platform warns about window hints it cannot pass on.
void quietOffscreenHints(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.contains(QLatin1String("does not support propagateSizeHints")))
        s_previousHandler(type, context, message);
}

} // namespace

FormDriver::FormDriver()
{
    if (!s_previousHandler)
        s_previousHandler = qInstallMessageHandler(quietOffscreenHints);
    // Each test starts as a fresh program would: total zero, a new window.
    CONTADOR_AGUA = 0;
    Application::initialize();
    Application::createForm(Form1);
    m_form = Form1;
    m_form->show();
    m_form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_form))
        qWarning("main window did not become active");

    // Every turn of the event loop looks for a notice.
    m_poll.setInterval(0);
    connect(&m_poll, &QTimer::timeout, this, &FormDriver::poll);
}

FormDriver::~FormDriver()
{
    delete m_form;
    Form1 = nullptr;
}

QWidget *FormDriver::control(const char *name) const
{
    auto *w = m_form->findChild<QWidget *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control named %s", name);
    return w;
}

QString FormDriver::total() const
{
    return static_cast<QLabel *>(control("lblTotal"))->text();
}

QList<SeenNotice> FormDriver::clickAt(QPoint windowPos, Dismiss how)
{
    m_how = how;
    watch([&] { QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, windowPos); });
    return m_seen;
}

QList<SeenNotice> FormDriver::click(const char *name, Dismiss how)
{
    QWidget *w = control(name);
    return clickAt(w->mapTo(m_form, w->rect().center()), how);
}

QList<SeenNotice> FormDriver::pressKey(int key, Dismiss how)
{
    m_how = how;
    watch([&] { QTest::keyClick(m_form->windowHandle(), Qt::Key(key)); });
    return m_seen;
}

QList<SeenNotice> FormDriver::pressAction(const char *name, Dismiss how)
{
    m_how = how;
    QAccessibleInterface *control = QAccessible::queryAccessibleInterface(this->control(name));
    watch([&] {
        control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press comes from the event loop, as a click does.
        QCoreApplication::processEvents();
    });
    return m_seen;
}

void FormDriver::clickAndHandle(const char *name, const std::function<void(QMessageBox *)> &handle)
{
    m_handle = handle;
    QWidget *w = control(name);
    watch([&] { QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, w->mapTo(m_form, w->rect().center())); });
    m_handle = nullptr;
}

void FormDriver::watch(const std::function<void()> &act)
{
    m_seen.clear();
    m_poll.start();
    act();
    // A notice does not wait: the ones a press opens come one after the
    // other while the event loop runs, and the press is done once the last
    // is closed.
    QCoreApplication::processEvents();
    if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 10000))
        qWarning("a notice stayed open");
    // and each closed notice gone from the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_poll.stop();
}

void FormDriver::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("seen").toBool())
        return;
    box->setProperty("seen", true);

    SeenNotice n;
    n.title = box->windowTitle();
    n.text = box->text();
    n.totalWhileOpen = total();
    const QList<QAbstractButton *> buttons = box->buttons();
    n.buttonCount = buttons.size();
    n.okButton = buttons.size() == 1 && buttons.first()->text() == QLatin1String("OK")
            && box->buttonRole(buttons.first()) == QMessageBox::AcceptRole;
    n.noIcon = box->icon() == QMessageBox::NoIcon && box->iconPixmap().isNull();
    n.ownedByMainWindow = box->parentWidget() == m_form;
    n.modal = box->isModal();
    m_seen.append(n);

    if (m_handle)
        m_handle(box);
    else
        dismissNotice(box, m_choose ? m_choose() : m_how);
}

void dismissNotice(QMessageBox *box, Dismiss how)
{
    switch (how) {
    case Dismiss::OkButton: {
        QAbstractButton *ok = box->buttons().constFirst();
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        break;
    }
    case Dismiss::Enter:
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        break;
    case Dismiss::Escape:
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
        break;
    case Dismiss::CloseBox:
        // What the window manager's close box asks of a window.
        box->windowHandle()->close();
        break;
    }
}

QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect onScreen(const QWidget *control, qreal ratio)
{
    return QRect(QPointF(control->pos() * ratio).toPoint(), (QSizeF(control->size()) * ratio).toSize());
}
