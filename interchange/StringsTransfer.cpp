#include "interchange/StringsTransfer.h"

#include "base/CodePage.h"
#include "base/NumberText.h"
#include "interchange/Csv.h"
#include "interchange/Po.h"

#include <QChar>
#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_set>

namespace orvane::transfer {

namespace {

QString shown(const QString& text)
{
    QString s = text;
    s = escapedText(s.replace(QLatin1Char('\\'), QLatin1String("\\\\")));
    if (s.size() > 40)
        s = s.left(37) + QStringLiteral("...");
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString charName(QChar c)
{
    return QStringLiteral("'%1' (U+%2)")
        .arg(escapedText(QString(c)), QString::number(c.unicode(), 16).toUpper().rightJustified(4, QChar('0')));
}

// The character at `at` of `text` by its code point: a surrogate pair (an
// emoji, say) is one character, not half of one.
QString charNameAt(const QString& text, qsizetype at)
{
    if (at < 0 || at >= text.size())
        return QString();
    if (!text.at(at).isHighSurrogate() || at + 1 >= text.size() || !text.at(at + 1).isLowSurrogate())
        return charName(text.at(at));
    const char32_t u = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    return QStringLiteral("'%1' (U+%2)")
        .arg(escapedText(text.mid(at, 2)),
             QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, QChar('0')));
}

const QStringList& csvHeader()
{
    static const QStringList header{QStringLiteral("offset"), QStringLiteral("max bytes"), QStringLiteral("text"),
                                    QStringLiteral("translation")};
    return header;
}

} // namespace

Format formatByExtension(const QString& path)
{
    return path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? Format::Csv : Format::Po;
}

QString hexText(std::uint64_t value) { return QStringLiteral("0x") + QString::number(value, 16).toUpper(); }

QString hexByteText(std::uint8_t value) { return QString::number(value, 16).toUpper().rightJustified(2, QChar('0')); }

QString escapedText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).unicode();
        const QChar::Category category = text.at(i).category();
        if (c == '\n')
            out += QLatin1String("\\n");
        else if (c == '\r')
            out += QLatin1String("\\r");
        else if (c == '\t')
            out += QLatin1String("\\t");
        else if (c < 0x100 && category == QChar::Other_Control)
            out += QStringLiteral("\\x%1").arg(hexByteText(static_cast<std::uint8_t>(c)));
        else if (category == QChar::Other_Control || category == QChar::Other_Format ||
                 category == QChar::Separator_Line || category == QChar::Separator_Paragraph ||
                 (text.at(i).isSurrogate() &&
                  !(text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())))
            out += QStringLiteral("\\u{%1}").arg(QString::number(c, 16).toUpper().rightJustified(4, QChar('0')));
        else if (text.at(i).isHighSurrogate()) {
            out += text.at(i);
            out += text.at(++i);
        } else
            out += text.at(i);
    }
    return out;
}

