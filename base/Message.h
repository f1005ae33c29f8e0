#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// A text of the UI: its Russian source as tr() knows it (context and source,
// marked for lupdate with QT_TRANSLATE_NOOP) and its arguments. It is
// translated only when shown, so the windows show it in their language, the
// tool in English, and tests compare the source and the arguments.
class Message {
public:
    Message() = default;
    // `context` and `source` must outlive the message: string literals.
    Message(const char* context, const char* source) : context_(context), source_(source) {}
    // A text made elsewhere and already in the UI's language, shown as it is.
    static Message plain(const QString& text);

    // %1, %2… in the order given.
    Message& arg(const QString& value);
    Message& arg(qint64 value);
    Message& hexArg(quint64 value); // 0x1A, as every code and offset is shown

    bool isEmpty() const { return source_ == nullptr; }
    const char* context() const { return context_; }
    const char* source() const { return source_; }
    const QStringList& args() const { return args_; }
    // The text in the language of the translators installed.
    QString text() const;

    bool operator==(const Message& other) const;

private:
    const char* context_ = nullptr;
    const char* source_ = nullptr;
    QStringList args_;
};

} // namespace orvane
