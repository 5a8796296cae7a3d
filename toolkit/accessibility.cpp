#include "accessibility.h"

#include "clicklabel.h"
#include "picturebox.h"

#include <QAccessibleWidget>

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

} // namespace

QAccessibleInterface *toolkitAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClickLabel")) {
        auto *label = static_cast<ClickLabel *>(object);
        // Labels that only inform stay labels, as Qt makes them.
        return label->isPressable() ? new AccessibleClickLabel(label) : nullptr;
    }
    if (className == QLatin1String("PictureBox"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}
