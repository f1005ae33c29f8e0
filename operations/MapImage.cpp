/*
 * Surveys a firmware image: mapImage settles the translation table first, passes it with the
 * offsets to buildImageMap, and moves the finished map into the outcome. A refused table ends the
 * action before the image is looked at.
 */
#include "operations/MapImage.h"

namespace orvane::ops {

namespace {
constexpr const char* kContext = "orvane::ops::MapImage";
} // namespace

std::optional<Message> loadSurveyTable(const SurveyTable& choice, std::optional<TranslationTable>& table)
{
    // Emptied first, so a caller's earlier table does not survive a failed load. Loading goes
    // through a local, and `table` is filled only on success.
    table.reset();
    if (choice.path.isEmpty())
        return std::nullopt;
    TranslationTable loaded;
    if (loaded.load(choice.path) == kTableLoaded) {
        table = std::move(loaded);
        return std::nullopt;
    }
    if (!choice.required)
        return std::nullopt;
    return Message(kContext,
                   QT_TRANSLATE_NOOP("orvane::ops::MapImage", "Не удалось загрузить таблицу перекодировки %1"))
        .arg(choice.path);
}

// The options point into `table` and do not own it: the optional must stay alive and unchanged
// while they are in use. An empty one gives a null pointer.
MapOptions surveyOptions(const SurveyRequest& request, const std::optional<TranslationTable>& table)
{
    MapOptions o;
    o.directoryOffset = request.directoryOffset;
    o.stringStart = request.stringStart;
    o.stringEnd = request.stringEnd;
    o.table = table ? &*table : nullptr;
    return o;
}

MapImageOutcome mapImage(const MapImageRequest& request)
{
    MapImageOutcome out;
    std::optional<TranslationTable> table;
    // A value here is the refusal; success comes back as nullopt.
    if (std::optional<Message> refusal = loadSurveyTable(request.table, table)) {
        out.status = OutcomeStatus::Refused;
        out.message = std::move(*refusal);
        return out;
    }
    QString error;
    std::optional<ImageMap> map = buildImageMap(request.imagePath, surveyOptions(request, table), &error);
    if (!map) {
        out.status = OutcomeStatus::Refused;
        out.message =
            Message(kContext, QT_TRANSLATE_NOOP("orvane::ops::MapImage", "Не удалось открыть файл прошивки %1: %2"))
                .arg(request.imagePath)
                .arg(error);
        return out;
    }
    out.map = std::move(*map);
    return out;
}

} // namespace orvane::ops
