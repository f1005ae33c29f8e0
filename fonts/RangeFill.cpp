#include "fonts/RangeFill.h"

#include "base/EditRecorder.h"

#include <QCoreApplication>

#include <array>

namespace orvane {

namespace {
RangeFillResult fillCodes(CharacterList& list, std::uint16_t fromCode, std::uint16_t toCode, std::uint8_t startSimbol,
                          std::int32_t simbolHeight, const RenderOptions& options, const FillProgress& progress);
} // namespace

RangeFillResult FillRange(CharacterList& list, std::uint16_t fromCode, std::uint16_t toCode, std::uint8_t startSimbol,
                          std::int32_t simbolHeight, const RenderOptions& options, const FillProgress& progress)
{
    RangeFillResult result;
    if (fromCode > toCode)
        return result;
    // The whole fill is one step to undo, however many rows it posts.
    const auto hex = [](std::uint16_t code) { return QString::number(code, 16).toUpper().rightJustified(2, u'0'); };
    EditRecorder* recorder = list.recorder();
    const bool ownStep = recorder && !recorder->inStep();
    {
        const EditRecorder::Step step(list,
                                      QCoreApplication::translate("orvane::FillRange", "заполнение диапазона 0x%1–0x%2")
                                          .arg(hex(fromCode), hex(toCode)));
        result = fillCodes(list, fromCode, toCode, startSimbol, simbolHeight, options, progress);
    }
    if (result.cancelled && ownStep && result.stored > 0) {
        recorder->rollBack();
        result.lastRow = -1;
    }
    return result;
}

namespace {

RangeFillResult fillCodes(CharacterList& list, std::uint16_t fromCode, std::uint16_t toCode, std::uint8_t startSimbol,
                          std::int32_t simbolHeight, const RenderOptions& options, const FillProgress& progress)
{
    RangeFillResult result;
    const std::uint32_t total = std::uint32_t(toCode) - fromCode + 1;
    // A drawing depends on the character alone (the height and options are the
    // fill's), and a fill of more than 256 codes draws each character again:
    // each is drawn once, at its first code, and its stored form shared by
    // every row that gets it.
    struct Drawn {
        QByteArray stored;
        std::int32_t width = 0;
        bool made = false;
    };
    std::array<Drawn, 256> drawn;
    QImage working;
    std::uint8_t simbol = startSimbol;
    // A counter wider than the bounds: it can pass toCode = 0xFFFF without
    // wrapping back to 0, so the loop always ends.
    for (std::uint32_t code = fromCode; code <= toCode; ++code) {
        Drawn& d = drawn[simbol];
        if (!d.made) {
            // Every drawing repaints the whole picture at the width of its own
            // character, so nothing of the previous one remains.
            RenderSimbol(working, simbolHeight, simbol, options);
            d.stored = pictureToStored(working);
            d.width = working.isNull() ? renderedWidth(simbol, options) : working.width();
            d.made = true;
        }
        if (StoreStoredSimbol(list, static_cast<std::int32_t>(code), d.stored, options.simbolFixed, d.width) ==
            kSimbolStored) {
            ++result.stored;
            result.lastRow = list.rowOf(static_cast<std::int32_t>(code));
        } else
            ++result.skipped;
        ++simbol; // wraps from 0xFF to 0x00
        if (progress && !progress(code - fromCode + 1, total)) {
            result.cancelled = true;
            break;
        }
    }
    return result;
}

} // namespace

} // namespace orvane
