#pragma once

#include "app/FontSource.h"
#include "fonts/FontSession.h"

#include <QFrame>
#include <QLabel>
#include <QObject>
#include <QWidget>

#include "widgets/SaveFileDialog.h"
#include "widgets/SpeedButton.h"
#include "widgets/StatusLine.h"

namespace orvane {

// Writing the loaded variant back ("Создать SREC-файл") into an S-record file
// and the image, and the meter of the font's size against its room, which
// says beforehand whether the write would go through.
class FontWriting : public QObject {
    Q_OBJECT
public:
    // The image, the offset and whether to change the image come from `source`.
    FontWriting(QWidget* window, FontSession& session, const FontSource& source, StatusLine* statusLine);

    SpeedButton* writeButton;     // Button2
    SaveFileDialog sRecordDialog; // SaveDialog1
    QFrame* sizeMeter;            // Panel1, the size meter
    QLabel* sizeMeterTitle;       // Label5
    QLabel* sizeMeterText;        // Label6

public slots:
    void Button2Click();
    void UpdateSizeMeter();
    // A read ended: the button is there for a list with rows.
    void variantRead();

signals:
    // A write went through into or from the image at `path`.
    void imageWritten(const QString& path);

private:
    // A write refused before anything was written, in its box and the status line.
    void showWriteRefusal(const QString& text, bool tooLarge);

    QWidget* window_;
    FontSession& session_;
    CharacterList* characters_;
    const FontSource& source_;
    StatusLine* statusLine_;
};

} // namespace orvane
