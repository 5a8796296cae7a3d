#include "pagelayer.h"
#include "toolkit/widgets/pageshared_wasm.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

using emscripten::val;

namespace {

PageLayer *s_layer = nullptr;

// The page's indexes for what is none of the window's elements, as
// tervalo-layer.js has them.
constexpr int noticeButton = -1;
constexpr int noFocus = -2;

// What the page makes of each role; the rest only holds others.
const char *pageRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
        return "button";
    case QAccessible::Graphic:
        return "image";
    case QAccessible::StaticText:
        return "text";
    case QAccessible::Heading:
        return "heading";
    default:
        return nullptr;
    }
}

// A place on the window, in its own pixels (the page's canvas is exactly it).
val box(const QRect &rect)
{
    val place = val::object();
    place.set("x", rect.x());
    place.set("y", rect.y());
    place.set("width", rect.width());
    place.set("height", rect.height());
    return place;
}

QRect onScreen(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Makes Qt's event loop come round once more, from the browser's own loop.
// Qt's loop in a page can go to sleep with an event posted while it was
// handling others (a press's own click, a notice's focus), which then waits
// for the next input: after the page is told or asks something, the loop
// is woken once more.
void wakeSoon()
{
    emscripten_async_call(
            [](void *) {
                if (QAbstractEventDispatcher *loop = QCoreApplication::eventDispatcher())
                    loop->wakeUp();
            },
            nullptr, 0);
}

// The window is whole once it is drawn with the keyboard in it: the first
// frame painted after it is active, the keyboard's ring included. Should it
// never take the keyboard, this long after it is shown, in milliseconds.
constexpr int latestWhole = 1500;

bool inWindow(QObject *object, const QWidget *form)
{
    return object->isWidgetType() && static_cast<QWidget *>(object)->window() == form;
}

// As a click is: nothing reaches a window that a notice holds.
bool blocked(const QWidget *widget)
{
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != widget->window();
}

// The window's first and last stops for Tab, by the page's index: a page
// inside another's frame hands the keyboard back to the outer page past
// them. The window's round of Tab begins where its keyboard began, at
// start; Qt's own order goes round from there.
val stops(QWidget *start, const QList<QPointer<QWidget>> &elements)
{
    val first = val::null();
    val last = val::null();
    QWidget *widget = start;
    do {
        const int index = elements.indexOf(widget);
        if (index >= 0 && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled()) {
            if (first.isNull())
                first = val(index);
            last = val(index);
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != start);
    val ends = val::object();
    ends.set("first", first);
    ends.set("last", last);
    return ends;
}

} // namespace

void PageLayer::attach(QWidget *form)
{
    if (!s_layer)
        s_layer = new PageLayer(form);
}

PageLayer::PageLayer(QWidget *form)
    : QObject(form)
    , m_form(form)
{
    // The window's elements, in the order screen readers meet them.
    QList<QAccessibleInterface *> pending{ QAccessible::queryAccessibleInterface(form) };
    while (!pending.isEmpty()) {
        QAccessibleInterface *node = pending.takeFirst();
        if (!node)
            continue;
        if (pageRole(node->role()) && node->object()->isWidgetType()) {
            m_elements << static_cast<QWidget *>(node->object());
            continue;
        }
        QList<QAccessibleInterface *> children;
        for (int i = 0; i < node->childCount(); ++i)
            children << node->child(i);
        pending = children + pending;
    }
    m_start = form->focusWidget();
    qApp->installEventFilter(this);
    // Nothing is described before the window is whole: whatever changes
    // before is in the first description.
    m_pending = true;
    if (form->isActiveWindow())
        activated();
    emscripten_async_call(
            [](void *) {
                if (s_layer)
                    s_layer->shownWhole();
            },
            nullptr, latestWhole);
}

// Gone with the window: the page's presses then find nothing to press.
PageLayer::~PageLayer()
{
    s_layer = nullptr;
}

bool PageLayer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (watched == m_form)
            activated();
        break;
    // Whatever is drawn anew may say something new; the keyboard may have
    // moved; a notice may have opened or closed.
    case QEvent::Paint:
        if (m_active && inWindow(watched, m_form))
            shownWhole();
        describeLater();
        break;
    case QEvent::FocusIn:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
    case QEvent::Move:
        describeLater();
        break;
    default:
        break;
    }
    return false;
}