ExportFile exportStrings(const std::vector<StringSlot>& tableSlots, Format format, const TableArea& area,
                         const QString& projectId, const QString& language, const QString& generator, PoKeys keys)
{
    ExportFile out;
    if (format == Format::Po) {
        std::vector<po::Entry> entries;
        std::vector<std::int32_t> room;
        // Entries stand in the order their texts first stand in the table.
        QHash<QString, std::size_t> entryOfText;
        for (const StringSlot& s : tableSlots) {
            const QString offset = hexText(static_cast<std::uint32_t>(s.Offset));
            const QString text = desktopToText(s.Text);
            if (keys == PoKeys::Text && text.isEmpty()) {
                ++out.emptyLeftOut;
                continue;
            }
            if (s.Text.contains('\x04'))
                out.separatorAt.append(offset);
            if (keys == PoKeys::Text) {
                if (const auto known = entryOfText.constFind(text); known != entryOfText.constEnd()) {
                    entries[*known].references.append(offset);
                    room[*known] = std::min(room[*known], s.Len - 1);
                    continue;
                }
                entryOfText.insert(text, entries.size());
            }
            po::Entry e;
            if (keys == PoKeys::Offsets)
                e.context = offset;
            // The reference in both forms: tools that keep references but
            // drop contexts (csv2po without a template) keep the offset.
            e.references.append(offset);
            e.id = text;
            entries.push_back(std::move(e));
            room.push_back(s.Len - 1);
        }
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].extractedComments.append(QStringLiteral("max %1 bytes").arg(room[i]));
        // Empty fields are what msgfmt --check accepts without a warning for
        // a file nobody has translated yet.
        out.content = po::write(
            {{QStringLiteral("Project-Id-Version"), projectId},
             {QStringLiteral("PO-Revision-Date"), QString()},
             {QStringLiteral("Last-Translator"), QString()},
             {QStringLiteral("Language-Team"), QString()},
             {QStringLiteral("Language"), language},
             {QStringLiteral("MIME-Version"), QStringLiteral("1.0")},
             {QStringLiteral("Content-Type"), QStringLiteral("text/plain; charset=UTF-8")},
             {QStringLiteral("Content-Transfer-Encoding"), QStringLiteral("8bit")},
             {QStringLiteral("X-Generator"), generator},
             {QStringLiteral("X-Orvane-Table"), QStringLiteral("%1-%2").arg(hexText(area.start), hexText(area.end))}},
            entries);
        return out;
    }
    std::vector<QStringList> records;
    records.reserve(tableSlots.size() + 1);
    records.push_back(csvHeader());
    for (const StringSlot& s : tableSlots)
        records.push_back({hexText(static_cast<std::uint32_t>(s.Offset)), QString::number(s.Len - 1),
                           desktopToText(s.Text), QString()});
    out.content = csv::write(records);
    return out;
}

TranslationsRead readTranslations(const QByteArray& bytes, const QString& path, Format format)
{
    TranslationsRead out;
    if (format == Format::Po) {
        const po::ReadResult r = po::read(bytes);
        if (!r.ok) {
            out.refusal.text = QStringLiteral("%1:%2: %3").arg(path).arg(r.errorLine).arg(r.error);
            return out;
        }
        for (const po::Entry& e : r.entries) {
            if (e.plural) {
                out.refusal.text =
                    QCoreApplication::translate("orvane::transfer",
                                                "%1:%2: запись с формами множественного числа (msgid_plural); у строк "
                                                "телефона таких форм нет; ничего не записано")
                        .arg(path)
                        .arg(e.line);
                out.translations.clear();
                return out;
            }
            // Fuzzy translations are drafts, which gettext's own tools leave out too.
            if (e.fuzzy() && !e.translation.isEmpty())
                ++out.fuzzySkipped;
            if (e.translation.isEmpty() || e.fuzzy())
                continue;
            out.translations.push_back({e.line, e.context.value_or(QString()), e.id, e.translation, e.references});
        }
        return out;
    }
    const csv::ReadResult r = csv::read(bytes, csv::separatorOf(bytes));
    if (!r.ok) {
        out.refusal.text = QStringLiteral("%1:%2: %3").arg(path).arg(r.errorLine).arg(r.error);
        return out;
    }
    const QStringList& header = csvHeader();
    bool headerOk = !r.records.empty() && r.records[0].fields.size() == header.size();
    for (qsizetype i = 0; headerOk && i < header.size(); ++i)
        headerOk = r.records[0].fields[i].trimmed().compare(header[i], Qt::CaseInsensitive) == 0;
    if (!headerOk) {
        out.refusal.text =
            QCoreApplication::translate("orvane::transfer", "%1:%2: первая строка должна быть заголовком \"%3\" (поля "
                                                            "разделены ',' или ';'), как его пишет export-strings")
                .arg(path)
                .arg(r.records.empty() ? 1 : r.records[0].line)
                .arg(header.join(QLatin1Char(',')));
        return out;
    }
    QStringList problems;
    for (std::size_t i = 1; i < r.records.size(); ++i) {
        const csv::Record& rec = r.records[i];
        if (rec.fields.size() == 1 && rec.fields[0].isEmpty())
            continue; // a blank line
        if (rec.fields.size() != header.size()) {
            problems.append(QCoreApplication::translate("orvane::transfer", "%1:%2: полей %3, а в заголовке %4")
                                .arg(path)
                                .arg(rec.line)
                                .arg(rec.fields.size())
                                .arg(header.size()));
            continue;
        }
        if (rec.fields[3].isEmpty())
            continue;
        out.translations.push_back({rec.line, rec.fields[0].trimmed(), rec.fields[2], rec.fields[3], {}});
    }
    if (!problems.isEmpty()) {
        out.refusal.text = QCoreApplication::translate("orvane::transfer",
                                                       "%1: у %2 строк не те поля, что в заголовке; ничего не записано")
                               .arg(path)
                               .arg(problems.size());
        out.refusal.lines = problems;
        out.translations.clear();
    }
    return out;
}

