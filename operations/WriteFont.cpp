/*
 * Checks whether a font variant can be written, and writes it. Both entry points start from the
 * same early refusals; the check then only tests the layout, while the write builds it, lets an
 * optional guard examine it against the image, and delivers its patches. Nothing is delivered
 * until all the earlier steps have passed.
 */
#include "operations/WriteFont.h"

#include <QCoreApplication>

namespace orvane::ops {

namespace {

Message text(const char* source) { return Message("orvane::ops::WriteFont", source); }

// The refusals that come before the layout: a variant whose glyphs cannot
// hold a pixel would be written as DataSize zero bytes with no edit made.
FontWriteRefusal refusalBeforeLayout(const FontEntry& entry, const GlyphTableHeader& header)
{
    // A missing variant is ruled out first, as its height and width would mean nothing. Width 0 in
    // the header matters only for a fixed-width variant, where all glyphs share it.
    if (entry.Mark1() == 0 || header.BitmapOffset() == 0)
        return FontWriteRefusal::NoVariant;
    if (header.Height() == 0)
        return FontWriteRefusal::ZeroHeight;
    if (header.isFixed() && header.Width() == 0)
        return FontWriteRefusal::ZeroWidth;
    return FontWriteRefusal::None;
}

Message messageOf(FontWriteRefusal refusal, const FontLayout& layout)
{
    switch (refusal) {
    // The guard and the delivery bring messages of their own, which writeFont takes over, so there
    // is no text for them here.
    case FontWriteRefusal::None:
    case FontWriteRefusal::Guard:
    case FontWriteRefusal::Delivery: return {};
    case FontWriteRefusal::NoVariant:
        return text(QT_TRANSLATE_NOOP("orvane::ops::WriteFont", "Вариант шрифта не прочитан"));
    case FontWriteRefusal::ZeroWidth:
        return text(QT_TRANSLATE_NOOP("orvane::ops::WriteFont",
                                      "Ширина символов этого варианта шрифта равна 0: в нем "
                                      "нет места ни для одного символа. Ничего не записано."));
    case FontWriteRefusal::ZeroHeight:
        return text(QT_TRANSLATE_NOOP("orvane::ops::WriteFont",
                                      "Высота символов этого варианта шрифта равна 0: в нем "
                                      "нет места ни для одного символа. Ничего не записано."));
    case FontWriteRefusal::Layout: return layout.message();
    }
    return {};
}

// Serves both outcome types. For a Layout refusal `out.layout` must be filled in beforehand,
// because the message is taken from it.
template <typename Result> void refuse(Result& out, FontWriteRefusal refusal)
{
    out.status = OutcomeStatus::Refused;
    out.refusal = refusal;
    out.message = messageOf(refusal, out.layout);
}

} // namespace

FontWriteCheck checkFontWrite(const FontEntry& entry, const GlyphTableHeader& header,
                              const std::vector<CharRecord>& rows)
{
    FontWriteCheck out;
    // Measured ahead of the refusals, so the caller gets a size even for a variant that is
    // refused.
    out.size = measureFont(entry, header, rows);
    if (const FontWriteRefusal early = refusalBeforeLayout(entry, header); early != FontWriteRefusal::None) {
        refuse(out, early);
        return out;
    }
    out.layout = checkFontLayout(entry, header, rows);
    if (!out.layout.ok())
        refuse(out, FontWriteRefusal::Layout);
    return out;
}

FontWriteOutcome writeFont(const FontEntry& entry, const GlyphTableHeader& header, const std::vector<CharRecord>& rows,
                           FirmwareImage& image, const DeliveryRequest& request, OwnPictureGlyph pictures,
                           const FontWriteGuard* guard)
{
    FontWriteOutcome out;
    if (const FontWriteRefusal early = refusalBeforeLayout(entry, header); early != FontWriteRefusal::None) {
        refuse(out, early);
        return out;
    }
    out.layout = layoutFont(entry, header, rows, pictures);
    if (!out.layout.ok()) {
        refuse(out, FontWriteRefusal::Layout);
        return out;
    }
    // Runs after the layout, which it needs, and before delivery, so that its "no" leaves nothing
    // delivered. A null guard skips the step. Any result other than done, a cancel included,
    // becomes a refusal.
    if (guard) {
        const Outcome guarded = guardFontWrite(image, out.layout, *guard);
        if (!guarded.done()) {
            out.status = OutcomeStatus::Refused;
            out.refusal = FontWriteRefusal::Guard;
            out.message = guarded.message;
            out.details = guarded.details;
            return out;
        }
    }
    DeliveryOutcome delivered = deliverPatches(image, out.layout.patches(), request);
    // Assigns only the base part: the delivery's status and message replace those of `out`, while
    // `layout` and `refusal` stay.
    static_cast<DeliveryOutcome&>(out) = std::move(delivered);
    // A delivery that ends in some other way than a refusal, such as a cancel, leaves `refusal` as
    // it was.
    if (out.refused())
        out.refusal = FontWriteRefusal::Delivery;
    return out;
}

} // namespace orvane::ops
