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
    // The room the page has to spare goes below the step, whose stack stays at the top.
    layout->addStretch(1);
    setWidget(page);  // deletes the previous step's page
    placeInFocusChain(page);
    page->installEventFilter(this);
    page->show();
    fitPage();
    verticalScrollBar()->setValue(0);
}

// A page made after the window joins the end of the window's focus chain, and Tab from the
// window's start would reach the controls below this view first: the page's controls move to
// right after this view. The order is only changed next to a widget that takes the focus, so
// this view takes it for the move; fitPage then sets what it takes.
void OnboardingStepsPartial::placeInFocusChain(QWidget* page) {
    std::vector<QWidget*> controls;
    for (QWidget* each = page->nextInFocusChain(); page->isAncestorOf(each);
         each = each->nextInFocusChain())
        if (each->focusPolicy() != Qt::NoFocus) controls.push_back(each);
    setFocusPolicy(Qt::StrongFocus);
    QWidget* previous = this;
    for (QWidget* each : controls) {
        setTabOrder(previous, each);
        previous = each;
    }
}

void OnboardingStepsPartial::fitPage() {
    QWidget* page = widget();
    if (!page) return;
    const int width = viewport()->width();
    const int height =
        page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
    page->resize(width, qMax(height, viewport()->height()));
    // Arrow keys scroll a page taller than the view; a page that fits needs no stop of its own.
    setFocusPolicy(height > viewport()->height() ? Qt::StrongFocus : Qt::NoFocus);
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
