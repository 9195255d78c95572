/*
 * A filter on the application object catches a message box's polish event and turns automatic text
 * format into plain text.
 */
#include "platform/widgets/PlainTextMessageBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

namespace {

class TPlainTextFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Polished once, before the box is laid out and shown.
        if (event->type() == QEvent::Polish)
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->textFormat() == Qt::AutoText)
                box->setTextFormat(Qt::PlainText);
        return false;
    }
};

} // namespace

void InstallPlainTextMessageBoxes()
{
    // Goes null once the application deletes its child filter, so a new application object can get
    // another.
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new TPlainTextFilter(qApp);
    qApp->installEventFilter(installed);
}
