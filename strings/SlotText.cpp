#include "strings/SlotText.h"

#include <algorithm>

namespace orvane {

SlotText slotTextOf(const QByteArray& desktopBytes)
{
    SlotText out;
    out.shown.reserve(desktopBytes.size());
    out.bytesOf.reserve(static_cast<std::size_t>(desktopBytes.size()));
    for (qsizetype i = 0; i < desktopBytes.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(desktopBytes.at(i));
        QByteArray bytes(1, static_cast<char>(b));
        QChar c = desktopCharOf(b);
        if (b == '\r') {
            // CR LF is one line break in the box, and so is a CR alone.
            if (i + 1 < desktopBytes.size() && desktopBytes.at(i + 1) == '\n') {
                bytes.append('\n');
                ++i;
            }
            c = QLatin1Char('\n');
        } else if (c == QChar(QChar::Nbsp)) {
            c = QLatin1Char(' ');
        }
        out.shown.append(c);
        out.bytesOf.push_back(bytes);
    }
    return out;
}

namespace {

// Marks, for every character of `edited`, the character of `shown` it was
// kept from (-1 for a typed one): a longest common subsequence of the part
// between the common prefix and suffix, which is all an ordinary edit touches.
std::vector<qsizetype> keptFrom(const QString& shown, const QString& edited)
{
    const qsizetype n = shown.size();
    const qsizetype m = edited.size();
    std::vector<qsizetype> from(static_cast<std::size_t>(m), -1);
    qsizetype prefix = 0;
    while (prefix < n && prefix < m && shown.at(prefix) == edited.at(prefix)) {
        from[static_cast<std::size_t>(prefix)] = prefix;
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && shown.at(n - 1 - suffix) == edited.at(m - 1 - suffix)) {
        from[static_cast<std::size_t>(m - 1 - suffix)] = n - 1 - suffix;
        ++suffix;
    }
    const qsizetype a = n - prefix - suffix;
    const qsizetype b = m - prefix - suffix;
    // A slot holds a few hundred bytes at most; a middle too large for the
    // table is encoded anew rather than held up.
    if (a == 0 || b == 0 || a * b > (qsizetype(1) << 22))
        return from;
    const auto w = static_cast<std::size_t>(b + 1);
    std::vector<std::uint16_t> lcs(static_cast<std::size_t>(a + 1) * w, 0);
    auto at = [&](qsizetype i, qsizetype j) -> std::uint16_t& {
        return lcs[static_cast<std::size_t>(i) * w + static_cast<std::size_t>(j)];
    };
    for (qsizetype i = a - 1; i >= 0; --i)
        for (qsizetype j = b - 1; j >= 0; --j)
            at(i, j) = shown.at(prefix + i) == edited.at(prefix + j) ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                                                                     : std::max(at(i + 1, j), at(i, j + 1));
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a && j < b) {
        if (shown.at(prefix + i) == edited.at(prefix + j)) {
            from[static_cast<std::size_t>(prefix + j)] = prefix + i;
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return from;
}

} // namespace

EncodeResult bytesOfEditedText(const SlotText& original, const QString& edited)
{
    EncodeResult out;
    const std::vector<qsizetype> from = keptFrom(original.shown, edited);
    for (qsizetype j = 0; j < edited.size(); ++j) {
        const qsizetype i = from[static_cast<std::size_t>(j)];
        if (i >= 0 && static_cast<std::size_t>(i) < original.bytesOf.size()) {
            out.bytes.append(original.bytesOf[static_cast<std::size_t>(i)]);
            continue;
        }
        if (const auto code = desktopCodeOf(edited.at(j))) {
            out.bytes.append(static_cast<char>(*code));
        } else if (out.ok) {
            out.ok = false;
            out.badChar = edited.at(j);
            out.badPosition = j;
        }
    }
    return out;
}

std::int32_t slotTextRoom(std::int32_t len, bool unterminated)
{
    if (len <= 0)
        return 0;
    return unterminated ? len : len - 1;
}

} // namespace orvane
