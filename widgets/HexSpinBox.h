#pragma once

#include <QSpinBox>

namespace orvane {

// A spin edit that shows its value in upper-case hexadecimal, 0 to 0x7FFFFFFF.
class HexSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit HexSpinBox(QWidget* parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
};

} // namespace orvane
