/*
 * Draws the badge into a transparent pixmap of twice the logical size. The width is found by
 * measuring both text lines in the given font; a painter scaled by 2 then draws the pill, three
 * trees, the heart and the two lines in logical units. The constants below are logical pixels. The
 * text column starts after the padding, the tree area and the spacing, so changing one of these
 * shifts everything to its right.
 */
#include "Views/MadeForYouBadge.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int height = 52;
constexpr int padding = 14;
constexpr int treesWidth = 40;
constexpr int heartSize = 12;
constexpr int spacing = 8;

// The font is taken by value, so the caller's font stays unchanged; a pixel size lets the text fit
// the fixed 52-pixel height.
QFont sized(QFont font, int pixels, QFont::Weight weight) {
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// base is the trunk's bottom centre. The trunk is 3 by 4, and the crown's wide edge sits 3 above
// base, so it overlaps the trunk by 1. The brush is left set to the crown's colour.
void drawTree(QPainter& painter, QPointF base, double treeHeight, const QColor& color) {
    const double width = treeHeight * 0.62;
    painter.setBrush(QColor(92, 64, 51));
    painter.drawRect(QRectF(base.x() - 1.5, base.y() - 4, 3, 4));
    QPainterPath crown;
    crown.moveTo(base.x(), base.y() - treeHeight);
    crown.lineTo(base.x() + width / 2, base.y() - 3);
    crown.lineTo(base.x() - width / 2, base.y() - 3);
    crown.closeSubpath();
    painter.setBrush(color);
    painter.drawPath(crown);
}

// Two cubic curves run from the bottom tip up to a dip at 28% of the height, one for each lobe.
// Control points a little outside the box widen the lobes, so the shape can spill slightly past
// box.
void drawHeart(QPainter& painter, QRectF box) {
    QPainterPath heart;
    const double w = box.width();
    const double h = box.height();
    heart.moveTo(box.left() + w / 2, box.bottom());
    heart.cubicTo(box.left() - w * 0.1, box.top() + h * 0.55, box.left() + w * 0.1,
                  box.top() - h * 0.1, box.left() + w / 2, box.top() + h * 0.28);
    heart.cubicTo(box.right() - w * 0.1, box.top() - h * 0.1, box.right() + w * 0.1,
                  box.top() + h * 0.55, box.left() + w / 2, box.bottom());
    painter.setBrush(QColor(255, 112, 112));
    painter.drawPath(heart);
}

}  // namespace

QPixmap madeForYouBadge(const QFont& font) {
    const QFont title = sized(font, 18, QFont::Bold);
    const QFont line = sized(font, 13, QFont::Normal);
    const QString titleText = QCoreApplication::translate("MadeForYouPartial", "Made for you");
    const QString lineText = QCoreApplication::translate("MadeForYouPartial", "with care");
    const int titleWidth = QFontMetrics(title).horizontalAdvance(titleText);
    // The title line also carries the heart and a 6-pixel gap; the wider of the two lines sets the
    // column's width.
    const int textWidth =
        std::max(heartSize + 6 + titleWidth, QFontMetrics(line).horizontalAdvance(lineText));
    const int width = padding + treesWidth + spacing + textWidth + padding + 4;

    // The pixel count is doubled, and scale(2, 2) below lets every drawing call use logical units.
    QPixmap badge(2 * width, 2 * height);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(2, 2);

    QLinearGradient fill(0, 0, width, 0);
    fill.setColorAt(0, QColor(38, 74, 58));
    fill.setColorAt(1, QColor(33, 52, 82));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // A corner radius of half the height gives fully round ends.
    painter.drawRoundedRect(QRectF(0, 0, width, height), height / 2.0, height / 2.0);

    // The trees stand 12 above the bottom, at x offsets 9, 20 and 31 inside the 40-pixel tree
    // area; the tallest one stands 2 higher.
    const double ground = height - 12;
    drawTree(painter, {padding + 9.0, ground}, 22, QColor(110, 190, 130));
    drawTree(painter, {padding + 20.0, ground - 2}, 30, QColor(74, 160, 104));
    drawTree(painter, {padding + 31.0, ground}, 20, QColor(92, 176, 118));

    const int textLeft = padding + treesWidth + spacing;
    const QFontMetrics titleMetrics(title);
    // The title's baseline sits 8 below the top. The heart's top is aligned to the cap height, 1
    // pixel lower.
    const int titleBaseline = 8 + titleMetrics.ascent();
    drawHeart(painter, QRectF(textLeft, titleBaseline - titleMetrics.capHeight() + 1, heartSize,
                              heartSize * 0.9));
    painter.setPen(Qt::white);
    painter.setFont(title);
    painter.drawText(QPointF(textLeft + heartSize + 6, titleBaseline), titleText);
    painter.setPen(QColor(226, 236, 232));
    painter.setFont(line);
    // The second line sits 6 below the title's baseline plus its own ascent.
    painter.drawText(QPointF(textLeft, titleBaseline + 6 + QFontMetrics(line).ascent()), lineText);
    return badge;
}
