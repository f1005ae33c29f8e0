/*
 * Loads translation tables and reads an image's string area into the session's list. readStrings
 * puts its question and its checks before any change to the session, so a cancelled or refused
 * read leaves the old list, offsets and image in place. The scan uses the table the session holds
 * at that moment; loadTranslationTable only returns one in its outcome and does not install it.
 * requireStrings is the guard for actions that need a filled list.
 */
#include "operations/ReadStrings.h"

#include "base/CodePage.h"
#include "strings/StringTable.h"

#include <QCoreApplication>

#include <algorithm>

namespace orvane::ops {

namespace {

constexpr const char* kContext = "orvane::ops::ReadStrings";

// Two uppercase digits, padded with a zero: 10 gives "0A".
QString hexByte(std::uint8_t value) { return QString::number(value, 16).toUpper().rightJustified(2, QChar('0')); }

} // namespace

// A loaded table may still come back with a note, when some of its entries turn a code into 00 or
// 00 into a code. On failure `failure` tells the kinds apart for the caller and `message` words
// them for the person.
TableLoadOutcome loadTranslationTable(const QString& path)
{
    TableLoadOutcome out;
    out.path = path;
    const std::int32_t result = out.table.load(path);
    if (result == kTableLoaded) {
        out.message = Message(
            kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings", "Таблица перекодировки %1 загружена: записей %2"));
        out.message.arg(path).arg(static_cast<qint64>(out.table.entryCount()));
        const auto& entries = out.table.entries();
        QStringList named;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TranslationEntry& e = entries[i];
            // Passes over entries with none of the direction bits, with two non-zero codes, or
            // with equal codes. What remains has exactly one code of 0: 41 to 00 is reported, 00
            // to 00 is not.
            if ((e.Direction & (kBothWays | kDesktopToPhoneOnly | kPhoneToDesktopOnly)) == 0 ||
                (e.PhoneCode != 0 && e.DesktopCode != 0) || e.PhoneCode == e.DesktopCode)
                continue;
            // Entries are numbered from 1 here and in the note, so index 0 is "запись 1".
            out.zeroEntries.push_back({static_cast<int>(i + 1), e.PhoneCode, e.DesktopCode});
            named.append(QCoreApplication::translate("orvane::ops::ReadStrings", "запись %1 (телефон %2, компьютер %3)")
                             .arg(i + 1)
                             .arg(hexByte(e.PhoneCode), hexByte(e.DesktopCode)));
        }
        if (!named.isEmpty()) {
            Message note(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings",
                                                     "таблица перекодировки %1: %2 переводят код в 00 или из 00, "
                                                     "конца строки, и затронутые ими строки кончаются в другом месте"));
            note.arg(path).arg(named.join(QStringLiteral(", ")));
            out.notes.push_back(std::move(note));
        }
        return out;
    }
    out.status = OutcomeStatus::Refused;
    // Discards whatever the failed load left in the table, so a refused outcome carries an empty
    // one.
    out.table = TranslationTable();
    if (result == kTableCannotOpen) {
        out.failure = TableLoadFailure::CannotOpen;
        // Opened once more only to say why it failed.
        const WholeFile probe = readRegularFile(path, 0);
        out.notRegular = probe.error.notRegular;
        out.why = probe.error.text;
        // A path that is not a regular file is named as such first, then comes the error's own
        // text. The general wording covers a probe that gives no text; out.why stays empty in that
        // case.
        const QString why = out.notRegular ? QCoreApplication::translate("orvane::ops::ReadStrings", "не обычный файл")
                            : out.why.isEmpty()
                                ? QCoreApplication::translate("orvane::ops::ReadStrings", "не открывается")
                                : out.why;
        out.message =
            Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings", "Таблица перекодировки %1 не открыта: %2"));
        out.message.arg(path).arg(why);
    } else if (result == kTableNoMemory) {
        out.failure = TableLoadFailure::NoMemory;
        out.message = Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings",
                                                          "Таблица перекодировки %1: нет памяти для её записей"));
        out.message.arg(path);
    } else {
        // Any result other than the three tested above ends up here as a file that is not a table.
        out.failure = TableLoadFailure::NotATable;
        out.message = Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings",
                                                          "%1 не таблица перекодировки: она должна начинаться с "
                                                          "«TMBK» и 12-байтового заголовка и содержать столько "
                                                          "записей, сколько говорит их число"));
        out.message.arg(path);
    }
    return out;
}

