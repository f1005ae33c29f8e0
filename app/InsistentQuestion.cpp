/*
 * Runs a chain of questions that ends at the first no, so a caller gets true only after five yes
 * answers; the two notices that follow cannot change the result.
 */
#include "app/InsistentQuestion.h"

#include "widgets/MessageService.h"

namespace orvane {

bool InsistentQuestion::ask(QWidget* parent, const QString& question)
{
    // The table holds source texts marked for lupdate; tr() looks each one up when it is asked.
    static const char* const again[] = {
        QT_TR_NOOP("Точно?"),
        QT_TR_NOOP("А если еще раз подумать?"),
        QT_TR_NOOP("Ну все-же? А то мало-ли что..."),
        QT_TR_NOOP("Ну смотрите, я вас упрашивать не буду. Последний раз спрашиваю: Продолжаем?"),
    };
    if (!askQuestion(parent, question))
        return false;
    for (const char* q : again)
        if (!askQuestion(parent, tr(q)))
            return false;
    const QString caption = tr("Сообщение");
    showNotice(parent, tr("Не, ну вы на него посмотрите, настырный какой. А может, я сама не хочу этого делать"),
               caption, MsgIcon::Information);
    showNotice(parent, tr("Аааа, ламер за компьютером, спасайся кто может"), caption, MsgIcon::Information);
    return true;
}

} // namespace orvane
