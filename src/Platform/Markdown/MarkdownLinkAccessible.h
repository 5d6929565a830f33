#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

namespace Platform {

class MarkdownTextBlock;

// One link inside a text block: an element of its own that says where it leads, takes the
// focus and is followed by its press action, as by a click.
class MarkdownLinkAccessible : public QAccessibleInterface,
                               public QAccessibleActionInterface,
                               public QAccessibleHyperlinkInterface {
public:
    MarkdownLinkAccessible(MarkdownTextBlock* block, int index);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    QString anchor() const override;
    QString anchorTarget() const override;
    int startIndex() const override;
    int endIndex() const override;

private:
    QPointer<MarkdownTextBlock> block_;
    int index_;
};

}  // namespace Platform
