/*
 * Groups changes to a table into steps kept in one list, where done_ divides the steps that undo
 * takes back from those that redo applies again. A Step object opens a step and closes it on
 * leaving its scope, also when an exception passes. Commands recorded in between are pushed
 * together at the outermost close, and those recorded outside a step become steps of their own.
 */
#include "base/EditHistory.h"

#include "base/RowTableModel.h"

namespace orvane {

EditHistory::EditHistory(RowTableModelBase* table, std::size_t limit)
    : QObject(table), table_(table), limit_(limit == 0 ? 1 : limit)
{
    setObjectName(QStringLiteral("EditHistory"));
    table_->adoptHistory(this);
}

EditHistory::~EditHistory() { table_->dropHistory(this); }

EditRecorder::Step::Step(const RowTableModelBase& table, const QString& label) : recorder_(table.recorder())
{
    if (recorder_)
        recorder_->beginStep(label);
}

EditRecorder::Step::~Step()
{
    if (recorder_)
        recorder_->endStep();
}

void EditHistory::beginStep(const QString& label)
{
    // A step begun inside another joins it, and the outer label stands.
    if (depth_++ == 0)
        open_ = StepData{label, {}, {}};
}

void EditHistory::endStep()
{
    // clear() resets the depth even while a Step is alive, whose destructor then finds nothing to
    // end.
    if (depth_ == 0)
        return;
    if (--depth_ > 0)
        return;
    StepData step = std::move(*open_);
    open_.reset();
    if (!step.commands.empty()) // nothing changed: nothing to undo
        push(std::move(step));
    emit changed();
}

void EditHistory::record(std::unique_ptr<EditCommand> command, const QString& label)
{
    // A change reported during a replay must not be pushed, since push erases and adds entries in
    // the list being replayed.
    if (applying_)
        return;
    if (!open_) {
        StepData step{label, {}, {}};
        step.commands.push_back(std::move(command));
        push(std::move(step));
        emit changed();
        return;
    }
    const int key = command->key();
    if (key >= 0) {
        // The map keeps the index of the key's first command, and later ones are absorbed into it;
        // a negative key always adds a command.
        const auto [it, added] = open_->byKey.try_emplace(key, open_->commands.size());
        if (!added) {
            open_->commands[it->second]->absorb(*command);
            return;
        }
    }
    open_->commands.push_back(std::move(command));
}

void EditHistory::push(StepData step)
{
    step.byKey.clear();
    // A new edit ends every step that waited to be redone.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(std::move(step));
    // With a limit of 3, a fourth step drops the oldest.
    if (steps_.size() > limit_)
        steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(steps_.size() - limit_));
    done_ = steps_.size();
}

void EditHistory::clear()
{
    const bool had = !steps_.empty() || open_.has_value();
    steps_.clear();
    done_ = 0;
    open_.reset();
    depth_ = 0;
    if (had)
        emit changed();
}

void EditHistory::apply(StepData& step, bool back, bool show)
{
    applying_ = true;
    try {
        const std::size_t n = step.commands.size();
        // Undo runs the commands last to first, so that each meets the state it left behind.
        for (std::size_t k = 0; k < n; ++k) {
            if (back)
                step.commands[n - 1 - k]->undo();
            else
                step.commands[k]->redo();
        }
    } catch (...) {
        applying_ = false;
        // A replay that stopped halfway leaves a state the other steps do not fit. This destroys
        // step too, so it must not be used afterwards.
        clear();
        throw;
    }
    applying_ = false;
    if (show && !step.commands.empty() && step.commands.front()->row() >= 0)
        emit rowShown(step.commands.front()->row());
}

bool EditHistory::undo()
{
    if (!table_->isOpen() || !canUndo())
        return false;
    apply(steps_[--done_], true, true);
    emit changed();
    return true;
}

bool EditHistory::rollBack()
{
    // The action that is taken back showed nothing: nor does its undo.
    if (!table_->isOpen() || !canUndo())
        return false;
    --done_;
    apply(steps_[done_], true, false);
    // Unlike undo, the step is removed, so redo cannot bring it back.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_));
    emit changed();
    return true;
}

bool EditHistory::redo()
{
    if (!table_->isOpen() || !canRedo())
        return false;
    apply(steps_[done_++], false, true);
    emit changed();
    return true;
}

} // namespace orvane
