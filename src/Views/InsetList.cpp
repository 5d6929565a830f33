/*
 * Builds a vertical list of titled sections. Each addSection call puts a header label and a RowBox
 * into the outer layout, ahead of a trailing stretch. addRow wraps a widget in a padded holder
 * inside that section's box. RowBox paints its own rounded background and the alternate-colour
 * stripes behind odd holders, so rows need no background of their own. Section indices are
 * positions in sections_, handed out in the order sections are added. An index passed to addRow,
 * header or rows must be one that addSection returned.
 */
#include "Views/InsetList.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Platform/Widgets/Surface.h"
#include "Views/ViewStyle.h"

namespace {

// The rounded box of one section; paints every other row's background.
class RowBox : public QWidget {
public:
    explicit RowBox(QWidget* parent = nullptr) : QWidget(parent), layout_(new QVBoxLayout(this)) {
        layout_->setContentsMargins(0, 4, 0, 4);
        layout_->setSpacing(0);
    }
    // The holder gives the row its 10 by 5 pixel inset. The row itself is kept separately so that
    // rows() returns the caller's widgets, not the holders.
    void addRow(QWidget* row) {
        auto* holder = new QWidget;
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(10, 5, 10, 5);
        holderLayout->addWidget(row);
        // Every other row is drawn in the alternate colour (paintEvent).
        Platform::markSurface(holder,
                              holders_.size() % 2 ? QPalette::AlternateBase : QPalette::Base);
        layout_->addWidget(holder);
        rows_ << row;
        holders_ << holder;
    }
    const QList<QWidget*>& rows() const { return rows_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        // The half-pixel inset keeps the 1-pixel outline inside the widget's rect. Clipping to the
        // rounded path makes the stripes follow the corners.
        box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setClipPath(box);
        painter.fillPath(box, palette().color(QPalette::Base));
        // Holders 1, 3, 5 and so on get the stripe, matching the AlternateBase mark set in addRow;
        // with three rows only index 1 is filled.
        for (qsizetype i = 1; i < holders_.size(); i += 2)
            painter.fillRect(QRect(0, holders_[i]->y(), width(), holders_[i]->height()),
                             palette().color(QPalette::AlternateBase));
        // Clipping is lifted before the outline is stroked, because half of the pen lies outside
        // the path and would otherwise be cut off.
        painter.setClipping(false);
        // The outline is the text colour at 12% opacity, so it follows the palette.
        QColor line = palette().color(QPalette::WindowText);
        line.setAlphaF(0.12f);
        painter.setPen(line);
        painter.drawPath(box);
    }

private:
    QVBoxLayout* layout_;
    QList<QWidget*> rows_;
    QList<QWidget*> holders_;
};

}  // namespace

InsetList::InsetList(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    setObjectName("insetList");
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);
    // The stretch always stays last; addSection inserts before it, so sections pack at the top.
    layout_->addStretch();
}

int InsetList::addSection(const QString& header) {
    auto* label = ViewStyle::secondaryLabel(header);
    label->setObjectName("sectionHeader");
    label->setFont(ViewStyle::scaledFont(font(), 0.92, QFont::DemiBold));
    auto* box = new RowBox;
    // Before the closing stretch; a gap above every header but the first.
    const int at = layout_->count() - 1;
    if (!sections_.isEmpty()) layout_->insertSpacing(at, 10);
    layout_->insertWidget(layout_->count() - 1, label);
    layout_->insertWidget(layout_->count() - 1, box);
    sections_ << Section{label, box};
    return int(sections_.size()) - 1;
}

void InsetList::addRow(int section, QWidget* row) {
    // The box is stored as a QWidget and cast back; addSection creates every box as a RowBox.
    static_cast<RowBox*>(sections_.at(section).box)->addRow(row);
}

QString InsetList::header(int section) const {
    return sections_.at(section).header->text();
}

QList<QWidget*> InsetList::rows(int section) const {
    return static_cast<RowBox*>(sections_.at(section).box)->rows();
}
