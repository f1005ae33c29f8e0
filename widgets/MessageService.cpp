/*
 * Sends message boxes through one replaceable service. The helpers fill in caption, icon and
 * buttons and call messages(), which gives the installed service or else the QMessageBox one; that
 * one's show() returns when the box is closed, and the question helpers turn its answer into a
 * bool. The installed pointer is shared by them all and has no lock.
 */
#include "widgets/MessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace orvane {

namespace {

class QtMessageService final : public MessageService {
public:
    MsgAnswer show(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon,
                   MsgButtons buttons) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(text);
        switch (icon) {
        case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
        }
        if (buttons == MsgButtons::YesNo) {
            QPushButton* yes =
                box.addButton(QCoreApplication::translate("orvane::MessageService", "Да"), QMessageBox::YesRole);
            box.addButton(QCoreApplication::translate("orvane::MessageService", "Нет"), QMessageBox::NoRole);
            box.setDefaultButton(yes);
            box.exec();
            // Only the Yes button, also reached by Enter as the default, agrees; Escape counts as
            // No.
            return box.clickedButton() == yes ? MsgAnswer::Yes : MsgAnswer::No;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return MsgAnswer::Ok;
    }
};

QtMessageService& qtService()
{
    // Built at the first call, not at program start, and kept until the program ends.
    static QtMessageService service;
    return service;
}

// Whoever installs a service must set nullptr before destroying it, or messages() would hand out a
// dead object.
MessageService* installed = nullptr;

} // namespace

MessageService& messages() { return installed ? *installed : qtService(); }

void setMessageService(MessageService* service) { installed = service; }

bool askQuestion(QWidget* parent, const QString& text)
{
    return messages().show(parent, text, QCoreApplication::translate("orvane::MessageService", "Вопрос"),
                           MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool askUnsavedQuestion(QWidget* parent)
{
    return askQuestion(parent,
                       QCoreApplication::translate("orvane::MessageService",
                                                   "Вы не сохранили внесенные изменения. Все равно продолжить?"));
}

void showNotice(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon)
{
    messages().show(parent, text, caption, icon, MsgButtons::Ok);
}

void showErrorText(QWidget* parent, const QString& text)
{
    messages().show(parent, text, QString(), MsgIcon::Error, MsgButtons::Ok);
}

void showException(const QString& text)
{
    // Without an active window the parent is null and the box stands alone.
    messages().show(QApplication::activeWindow(), text, QStringLiteral("Orvane"), MsgIcon::Error, MsgButtons::Ok);
}

// The bytes of what() are read as UTF-8.
void showException(const std::exception& e) { showException(QString::fromUtf8(e.what())); }

} // namespace orvane
