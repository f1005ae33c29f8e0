#pragma once

#include "fonts/FontSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <cstdint>

#include "widgets/FilenameEdit.h"
#include "widgets/HexSpinBox.h"
#include "widgets/StatusLine.h"

namespace orvane {

// Where the fonts come from: the image file field, the font directory's offset
// and its fonts, the chosen font's variants, and reading one into the
// session's character list. It remembers which font and variant the list was
// read from, for the writer and the font files.
class FontSource : public QObject {
    Q_OBJECT
public:
    // The controls are made on `window`; the session's list is what a read fills.
    FontSource(QWidget* window, FontSession& session, StatusLine* statusLine);

    // The controls, each with the objectName it has always had in the
    // designer (the comment names it where the member's name differs).
    QLabel* imageLabel;       // Label4
    FilenameEdit* imageField; // FilenameEdit1
    QLabel* fontListLabel;    // Label1
    QComboBox* fontList;      // ComboBox1
    QLabel* offsetLabel;      // Label3
    HexSpinBox* seFontTableOffset;
    QLabel* variantListLabel;       // Label2
    QComboBox* variantList;         // cbFontVariants
    QPushButton* readVariantButton; // Button1
    QPushButton* readFontsButton;   // Button3
    QCheckBox* cbUpdateFirmwareFile;

    // The offset typed in, cut to a whole number.
    std::uint64_t fontTableOffset() const;
    // The font and variant the list was read from last.
    const QString& loadedFontName() const { return loadedFontName_; }
    int loadedVariant() const { return loadedVariant_; }

public slots:
    // "Прочесть шрифты".
    void Button3Click();
    // A font chosen: its variants.
    void ComboBox1Change();
    void cbFontVariantsChange();
    // "Прочесть".
    void Button1Click();

signals:
    // A read found the image at `path`: it belongs among the recent images.
    void imageUsed(const QString& path);
    // A read of a variant ended, filled or not; the session's unsaved state is
    // cleared already.
    void variantReadEnded();

private:
    QWidget* window_;
    FontSession& session_;
    StatusLine* statusLine_;
    QString loadedFontName_;
    int loadedVariant_ = 0;
};

} // namespace orvane
