#pragma once

#include <QLayout>
#include <memory>

namespace Platform {

// Holds one item inside leading, trailing, top and bottom spacing (a quote's or a list item's
// indent), and gives up the sideways spacing where it would leave the item narrower than a
// readable width: quotes and lists nested deeply in a narrow view keep their text readable
// and inside the view. A list item's marker stands in the leading space, beside the item.
class MarkdownIndentLayout : public QLayout {
public:
    // `readableWidth`: the narrowest the item gets while there is indent left to give up.
    MarkdownIndentLayout(QMargins indent, int readableWidth);
    ~MarkdownIndentLayout() override;

    // The marker goes at the top of the leading space, `gap` away from the item, on the side
    // of the item; it shows only while the indent left holds it.
    void setMarker(QLayoutItem* marker, int gap);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(bool(item_)) + int(bool(marker_)); }

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // The leading and trailing spacing at a width.
    std::pair<int, int> sideways(int width) const;
    // The height of the item and its marker between the top and bottom spacing.
    int innerHeight(int itemHeight) const;

    std::unique_ptr<QLayoutItem> item_;
    std::unique_ptr<QLayoutItem> marker_;
    QMargins indent_;
    int readableWidth_;
    int gap_ = 0;
};

}  // namespace Platform
