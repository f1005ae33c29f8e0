/*
 * Turns a typed list of codes into numbers, and sets the width of the matching rows of a variant
 * to 1. The removal checks every code, then looks for matching rows, then asks the user, and
 * changes rows only after a yes. Each way out before that returns the rows as they came.
 */
#include "operations/RemoveCharacters.h"

#include "base/NumberText.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <set>

namespace orvane::ops {

namespace {

Message text(const char* source) { return Message("orvane::ops::RemoveCharacters", source); }

// Codes of a variant are at most 16 bits.
constexpr std::uint64_t kMaxCode = 0xFFFF;

} // namespace

CodeRanges parseCodeRanges(const QString& ranges)
{
    CodeRanges out;
    for (const QString& item : ranges.split(QLatin1Char(','))) {
        const QStringList ends = item.trimmed().split(QLatin1Char('-'));
        // More than two parts, as in "1-2-3", leave `first` empty and so fail the item. A lone
        // code serves as both ends: "0x98" becomes 0x98 to 0x98.
        const auto first = ends.size() <= 2 ? parseNumber(ends.first().trimmed(), kMaxCode) : std::nullopt;
        const auto last = ends.size() == 2 ? parseNumber(ends.last().trimmed(), kMaxCode) : first;
        if (!first || !last || *last < *first) {
            // Drops the codes of earlier items too, so a failed parse never hands back part of a
            // list.
            out.codes.clear();
            out.error = text(QT_TRANSLATE_NOOP("orvane::ops::RemoveCharacters",
                                               "«%1» — не код и не диапазон кодов: нужны такие, как 0x00-0x1F,0x98."))
                            .arg(item);
            return out;
        }
        // Both ends count: "0x00-0x1F" adds 32 codes. Overlapping items are not merged, so "1,1-2"
        // gives 1, 1, 2.
        for (auto c = *first; c <= *last; ++c)
            out.codes.push_back(static_cast<std::int32_t>(c));
    }
    out.ok = true;
    return out;
}

RemoveCharactersOutcome removeCharacters(RemoveCharactersRequest request, Questions& questions)
{
    RemoveCharactersOutcome out;
    // Moved before any check, so that every early return carries the rows back to the caller.
    out.rows = std::move(request.rows);
    // One code out of bounds refuses the whole request, even if the others are fine: with a last
    // code of 0xFF, the codes 0x20 and 0x100 change nothing and report 0x100.
    const auto past = std::find_if(request.codes.begin(), request.codes.end(),
                                   [&](std::int32_t c) { return c < 0 || c > request.lastCode; });
    if (past != request.codes.end()) {
        out.status = OutcomeStatus::Refused;
        out.firstBadCode = *past;
        out.message = text(QT_TRANSLATE_NOOP("orvane::ops::RemoveCharacters",
                                             "Код %1 — не код варианта шрифта (0–%2). Ничего не изменено."))
                          .hexArg(static_cast<std::uint32_t>(*past))
                          .hexArg(static_cast<std::uint32_t>(request.lastCode));
        return out;
    }
    // The set folds repeated codes, and rows are matched by their `Index`, not by their position.
    // Each row is therefore listed at most once, and the question gives the true number of rows.
    const std::set<std::int32_t> codes(request.codes.begin(), request.codes.end());
    std::vector<std::size_t> inRange;
    for (std::size_t i = 0; i < out.rows.size(); ++i)
        if (codes.count(out.rows[i].Index))
            inRange.push_back(i);
    // An empty list of codes ends here as well, before the user is asked anything.
    if (inRange.empty()) {
        out.status = OutcomeStatus::Refused;
        out.message = text(QT_TRANSLATE_NOOP("orvane::ops::RemoveCharacters",
                                             "В варианте шрифта нет символов с этими кодами. Ничего не изменено."));
        return out;
    }
    const Message question = text(QT_TRANSLATE_NOOP("orvane::ops::RemoveCharacters",
                                                    "Эта операция выставит ширину %1 символов в 1, что позволит "
                                                    "уменьшить общий размер шрифта. Продолжить?"))
                                 .arg(static_cast<qint64>(inRange.size()));
    if (!questions.ask(Question::RemoveCharacters, question)) {
        out.status = OutcomeStatus::Cancelled;
        out.message =
            text(QT_TRANSLATE_NOOP("orvane::ops::RemoveCharacters", "Символы не удалены. Ничего не изменено."));
        return out;
    }
    // As the one-character removal does: the picture stays.
    for (std::size_t i : inRange)
        out.rows[i].CharWidth = 1;
    // Counts every matched row, including any whose width was 1 already.
    out.reduced = static_cast<int>(inRange.size());
    out.message =
        text(QT_TRANSLATE_NOOP("orvane::ops::RemoveCharacters", "Ширина %1 символов выставлена в 1.")).arg(out.reduced);
    return out;
}

} // namespace orvane::ops
