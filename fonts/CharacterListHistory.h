#pragma once

#include "base/RowHistory.h"
#include "fonts/CharacterList.h"

#include <QObject>
#include <QString>

#include <vector>

namespace orvane {

// Undo and redo for the rows of a character list. It watches the list rather
// than being called by the editors: every post that changes a row becomes a
// step (or part of the open Step), so the glyph editor's "Применить", the range
// fill and the character removal need nothing of their own. A refill of the
// list (close, open, a read with the display stopped) empties the history,
// since the rows it remembers are gone.
//
// Undo and redo put rows back through the list's edit-and-post, so each of them
// is a post like any other and raises the unsaved-changes flag.
class CharacterListHistory : public QObject {
    Q_OBJECT
public:
    // Becomes a child of `list` and lives as long as it.
    explicit CharacterListHistory(CharacterList* list, std::size_t limit = 100);

    // The history watching `list`, if any.
    static CharacterListHistory* of(const CharacterList* list);

    // Makes the posts to `list` between its construction and destruction one
    // step; does nothing when no history watches the list.
    class Step {
    public:
        Step(const CharacterList& list, const QString& label);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        CharacterListHistory* history_;
    };

    void beginStep(const QString& label);
    void endStep();

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    std::size_t undoCount() const { return history_.undoCount(); }
    std::size_t redoCount() const { return history_.redoCount(); }
    QString undoLabel() const { return history_.undoLabel(); }
    QString redoLabel() const { return history_.redoLabel(); }

    // False when there was nothing to undo or redo. Afterwards the row of the
    // step's first change is the list's current row.
    bool undo();
    bool redo();
    void clear();

signals:
    // The steps or their labels changed: update the actions that show them.
    void changed();

private:
    void listPosted();
    void listRefilled();
    bool apply(const RowHistory<CharRecord>::Step& step, bool back);

    CharacterList* list_;
    std::vector<CharRecord> shadow_; // the rows as the last post left them
    RowHistory<CharRecord> history_;
    bool applying_ = false;
    bool resetting_ = false;
};

// Whether two rows hold the same values in every field.
bool sameRecord(const CharRecord& a, const CharRecord& b);

} // namespace orvane
