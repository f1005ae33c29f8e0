/*
 * Lets a widget accept a single dropped file by watching its events from outside, with no subclass
 * needed. Drag events only ask whether the file would be taken; the drop asks again and then hands
 * over the path. Both get the path from droppedFile(), so they agree on what counts as one local
 * file.
 */
#include "widgets/FileDrop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QUrl>

namespace orvane {

namespace {

// Both callbacks are called without a check, so neither may be empty.
class FileDropFilter : public QObject {
public:
    FileDropFilter(QWidget* target, std::function<bool(const QString&)> accepts,
                   std::function<void(const QString&)> dropped)
        : QObject(target), accepts_(std::move(accepts)), dropped_(std::move(dropped))
    {
        // Qt sends no drag events to a widget that does not accept drops.
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent())
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (takes(drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // True even for a refused drag: the answer is already set on the event, and the
            // widget's own handler must not change it.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString path = droppedFile(drop->mimeData());
            if (path.isEmpty() || !accepts_(path)) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            // Runs inside the drop event, so the drag source may be kept waiting until it returns.
            dropped_(path);
            return true;
        }
        default: return false;
        }
    }

private:
    bool takes(const QMimeData* data) const
    {
        const QString path = droppedFile(data);
        return !path.isEmpty() && accepts_(path);
    }

    std::function<bool(const QString&)> accepts_;
    std::function<void(const QString&)> dropped_;
};

} // namespace

QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    // Two files, or one web address, give an empty path and so count as no file.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

void acceptFileDrops(QWidget* target, std::function<bool(const QString& path)> accepts,
                     std::function<void(const QString& path)> dropped)
{
    // Not a leak: the filter is made a child of the target and dies with it.
    new FileDropFilter(target, std::move(accepts), std::move(dropped));
}

} // namespace orvane
