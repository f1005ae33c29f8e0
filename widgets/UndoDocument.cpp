#include "widgets/UndoDocument.h"

#include <QAction>
#include <QUndoCommand>

namespace orvane {

// One edit of the list on the stack. It is pushed once made, so the redo()
// of the push does nothing; later ones make the edit again through the list.
class UndoDocument::RowCommand : public QUndoCommand {
public:
    RowCommand(UndoDocument& document, std::unique_ptr<EditCommand> edit, const QString& label, std::uint64_t step,
               bool first, QUndoCommand* parent)
        : QUndoCommand(label, parent), document_(document), edit_(std::move(edit)), step_(step), first_(first)
    {
    }

    void undo() override { apply(true); }
    void redo() override
    {
        if (made_) {
            made_ = false;
            return;
        }
        apply(false);
    }
    // Edits of one row merge within one step only: two edits made apart are
    // two steps to undo.
    int id() const override { return edit_->key() >= 0 && step_ != 0 ? edit_->key() : -1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* later = dynamic_cast<const RowCommand*>(other);
        if (!later || later->step_ != step_ || later->edit_->key() != edit_->key())
            return false;
        edit_->absorb(*later->edit_);
        return true;
    }
    void absorb(EditCommand& later) { edit_->absorb(later); }

private:
    void apply(bool back)
    {
        document_.applying_ = true;
        try {
            if (back)
                edit_->undo();
            else
                edit_->redo();
        } catch (...) {
            document_.applying_ = false;
            throw;
        }
        document_.applying_ = false;
        if (first_)
            document_.shownRow_ = edit_->row();
    }

    UndoDocument& document_;
    std::unique_ptr<EditCommand> edit_;
    std::uint64_t step_;
    bool first_; // the step's first edit: its row is shown once the step is undone or redone
    bool made_ = true;
};

UndoDocument::UndoDocument(RowTableModelBase& list, QObject* parent, int limit) : QObject(parent), list_(list)
{
    stack_.setObjectName(QStringLiteral("UndoStack"));
    stack_.setUndoLimit(limit > 0 ? limit : 1);
    list_.setRecorder(this);
    connect(&stack_, &QUndoStack::indexChanged, this, &UndoDocument::stackMoved);
    connect(&stack_, &QUndoStack::cleanChanged, this, &UndoDocument::changed);
}

UndoDocument::~UndoDocument()
{
    if (list_.recorder() == this)
        list_.setRecorder(nullptr);
}

// The stack names its actions "verb label"; the windows' texts put a colon
// between, as their tooltips always did.
QAction* UndoDocument::createUndoAction(QObject* parent, const QString& verb) const
{
    QAction* action = stack_.createUndoAction(parent, verb);
    disconnect(&stack_, &QUndoStack::undoTextChanged, action, nullptr);
    const auto name = [this, action, verb] { action->setText(labelled(verb, undoLabel())); };
    connect(&stack_, &QUndoStack::undoTextChanged, action, name);
    connect(&stack_, &QUndoStack::canUndoChanged, action, name);
    name();
    return action;
}

QAction* UndoDocument::createRedoAction(QObject* parent, const QString& verb) const
{
    QAction* action = stack_.createRedoAction(parent, verb);
    disconnect(&stack_, &QUndoStack::redoTextChanged, action, nullptr);
    const auto name = [this, action, verb] { action->setText(labelled(verb, redoLabel())); };
    connect(&stack_, &QUndoStack::redoTextChanged, action, name);
    connect(&stack_, &QUndoStack::canRedoChanged, action, name);
    name();
    return action;
}

bool UndoDocument::undo()
{
    if (!list_.isOpen() || !canUndo())
        return false;
    stack_.undo();
    return true;
}

bool UndoDocument::redo()
{
    if (!list_.isOpen() || !canRedo())
        return false;
    stack_.redo();
    return true;
}

void UndoDocument::beginStep(const QString& label)
{
    if (depth_++ > 0)
        return;
    // The macro is opened by the step's first edit: a step that changes
    // nothing leaves the stack (and what waits to be redone) as it was.
    stepLabel_ = label;
    ++step_;
    stepRows_.clear();
    lastPushed_ = nullptr;
}

void UndoDocument::endStep()
{
    if (depth_ == 0 || --depth_ > 0)
        return;
    stepRows_.clear();
    lastPushed_ = nullptr;
    if (macroOpen_) {
        macroOpen_ = false;
        stack_.endMacro();
    }
}

void UndoDocument::record(std::unique_ptr<EditCommand> command, const QString& label)
{
    if (applying_)
        return;
    if (depth_ == 0) {
        stack_.push(new RowCommand(*this, std::move(command), label, 0, true, nullptr));
        return;
    }
    const int key = command->key();
    if (key >= 0) {
        // A row edited again after other rows: the first edit takes it over
        // (the stack merges an edit with the one just before it only).
        const auto found = stepRows_.find(key);
        if (found != stepRows_.end() && found->second != lastPushed_) {
            found->second->absorb(*command);
            return;
        }
    }
    const bool first = !macroOpen_;
    if (first) {
        stack_.beginMacro(stepLabel_);
        macroOpen_ = true;
    }
    // An edit of the row edited just before merges into it (mergeWith) and is
    // gone once pushed.
    const bool merges = key >= 0 && lastPushed_ && stepRows_.count(key) > 0;
    auto* pushed = new RowCommand(*this, std::move(command), QString(), step_, first, nullptr);
    if (!merges) {
        lastPushed_ = pushed;
        if (key >= 0)
            stepRows_.emplace(key, pushed);
    }
    stack_.push(pushed);
}

bool UndoDocument::rollBack()
{
    if (depth_ > 0 || !stack_.canUndo())
        return false;
    // The step is taken back here, then forgotten: an obsolete command is
    // dropped by the stack's undo without being undone again.
    auto* top = const_cast<QUndoCommand*>(stack_.command(stack_.index() - 1));
    rollingBack_ = true;
    top->undo();
    top->setObsolete(true);
    stack_.undo();
    rollingBack_ = false;
    shownRow_ = -1;
    return true;
}

void UndoDocument::clear()
{
    // A read appends row after row, each forgetting the history: an empty
    // stack has nothing to forget and says nothing.
    if (stack_.count() == 0 && depth_ == 0)
        return;
    // Forgetting the steps is no write: the list stays as changed as it was.
    const bool modified = isModified();
    depth_ = 0;
    macroOpen_ = false;
    stepRows_.clear();
    lastPushed_ = nullptr;
    shownRow_ = -1;
    stack_.clear();
    if (modified)
        stack_.resetClean();
}

void UndoDocument::markRead()
{
    clear();
    stack_.setClean();
}

void UndoDocument::markPosted()
{
    // Every post marks the list changed, also one that changed no value; the
    // edits undo and redo put back move the stack themselves.
    if (!applying_ && stack_.isClean())
        stack_.resetClean();
}

void UndoDocument::stackMoved()
{
    const int row = shownRow_;
    shownRow_ = -1;
    if (row >= 0 && !rollingBack_)
        emit rowShown(row);
    emit changed();
}

} // namespace orvane
