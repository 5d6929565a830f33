#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

namespace Platform {

// A widget that holds blocks (the document, a stack of blocks, a quote, a list item). A list's
// items stand in it side by side with the other blocks, without a widget of their own around
// them: assistive technology meets each run of them as one list element among its children.
class MarkdownGroupAccessible : public QAccessibleWidget {
public:
    MarkdownGroupAccessible(QWidget* widget, QAccessible::Role role);
    ~MarkdownGroupAccessible() override;

    QString text(QAccessible::Text kind) const override;
    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // The list element that holds one of this widget's list items.
    QAccessibleInterface* listOf(const QWidget* item) const;

private:
    // A child widget, or a list element (widget is then its first item).
    struct Child {
        QWidget* widget;
        QAccessible::Id list = 0;
    };
    const std::vector<Child>& children() const;
    void forgetLists() const;

    mutable std::vector<Child> children_;
    mutable qsizetype seenChildren_ = -1;
};

// The list element around a run of list items.
class MarkdownListAccessible : public QAccessibleInterface {
public:
    MarkdownListAccessible(QWidget* owner, std::vector<QPointer<QWidget>> items);

    bool contains(const QWidget* item) const;

    bool isValid() const override { return bool(owner_); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return int(items_.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override;

private:
    QPointer<QWidget> owner_;
    std::vector<QPointer<QWidget>> items_;
};

}  // namespace Platform
