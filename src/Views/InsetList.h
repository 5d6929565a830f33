#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// A list of sections in the inset style: each section a header text over a rounded box whose
// rows alternate their background.
class InsetList : public QWidget {
    Q_OBJECT
public:
    explicit InsetList(QWidget* parent = nullptr);

    // Adds a section and returns its index.
    int addSection(const QString& header);
    // Adds a row (any widget) to a section.
    void addRow(int section, QWidget* row);

    int sectionCount() const { return int(sections_.size()); }
    QString header(int section) const;
    QList<QWidget*> rows(int section) const;

private:
    struct Section {
        QLabel* header;
        QWidget* box;
    };
    QVBoxLayout* layout_;
    QList<Section> sections_;
};
