#pragma once

#include "operations/Outcome.h"
#include "strings/TranslationTable.h"
#include "survey/ImageMap.h"

#include <QString>

#include <cstdint>
#include <optional>

// "Карта прошивки" and `orvane-tool map`: where an image keeps its fonts and
// strings, and how full each range is. The strings are shown through a
// translation table when one is named.
namespace orvane::ops {

// Which table the strings of a survey are shown through.
struct SurveyTable {
    QString path; // empty: none, the phone's bytes as they are
    // A table the person named must load, or the action is refused; one taken
    // from the settings is left out quietly when it does not.
    bool required = false;
};

struct SurveyRequest {
    std::uint32_t directoryOffset = 0x3CB5AC;
    std::uint32_t stringStart = 0x227670;
    std::uint32_t stringEnd = 0x229A30;
    SurveyTable table;
};

struct MapImageRequest : SurveyRequest {
    QString imagePath;
};

struct MapImageOutcome : Outcome {
    ImageMap map; // when done
};

MapImageOutcome mapImage(const MapImageRequest& request);

// The table of a survey, loaded into `table` (left empty when none is named or
// one not required does not load); the refusal when a required one does not.
std::optional<Message> loadSurveyTable(const SurveyTable& choice, std::optional<TranslationTable>& table);
MapOptions surveyOptions(const SurveyRequest& request, const std::optional<TranslationTable>& table);

} // namespace orvane::ops
