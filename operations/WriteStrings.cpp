/*
 * Packs the session's string rows into one block and delivers it to the offset they were read
 * from. A missing string list, another image named for update, or a block that would cover guarded
 * ranges each end the call before the delivery. Only a finished delivery marks the rows as written
 * and words the success message.
 */
#include "operations/WriteStrings.h"

#include "operations/ReadStrings.h"
#include "operations/WriteGuard.h"
#include "strings/StringTable.h"

namespace orvane::ops {

WriteStringsOutcome writeStrings(StringSession& session, const WriteStringsRequest& request)
{
    WriteStringsOutcome out;
    if (const Outcome none = requireStrings(session); !none.done()) {
        static_cast<Outcome&>(out) = none;
        return out;
    }
    std::vector<StringSlotText> rows;
    rows.reserve(session.strings.records().size());
    for (const StringRecord& r : session.strings.records())
        rows.push_back(StringSlotText{r.Len, r.DATA1Bytes, r.Unterminated});
    const QByteArray block = BuildStringBlock(rows, session.LoadedTranslationTable);
    // Filled in before the later checks, so a refusal by one of them still carries the offset,
    // size and row count.
    out.offset = static_cast<std::uint32_t>(session.StringTableOffset);
    out.blockBytes = block.size();
    out.rows = static_cast<int>(rows.size());

    // The session keeps the image it read whatever the request names: a
    // refused write leaves the next one possible.
    if (std::optional<Message> other =
            otherImageNamed(session.LoadedImage, request.imagePath, request.delivery.updateImage)) {
        out.status = OutcomeStatus::Refused;
        out.message = std::move(*other);
        return out;
    }
    // Declared in this scope because `image` may refer to it until the function returns.
    FirmwareImage other(request.imagePath);
    FirmwareImage& image = imageToWrite(session.LoadedImage, request.imagePath, other);
    if (Outcome covers = checkStringBlock(image, request.areas, out.offset, static_cast<std::uint64_t>(block.size()));
        !covers.done()) {
        static_cast<Outcome&>(out) = std::move(covers);
        return out;
    }
    const DeliveryOutcome delivered = deliverPatches(image, {Patch{out.offset, block}}, request.delivery);
    // Assigns the delivery part alone; the offset, size and row count set above stay.
    static_cast<DeliveryOutcome&>(out) = delivered;
    if (!out.done())
        return out;
    // Has to wait for the check above: marking rows after a failed delivery would hide that they
    // are still unsaved.
    session.strings.markWritten();
    if (out.imageUpdated) {
        out.message =
            Message("orvane::ops::WriteStrings",
                    QT_TRANSLATE_NOOP("orvane::ops::WriteStrings", "%1 байт по адресу %2 записано в %3 и %4"));
        out.message.arg(static_cast<qint64>(out.blockBytes))
            .hexArg(out.offset)
            .arg(request.delivery.sRecordPath)
            .arg(image.path());
    } else {
        out.message = Message("orvane::ops::WriteStrings",
                              QT_TRANSLATE_NOOP("orvane::ops::WriteStrings", "%1 байт по адресу %2 записано в %3"));
        out.message.arg(static_cast<qint64>(out.blockBytes)).hexArg(out.offset).arg(request.delivery.sRecordPath);
    }
    return out;
}

} // namespace orvane::ops
