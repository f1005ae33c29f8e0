#pragma once

#include "base/EditRecorder.h"
#include "base/RowTableModel.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <cstdint>
#include <unordered_map>

class QAction;

namespace orvane {

// The undo stack of one list a window edits: the list reports every edit to
// it (it is the list's recorder) and it pushes a QUndoCommand that wraps the
// edit, already made. A step (a fill, an import, a removal of a range) is a
// macro; within a step every edit of one row merges into the first, keeping
// its first "before" and its last "after". The stack's clean state is the
// state last read or written: a write makes it clean, a new read empties the
// stack and makes it clean (markRead), and a window whose every post marks the
// list changed (even one that changed no value) says so with markPosted().
class UndoDocument : public QObject, public EditRecorder {
    Q_OBJECT
public:
    UndoDocument(RowTableModelBase& list, QObject* parent = nullptr, int limit = 100);
    ~UndoDocument() override;
    UndoDocument(const UndoDocument&) = delete;
    UndoDocument& operator=(const UndoDocument&) = delete;

    QUndoStack* undoStack() { return &stack_; }
    const QUndoStack* undoStack() const { return &stack_; }
    // The window's undo and redo entries (the stack's own): `verb` alone, or
    // "verb: label" while there is a step to undo or redo.
    QAction* createUndoAction(QObject* parent, const QString& verb) const;
    QAction* createRedoAction(QObject* parent, const QString& verb) const;
    static QString labelled(const QString& verb, const QString& label)
    {
        return label.isEmpty() ? verb : verb + QStringLiteral(": ") + label;
    }

    bool isModified() const { return !stack_.isClean(); }
    // A post of the list outside undo and redo: the list is changed, even
    // when no value differs.
    void markPosted();
    // The list as it stands was written.
    void setClean() { stack_.setClean(); }
    // The list was read anew: no steps, and nothing changed.
    void markRead();

    bool canUndo() const { return depth_ == 0 && stack_.canUndo(); }
    bool canRedo() const { return depth_ == 0 && stack_.canRedo(); }
    std::size_t undoCount() const { return static_cast<std::size_t>(stack_.index()); }
    std::size_t redoCount() const { return static_cast<std::size_t>(stack_.count() - stack_.index()); }
    QString undoLabel() const { return canUndo() ? stack_.undoText() : QString(); }
    QString redoLabel() const { return canRedo() ? stack_.redoText() : QString(); }
    // False when there is nothing to undo or redo (or the list is closed).
    bool undo();
    bool redo();

    // --- EditRecorder
    void beginStep(const QString& label) override;
    void endStep() override;
    bool inStep() const override { return depth_ > 0; }
    void record(std::unique_ptr<EditCommand> command, const QString& label) override;
    bool applying() const override { return applying_; }
    bool rollBack() override;
    // Forgets every step (the list was filled anew); whether the list is
    // changed stays as it was.
    void clear() override;

signals:
    // A step was undone or redone: the row of its first edit, which the
    // window makes current in its view.
    void rowShown(int row);
    // The steps, their labels or the clean state changed.
    void changed();

private:
    class RowCommand;
    friend class RowCommand;
    void stackMoved();

    RowTableModelBase& list_;
    QUndoStack stack_;
    QString stepLabel_;
    int depth_ = 0;
    bool macroOpen_ = false;
    std::uint64_t step_ = 0;                        // numbers the steps, so that only edits of one step merge
    std::unordered_map<int, RowCommand*> stepRows_; // the open step's edits by row
    RowCommand* lastPushed_ = nullptr;              // the open step's edit pushed last
    bool applying_ = false;
    bool rollingBack_ = false;
    int shownRow_ = -1;
};

} // namespace orvane
