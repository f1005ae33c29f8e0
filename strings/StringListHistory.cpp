/*
 * Turns posts of the string list into undo steps by comparing the current row with shadow_, a copy
 * of the rows kept from before the post. undo() and redo() put a step back through the list's own
 * posting, so listPosted() runs then too and brings the copy up to date.
 */
#include "strings/StringListHistory.h"

namespace orvane {

bool sameRecord(const StringRecord& a, const StringRecord& b)
{
    return a.RecId == b.RecId && a.Offset == b.Offset && a.Len == b.Len && a.DATA == b.DATA && a.DATA1 == b.DATA1 &&
           a.DATA1Bytes == b.DATA1Bytes;
}

StringListHistory::StringListHistory(StringList* list, std::size_t limit)
    : QObject(list), list_(list), shadow_(list->records()), history_(limit)
{
    setObjectName(QStringLiteral("StringListHistory"));
    connect(list_, &StringList::afterPost, this, &StringListHistory::listPosted);
    // Posts between the two reset signals belong to a refill, not to an edit; the copy is taken
    // anew once the reset ends.
    connect(list_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { resetting_ = true; });
    connect(list_, &QAbstractItemModel::modelReset, this, [this] {
        resetting_ = false;
        clear();
    });
    connect(list_, &QAbstractItemModel::rowsInserted, this, &StringListHistory::clear);
}

void StringListHistory::clear()
{
    const bool had = history_.undoCount() + history_.redoCount() > 0;
    history_.clear();
    shadow_ = list_->records();
    if (had)
        emit changed();
}

void StringListHistory::listPosted()
{
    if (resetting_)
        return;
    const auto& rows = list_->records();
    if (rows.size() != shadow_.size()) {
        clear();
        return;
    }
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    StringRecord& before = shadow_[static_cast<std::size_t>(row)];
    const StringRecord& after = rows[static_cast<std::size_t>(row)];
    if (sameRecord(before, after))
        return;
    // A post made by undo or redo adds no step, but the copy still follows it: after A is changed
    // to B and undone, shadow_ holds A again, so the next step starts from A.
    if (!applying_) {
        history_.record(row, before, after, QStringLiteral("строка %1").arg(after.RecId));
        emit changed();
    }
    before = after;
}

void StringListHistory::apply(const RowHistory<StringRecord>::Step& step, bool back)
{
    applying_ = true;
    try {
        restoreStep<StringList, StringRecord>(
            *list_, step, back, [] { throw StringListError("В списке строк нет строки, которую нужно вернуть"); });
    } catch (...) {
        // Lowered before the rethrow, or later edits would go unrecorded; the steps are dropped
        // because one of them could not be put back.
        applying_ = false;
        clear();
        throw;
    }
    applying_ = false;
}

bool StringListHistory::undo()
{
    const auto* step = history_.undo();
    if (!step)
        return false;
    apply(*step, true);
    emit changed();
    return true;
}

bool StringListHistory::redo()
{
    const auto* step = history_.redo();
    if (!step)
        return false;
    apply(*step, false);
    emit changed();
    return true;
}

} // namespace orvane
