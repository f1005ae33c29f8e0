#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The undo and redo steps of a list of rows, kept as row contents before and
// after each change. It only keeps the steps: whoever owns it puts the rows
// back into its list. A step gathers every change made between beginStep() and
// the matching endStep(); a change recorded outside any step is a step of its own.
namespace orvane {

template <typename Row> class RowHistory {
public:
    struct Change {
        int row = 0;
        Row before;
        Row after;
    };
    struct Step {
        QString label;
        std::vector<Change> changes; // in the order they were made
    };

    explicit RowHistory(std::size_t limit = 100) : limit_(limit == 0 ? 1 : limit) {}

    void clear()
    {
        steps_.clear();
        done_ = 0;
        open_.reset();
        depth_ = 0;
    }

    // Steps nest: only the outermost pair makes a step, with the outermost label.
    void beginStep(const QString& label)
    {
        if (depth_++ == 0)
            open_ = Step{label, {}};
    }
    void endStep()
    {
        if (depth_ == 0)
            return;
        if (--depth_ == 0) {
            Step step = std::move(*open_);
            open_.reset();
            if (!step.changes.empty()) // nothing changed: nothing to undo
                push(std::move(step));
        }
    }
    bool inStep() const { return depth_ > 0; }

    // A change of `row` from `before` to `after`. A row changed twice within
    // one step keeps its first `before` and its last `after`.
    void record(int row, Row before, Row after, const QString& label = QString())
    {
        if (open_) {
            for (Change& c : open_->changes) {
                if (c.row == row) {
                    c.after = std::move(after);
                    return;
                }
            }
            open_->changes.push_back({row, std::move(before), std::move(after)});
            return;
        }
        push(Step{label, {Change{row, std::move(before), std::move(after)}}});
    }

    bool canUndo() const { return depth_ == 0 && done_ > 0; }
    bool canRedo() const { return depth_ == 0 && done_ < steps_.size(); }
    std::size_t undoCount() const { return done_; }
    std::size_t redoCount() const { return steps_.size() - done_; }
    QString undoLabel() const { return canUndo() ? steps_[done_ - 1].label : QString(); }
    QString redoLabel() const { return canRedo() ? steps_[done_].label : QString(); }

    // The step to take back (apply its changes' `before`, last change first),
    // or nullptr. The step then waits to be redone.
    const Step* undo()
    {
        if (!canUndo())
            return nullptr;
        return &steps_[--done_];
    }
    // The step to make again (apply its changes' `after`, first change first).
    const Step* redo()
    {
        if (!canRedo())
            return nullptr;
        return &steps_[done_++];
    }

private:
    void push(Step step)
    {
        // A new change ends every step that waited to be redone.
        steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
        steps_.push_back(std::move(step));
        if (steps_.size() > limit_)
            steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(steps_.size() - limit_));
        done_ = steps_.size();
    }

    std::size_t limit_;
    std::vector<Step> steps_;
    std::size_t done_ = 0; // steps_[0 .. done_) are done; the rest wait for redo
    std::optional<Step> open_;
    int depth_ = 0;
};

// Puts the rows of `step` back into `list`, its `before` side when `back` is
// set (changes taken back last first) and its `after` side otherwise, through
// the list's own edit-and-post so that each restored row is posted like any
// edit. `missingRow()` is called (and must throw) for a row the list no longer has.
template <typename List, typename Row, typename MissingRow>
void restoreStep(List& list, const typename RowHistory<Row>::Step& step, bool back, MissingRow missingRow)
{
    const int count = static_cast<int>(step.changes.size());
    for (int k = 0; k < count; ++k) {
        const auto& change = step.changes[static_cast<std::size_t>(back ? count - 1 - k : k)];
        if (change.row < 0 || change.row >= list.recordCount())
            missingRow();
        list.setCurrentRow(change.row);
        const Row& target = back ? change.before : change.after;
        list.editAndPost([&target](Row& r) { r = target; });
    }
}

} // namespace orvane
