#include "Platform/Markdown/MarkdownAccessibility.h"

#include <QAccessibleWidget>
#include <mutex>

#include "Platform/Markdown/MarkdownBlocks.h"
#include "Platform/Markdown/MarkdownTextBlock.h"

namespace Platform {

namespace {

// Reads the name from the block when asked, rather than the block announcing each new text.
class MarkdownBlockAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            if (const auto* text = qobject_cast<const MarkdownTextBlock*>(object()))
                return text->plainText();
            if (const auto* container = qobject_cast<const MarkdownContainer*>(object()))
                return container->marker();
        }
        return QAccessibleWidget::text(kind);
    }
};

// Documents hold thousands of blocks, and the widgets' own factory compares every class name
// against each widget class it knows before it settles on a plain widget's interface: this one
// answers for the blocks at once.
QAccessibleInterface* markdownBlockAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(MarkdownTextBlock::staticMetaObject.className()) ||
        className == QLatin1String(MarkdownContainer::staticMetaObject.className()))
        return new MarkdownBlockAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void installMarkdownAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(markdownBlockAccessible); });
}

}  // namespace Platform