void PageLayer::activated()
{
    if (m_active)
        return;
    m_active = true;
    // The frame that follows is the whole window, whether or not anything
    // in it changes with the keyboard.
    m_form->update();
}

void PageLayer::shownWhole()
{
    if (m_whole)
        return;
    m_whole = true;
    // Described once the frame being painted is on the canvas: the page
    // shows the window with its layer, ready for presses, from the next.
    describeAfter(0);
}

void PageLayer::describeLater()
{
    if (m_pending)
        return;
    m_pending = true;
    describeAfter(0);
}

void PageLayer::describeAfter(int delay)
{
    // From the browser's loop, not Qt's, which may be waiting in a notice:
    // describing only reads the window.
    emscripten_async_call(
            [](void *) {
                if (s_layer)
                    s_layer->describe();
            },
            nullptr, delay);
}

void PageLayer::describe()
{
    m_pending = false;
    const val page = pageShared("layer");
    if (!m_form || page.isUndefined())
        return;
    const QPoint origin = m_form->mapToGlobal(QPoint(0, 0));
    auto *notice = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // Between a notice and the window's coming back to the front, the
    // control the window gives the keyboard to.
    QWidget *focused = QApplication::focusWidget();
    if (!notice && (!focused || focused->window() != m_form))
        focused = m_form->focusWidget();

    val elements = val::array();
    int focus = noFocus;
    for (int i = 0; i < m_elements.size(); ++i) {
        QWidget *widget = m_elements.at(i);
        QAccessibleInterface *node = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
        if (!node)
            continue;
        val element = box(node->rect().translated(-origin));
        element.set("role", pageRole(node->role()));
        element.set("name", node->text(QAccessible::Name).toStdString());
        element.set("description", node->text(QAccessible::Description).toStdString());
        element.set("hidden", !widget->isVisible());
        elements.call<void>("push", element);
        if (widget == focused)
            focus = i;
    }

    val state = val::object();
    state.set("elements", elements);
    state.set("notice", val::null());
    if (notice != m_notice.data()) {
        m_notice = notice;
        m_notices += notice ? 1 : 0;
    }
    if (notice) {
        val shown = box(notice->frameGeometry().translated(-origin));
        shown.set("serial", m_notices);
        shown.set("title", notice->windowTitle().toStdString());
        shown.set("text", notice->text().toStdString());
        if (auto *text = notice->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            shown.set("textBox", box(onScreen(text).translated(-origin)));
        if (QPushButton *ok = notice->defaultButton()) {
            shown.set("button", ok->text().toStdString());
            shown.set("buttonBox", box(onScreen(ok).translated(-origin)));
            if (ok == focused)
                focus = noticeButton;
        }
        state.set("notice", shown);
    }
    state.set("focus", focus);
    state.set("stops", stops(m_start ? m_start.data() : m_form.data(), m_elements));
    page.call<void>("update", state);
    wakeSoon();
}

QWidget *PageLayer::target(int index) const
{
    if (index == noticeButton) {
        auto *notice = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        return notice ? notice->defaultButton() : nullptr;
    }
    return index >= 0 && index < m_elements.size() ? m_elements.at(index).data() : nullptr;
}

void PageLayer::press(int index)
{
    if (!s_layer)
        return;
    QMetaObject::invokeMethod(
            s_layer,
            [index] {
                QWidget *widget = s_layer->target(index);
                if (!widget || blocked(widget))
                    return;
                // The press screen readers are offered on the desktop.
                QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
                QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
                if (actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction())) {
                    actions->doAction(QAccessibleActionInterface::pressAction());
                    wakeSoon();
                }
            },
            Qt::QueuedConnection);
    wakeSoon();
}

void PageLayer::focus(int index)
{
    if (!s_layer)
        return;
    QMetaObject::invokeMethod(
            s_layer,
            [index] {
                QWidget *widget = s_layer->target(index);
                if (!widget || blocked(widget) || !(widget->focusPolicy() & Qt::TabFocus))
                    return;
                widget->activateWindow();
                widget->setFocus(Qt::TabFocusReason);
                s_layer->describeLater();
            },
            Qt::QueuedConnection);
    wakeSoon();
}

EMSCRIPTEN_BINDINGS(tervalo_page_layer)
{
    emscripten::function("tervaloLayerPress", &PageLayer::press);
    emscripten::function("tervaloLayerFocus", &PageLayer::focus);
}
