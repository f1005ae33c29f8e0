#pragma once

#include <QString>

#include <memory>

namespace orvane {

class RowTableModelBase;

// One recorded edit: it knows how to take itself back and how to make itself
// again. Edits of one step that carry the same key (a row) are merged, so that
// a row changed twice within a step keeps its first "before" and its last
// "after".
class EditCommand {
public:
    virtual ~EditCommand() = default;
    virtual void undo() = 0;
    virtual void redo() = 0;
    // The row the edit changed, shown once the step it belongs to was undone
    // or redone; -1 for none.
    virtual int row() const { return -1; }
    // A key under which later edits of the same step are merged, or -1.
    virtual int key() const { return -1; }
    // Takes over the outcome of `later`, an edit with the same key.
    virtual void absorb(EditCommand& later) { (void)later; }
};

// Where a list reports every edit it makes, as it makes it. The tool's
// sessions record into an EditHistory (Qt Core); the windows' documents into
// their undo stacks. A step gathers every edit made between beginStep() and
// the matching endStep(), however many rows it touches; an edit made outside
// any step is a step of its own.
class EditRecorder {
public:
    virtual ~EditRecorder() = default;

    // Makes the edits of `table` between its construction and destruction one
    // step; does nothing when the table records nowhere.
    class Step {
    public:
        Step(const RowTableModelBase& table, const QString& label);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        EditRecorder* recorder_;
    };

    // Steps nest: only the outermost pair makes a step, with the outermost label.
    virtual void beginStep(const QString& label) = 0;
    virtual void endStep() = 0;
    virtual bool inStep() const = 0;

    // An edit made by the table; `label` names it when it is a step of its own.
    // Ignored while the recorder is putting rows back itself.
    virtual void record(std::unique_ptr<EditCommand> command, const QString& label) = 0;
    virtual bool applying() const = 0;

    // Undoes the last step and forgets it, leaving nothing to redo: an action
    // cancelled part-way leaves the list and its history as they were before.
    virtual bool rollBack() = 0;
    // Forgets every step: the list was filled anew, the rows they remember are gone.
    virtual void clear() = 0;
};

} // namespace orvane
