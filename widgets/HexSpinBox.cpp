/*
 * Converts between the spin box's int and hexadecimal text: textFromValue() writes it, validate()
 * judges an edit and valueFromText() reads it back, the last two after digitsOf() has taken outer
 * spaces and "0x" away.
 */
#include "widgets/HexSpinBox.h"

#include <QLineEdit>

namespace orvane {

HexSpinBox::HexSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 0x7FFFFFFF);
    setDisplayIntegerBase(16);
}

namespace {

// The digits of a text, without a "0x" before them.
QString digitsOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return t.mid(2);
    return t;
}

} // namespace

void HexSpinBox::setShowsBase(bool shows)
{
    showsBase_ = shows;
    // A changed format alone does not refresh the field, so the text is written anew.
    lineEdit()->setText(textFromValue(value()));
}

QString HexSpinBox::textFromValue(int value) const
{
    const QString digits = QString::number(value, 16).toUpper();
    // With its base a code reads as the grid writes codes: "0x05".
    return showsBase_ ? QStringLiteral("0x") + digits.rightJustified(2, QLatin1Char('0')) : digits;
}

int HexSpinBox::valueFromText(const QString& text) const
{
    bool ok = false;
    const qlonglong v = digitsOf(text).toLongLong(&ok, 16);
    // Read as 64 bits so that a larger number is bounded and does not wrap: FFFFFFFF becomes the
    // maximum. Unreadable text keeps the current value.
    return ok ? static_cast<int>(qBound<qlonglong>(qlonglong(minimum()), v, qlonglong(maximum()))) : value();
}

QValidator::State HexSpinBox::validate(QString& text, int&) const
{
    const QString t = digitsOf(text);
    // An emptied field or a bare "0x" is a stage of typing, not an error.
    if (t.isEmpty())
        return QValidator::Intermediate;
    for (QChar c : t)
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')))
            return QValidator::Invalid;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, 16);
    return ok && v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Invalid;
}

} // namespace orvane
