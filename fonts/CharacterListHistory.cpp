/*
 * Turns posts on a character list into undo steps by keeping a copy of its rows and comparing the
 * current row with that copy after a post. Undo and redo write rows back through the same list, so
 * their posts reach the same handler, which then updates the copy but records nothing. A reset,
 * inserted or removed rows, or a failed restore empties the steps and takes a fresh copy.
 */
#include "fonts/CharacterListHistory.h"

namespace orvane {

namespace {

QString codeLabel(std::int32_t code)
{
    // Unsigned, so a negative code prints as its 32-bit pattern instead of with a minus sign; 10
    // becomes 0x0A.
    return QStringLiteral("0x") +
           QString::number(static_cast<std::uint32_t>(code), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

} // namespace

bool sameRecord(const CharRecord& a, const CharRecord& b)
{
    return a.Index == b.Index && a.Offset == b.Offset && a.Data == b.Data && a.CharCode == b.CharCode &&
           a.CharWidth == b.CharWidth && a.CharHeight == b.CharHeight && a.CharPresent == b.CharPresent &&
           a.Fixed == b.Fixed;
}

CharacterListHistory::CharacterListHistory(CharacterList* list, std::size_t limit)
    : QObject(list), list_(list), shadow_(list->records()), history_(limit)
{
    setObjectName(QStringLiteral("CharacterListHistory"));
    connect(list_, &CharacterList::afterPost, this, &CharacterListHistory::listPosted);
    // A reload is bracketed by these two; the rows posted in between are new
    // rows, not edits.
    connect(list_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { resetting_ = true; });
    connect(list_, &QAbstractItemModel::modelReset, this, [this] {
        resetting_ = false;
        listRefilled();
    });
    connect(list_, &QAbstractItemModel::rowsInserted, this, &CharacterListHistory::listRefilled);
    connect(list_, &QAbstractItemModel::rowsRemoved, this, &CharacterListHistory::listRefilled);
}

CharacterListHistory* CharacterListHistory::of(const CharacterList* list)
{
    return list ? list->findChild<CharacterListHistory*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CharacterListHistory::Step::Step(const CharacterList& list, const QString& label) : history_(of(&list))
{
    if (history_)
        history_->beginStep(label);
}

CharacterListHistory::Step::~Step()
{
    // The history found at construction is kept, so it must outlive this object.
    if (history_)
        history_->endStep();
}

void CharacterListHistory::beginStep(const QString& label) { history_.beginStep(label); }

void CharacterListHistory::endStep()
{
    history_.endStep();
    // Inside a step listPosted stays silent, so the signal for its posts comes from here, once no
    // step is open.
    if (!history_.inStep())
        emit changed();
}

void CharacterListHistory::clear()
{
    const bool had = history_.undoCount() + history_.redoCount() > 0;
    const bool open = history_.inStep();
    history_.clear();
    shadow_ = list_->records();
    if (had || open)
        emit changed();
}

void CharacterListHistory::listRefilled()
{
    // Rows were added or the list was emptied: the remembered rows belong to
    // another list.
    clear();
}

void CharacterListHistory::listPosted()
{
    // Rows posted during a reset are covered by the copy made when modelReset arrives.
    if (resetting_)
        return;
    const auto& rows = list_->records();
    if (rows.size() != shadow_.size()) {
        clear();
        return;
    }
    // The signal hands over no row number, so the posted row must still be the current one here.
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    CharRecord& before = shadow_[static_cast<std::size_t>(row)];
    const CharRecord& after = rows[static_cast<std::size_t>(row)];
    if (sameRecord(before, after))
        return; // posted unchanged: nothing to take back
    if (!applying_) {
        history_.record(row, before, after, QStringLiteral("изменение символа %1").arg(codeLabel(after.Index)));
        if (!history_.inStep())
            emit changed();
    }
    // Needed during undo and redo too, or the next edit of this row would be compared with stale
    // values.
    before = after;
}

bool CharacterListHistory::apply(const RowHistory<CharRecord>::Step& step, bool back)
{
    applying_ = true;
    try {
        restoreStep<CharacterList, CharRecord>(
            *list_, step, back, [] { throw DatasetError("В списке символов нет строки, которую нужно вернуть"); });
    } catch (...) {
        // Some rows may already be back, so the steps no longer fit the list; clear() also copies
        // the rows as they now stand.
        applying_ = false;
        clear();
        throw;
    }
    applying_ = false;
    if (!step.changes.empty())
        list_->setCurrentRow(step.changes.front().row);
    return true;
}

bool CharacterListHistory::undo()
{
    if (!list_->isOpen())
        return false;
    const auto* step = history_.undo();
    if (!step)
        return false;
    apply(*step, true);
    emit changed();
    return true;
}

bool CharacterListHistory::redo()
{
    if (!list_->isOpen())
        return false;
    const auto* step = history_.redo();
    if (!step)
        return false;
    apply(*step, false);
    emit changed();
    return true;
}

} // namespace orvane
