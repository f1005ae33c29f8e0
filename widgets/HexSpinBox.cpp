#include "widgets/HexSpinBox.h"

namespace orvane {

HexSpinBox::HexSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 0x7FFFFFFF);
    setDisplayIntegerBase(16);
}

QString HexSpinBox::textFromValue(int value) const { return QString::number(value, 16).toUpper(); }

int HexSpinBox::valueFromText(const QString& text) const
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok, 16);
    return ok ? static_cast<int>(qBound<qlonglong>(qlonglong(minimum()), v, qlonglong(maximum()))) : value();
}

QValidator::State HexSpinBox::validate(QString& text, int&) const
{
    const QString t = text.trimmed();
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
