/*
 * Drives an HTML editor that runs as a script inside a web page. LoadSource puts in the document
 * and starts the script; commands are then sent as script text, and the page's state comes back
 * into FStates through ApplyStates, which raises the signals. State is asked for without waiting
 * by AskStates, repeated by a short-lived poll after input, while Evaluate waits in a nested event
 * loop for callers that need an answer. FLost marks a page whose renderer ended and FUnanswered
 * one that let a question run out; Evaluate refuses both until a reload or, for the second, a late
 * answer.
 */
#include "editor/widgets/EditorDesignView.h"

#include "editor/html/EditorMarkup.h"
#include "platform/UnattendedEnd.h"

#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEnginePage>

#include <algorithm>
#include <memory>

/// Outside any namespace, as Q_INIT_RESOURCE requires: the script lives in a static library.
static void InitEditorResources()
{
    Q_INIT_RESOURCE(editor);
}

namespace {

// Read once and kept for the life of the program. The resource has to be registered before the
// file is opened, or it would not be found.
const QString& EditorScript()
{
    static const QString source = [] {
        InitEditorResources();
        QFile file(QStringLiteral(":/orrindel/editorscript.js"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("Missing resource editorscript.js"); // a build fault: design mode cannot work
        return QString::fromUtf8(file.readAll());
    }();
    return source;
}

/// Runs the editor script and switches the page to design mode with the paste limit.
QString StartScript()
{
    // The arg call applies only to the short literal, so percent signs inside the script itself
    // are left alone. The leading semicolon ends the script's last statement.
    return EditorScript() + QStringLiteral(";qveditor.start(%1);").arg(TEditorDesignView::kMaxPasteLength);
}

// Turns a value into a JavaScript literal, with quotes and backslashes in text escaped. A JSON
// document holds only an array or object, so the value is wrapped in an array and the brackets are
// cut off: true becomes [true], then true. An invalid variant becomes undefined.
QString JsValue(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("undefined");
    const QByteArray array = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

TEditorDesignView::TEditorDesignView(QWidget* parent) : TBrowserView(parent)
{
    FPoll.setInterval(kPollMs);
    // The last tick stops the timer but still asks, so a count of 3 gives three questions.
    connect(&FPoll, &QTimer::timeout, this, [this] {
        if (--FPollTicks <= 0)
            FPoll.stop();
        AskStates();
    });
    connect(this, &TBrowserView::SelectionChanged, this, &TEditorDesignView::RefreshStates);
    // The connection belongs to one page object, so it is made again whenever the page is
    // replaced. The counter is kept besides FLost because LoadSource clears FLost, and an Evaluate
    // still waiting must notice that the renderer ended.
    const auto watchRenderer = [this] {
        connect(page(), &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
                    ++FRendererEnds;
                    FLost = true;
                });
    };
    watchRenderer();
    connect(this, &TBrowserView::PageReplaced, this, watchRenderer);
    // The view loads the page again after its renderer ended: the page is then editable again,
    // but holds the text as it was loaded (FLost stays).
    connect(this, &TBrowserView::DocumentComplete, this, [this] {
        if (FLost) {
            RunScript(StartScript());
            SetOverwrite(FOverwrite);
        }
    });
}

void TEditorDesignView::LoadSource(const QString& Source)
{
    // A page that stopped answering (a paste or command that runs on) would never load the new
    // document and would keep its processor busy: its renderer goes first.
    if (FUnanswered || (FRefreshing && FAsked.isValid() && FAsked.hasExpired(FWaitTimeout)))
        EndRenderer(FWaitTimeout);
    // These resets follow EndRenderer, since a renderer end reported during that call sets FLost.
    // FRefreshing must be false before RefreshStates below, or AskStates would return without
    // asking.
    FUnanswered = false;
    FRefreshing = false; // an answer about the old page is stale (the serial tells) and may never come
    FStates = TDesignStates();
    FLost = false;
    FLastInput = QDateTime();
    SetHtml(Source);
    RunScript(StartScript());
    SetOverwrite(FOverwrite);
    RefreshStates();
    WakePoll();
    Q_EMIT StatesChanged();
}

// Returns nothing when the page is lost, replaced or too slow. Other events run during the wait,
// including a possible LoadSource, so callers must not assume that the view is unchanged
// afterwards.
std::optional<QVariant> TEditorDesignView::Evaluate(const QString& Script)
{
    // A question whose wait ran out is still unanswered: this one would wait behind it.
    if (FLost || FUnanswered)
        return std::nullopt;
    struct TAnswer
    {
        bool Done = false;
        QVariant Value;
    };
    // Shared with the callback, which may run after this function has returned.
    auto answer = std::make_shared<TAnswer>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop); // the answer may come after the wait gave up
    const int serial = PageSerial();
    const int rendererEnds = FRendererEnds;
    const QPointer<TEditorDesignView> self(this);
    RunScript(Script, [answer, waiting, self, serial](const QVariant& value) {
        answer->Done = true;
        answer->Value = value;
        if (waiting)
            waiting->quit();
        else if (self && serial == self->PageSerial())
            self->FUnanswered = false; // a late answer: the page answers again
    });
    // If the callback has already run, its quit came before exec and had no effect; entering the
    // loop would then wait for the full timeout.
    if (!answer->Done) {
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto ended = connect(page(), &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
        timeout.start(UnattendedEnd() ? std::min(FWaitTimeout, kUnattendedWaitMs) : FWaitTimeout);
        loop.exec();
        disconnect(ended);
    }
    // Set only while the same page and renderer remain, because only then can a late answer clear
    // it. Blaming a new page for its predecessor's silence would block its questions.
    if (!answer->Done && !FLost && rendererEnds == FRendererEnds && serial == PageSerial())
        FUnanswered = true;
    // An answer that did arrive is also dropped if the page changed meanwhile, as it describes the
    // old document.
    if (!answer->Done || FLost || rendererEnds != FRendererEnds || serial != PageSerial())
        return std::nullopt;
    return answer->Value;
}

bool TEditorDesignView::WaitForDesignEditor()
{
    const auto ready = Evaluate(QStringLiteral("!!window.qveditor && document.designMode === 'on'"));
    return ready && ready->toBool();
}

std::optional<QString> TEditorDesignView::DocumentMarkup()
{
    const auto markup = Evaluate(QStringLiteral("qveditor.markup()"));
    // A script that fails yields no string, so the caller gets nothing instead of an empty text
    // that would look like an empty document.
    if (!markup || markup->typeId() != QMetaType::QString)
        return std::nullopt;
    return markup->toString();
}

std::optional<QJsonArray> TEditorDesignView::DocumentTree()
{
    const std::optional<QString> markup = DocumentMarkup();
    if (!markup)
        return std::nullopt;
    return EditorMarkupTree(*markup);
}

bool TEditorDesignView::RefreshStatesNow()
{
    const auto states = Evaluate(QStringLiteral("qveditor.state()"));
    if (!states)
        return false;
    ApplyStates(states->toMap());
    return true;
}

void TEditorDesignView::RefreshStates()
{
    WakePoll(); // a refresh already on its way may have missed the latest change
    AskStates();
}

// Keeps at most one question under way; a call made meanwhile is dropped and the poll asks again
// later. FAsked records the start, from which LoadSource judges whether the page has stopped
// answering.
void TEditorDesignView::AskStates()
{
    if (FRefreshing || FLost)
        return;
    FRefreshing = true;
    FAsked.start();
    const int serial = PageSerial();
    const QPointer<TEditorDesignView> self(this);
    RunScript(QStringLiteral("window.qveditor ? qveditor.state() : null"), [self, serial](const QVariant& result) {
        if (!self)
            return;
        // FRefreshing now belongs to a question about the newer page, so a stale answer must not
        // clear it.
        if (serial != self->PageSerial())
            return; // LoadSource let go of this question
        self->FRefreshing = false;
        if (result.isValid() && !result.isNull())
            self->ApplyStates(result.toMap());
    });
}

void TEditorDesignView::ApplyStates(const QVariantMap& States)
{
    const int changes = States.value(QStringLiteral("changes")).toInt();
    // Any difference counts as a change, whereas refusals below must rise: going from 2 to 3
    // reports a refused paste, while falling from 2 to 0 reports none. Several refusals between
    // two answers give one signal.
    const bool changed = changes != FStates.Changes;
    auto flag = [&States](const char* name) { return States.value(QString::fromLatin1(name)).toBool(); };
    FStates.Changes = changes;
    FStates.Modified = flag("modified");
    FStates.SelectionExists = flag("selection");
    FStates.Bold = flag("bold");
    FStates.Italic = flag("italic");
    FStates.Underline = flag("underline");
    FStates.Left = flag("left");
    FStates.Center = flag("center");
    FStates.Right = flag("right");
    FStates.Justify = flag("justify");
    FStates.Numbering = flag("numbering");
    FStates.Bulleted = flag("bulleted");
    FStates.CanUndo = flag("canUndo");
    FStates.CanRedo = flag("canRedo");
    FStates.LinkAtCursor = flag("link");
    FStates.ShowingTags = flag("tags");
    FStates.FontName = States.value(QStringLiteral("fontName")).toString().remove(QLatin1Char('"'));
    FStates.FontSize = States.value(QStringLiteral("fontSize")).toInt();
    FStates.ForeColor = States.value(QStringLiteral("foreColor")).toString();
    FStates.BackColor = States.value(QStringLiteral("backColor")).toString();
    const int refusals = States.value(QStringLiteral("refusals")).toInt();
    const bool refused = refusals > FStates.PasteRefusals;
    FStates.PasteRefusals = refusals;
    FStates.RefusedPasteLength = States.value(QStringLiteral("refusedLength")).toLongLong();
    // Signals are emitted after all fields are filled, so a handler reading the states sees one
    // consistent answer.
    if (changed)
        Q_EMIT Changed();
    if (refused)
        Q_EMIT PasteRefused(FStates.RefusedPasteLength);
    Q_EMIT StatesChanged();
}

void TEditorDesignView::NoteInput()
{
    FLastInput = QDateTime::currentDateTimeUtc();
}

void TEditorDesignView::Exec(const QString& Command, const QVariant& Value)
{
    NoteInput();
    // Both values go in through one arg call, which does not search inserted text for markers, so
    // a "%2" typed by the user stays text. Without a value, the command bold becomes
    // qveditor.exec("bold",undefined).
    RunScript(QStringLiteral("qveditor.exec(%1,%2)").arg(JsValue(Command), JsValue(Value)));
    RefreshStates();
}

void TEditorDesignView::Align(const QString& Command)
{
    NoteInput();
    RunScript(QStringLiteral("qveditor.align(%1)").arg(JsValue(Command)));
    RefreshStates();
}

void TEditorDesignView::RemoveFormatting()
{
    NoteInput();
    RunScript(QStringLiteral("qveditor.removeFormatting()"));
    RefreshStates();
}

// Switching the tag display is not noted as input, unlike the commands that edit.
void TEditorDesignView::ShowTags(bool On)
{
    RunScript(QStringLiteral("qveditor.showTags(%1)").arg(On ? "true" : "false"));
    RefreshStates();
}

void TEditorDesignView::SelectPlainText(int Start, int Length)
{
    RunScript(QStringLiteral("window.orrindelSpell && orrindelSpell.select(%1,%2)").arg(Start).arg(Length));
}

void TEditorDesignView::SetOverwrite(bool On)
{
    // Remembered here because the setting lives in the page and is lost with it; LoadSource and
    // the restart after a lost renderer send it again.
    FOverwrite = On;
    RunScript(QStringLiteral("window.qveditor && qveditor.setOverwrite(%1)").arg(On ? "true" : "false"));
}

void TEditorDesignView::SetModified(bool Value)
{
    // Set at once, so that a caller reading the states does not have to wait for the page's next
    // answer.
    FStates.Modified = Value;
    RunScript(QStringLiteral("window.qveditor && qveditor.setModified(%1)").arg(Value ? "true" : "false"));
}

std::optional<std::pair<QString, int>> TEditorDesignView::PlainTextAndCaret()
{
    // Text and caret are fetched by one script so that they describe the same moment. A page
    // without the spelling object answers null, which gives an empty list and so no result.
    const auto answer =
        Evaluate(QStringLiteral("window.orrindelSpell ? [orrindelSpell.text(), orrindelSpell.caret()] : null"));
    if (!answer || answer->toList().size() != 2)
        return std::nullopt;
    const QVariantList pair = answer->toList();
    return std::make_pair(pair[0].toString(), pair[1].toInt());
}

std::optional<bool> TEditorDesignView::Find(const QString& What, bool MatchCase, bool WholeWords, bool FromStart)
{
    const auto found = Evaluate(QStringLiteral("qveditor.find(%1,%2,%3,%4)")
                                    .arg(JsValue(What), JsValue(MatchCase), JsValue(WholeWords), JsValue(FromStart)));
    RefreshStates();
    // No answer is kept apart from false, which means that the text was not found.
    if (!found)
        return std::nullopt;
    return found->toBool();
}

bool TEditorDesignView::ReplaceSelection(const QString& Text)
{
    NoteInput();
    const auto done = Evaluate(QStringLiteral("qveditor.replaceSelection(%1)").arg(JsValue(Text)));
    RefreshStates();
    // False covers both a refusal by the script and a missing answer.
    return done && done->toBool();
}

std::optional<int> TEditorDesignView::ReplaceAll(const QString& What, const QString& Text, bool MatchCase,
                                                 bool WholeWords)
{
    NoteInput();
    const auto count = Evaluate(QStringLiteral("qveditor.replaceAll(%1,%2,%3,%4)")
                                    .arg(JsValue(What), JsValue(Text), JsValue(MatchCase), JsValue(WholeWords)));
    RefreshStates();
    if (!count)
        return std::nullopt;
    return count->toInt();
}

QString TEditorDesignView::SelectedText()
{
    const auto text = Evaluate(QStringLiteral("window.qveditor ? qveditor.selectedText() : ''"));
    // Empty both when nothing is selected and when the page gave no answer.
    return text ? text->toString() : QString();
}

void TEditorDesignView::WakePoll()
{
    // The count is refilled even while the timer runs, so continued input prolongs the polling. A
    // hidden view does not start the timer; showEvent calls this again.
    FPollTicks = kPollTicks;
    if (isVisible() && !FPoll.isActive())
        FPoll.start();
}

bool TEditorDesignView::eventFilter(QObject* watched, QEvent* event)
{
    // Events are only observed here and go on to the base class. Key presses, input methods and
    // drops count as input; releases can move the selection, so they only wake the poll, which
    // picks up the result once the page has handled the event.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
        NoteInput();
        WakePoll();
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        WakePoll();
        break;
    default:
        break;
    }
    return TBrowserView::eventFilter(watched, event);
}

void TEditorDesignView::showEvent(QShowEvent* event)
{
    TBrowserView::showEvent(event);
    WakePoll();
}

void TEditorDesignView::hideEvent(QHideEvent* event)
{
    FPoll.stop();
    TBrowserView::hideEvent(event);
}
