/*
 * Supplies Qt accessibility interfaces for RefLink and ScaledImage widgets through a factory that
 * installViewAccessibility registers at most once per process. The factory wraps each matching
 * widget in a LinkAccessible built from callbacks on that widget. Because the isLink callback is
 * asked on every query, the role, the linked state and the actions always match the widget's
 * current state. Widgets of any other class get nullptr from the factory.
 */
#include "Views/ViewAccessibility.h"

#include <QAccessibleWidget>
#include <functional>
#include <mutex>

#include "Views/RefLink.h"
#include "Views/ScaledImage.h"

namespace {

// A widget that leads somewhere when it is activated, or plain content of its own role when it
// is not.
class LinkAccessible : public QAccessibleWidget {
public:
    // isLink is called on every role, state, actionNames and doAction query rather than once, so a
    // widget that gains or loses its destination between queries is reported as it is now; an
    // empty name leaves naming to the widget.
    LinkAccessible(QWidget* widget, QAccessible::Role plainRole, std::function<bool()> isLink,
                   QString name, std::function<void()> follow)
        : QAccessibleWidget(widget, plainRole),
          isLink_(std::move(isLink)),
          name_(std::move(name)),
          follow_(std::move(follow)) {}

    // Link while isLink holds, otherwise the plainRole given at construction: StaticText for a
    // RefLink, Graphic for a ScaledImage.
    QAccessible::Role role() const override {
        return isLink_() ? QAccessible::Link : QAccessibleWidget::role();
    }
    QString text(QAccessible::Text kind) const override {
        // A name set on the widget itself wins; name_ is used only when it is non-empty and the
        // widget has no accessible name.
        if (kind == QAccessible::Name && !name_.isEmpty() && widget()->accessibleName().isEmpty())
            return name_;
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = isLink_();
        return state;
    }
    QStringList actionNames() const override {
        // A widget that is not currently a link offers no actions at all.
        return isLink_() ? QStringList{pressAction(), setFocusAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        // Press follows the link only while it is one; every action, press included, is then also
        // handed to the base class.
        if (isLink_() && action == pressAction()) follow_();
        QAccessibleWidget::doAction(action);
    }

private:
    std::function<bool()> isLink_;
    QString name_;
    std::function<void()> follow_;
};

QAccessibleInterface* viewAccessible(const QString& className, QObject* object) {
    // The factory matches by exact class name, so each static_cast is to the class just compared.
    if (className == QLatin1String(RefLink::staticMetaObject.className())) {
        auto* link = static_cast<RefLink*>(object);
        return new LinkAccessible(
            link, QAccessible::StaticText, [link] { return link->destination().has_value(); },
            link->title(), [link] { link->activate(); });
    }
    // No name is passed here, so an image's text comes entirely from the widget.
    if (className == QLatin1String(ScaledImage::staticMetaObject.className())) {
        auto* image = static_cast<ScaledImage*>(object);
        return new LinkAccessible(
            image, QAccessible::Graphic, [image] { return image->isClickable(); }, {},
            [image] { image->click(); });
    }
    return nullptr;
}

}  // namespace

// call_once registers the factory a single time, however many times or from however many threads
// this is called.
void installViewAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(viewAccessible); });
}
