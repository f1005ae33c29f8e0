#pragma once

#include "base/EditRecorder.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orvane {

// The undo and redo steps of one list in Qt Core, for the tool's sessions and
// the tests: recorded by the list where each edit is made (its edit-and-post)
// rather than found afterwards. Filling the list anew empties the history: the
// rows it remembers are gone.
class EditHistory : public QObject, public EditRecorder {
    Q_OBJECT
public:
    // Becomes a child of `table` and records its edits for as long as it lives
    // (or until the table is given another recorder).
    explicit EditHistory(RowTableModelBase* table, std::size_t limit = 100);
    ~EditHistory() override;

    void beginStep(const QString& label) override;
    void endStep() override;
    bool inStep() const override { return depth_ > 0; }

    void record(std::unique_ptr<EditCommand> command, const QString& label) override;
    bool applying() const override { return applying_; }

    bool canUndo() const { return depth_ == 0 && done_ > 0; }
    bool canRedo() const { return depth_ == 0 && done_ < steps_.size(); }
    std::size_t undoCount() const { return done_; }
    std::size_t redoCount() const { return steps_.size() - done_; }
    QString undoLabel() const { return canUndo() ? steps_[done_ - 1].label : QString(); }
    QString redoLabel() const { return canRedo() ? steps_[done_].label : QString(); }

    // False when there is nothing to undo or redo (or the list is closed).
    // Undo takes the step's edits back last first, redo makes them again first
    // first; each is a post of the list like any edit. Afterwards rowShown()
    // names the row of the step's first edit. An edit that cannot be applied
    // (its row is gone) empties the history and its exception goes on.
    bool undo();
    bool redo();
    bool rollBack() override;
    void clear() override;

signals:
    // The steps or their labels changed: update the controls that show them.
    void changed();
    // A step was undone or redone: the row of its first edit, for the view.
    void rowShown(int row);

private:
    struct StepData {
        QString label;
        std::vector<std::unique_ptr<EditCommand>> commands; // in the order they were made
        std::unordered_map<int, std::size_t> byKey;
    };
    void push(StepData step);
    void apply(StepData& step, bool back, bool show);

    RowTableModelBase* table_;
    std::size_t limit_;
    std::vector<StepData> steps_;
    std::size_t done_ = 0; // steps_[0 .. done_) are done; the rest wait for redo
    std::optional<StepData> open_;
    int depth_ = 0;
    bool applying_ = false;
};

} // namespace orvane
