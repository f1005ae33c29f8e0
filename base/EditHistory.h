#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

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
    // Called on the first edit of a step once the whole step has been applied.
    virtual void show() {}
    // A key under which later edits of the same step are merged, or -1.
    virtual int key() const { return -1; }
    // Takes over the outcome of `later`, an edit with the same key.
    virtual void absorb(EditCommand& later) { (void)later; }
};

// The undo and redo steps of one list, recorded by the list where each edit is
// made (its edit-and-post) rather than found afterwards. A step gathers every
// edit made between beginStep() and the matching endStep(), however many rows
// it touches; an edit made outside any step is a step of its own. Filling the
// list anew empties the history: the rows it remembers are gone.
class EditHistory : public QObject {
    Q_OBJECT
public:
    // Becomes a child of `table` and records its edits for as long as it lives.
    explicit EditHistory(RowTableModelBase* table, std::size_t limit = 100);
    ~EditHistory() override;

    // Makes the edits of `table` between its construction and destruction one
    // step; does nothing when the table has no history.
    class Step {
    public:
        Step(const RowTableModelBase& table, const QString& label);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        EditHistory* history_;
    };

    // Steps nest: only the outermost pair makes a step, with the outermost label.
    void beginStep(const QString& label);
    void endStep();
    bool inStep() const { return depth_ > 0; }

    // An edit made by the table; `label` names it when it is a step of its own.
    // Ignored while the history is putting rows back itself.
    void record(std::unique_ptr<EditCommand> command, const QString& label);
    bool applying() const { return applying_; }

    bool canUndo() const { return depth_ == 0 && done_ > 0; }
    bool canRedo() const { return depth_ == 0 && done_ < steps_.size(); }
    std::size_t undoCount() const { return done_; }
    std::size_t redoCount() const { return steps_.size() - done_; }
    QString undoLabel() const { return canUndo() ? steps_[done_ - 1].label : QString(); }
    QString redoLabel() const { return canRedo() ? steps_[done_].label : QString(); }

    // False when there is nothing to undo or redo (or the list is closed).
    // Undo takes the step's edits back last first, redo makes them again first
    // first; each is a post of the list like any edit. Afterwards the row of the
    // step's first edit is current. An edit that cannot be applied (its row is
    // gone) empties the history and its exception goes on.
    bool undo();
    bool redo();
    // Undoes the last step and forgets it, leaving nothing to redo: an action
    // cancelled part-way leaves the list and its history as they were before.
    bool rollBack();
    void clear();

signals:
    // The steps or their labels changed: update the controls that show them.
    void changed();

private:
    struct StepData {
        QString label;
        std::vector<std::unique_ptr<EditCommand>> commands; // in the order they were made
        std::unordered_map<int, std::size_t> byKey;
    };
    void push(StepData step);
    void apply(StepData& step, bool back);

    RowTableModelBase* table_;
    std::size_t limit_;
    std::vector<StepData> steps_;
    std::size_t done_ = 0; // steps_[0 .. done_) are done; the rest wait for redo
    std::optional<StepData> open_;
    int depth_ = 0;
    bool applying_ = false;
};

} // namespace orvane
