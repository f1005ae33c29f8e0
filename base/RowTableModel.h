#pragma once

#include "base/EditHistory.h"
#include "base/EditRecorder.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The in-memory dataset both lists are: rows kept in the order they were
// appended, append and post, edit and post of a row given by its number, and
// display updates that can be stopped while a whole table is appended. The
// list has no cursor: which row is current is the views' business (their
// selection model). Every post emits afterPost(); an edit is reported to the
// list's recorder (if it has one) where it is made.
namespace orvane {

class RowTableModelBase : public QAbstractTableModel {
    Q_OBJECT
public:
    ~RowTableModelBase() override;

    bool isOpen() const { return open_; }
    int recordCount() const { return static_cast<int>(count()); }

    void disableControls(); // stop display updates
    void enableControls();  // resume them; the views are refreshed once
    bool displayStopped() const { return disableCount_ > 0; }

    bool hasRow(int row) const { return row >= 0 && row < recordCount(); }
    // Throws the list's own error when the list is closed.
    virtual void requireOpen() const {}

    // Where this list's edits are recorded, or nullptr.
    EditRecorder* recorder() const { return recorder_; }
    // The list's own history when it records there (the tool's sessions), or nullptr.
    EditHistory* history() const { return history_; }
    // Records the edits in `recorder` from now on (nullptr: nowhere); the
    // list's own history, if it had one, is deleted. The recorder must outlive
    // the list or be replaced first.
    void setRecorder(EditRecorder* recorder);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void afterPost();

protected:
    RowTableModelBase(int columns, QObject* parent);

    virtual std::size_t count() const = 0;
    // Throws the list's own error for an edit of a row it does not have.
    [[noreturn]] virtual void noSuchRow() const = 0;

    // Brackets a change of every row: a model reset unless the display is stopped.
    void beginRefill();
    void endRefill();
    void setOpen(bool open) { open_ = open; }
    void appended();
    void forgetHistory();

private:
    friend class EditHistory;
    void adoptHistory(EditHistory* history);
    void dropHistory(EditHistory* history);

    int columns_;
    EditHistory* history_ = nullptr; // owned
    EditRecorder* recorder_ = nullptr;
    bool open_ = true;
    int disableCount_ = 0;
};

template <typename Row> class RowTableModel : public RowTableModelBase {
public:
    const Row& at(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    const std::vector<Row>& records() const { return rows_; }
    void reserve(std::size_t rows) { rows_.reserve(rows); }

    // Adds a row at the end.
    void appendAndPost(Row record)
    {
        requireOpen();
        const int row = recordCount();
        stamp(record);
        if (!displayStopped())
            beginInsertRows({}, row, row);
        rows_.push_back(std::move(record));
        if (!displayStopped())
            endInsertRows();
        appended();
    }

    // Edits the row given and posts it. A row outside the list is refused.
    void editRow(int row, const std::function<void(Row&)>& change)
    {
        requireOpen();
        if (!hasRow(row))
            noSuchRow();
        Row& target = rows_[static_cast<std::size_t>(row)];
        EditRecorder* h = recorder();
        const bool recording = h && !h->applying();
        std::optional<Row> before;
        if (recording)
            before = target;
        const Row kept = target;
        change(target);
        keep(kept, target);
        rowChanged(row);
        // Inside a step the step's own label names the edit.
        if (recording && !sameRecord(*before, target))
            h->record(std::make_unique<RowEdit>(this, row, std::move(*before), target),
                      h->inStep() ? QString() : editLabel(target));
        if (!displayStopped())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit afterPost();
    }

protected:
    using RowTableModelBase::RowTableModelBase;

    std::size_t count() const override { return rows_.size(); }
    void discardRows() { rows_.clear(); }
    // Fields the list owns itself: set on append, kept through an edit.
    virtual void stamp(Row& row) { (void)row; }
    virtual void keep(const Row& before, Row& after) { (void)before, (void)after; }
    // Called for every row whose values were changed by a post.
    virtual void rowChanged(int row) { (void)row; }
    // The name of an edit that is a step of its own.
    virtual QString editLabel(const Row& row) const = 0;

private:
    // One row's change, put back through the list's own edit-and-post so that
    // undo and redo are posts like any edit.
    class RowEdit : public EditCommand {
    public:
        RowEdit(RowTableModel* table, int row, Row before, Row after)
            : table_(table), row_(row), before_(std::move(before)), after_(std::move(after))
        {
        }
        void undo() override { put(before_); }
        void redo() override { put(after_); }
        int row() const override { return row_; }
        int key() const override { return row_; }
        void absorb(EditCommand& later) override { after_ = static_cast<RowEdit&>(later).after_; }

    private:
        void put(const Row& values)
        {
            table_->editRow(row_, [&values](Row& r) { r = values; });
        }
        RowTableModel* table_;
        int row_;
        Row before_;
        Row after_;
    };

    std::vector<Row> rows_;
};

} // namespace orvane
