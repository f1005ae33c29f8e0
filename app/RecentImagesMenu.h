#pragma once

#include <QMenu>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include "widgets/FilenameEdit.h"

namespace orvane {

// The images read or written last, newest first, offered in a menu above the
// image field's end; choosing one puts it in the field.
class RecentImagesMenu : public QObject {
    Q_OBJECT
public:
    RecentImagesMenu(QWidget* window, FilenameEdit* imageField);

    QToolButton* recentImagesButton; // RecentImagesButton, "Недавние", with its menu
    QMenu* recentImagesMenu;         // RecentImagesMenu

    const QStringList& images() const { return recentImages_; }
    // The list the settings file holds, at start.
    void setImages(const QStringList& images);

public slots:
    void RecentImageChosen(const QString& path);
    // `path` read or written: it goes to the front.
    void rememberImage(const QString& path);

private:
    void fillMenu();
    FilenameEdit* imageField_;
    QStringList recentImages_;
};

} // namespace orvane
