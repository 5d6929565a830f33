#pragma once

#include <QLayout>
#include <memory>

namespace Platform {

// Holds one item inside leading, trailing, top and bottom spacing (a block quote's indent),
// and gives up the sideways spacing where it would leave the item narrower than a readable
// width: quotes nested deeply in a narrow view keep their text visible and inside the view.
class MarkdownIndentLayout : public QLayout {
public:
    // `readableWidth`: the narrowest the item gets while there is indent left to give up.
    MarkdownIndentLayout(QMargins indent, int readableWidth);
    ~MarkdownIndentLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return item_ ? 1 : 0; }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // The leading and trailing spacing at a width.
    std::pair<int, int> sideways(int width) const;

    std::unique_ptr<QLayoutItem> item_;
    QMargins indent_;
    int readableWidth_;
};

}  // namespace Platform
