#pragma once

#include <QDialog>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>
#include <chrono>

#include "Platform/Update/Appcast.h"

class QLabel;
class QPushButton;

namespace Platform {

class ReleaseNotesView;
class WebTransfer;

// The updater's window: a newer release with its release notes and a button to its download
// page, or word that the application is up to date, or that the check failed.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    // The application's name and the version the user has, as shown to the user.
    UpdateDialog(QString appName, QString currentVersion, QWidget* parent = nullptr);
    ~UpdateDialog() override;

    // Release notes larger than this are not loaded.
    static constexpr qint64 largestNotes = 1024 * 1024;
    // The whole transfer of the release notes ends by then, however steadily its bytes come.
    static constexpr std::chrono::seconds notesDeadline{60};

    // Tests use short deadlines.
    void setNotesDeadline(std::chrono::milliseconds deadline) { notesDeadline_ = deadline; }

    void showUpdate(const AppcastItem& item);
    void showUpToDate();
    void showError(const QString& message);

signals:
    // The user asked for the download page (only ever an HTTPS page, or a local test page).
    void downloadRequested(const QUrl& page);

private:
    void loadNotes(const QUrl& url);
    void cancelNotes();

    QString appName_;
    QString currentVersion_;
    QLabel* heading_;
    QLabel* detail_;
    ReleaseNotesView* notes_;
    QPushButton* downloadButton_;
    QPushButton* closeButton_;
    QUrl page_;
    QNetworkAccessManager network_;
    QPointer<WebTransfer> notesTransfer_;
    std::chrono::milliseconds notesDeadline_ = notesDeadline;
};

}  // namespace Platform
