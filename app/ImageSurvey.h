#pragma once

#include "app/FontSource.h"
#include "app/MainWindowSettings.h"

#include <QAction>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace orvane {

// The map of the image and its diff against another file, opened from the
// button "Карта прошивки" and its menu; a range chosen on the map selects its
// font and variant in `source`.
class ImageSurvey : public QObject {
    Q_OBJECT
public:
    ImageSurvey(QWidget* window, FontSource& source, const MainWindowSettings& settings);

    QPushButton* surveyButton; // Button7, "Карта прошивки", with its menu of the two below
    QAction* mapAction;        // N5, "Карта прошивки"
    QAction* compareAction;    // N6, "Сравнить с…"

    // The file "Сравнить с…" compares with: an open-file dialog unless a test
    // puts something else here. Empty: cancelled.
    void setCompareFileChooser(std::function<QString()> choose) { chooseOther_ = std::move(choose); }

public slots:
    void showImageMap();
    void compareWithImage();
    void SurveyVariantChosen(int font, int variant);
    void ShowImageDiff(const QString& otherPath);

private:
    QWidget* window_;
    FontSource& source_;
    const MainWindowSettings& settings_;
    std::function<QString()> chooseOther_;
};

} // namespace orvane
