#pragma once

#include "base/RowHistory.h"
#include "strings/StringList.h"

#include <QObject>

#include <vector>

namespace orvane {

// Undo and redo of the string edits of one string editor window. Like the
// character list's history it watches its list: every post that changes a row
// (the item editor's "Применить") becomes a step, and a refill of the list
// ("Прочесть") empties it. Steps are put back through the list's edit-and-post.
class StringListHistory : public QObject {
    Q_OBJECT
public:
    // Becomes a child of `list`.
    explicit StringListHistory(StringList* list, std::size_t limit = 100);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    std::size_t undoCount() const { return history_.undoCount(); }
    QString undoLabel() const { return history_.undoLabel(); }
    QString redoLabel() const { return history_.redoLabel(); }

    // False when there was nothing to undo or redo; the changed row is current afterwards.
    bool undo();
    bool redo();
    void clear();

signals:
    void changed();

private:
    void listPosted();
    void apply(const RowHistory<StringRecord>::Step& step, bool back);

    StringList* list_;
    std::vector<StringRecord> shadow_;
    RowHistory<StringRecord> history_;
    bool applying_ = false;
    bool resetting_ = false;
};

bool sameRecord(const StringRecord& a, const StringRecord& b);

} // namespace orvane