ReadStringsOutcome readStrings(StringSession& session, const ReadStringsRequest& request, Questions& questions)
{
    ReadStringsOutcome out;
    // The question is put only when there are unwritten edits, and a "no" returns before anything
    // is touched.
    if (session.strings.hasUnwrittenEdits() &&
        !questions.ask(Question::DropUnwrittenStrings,
                       Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings",
                                                           "Изменённые строки не записаны («Создать SREC-файл») "
                                                           "и будут потеряны. Прочесть таблицу строк заново?")))) {
        out.status = OutcomeStatus::Cancelled;
        out.message = Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings",
                                                          "Таблица строк не прочитана: изменённые строки оставлены"));
        // The list is kept, so the count is that of the strings already there; the refusals below
        // report it the same way.
        out.rows = session.strings.recordCount();
        return out;
    }

    FirmwareImage image(request.imagePath);
    // The area is bounded by the image, and the part of it the image holds by
    // the cap, so no offsets make the list larger than that.
    if (image.open().ok() && request.end > request.start && request.start < image.size()) {
        // The overlap of the requested area with the image, a negative start counting as 0. Start
        // 0x100 and end 0x500 in an image of 0x300 bytes give 0x200.
        const std::int64_t held = std::min(request.end, image.size()) - std::max<std::int64_t>(request.start, 0);
        // An area of exactly maxAreaBytes is still read.
        if (held > request.maxAreaBytes) {
            out.status = OutcomeStatus::Refused;
            out.areaTooLarge = true;
            out.message = Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings",
                                                              "Таблица строк не прочитана: от %1 до %2 в файле "
                                                              "прошивки %3 байт, а таблица строк занимает не больше "
                                                              "%4 байт"));
            out.message.hexArg(static_cast<quint64>(std::max<std::int64_t>(request.start, 0)))
                .hexArg(static_cast<quint64>(request.end))
                .arg(static_cast<qint64>(held))
                .arg(static_cast<qint64>(request.maxAreaBytes));
            out.rows = session.strings.recordCount();
            return out;
        }
    }
    // An image that did not open skips the size check above, and its failure is reported from the
    // status of this read.
    const StringAreaRead area = ReadStringArea(image, request.start, request.end);
    if (!area.status.ok()) {
        out.status = OutcomeStatus::Refused;
        out.imageError = area.status.file;
        out.message =
            Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings", "Файл прошивки %1 не открыт: %2"));
        out.message.arg(request.imagePath).arg(area.status.file.uiMessage(request.imagePath));
        out.rows = session.strings.recordCount();
        return out;
    }
    // The offsets of the list are signed 32-bit numbers, as the window's fields are.
    session.StringTableOffset = static_cast<std::int32_t>(request.start);
    // From here on the session changes, so no refusal may be added below without putting the old
    // values back.
    session.StringTableEnd = static_cast<std::int32_t>(request.end);
    // `image` is moved from and must not be used after this; the scan works on area.bytes.
    session.LoadedImage = std::move(image);

    const Bytes bytes(reinterpret_cast<const std::uint8_t*>(area.bytes.constData()),
                      static_cast<std::size_t>(area.bytes.size()));
    const std::vector<StringSlot> found =
        ScanStringTable(bytes, static_cast<std::int32_t>(request.start), session.LoadedTranslationTable);

    StringList& list = session.strings;
    // Stays in force until enableControls() after the loop. A return added in between would leave
    // the controls disabled.
    list.disableControls();
    list.clear();
    list.reserve(found.size());
    for (const StringSlot& slot : found) {
        StringRecord r;
        r.Offset = slot.Offset;
        r.Len = slot.Len;
        // DATA and DATA1 start out equal. Imports later change DATA1 and DATA1Bytes only, so DATA
        // keeps the text as it was read.
        r.DATA = desktopToText(slot.Text);
        r.DATA1 = r.DATA;
        r.DATA1Bytes = slot.Text;
        r.Unterminated = slot.Unterminated;
        list.appendAndPost(std::move(r));
    }
    list.enableControls();

    out.rows = list.recordCount();
    out.bytesRead = area.bytes.size();
    // An area without bytes is no refusal: the status stays Done, the session already holds the
    // new offsets and image, and only the message differs. The address shown is at least 0, even
    // for a negative start.
    if (out.bytesRead == 0) {
        out.message = Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings",
                                                          "Файл прошивки %1 не содержит байтов по адресу таблицы "
                                                          "строк %2"));
        out.message.arg(request.imagePath).hexArg(static_cast<quint64>(std::max<std::int64_t>(request.start, 0)));
        return out;
    }
    out.message =
        Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings", "Прочитано строк: %1 (%2 байт с адреса %3)"));
    out.message.arg(out.rows).arg(static_cast<qint64>(out.bytesRead)).hexArg(static_cast<quint64>(request.start));
    return out;
}

// Callers test done() and pass the refusal on; the Done outcome has an empty message, so there is
// nothing to show.
Outcome requireStrings(const StringSession& session)
{
    if (session.strings.isEmpty())
        return Outcome::refusedWith(
            Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::ReadStrings", "Список строк пуст: сначала прочтите "
                                                                            "таблицу строк.")));
    return Outcome::doneWith(Message());
}

} // namespace orvane::ops
