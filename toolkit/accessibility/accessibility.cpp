#include "accessibility.h"

#include "toolkit/widgets/clicklabel.h"
#include "toolkit/widgets/picturebox.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QVersionNumber>

namespace {

// A label that acts as a button: named by what it stands for, its letters
// as description, and press as its one action.
class AccessibleClickLabel : public QAccessibleWidget
{
public:
    explicit AccessibleClickLabel(ClickLabel *label)
        : QAccessibleWidget(label, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(QObject*)"));
    }

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        const bool lettersServe = t == QAccessible::Name || t == QAccessible::Description;
        return own.isEmpty() && lettersServe ? label()->text() : own;
    }

    QStringList actionNames() const override { return { pressAction() }; }

    void doAction(const QString &actionName) override
    {
        // Later, from the event loop, as a mouse click comes: the click opens a
        // modal notice, and the caller must have its answer first.
        if (actionName == pressAction())
            label()->clickLater();
    }

private:
    ClickLabel *label() const { return static_cast<ClickLabel *>(widget()); }
};

// A text that names another, as the total's heading names the total: a
// heading, which labels what it names.
class AccessibleHeading : public QAccessibleWidget
{
public:
    explicit AccessibleHeading(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Heading)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        return own.isEmpty() && t == QAccessible::Name ? label()->text() : own;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy())
            found.append({ QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled });
        return found;
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
};

// A notice's button, labelled by the notice's text (the label whose buddy it
// is), which Qt finds only among a button's siblings; otherwise a push button
// as Qt makes it.
class AccessibleNoticeButton : public QAccessibleWidget
{
public:
    explicit AccessibleNoticeButton(QPushButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        return own.isEmpty() && t == QAccessible::Name ? button()->text() : own;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.defaultButton = button()->isDefault();
        s.pressed = button()->isDown();
        return s;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            const auto labels = widget()->window()->findChildren<QLabel *>();
            for (QLabel *label : labels) {
                if (label->buddy() == widget())
                    found.append({ QAccessible::queryAccessibleInterface(label), QAccessible::Label });
            }
        }
        return found;
    }

    QStringList actionNames() const override { return QStringList(pressAction()) + QAccessibleWidget::actionNames(); }

    void doAction(const QString &actionName) override
    {
        // Later, from the event loop: the caller must have its answer before
        // the notice closes.
        if (actionName == pressAction())
            QMetaObject::invokeMethod(button(), &QAbstractButton::click, Qt::QueuedConnection);
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QPushButton *button() const { return static_cast<QPushButton *>(widget()); }
};

// A window read in the order the eye reads it, as its layout lists its
// controls by name (the property readingOrder), rather than in the order
// they were made; what the list leaves out follows in that order.
class AccessibleWindow : public QAccessibleWidget
{
public:
    explicit AccessibleWindow(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    int childCount() const override { return children().size(); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> all = children();
        return index >= 0 && index < all.size() ? all.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(children().indexOf(const_cast<QAccessibleInterface *>(child))) : -1;
    }

private:
    QList<QAccessibleInterface *> children() const
    {
        QList<QAccessibleInterface *> made;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            if (QAccessibleInterface *node = QAccessibleWidget::child(i))
                made << node;
        }
        QList<QAccessibleInterface *> read;
        const QStringList order = widget()->property("readingOrder").toStringList();
        for (const QString &name : order) {
            for (QAccessibleInterface *node : std::as_const(made)) {
                if (node->object() && node->object()->objectName() == name && !read.contains(node))
                    read << node;
            }
        }
        for (QAccessibleInterface *node : std::as_const(made)) {
            if (!read.contains(node))
                read << node;
        }
        return read;
    }
};

// A text told to screen readers as a notification of the window's, never
// drawn: an accessible object of its own over a plain object.
class AccessibleNote : public QAccessibleObject
{
public:
    explicit AccessibleNote(QObject *holder, QWidget *window)
        : QAccessibleObject(holder)
        , m_window(window)
    {
    }

    void setText(const QString &text) { m_text = text; }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_window); }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_text : QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QWidget *m_window;
    QString m_text;
};

} // namespace

void sayNewDescription(QWidget *focused)
{
    // From Qt 6.8 on, the bridge sends a changed description's text, which a
    // screen reader says for the control that has the keyboard. Before, it
    // sends only which object changed, and Orca says nothing.
    static const bool bridgeSaysIt = QLibraryInfo::version() >= QVersionNumber(6, 8);
    if (bridgeSaysIt || !QAccessible::isActive())
        return;
    QWidget *window = focused->window();
    auto *holder = window->findChild<QObject *>(QStringLiteral("accessibleNote"), Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QObject(window);
        holder->setObjectName(QStringLiteral("accessibleNote"));
        QAccessible::registerAccessibleInterface(new AccessibleNote(holder, window));
    }
    auto *note = static_cast<AccessibleNote *>(QAccessible::queryAccessibleInterface(holder));
    note->setText(focused->accessibleDescription());
    QAccessibleEvent shown(note, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

namespace {

// Whether a label that names another is a heading.
bool s_withHeadings = false;

QAccessibleInterface *toolkitAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClickLabel")) {
        auto *label = static_cast<ClickLabel *>(object);
        if (label->isPressable())
            return new AccessibleClickLabel(label);
        // Labels that only inform stay labels, as Qt makes them, but one
        // that names another.
        return label->buddy() && s_withHeadings ? new AccessibleHeading(label) : nullptr;
    }
    if (className == QLatin1String("QPushButton")) {
        auto *button = static_cast<QPushButton *>(object);
        if (qobject_cast<QMessageBox *>(button->window()))
            return new AccessibleNoticeButton(button);
        return nullptr;
    }
    if (className == QLatin1String("PictureBox"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    // A plain widget as a main window is a frame, with the window's title as
    // its name, as screen readers expect of an application's window.
    if (className == QLatin1String("QWidget")) {
        auto *widget = static_cast<QWidget *>(object);
        if (widget->isWindow())
            return new AccessibleWindow(widget);
    }
    return nullptr;
}

} // namespace

void installToolkitAccessibility(bool withHeadings)
{
    s_withHeadings = withHeadings;
    QAccessible::installFactory(toolkitAccessible);
}
