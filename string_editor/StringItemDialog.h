#pragma once

#include "strings/SlotText.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace orvane {

class FontSession;
class StringEditorWindow;

// A plain-text box with a largest length in characters, where a line break
// counts as two (carriage return and line feed, as the stored form of the box
// has always counted it). Input that would pass the limit is refused; a text
// that already passes it (set from outside) can still be shortened.
class LimitedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LimitedTextEdit(QWidget* parent = nullptr);

    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }

    // Characters counted against the limit: a line break counts twice.
    static int lengthOf(const QString& text);
    int length() const { return lengthOf(toPlainText()); }

    // Replaces the text without the limit check (the opener's text is never cut).
    void loadText(const QString& text);

    // Pasted or dropped text: as much of it as fits.
    void insertFromMimeData(const QMimeData* source) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int roomLeft() const; // places left once the selection is replaced
    void checkLimit();

    int maxLength_ = 0;
    QString accepted_;
    int acceptedCursor_ = 0;
    bool restoring_ = false;
};

// The item editor "Редактор строки": edits the text of the string editor's
// current row within its slot and stores it into the row's DATA1.
class StringItemDialog : public QDialog {
    Q_OBJECT
public:
    // `font`: the session whose loaded variant the preview draws in (none: no
    // preview).
    explicit StringItemDialog(StringEditorWindow* owner, const FontSession* font = nullptr);
    ~StringItemDialog() override;

    LimitedTextEdit* textBox;    // RichEdit1
    QCheckBox* plusOneBox;       // CheckBox1
    QToolButton* previousButton; // Button1, previous row
    QToolButton* nextButton;     // Button2, next row
    QPushButton* applyButton;    // Button4, "Применить"
    QPushButton* closeButton;    // Button3, "Закрыть"
    // The text as the phone will show it, drawn in the variant loaded in the
    // font editor window, with its width and its bytes against the slot.
    QScrollArea* previewBox = nullptr; // ScrollBox1
    QLabel* previewImage = nullptr;    // Image1
    QLabel* widthLabel = nullptr;      // Label1, the width in pixels, and what cannot be shown
    QLabel* countLabel = nullptr;      // Label2, "n / max"

    // Loads the owner's current row: its DATA1, the largest length Len - 1 and
    // "+1" unchecked.
    void loadCurrentRow();

public slots:
    void CheckBox1Click();
    void Button4Click();
    void Button1Click();
    void Button2Click();
    // Redraws the preview and the counts from the box, after every change.
    void UpdatePreview();

private:
    void layOutControls();

    StringEditorWindow* owner_;
    SlotText loaded_; // the row's bytes as the box was loaded with them
    const FontSession* font_;
};

} // namespace orvane
