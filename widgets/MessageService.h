#pragma once

#include <QString>

#include <exception>

class QWidget;

// Every box the windows show goes through one service, so that tests can answer
// the questions and record what was shown. No window calls QMessageBox itself.
namespace orvane {

enum class MsgIcon { None, Information, Question, Warning, Error };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MsgAnswer show(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon,
                           MsgButtons buttons) = 0;
};

// The service in use: the QMessageBox one unless a test installed another.
MessageService& messages();
// Installs `service` (not owned); nullptr restores the QMessageBox service.
void setMessageService(MessageService* service);

// A question box: caption "Вопрос", question icon, Yes and No; true only for Yes.
bool askQuestion(QWidget* parent, const QString& text);
// The unsaved-changes question of the font editor.
bool askUnsavedQuestion(QWidget* parent);
// An OK box with the given caption and icon.
void showNotice(QWidget* parent, const QString& text, const QString& caption, MsgIcon icon);
// An error box without caption, as for the system's text of a failed file call.
void showErrorText(QWidget* parent, const QString& text);
// The application's default exception box; the program goes on after it.
void showException(const std::exception& e);
void showException(const QString& text);

} // namespace orvane
