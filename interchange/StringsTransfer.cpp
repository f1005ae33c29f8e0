#include "interchange/StringsTransfer.h"

#include "base/CodePage.h"
#include "base/NumberText.h"
#include "interchange/Csv.h"
#include "interchange/Po.h"

#include <QChar>
#include <QCoreApplication>

#include <map>
#include <optional>

namespace orvane::transfer {

namespace {

// The offset an entry names: its msgctxt, or else its one "#:" reference
// (translate-toolkit's csv2po keeps only the reference for a unique text).
QString offsetOf(const po::Entry& e)
{
    if (e.context)
        return *e.context;
    return e.references.join(QLatin1Char(' '));
}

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
                         const QString& projectId, const QString& language, const QString& generator)
{
    ExportFile out;
    if (format == Format::Po) {
        std::vector<po::Entry> entries;
        entries.reserve(tableSlots.size());
        for (const StringSlot& s : tableSlots) {
            if (s.Text.contains('\x04'))
                out.separatorAt.append(hexText(static_cast<std::uint32_t>(s.Offset)));
            po::Entry e;
            e.context = hexText(static_cast<std::uint32_t>(s.Offset));
            // The reference too, for tools that keep references but drop contexts.
            e.references.append(*e.context);
            e.id = desktopToText(s.Text);
            e.extractedComments.append(QStringLiteral("max %1 bytes").arg(s.Len - 1));
            entries.push_back(std::move(e));
        }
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
            out.translations.push_back({e.line, offsetOf(e), e.id, e.translation});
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
        out.translations.push_back({rec.line, rec.fields[0].trimmed(), rec.fields[2], rec.fields[3]});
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

TranslationsApplied applyTranslations(const std::vector<StringSlot>& tableSlots,
                                      const std::vector<Translation>& translations, const TranslationTable& table,
                                      const QString& path, const TableArea& area)
{
    TranslationsApplied out;
    std::map<std::int64_t, std::size_t> slotAt;
    for (std::size_t i = 0; i < tableSlots.size(); ++i)
        slotAt[tableSlots[i].Offset] = i;

    out.rows.reserve(tableSlots.size());
    for (const StringSlot& s : tableSlots)
        out.rows.push_back({s.Len, s.Text, s.Unterminated});

    QStringList problems;
    std::map<std::size_t, int> translatedOnLine;
    for (const Translation& t : translations) {
        const QString where = QStringLiteral("%1:%2").arg(path).arg(t.line);
        const auto offset = parseNumber(t.offsetText, INT32_MAX);
        if (!offset) {
            problems.append(t.offsetText.isEmpty()
                                ? QCoreApplication::translate("orvane::transfer",
                                                              "%1: запись не называет смещения (msgctxt или ссылка #:)")
                                      .arg(where)
                                : QCoreApplication::translate("orvane::transfer", "%1: '%2' — не смещение")
                                      .arg(where, t.offsetText));
            continue;
        }
        const auto hit = slotAt.find(static_cast<std::int64_t>(*offset));
        if (hit == slotAt.end()) {
            problems.append(QCoreApplication::translate("orvane::transfer", "%1: %2 — не смещение строки таблицы %3-%4")
                                .arg(where, hexText(*offset), hexText(area.start), hexText(area.end)));
            continue;
        }
        const std::size_t index = hit->second;
        const StringSlot& slot = tableSlots[index];
        if (const auto earlier = translatedOnLine.find(index); earlier != translatedOnLine.end()) {
            problems.append(
                QCoreApplication::translate("orvane::transfer", "%1: %2 переведена второй раз (впервые в строке %3)")
                    .arg(where, hexText(*offset))
                    .arg(earlier->second));
            continue;
        }
        translatedOnLine[index] = t.line;
        const QString current = desktopToText(slot.Text);
        if (current != t.source) {
            problems.append(
                QCoreApplication::translate("orvane::transfer", "%1: строка по смещению %2 теперь %3, а не %4")
                    .arg(where, hexText(*offset), shown(current), shown(t.source)));
            continue;
        }
        const EncodeResult encoded = textToDesktop(t.text);
        if (!encoded.ok) {
            problems.append(
                QCoreApplication::translate("orvane::transfer", "%1: %2: у символа %3 нет кода в Windows-1251")
                    .arg(where, hexText(*offset), charName(encoded.badChar)));
            continue;
        }
        // The string writer writes whatever phone code the table gives; only
        // a 00 would end the string early. A code that reads back as another
        // character (an entry used only from desktop to phone) is written
        // all the same, and said.
        QString cutBy;
        QStringList readsBack;
        for (qsizetype i = 0; i < encoded.bytes.size(); ++i) {
            const auto desktop = static_cast<std::uint8_t>(encoded.bytes[i]);
            const std::uint8_t phone = table.desktopToPhone(desktop);
            if (phone == 0) {
                cutBy = charName(t.text.at(i));
                break;
            }
            const std::uint8_t back = table.phoneToDesktop(phone);
            if (back != desktop)
                readsBack.append(
                    QCoreApplication::translate(
                        "orvane::transfer",
                        "%1: %2: символ %3 записывается кодом телефона %4, который читается обратно как %5")
                        .arg(where, hexText(*offset), charName(t.text.at(i)), hexByteText(phone),
                             charName(desktopCharOf(back))));
        }
        out.notes.append(readsBack);
        if (!cutBy.isEmpty()) {
            problems.append(QCoreApplication::translate("orvane::transfer",
                                                        "%1: %2: символ %3 через таблицу перекодировки записывается "
                                                        "кодом телефона 00, на котором строка оборвалась бы")
                                .arg(where, hexText(*offset), cutBy));
            continue;
        }
        if (encoded.bytes.size() > slot.Len - 1) {
            problems.append(
                QCoreApplication::translate("orvane::transfer",
                                            "%1: %2: перевод занимает %3 байт, а в строке помещается не больше %4")
                    .arg(where, hexText(*offset))
                    .arg(encoded.bytes.size())
                    .arg(slot.Len - 1));
            continue;
        }
        out.rows[index].Text = encoded.bytes;
        out.translated.push_back(index);
    }
    if (!problems.isEmpty()) {
        out.refusal.text = QCoreApplication::translate("orvane::transfer",
                                                       "%1: %2 из %3 переводов записать нельзя; ничего не записано")
                               .arg(path)
                               .arg(problems.size())
                               .arg(translations.size());
        out.refusal.lines = problems;
        out.translated.clear();
        out.notes.clear();
    }
    return out;
}

} // namespace orvane::transfer
