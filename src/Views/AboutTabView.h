#pragma once

#include <QWidget>

class AppState;
class QPushButton;
class RefLink;
class ScaledImage;

// The application's icon, name and version.
class AppTitlePartial : public QWidget {
    Q_OBJECT
public:
    explicit AppTitlePartial(QWidget* parent = nullptr);

    ScaledImage* icon() const { return icon_; }

private:
    ScaledImage* icon_;
};

// The maker's badge; a click opens the maker's referral link.
class MadeForYouPartial : public QWidget {
    Q_OBJECT
public:
    explicit MadeForYouPartial(QWidget* parent = nullptr);

    ScaledImage* badge() const { return badge_; }

private:
    ScaledImage* badge_;
};

// The About tab: the title block, What's New and the maker's pages, feedback and the website,
// and the badge.
class AboutTabView : public QWidget {
    Q_OBJECT
public:
    explicit AboutTabView(AppState& appState, QWidget* parent = nullptr);

    QPushButton* whatsNewButton() const { return whatsNew_; }
    QPushButton* sendFeedbackButton() const { return sendFeedback_; }
    // The links, in their order on the tab.
    const QList<RefLink*>& links() const { return links_; }

private:
    AppState& appState_;
    QList<RefLink*> links_;
    QPushButton* whatsNew_;
    QPushButton* sendFeedback_;
};
