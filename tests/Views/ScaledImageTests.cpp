#include <gtest/gtest.h>

#include <QAccessible>
#include <QPixmap>
#include <QSignalSpy>

#include "Views/ScaledImage.h"

namespace {

// Assistive technology meets a plain image as a picture with nothing to press, and a clickable
// one as a link whose press action clicks it.
TEST(ScaledImageTest, AssistiveTechnologyMeetsAPictureOrALink) {
    const struct {
        bool clickable;
        QAccessible::Role role;
        int clicks;
    } cases[] = {
        {false, QAccessible::Graphic, 0},
        {true, QAccessible::Link, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.clickable);
        QPixmap picture(8, 8);
        picture.fill(Qt::red);
        ScaledImage image(picture);
        image.setAccessibleName("A red square");
        image.setClickable(each.clickable);
        const QSignalSpy clicked(&image, &ScaledImage::clicked);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&image);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), each.role);
        EXPECT_EQ(element->text(QAccessible::Name), "A red square");
        EXPECT_EQ(bool(element->state().linked), each.clickable);
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(clicked.count(), each.clicks);
    }
}

}  // namespace
