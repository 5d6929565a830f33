/*
 * Draws the onboarding's bottom bar: Back at the left, progress circles in the centre and Next or
 * Finish at the right, on a three-column grid whose outer columns stretch equally. follow reads
 * the flow after every changed signal and sets the labels, visibility and Next's enabled state, so
 * the bar keeps no state apart from the flow. OnboardingProgressCircles fills one circle for each
 * step up to the current one and outlines the rest.
 */
#include "Views/OnboardingNavPartial.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

#include "Views/OnboardingFlow.h"
#include "Views/ViewStyle.h"

namespace {

constexpr int circleSize = 10;
constexpr int circleSpacing = 5;

// A label shown as written: "&" is no mnemonic marker here.
QString buttonText(QString label) {
    // Doubling each "&" keeps it literal in the button title.
    return label.replace('&', "&&");
}

}  // namespace

OnboardingProgressCircles::OnboardingProgressCircles(QWidget* parent) : QWidget(parent) {
    // The fixed policy makes the widget always take its size hint, which setProgress changes.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OnboardingProgressCircles::setProgress(int current, int total) {
    current_ = current;
    total_ = total;
    setAccessibleName(tr("Progress: %1 / %2").arg(current).arg(total));
    // updateGeometry makes the layout ask for the new size hint when the number of steps changes.
    updateGeometry();
    update();
}

QSize OnboardingProgressCircles::sizeHint() const {
    // Example: 4 steps give 4 × 10 + 3 × 5 = 55 by 10, and 0 steps give 0 by 10.
    return {total_ * circleSize + qMax(0, total_ - 1) * circleSpacing, circleSize};
}

void OnboardingProgressCircles::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gray(142, 142, 147);
    // This centres the row of circles vertically when the widget is taller than a circle.
    const int top = (height() - circleSize) / 2;
    for (int step = 1; step <= total_; ++step) {
        const QRectF circle((step - 1) * (circleSize + circleSpacing), top, circleSize, circleSize);
        if (step <= current_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(gray);
            painter.drawEllipse(circle);
        } else {
            painter.setPen(QPen(gray, 1.2));
            painter.setBrush(Qt::NoBrush);
            // The outline is inset by half of its 1.2 pen width, so the stroke stays within the
            // same 10-pixel square as a filled circle.
            painter.drawEllipse(circle.adjusted(0.6, 0.6, -0.6, -0.6));
        }
    }
}

OnboardingNavPartial::OnboardingNavPartial(OnboardingFlow& flow, QWidget* parent)
    : QWidget(parent),
      flow_(flow),
      back_(new QPushButton),
      progress_(new OnboardingProgressCircles),
      next_(new QPushButton),
      finish_(new QPushButton(tr("Finish"))) {
    setObjectName("onboardingNav");
    back_->setObjectName("back");
    next_->setObjectName("next");
    finish_->setObjectName("finish");
    ViewStyle::makeBordered(back_);
    ViewStyle::makeBordered(next_);
    ViewStyle::makeProminent(finish_);

    // Hidden, Back still holds its cell's width, so the circles stay centred.
    QSizePolicy keepsWidth = back_->sizePolicy();
    keepsWidth.setRetainSizeWhenHidden(true);
    back_->setSizePolicy(keepsWidth);

    auto* trailing = new QHBoxLayout;
    trailing->setContentsMargins(0, 0, 0, 0);
    trailing->addStretch();
    trailing->addWidget(next_);
    trailing->addWidget(finish_);

    auto* grid = new QGridLayout(this);
    const int padding = ViewStyle::defaultPadding;
    grid->setContentsMargins(padding, padding, padding, padding);
    grid->addWidget(back_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(progress_, 0, 1, Qt::AlignCenter);
    grid->addLayout(trailing, 0, 2);
    // Equal stretch on columns 0 and 2 keeps column 1, the circles, in the middle of the bar.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    connect(back_, &QPushButton::clicked, this, [this] { flow_.goToPreviousStep(); });
    connect(next_, &QPushButton::clicked, this, [this] {
        // The step check stops Next from moving past the last step, even though follow also hides
        // Next there.
        if (flow_.canAdvance() && flow_.currentStepNo() < flow_.numberOfSteps())
            flow_.goToNextStep();
    });
    // The window that holds the button is the one the user is finishing.
    connect(finish_, &QPushButton::clicked, this, [this] { window()->close(); });
    connect(&flow_, &OnboardingFlow::changed, this, &OnboardingNavPartial::follow);
    // Called once here so the bar shows the flow's current step before any change arrives.
    follow();
}

void OnboardingNavPartial::follow() {
    const int current = flow_.currentStepNo();
    const bool last = current >= flow_.numberOfSteps();
    back_->setText(buttonText(flow_.currentPrevButtonLabel()));
    // Back appears only from step 2 on; at step 1 it is hidden but keeps its width.
    back_->setVisible(current >= 2);
    progress_->setProgress(current, flow_.numberOfSteps());
    next_->setText(buttonText(flow_.currentNextButtonLabel()));
    next_->setVisible(!last);
    // Next is disabled at the unresolved issue's step and beyond, following canAdvance.
    next_->setEnabled(flow_.canAdvance());
    finish_->setVisible(last);
}

void OnboardingNavPartial::paintEvent(QPaintEvent*) {
    // The divider along the bar's top edge.
    QPainter painter(this);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.15f);
    painter.setPen(line);
    // A 1-pixel line at y 0 in the text colour at 15% opacity.
    painter.drawLine(0, 0, width(), 0);
}