namespace {

constexpr std::size_t kNoEntry = SIZE_MAX;

// Which entry goes into which slot: first every slot an entry names and that
// still holds the entry's source, then by the text the slots no entry named.
class SlotMatching {
public:
    SlotMatching(const std::vector<StringSlot>& tableSlots, const std::vector<Translation>& translations,
                 const QString& path, const TableArea& area);

    void byReference();
    void byText();
    // The slots each entry goes into, and what would be written there.
    void check(const TranslationTable& table, TranslationsApplied& out);
    void report(TranslationsApplied& out) const;
    bool refused() const;
    QStringList problemLines() const;
    int entriesWithProblems() const;

private:
    QString where(std::size_t entry) const { return QStringLiteral("%1:%2").arg(path_).arg(translations_[entry].line); }
    QString offsetAt(std::size_t slot) const { return hexText(static_cast<std::uint32_t>(slots_[slot].Offset)); }
    std::optional<std::size_t> slotAt(std::int64_t offset) const;
    std::int64_t usualShift() const;

    const std::vector<StringSlot>& slots_;
    const std::vector<Translation>& translations_;
    const QString path_;
    const TableArea area_;
    std::vector<std::pair<std::int64_t, std::size_t>> slotAtOffset_; // sorted by the offset
    std::vector<QString> texts_;                                     // every slot's text as the files have it
    std::vector<std::vector<std::int64_t>> named_;                   // the offsets every entry names
    std::vector<bool> keyedByText_;                                  // no msgctxt, no CSV offset
    std::vector<bool> namedHit_;                                     // went into a slot it names
    std::vector<bool> used_;                                         // its translation goes into a slot
    std::vector<bool> disputed_;                                     // another entry translates its text otherwise
    std::vector<std::size_t> entryOfSlot_;                           // kNoEntry: left as it is
    std::vector<bool> slotDisputed_;
    std::vector<std::vector<std::size_t>> into_; // the slots of every entry, made by check()
    std::vector<QStringList> problems_;          // per entry
    QStringList conflicting_;
};

SlotMatching::SlotMatching(const std::vector<StringSlot>& tableSlots, const std::vector<Translation>& translations,
                           const QString& path, const TableArea& area)
    : slots_(tableSlots), translations_(translations), path_(path), area_(area), texts_(tableSlots.size()),
      named_(translations.size()), keyedByText_(translations.size(), false), namedHit_(translations.size(), false),
      used_(translations.size(), false), disputed_(translations.size(), false),
      entryOfSlot_(tableSlots.size(), kNoEntry), slotDisputed_(tableSlots.size(), false), problems_(translations.size())
{
    slotAtOffset_.reserve(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slotAtOffset_.emplace_back(slots_[i].Offset, i);
        texts_[i] = desktopToText(slots_[i].Text);
    }
    // Of two slots at one offset the later one counts, as a map filled in
    // order would keep it.
    std::stable_sort(slotAtOffset_.begin(), slotAtOffset_.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    for (std::size_t i = 0; i < translations_.size(); ++i) {
        const Translation& t = translations_[i];
        if (!t.offsetText.isEmpty()) {
            // A msgctxt or a CSV offset is a key of the entry: one that is no
            // offset is not a file of this table.
            if (const auto offset = parseNumber(t.offsetText, INT32_MAX))
                named_[i].push_back(static_cast<std::int64_t>(*offset));
            else
                problems_[i].append(QCoreApplication::translate("orvane::transfer", "%1: '%2' — не смещение")
                                        .arg(where(i), t.offsetText));
            continue;
        }
        keyedByText_[i] = true;
        // References of other kinds (file:line from other tools) name no slot.
        // A text in many slots has as many references, each kept once, in
        // the file's order.
        std::unordered_set<std::int64_t> seen;
        const bool many = t.references.size() > 16;
        for (const QString& reference : t.references) {
            const auto offset = parseNumber(reference, INT32_MAX);
            if (!offset)
                continue;
            const auto o = static_cast<std::int64_t>(*offset);
            const bool known =
                many ? !seen.insert(o).second : std::find(named_[i].begin(), named_[i].end(), o) != named_[i].end();
            if (!known)
                named_[i].push_back(o);
        }
    }
}

std::optional<std::size_t> SlotMatching::slotAt(std::int64_t offset) const
{
    const auto after = std::upper_bound(slotAtOffset_.begin(), slotAtOffset_.end(), offset,
                                        [](std::int64_t o, const auto& entry) { return o < entry.first; });
    if (after == slotAtOffset_.begin() || std::prev(after)->first != offset)
        return std::nullopt;
    return std::prev(after)->second;
}

void SlotMatching::byReference()
{
    for (std::size_t i = 0; i < translations_.size(); ++i) {
        for (const std::int64_t offset : named_[i]) {
            const auto slot = slotAt(offset);
            if (!slot || texts_[*slot] != translations_[i].source || entryOfSlot_[*slot] == i)
                continue;
            if (entryOfSlot_[*slot] != kNoEntry) {
                problems_[i].append(QCoreApplication::translate("orvane::transfer",
                                                                "%1: %2 переведена второй раз (впервые в строке %3)")
                                        .arg(where(i), offsetAt(*slot))
                                        .arg(translations_[entryOfSlot_[*slot]].line));
                continue;
            }
            entryOfSlot_[*slot] = i;
            namedHit_[i] = true;
            used_[i] = true;
        }
    }
}

void SlotMatching::byText()
{
    // An entry keyed by its text goes into every slot of the text; one that
    // names its slot only when that slot no longer holds the text. An empty
    // text is no key: the table has many of them.
    QHash<QString, std::vector<std::size_t>> candidates;
    for (std::size_t i = 0; i < translations_.size(); ++i) {
        if (!translations_[i].source.isEmpty() && (keyedByText_[i] || !namedHit_[i]))
            candidates[translations_[i].source].push_back(i);
    }
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (entryOfSlot_[slot] != kNoEntry)
            continue;
        const auto found = candidates.constFind(texts_[slot]);
        if (found == candidates.constEnd())
            continue;
        const std::vector<std::size_t>& entries = *found;
        const QString& text = translations_[entries.front()].text;
        const bool agree =
            std::all_of(entries.begin(), entries.end(), [&](std::size_t e) { return translations_[e].text == text; });
        if (agree) {
            entryOfSlot_[slot] = entries.front();
            for (const std::size_t e : entries)
                used_[e] = true;
            continue;
        }
        slotDisputed_[slot] = true;
        QStringList lines;
        for (const std::size_t e : entries) {
            disputed_[e] = true;
            lines.append(QString::number(translations_[e].line));
        }
        conflicting_.append(QCoreApplication::translate(
                                "orvane::transfer",
                                "%1: строка по смещению %2, %3, переведена по-разному в строках %4; оставлена как есть")
                                .arg(path_, offsetAt(slot), shown(texts_[slot]), lines.join(QStringLiteral(", "))));
    }
}

void SlotMatching::check(const TranslationTable& table, TranslationsApplied& out)
{
    into_.assign(translations_.size(), {});
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        if (entryOfSlot_[slot] != kNoEntry)
            into_[entryOfSlot_[slot]].push_back(slot);
    }
    std::vector<QByteArray> bytesOf(translations_.size());
    for (std::size_t i = 0; i < translations_.size(); ++i) {
        const std::vector<std::size_t>& into = into_[i];
        if (into.empty())
            continue;
        const Translation& t = translations_[i];
        const QString first = offsetAt(into.front());
        const EncodeResult encoded = textToDesktop(t.text);
        if (!encoded.ok) {
            problems_[i].append(
                QCoreApplication::translate("orvane::transfer", "%1: %2: у символа %3 нет кода в Windows-1251")
                    .arg(where(i), first, charNameAt(t.text, encoded.badPosition)));
            continue;
        }
        // The string writer writes whatever phone code the table gives; only
        // a 00 would end the string early. A code that reads back as another
        // character (an entry used only from desktop to phone) is written
        // all the same, and said.
        QString cutBy;
        for (qsizetype c = 0; c < encoded.bytes.size(); ++c) {
            const auto desktop = static_cast<std::uint8_t>(encoded.bytes[c]);
            const std::uint8_t phone = table.desktopToPhone(desktop);
            if (phone == 0) {
                cutBy = charName(t.text.at(c));
                break;
            }
            const std::uint8_t back = table.phoneToDesktop(phone);
            if (back != desktop)
                out.notes.append(
                    QCoreApplication::translate(
                        "orvane::transfer",
                        "%1: %2: символ %3 записывается кодом телефона %4, который читается обратно как %5")
                        .arg(where(i), first, charName(t.text.at(c)), hexByteText(phone),
                             charName(desktopCharOf(back))));
        }
        if (!cutBy.isEmpty()) {
            problems_[i].append(QCoreApplication::translate(
                                    "orvane::transfer", "%1: %2: символ %3 через таблицу перекодировки записывается "
                                                        "кодом телефона 00, на котором строка оборвалась бы")
                                    .arg(where(i), first, cutBy));
            continue;
        }
        // Each slot has its own room: one text may stand in slots of
        // different lengths.
        for (const std::size_t slot : into) {
            if (encoded.bytes.size() > slots_[slot].Len - 1)
                problems_[i].append(
                    QCoreApplication::translate("orvane::transfer",
                                                "%1: %2: перевод занимает %3 байт, а в строке помещается не больше %4")
                        .arg(where(i), offsetAt(slot))
                        .arg(encoded.bytes.size())
                        .arg(slots_[slot].Len - 1));
        }
        bytesOf[i] = encoded.bytes;
    }
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        const std::size_t entry = entryOfSlot_[slot];
        if (entry == kNoEntry || !problems_[entry].isEmpty())
            continue;
        out.rows[slot].Text = bytesOf[entry];
        out.translated.push_back(slot);
    }
    out.entriesUsed = static_cast<std::size_t>(std::count(used_.begin(), used_.end(), true));
}

