#pragma once

#include <QDialog>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUrl>

#include "Platform/Update/Appcast.h"

class QLabel;
class QNetworkReply;
class QPushButton;
class QTextBrowser;

namespace Platform {

// The updater's window: a newer release with its release notes and a button to its download
// page, or word that the application is up to date, or that the check failed.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    // The application's name and the version the user has, as shown to the user.
    UpdateDialog(QString appName, QString currentVersion, QWidget* parent = nullptr);
    ~UpdateDialog() override;

    void showUpdate(const AppcastItem& item);
    void showUpToDate();
    void showError(const QString& message);

signals:
    // The user asked for the download page (only ever an HTTPS page, or a local test page).
    void downloadRequested(const QUrl& page);

private:
    void showNotes(const QString& notes);
    void loadNotes(const QUrl& url);
    void cancelNotes();

    QString appName_;
    QString currentVersion_;
    QLabel* heading_;
    QLabel* detail_;
    QTextBrowser* notes_;
    QPushButton* downloadButton_;
    QPushButton* closeButton_;
    QUrl page_;
    QNetworkAccessManager network_;
    QPointer<QNetworkReply> notesReply_;
};

}  // namespace Platform
