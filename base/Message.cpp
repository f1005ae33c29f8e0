/*
 * Keeps a UI text as its source and arguments, and joins them only when text() is called. Each
 * argument is stored as a string, and call order decides its placeholder. Equality compares the
 * stored parts, so it does not depend on the translators installed.
 */
#include "base/Message.h"

#include <QCoreApplication>

#include <cstring>

namespace orvane {

Message Message::plain(const QString& text)
{
    // The text goes in as an argument because source_ is a bare pointer, while args_ owns its
    // strings.
    Message m("", "%1");
    m.arg(text);
    return m;
}

Message& Message::arg(const QString& value)
{
    args_.append(value);
    return *this;
}

Message& Message::arg(qint64 value) { return arg(QString::number(value)); }

Message& Message::hexArg(quint64 value)
{
    // toUpper() also raises the prefix, so it is put back: 26 gives 0x1a, 0X1A, then 0x1A.
    return arg(QStringLiteral("0x%1").arg(value, 0, 16).toUpper().replace(QStringLiteral("0X"), QStringLiteral("0x")));
}

QString Message::text() const
{
    if (isEmpty())
        return {};
    const QString pattern = QCoreApplication::translate(context_, source_);
    // One pass over the pattern, so that an argument holding "%2" stays as it is.
    QString text;
    text.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        qsizetype end = i + 1;
        int number = 0;
        // Reads at most two digits, so %123 is argument 12 followed by a 3.
        while (end < pattern.size() && end - i <= 2 && pattern.at(end).isDigit())
            number = number * 10 + pattern.at(end++).digitValue();
        if (c == QLatin1Char('%') && number >= 1 && number <= args_.size()) {
            text += args_.at(number - 1);
            i = end - 1;
        } else {
            text += c;
        }
    }
    return text;
}

bool Message::operator==(const Message& other) const
{
    const auto same = [](const char* a, const char* b) {
        return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
    };
    return same(context_, other.context_) && same(source_, other.source_) && args_ == other.args_;
}

} // namespace orvane
