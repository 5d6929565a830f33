#include "Platform/Markdown/MarkdownAccessibility.h"

#include <QAccessibleWidget>
#include <mutex>

#include "Platform/Markdown/MarkdownBlocks.h"
#include "Platform/Markdown/MarkdownGroupAccessible.h"
#include "Platform/Markdown/MarkdownTable.h"
#include "Platform/Markdown/MarkdownTableAccessible.h"
#include "Platform/Markdown/MarkdownTextAccessible.h"
#include "Platform/Markdown/MarkdownTextBlock.h"

namespace Platform {

namespace {

// A task's check box: checked or not, and read-only, with no action that would change it.
class MarkdownTaskBoxAccessible : public QAccessibleWidget {
public:
    explicit MarkdownTaskBoxAccessible(MarkdownTaskBox* box)
        : QAccessibleWidget(box, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = static_cast<const MarkdownTaskBox*>(widget())->isDone();
        state.readOnly = true;
        return state;
    }
};

bool named(const char* className, const QString& asked) {
    return asked == QLatin1String(className);
}

// Documents hold thousands of blocks, and the widgets' own factory compares every class name
// against each widget class it knows before it settles on a plain widget's interface: this one
// answers for the blocks at once.
QAccessibleInterface* markdownBlockAccessible(const QString& className, QObject* object) {
    if (named(MarkdownTextBlock::staticMetaObject.className(), className))
        return new MarkdownTextAccessible(static_cast<MarkdownTextBlock*>(object));
    if (named(MarkdownContainer::staticMetaObject.className(), className)) {
        const bool item = object->objectName() == QLatin1String("listItem");
        return new MarkdownGroupAccessible(static_cast<QWidget*>(object),
                                           item ? QAccessible::ListItem : QAccessible::Grouping);
    }
    if (named(MarkdownTaskBox::staticMetaObject.className(), className))
        return new MarkdownTaskBoxAccessible(static_cast<MarkdownTaskBox*>(object));
    if (named(MarkdownTable::staticMetaObject.className(), className))
        return new MarkdownTableAccessible(static_cast<MarkdownTable*>(object));
    // The stacks of blocks, the document's among them, are plain widgets.
    if (className == QLatin1String("QWidget") &&
        (object->objectName() == QLatin1String("blockStack") ||
         object->objectName() == QLatin1String("markdownContent")))
        return new MarkdownGroupAccessible(static_cast<QWidget*>(object), QAccessible::Client);
    return nullptr;
}

}  // namespace

void installMarkdownAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(markdownBlockAccessible); });
}

}  // namespace Platform
