#pragma once

#include "base/FileAccess.h"
#include "operations/Outcome.h"
#include "operations/TranslationFiles.h"
#include "strings/StringSession.h"
#include "strings/TranslationTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The session's strings, as they stand, sent out as a PO or CSV file for
// translation; and a translation table as a hex editor's table file.
namespace orvane::ops {

struct ExportTranslationsRequest {
    QString path; // the file to create; empty: the content is only made (standard output)
    TranslationFormat format = TranslationFormat::ByExtension;
    QString language = QStringLiteral("ru"); // the PO file's Language field
    QString generator;                       // its X-Generator field
    bool replace = false;                    // an existing file is replaced, atomically
    // A PO entry per offset, keyed by its msgctxt, as files were once made;
    // otherwise one entry per text with the offsets as references.
    bool offsetContexts = false;
    // The files read besides the session's image (its translation table): the
    // file written may be none of them, nor the image, whatever `replace` says.
    QStringList inputs{};
};

struct ExportOutcome : Outcome {
    QByteArray content;
    int rows = 0;
    // Refused: the file could not be created or written.
    CreateOutcome created;
};

struct ExportTranslationsOutcome : ExportOutcome {
    // Offsets of the strings holding the code 04, which gettext's tools refuse
    // in a PO file; a note says so.
    QStringList separatorAt;
};

// Refused when the list is empty.
ExportTranslationsOutcome exportTranslations(const StringSession& session, const ExportTranslationsRequest& request);

// One line "XX=character" for every phone code from 01 to FF whose character,
// read through `table` and Windows-1251, is printable. `path` as above, and
// none of `inputs` (the table's own file).
ExportOutcome exportTableFile(const TranslationTable& table, const QString& path, bool replace = false,
                              const QStringList& inputs = {});

} // namespace orvane::ops
