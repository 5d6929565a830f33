#include "Views/OnboardingStepsPartial.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Views/OnboardingFlow.h"
#include "Views/ViewStyle.h"

OnboardingStepsPartial::OnboardingStepsPartial(OnboardingFlow& flow, QWidget* parent)
    : QScrollArea(parent), flow_(flow) {
    setObjectName("onboardingSteps");
    setFrameShape(QFrame::NoFrame);
    // The page is sized here (fitPage), by the height its wrapped texts need at the width the
    // view gives them.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    connect(&flow_, &OnboardingFlow::changed, this, &OnboardingStepsPartial::follow);
    follow();
}

void OnboardingStepsPartial::follow() {
    if (flow_.currentStepNo() == shownStepNo_) return;
    // Noted first: a new step view may change the flow while it is being put on screen.
    shownStepNo_ = flow_.currentStepNo();
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(page);
    const int padding = ViewStyle::defaultPadding;
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    stepView_ = flow_.currentStep().view(flow_);
    layout->addWidget(stepView_);
    layout->addStretch();
    setWidget(page);  // deletes the previous step's page
    page->installEventFilter(this);
    page->show();
    fitPage();
    verticalScrollBar()->setValue(0);
}

void OnboardingStepsPartial::fitPage() {
    QWidget* page = widget();
    if (!page) return;
    const int width = viewport()->width();
    const int height =
        page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    page->resize(width, qMax(height, viewport()->height()));
}

void OnboardingStepsPartial::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    fitPage();
}

bool OnboardingStepsPartial::eventFilter(QObject* watched, QEvent* event) {
    // The step's content changed (a text shown or hidden): its page takes the new height.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) fitPage();
    return QScrollArea::eventFilter(watched, event);
}