// How far the offsets the file names lie from the slots its entries went
// into: 0 in the build the file was made from, the distance the strings moved
// in another build. The most common distance wins.
std::int64_t SlotMatching::usualShift() const
{
    // Only the slots the entries went into count: a translation may well be
    // the text of another string (a table of two languages), so the slots
    // that hold one tell nothing.
    std::map<std::int64_t, int> count;
    for (std::size_t i = 0; i < translations_.size(); ++i) {
        const std::vector<std::size_t>& into = into_[i];
        std::vector<std::int64_t> named = named_[i];
        // Only where each named offset has one slot to pair with.
        if (into.empty() || into.size() != named.size())
            continue;
        std::sort(named.begin(), named.end());
        for (std::size_t k = 0; k < into.size(); ++k)
            ++count[slots_[into[k]].Offset - named[k]];
    }
    std::int64_t best = 0;
    int bestCount = 0;
    for (const auto& [shift, n] : count) {
        if (n > bestCount || (n == bestCount && std::abs(shift) < std::abs(best))) {
            best = shift;
            bestCount = n;
        }
    }
    return best;
}

void SlotMatching::report(TranslationsApplied& out) const
{
    const std::int64_t shift = usualShift();
    // Only a shift under which most named offsets are where slots begin says
    // where the entries' strings are now: with none of the file's texts in
    // the table there is nothing to tell it, and the offsets of the file fall
    // on slots of this table only here and there.
    std::size_t named = 0, landed = 0;
    for (const std::vector<std::int64_t>& offsets : named_) {
        named += offsets.size();
        for (const std::int64_t offset : offsets)
            landed += slotAt(offset + shift) ? 1 : 0;
    }
    const bool located = 2 * landed > named;
    std::vector<bool> reported(slots_.size(), false);
    for (std::size_t i = 0; i < translations_.size(); ++i) {
        const Translation& t = translations_[i];
        bool said = false;
        // Where the entry's strings are now, if they moved as the others did:
        // a slot there that got no translation holds the translation already
        // or a changed text.
        for (const std::int64_t offset : located ? named_[i] : std::vector<std::int64_t>{}) {
            const auto slot = slotAt(offset + shift);
            if (!slot || entryOfSlot_[*slot] != kNoEntry || slotDisputed_[*slot] || reported[*slot] ||
                texts_[*slot] == t.source)
                continue;
            reported[*slot] = true;
            said = true;
            if (texts_[*slot] == t.text)
                out.translatedBefore.append(
                    QCoreApplication::translate("orvane::transfer",
                                                "%1: строка по смещению %2 уже содержит этот перевод %3")
                        .arg(where(i), offsetAt(*slot), shown(t.source)));
            else
                out.changed.append(
                    QCoreApplication::translate(
                        "orvane::transfer",
                        "%1: строка по смещению %2 теперь %3, а не %4 (изменена в этой сборке; оставлена как есть)")
                        .arg(where(i), offsetAt(*slot), shown(texts_[*slot]), shown(t.source)));
        }
        if (!said && !used_[i] && !disputed_[i])
            out.unmatched.append(
                QCoreApplication::translate("orvane::transfer", "%1: ни одна строка таблицы %2-%3 не равна %4")
                    .arg(where(i), hexText(area_.start), hexText(area_.end), shown(t.source)));
    }
    out.conflicting = conflicting_;
}

