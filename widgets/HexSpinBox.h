#pragma once

#include <QSpinBox>

namespace orvane {

// A spin edit that shows its value in upper-case hexadecimal, 0 to 0x7FFFFFFF.
// Where nothing else beside it says the base, it can show "0x" before the
// digits (at least two of them); typed digits are read with or without it.
class HexSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit HexSpinBox(QWidget* parent = nullptr);

    void setShowsBase(bool shows);
    bool showsBase() const { return showsBase_; }

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    bool showsBase_ = false;
};

} // namespace orvane