bool SlotMatching::refused() const
{
    return std::any_of(problems_.begin(), problems_.end(), [](const QStringList& p) { return !p.isEmpty(); });
}

QStringList SlotMatching::problemLines() const
{
    QStringList out;
    for (const QStringList& p : problems_)
        out.append(p);
    return out;
}

int SlotMatching::entriesWithProblems() const
{
    return static_cast<int>(
        std::count_if(problems_.begin(), problems_.end(), [](const QStringList& p) { return !p.isEmpty(); }));
}

} // namespace

TranslationsApplied applyTranslations(const std::vector<StringSlot>& tableSlots,
                                      const std::vector<Translation>& translations, const TranslationTable& table,
                                      const QString& path, const TableArea& area)
{
    const auto unchanged = [&] {
        std::vector<StringSlotText> rows;
        rows.reserve(tableSlots.size());
        for (const StringSlot& s : tableSlots)
            rows.push_back({s.Len, s.Text, s.Unterminated});
        return rows;
    };
    TranslationsApplied out;
    out.rows = unchanged();

    SlotMatching matching(tableSlots, translations, path, area);
    matching.byReference();
    matching.byText();
    matching.check(table, out);
    if (matching.refused()) {
        out = TranslationsApplied{};
        out.rows = unchanged();
        out.refusal.text = QCoreApplication::translate("orvane::transfer",
                                                       "%1: %2 из %3 переводов записать нельзя; ничего не записано")
                               .arg(path)
                               .arg(matching.entriesWithProblems())
                               .arg(translations.size());
        out.refusal.lines = matching.problemLines();
        return out;
    }
    matching.report(out);
    // A file of which nothing goes anywhere is one of another table, or one
    // imported already: then the slots hold its translations.
    if (!translations.empty() && out.translated.empty()) {
        Refusal refusal;
        refusal.text =
            QCoreApplication::translate(
                "orvane::transfer",
                "%1: ни один из его %2 переводов не подходит ни к одной строке таблицы %3-%4; ничего не записано")
                .arg(path)
                .arg(translations.size())
                .arg(hexText(area.start), hexText(area.end));
        refusal.lines = out.unmatched + out.changed + out.conflicting + out.translatedBefore;
        out = TranslationsApplied{};
        out.rows = unchanged();
        out.refusal = refusal;
    }
    return out;
}

} // namespace orvane::transfer
