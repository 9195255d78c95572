#pragma once

#include "platform/widgets/BrowserView.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <optional>

/// What the design page reported last about the cursor and the document.
struct TDesignStates
{
    int Changes = 0; ///< counts the document's changes since the page was loaded
    bool Modified = false;
    bool SelectionExists = false;
    bool Bold = false, Italic = false, Underline = false;
    bool Left = false, Center = false, Right = false, Justify = false;
    bool Numbering = false, Bulleted = false;
    bool CanUndo = false, CanRedo = false;
    bool LinkAtCursor = false;
    bool ShowingTags = false;
    QString FontName;
    QString ForeColor; ///< as the page reports it: "rgb(r, g, b)"
    QString BackColor;
    int FontSize = 0; ///< HTML size 1..7, 0 none
    int PasteRefusals = 0;       ///< pastes and drops the page refused as too long, since it was loaded
    qint64 RefusedPasteLength = 0; ///< the length of the last one, in characters
};

/// The design control of the entry editor: the browser view with its document in design mode. The
/// view keeps the page offline and inert (our page scheme only, no navigation, no new windows, the
/// page's own scripts off); our editor script runs in our own world and carries out the formatting
/// commands. The states are asked for after each command and polled for a short while after each key,
/// click or drop in the page (`WakePoll`), so the tool bar follows typing and clicks; an idle editor
/// asks nothing.
///
/// Every wait for the page is bounded: by `WaitTimeout` (while the program ends with nobody to answer,
/// by kUnattendedWaitMs at most) and by the end of the page's renderer. A wait that did not get its
/// answer reports that, and the caller must not use the page's text; until the page answers that
/// question after all, every further one is reported unanswered at once (it would wait behind it). A
/// page that stopped answering is not kept: the next document loaded ends its renderer first, so that
/// the document gets a renderer of its own (the stuck one would never load it).
///
/// A paste or drop of more than kMaxPasteLength characters is refused by the page before the engine
/// inserts it (PasteRefused): the engine's insertion of a long text takes far longer than its length.
class TEditorDesignView : public TBrowserView
{
    Q_OBJECT

public:
    explicit TEditorDesignView(QWidget* parent = nullptr);

    /// The longest text, in characters (of its HTML form when it has one), that a paste or drop puts
    /// into the page. The engine's insertion time grows much faster than the length: 256 KiB took 5 s
    /// on a busy machine, 1 MiB nearly a minute, and 15 MB held the page for over a quarter of an hour.
    static constexpr qint64 kMaxPasteLength = 250000;

    /// Loads `Source` (the design source: styled, reference tags protected) as a new document in
    /// design mode. The states are reset; the page is not modified.
    void LoadSource(const QString& Source);
    /// Waits, processing events, until the page has loaded and is in design mode; false when the
    /// wait ran out or the renderer ended (the page then cannot give text).
    bool WaitForDesignEditor();
    /// The document as the page writes it (EditorMarkup.h reads it back); nothing when the page did
    /// not answer in time, or its renderer ended since it was loaded (whatever was typed is gone with
    /// it).
    std::optional<QString> DocumentMarkup();
    /// The document's node tree (EditorSerializer.h), read back from DocumentMarkup; nothing as there.
    std::optional<QJsonArray> DocumentTree();
    /// Asks the page for its states and waits for the answer; false as for WaitForDesignEditor.
    bool RefreshStatesNow();
    /// Runs `Script` in our world and waits for the result (see WaitTimeout); nothing when the page
    /// did not answer in time, its renderer ended, or it was replaced meanwhile.
    std::optional<QVariant> Evaluate(const QString& Script);

    /// Runs an editing command of the document (execCommand) with `Value`.
    void Exec(const QString& Command, const QVariant& Value = QVariant());
    /// Sets alignment `Command`, or takes it away when the paragraph has it already.
    void Align(const QString& Command);
    /// Removes the formatting of the selection, then the classes of the spans it touches.
    void RemoveFormatting();
    void InsertHtml(const QString& Html) { Exec(QStringLiteral("insertHTML"), Html); }
    void InsertPlainText(const QString& Text) { Exec(QStringLiteral("insertText"), Text); }
    void ShowTags(bool On);
    /// Selects `Length` characters from `Start` of the page's plain text as the spelling marks count
    /// it (the live-spelling script must be in the page).
    void SelectPlainText(int Start, int Length);
    /// The page's plain text (as the spelling marks count it) and the caret in it; nothing when the
    /// page does not answer (a bounded wait).
    std::optional<std::pair<QString, int>> PlainTextAndCaret();
    /// Selects the next match of `What` after the selection (from the start of the text when
    /// `FromStart`), never going round; nothing when the page did not answer.
    std::optional<bool> Find(const QString& What, bool MatchCase, bool WholeWords, bool FromStart);
    /// The selection becomes `Text` through the editing commands (undo takes it back).
    bool ReplaceSelection(const QString& Text);
    /// Replaces every match from the selection's start on in one call; the number replaced.
    std::optional<int> ReplaceAll(const QString& What, const QString& Text, bool MatchCase, bool WholeWords);
    /// The selected text; empty when the page does not answer.
    QString SelectedText();
    /// Polls the states for a while: the page changes after input the view only passes on.
    void WakePoll();
    /// The state poll runs (for tests: it settles when nothing happens).
    bool Polling() const { return FPoll.isActive(); }

    /// Typed characters replace the one after the caret (but for the end of a paragraph).
    void SetOverwrite(bool On);
    bool Overwrite() const { return FOverwrite; }

    const TDesignStates& States() const { return FStates; }
    bool Modified() const { return FStates.Modified; }
    void SetModified(bool Value);
    /// The renderer ended since the page was loaded: the page shows the text as loaded, not as edited.
    bool Lost() const { return FLost; }

    /// How long a wait for the page may take, in milliseconds.
    int WaitTimeout() const { return FWaitTimeout; }
    void SetWaitTimeout(int Milliseconds) { FWaitTimeout = Milliseconds; }
    /// The longest wait for the page while the program ends with nobody to answer (`UnattendedEnd`):
    /// the end must not wait on a page that is slow to answer; the editor then keeps the text of its
    /// last copy of the page.
    static constexpr int kUnattendedWaitMs = 2000;
    /// When keys, a drop or an editing command last went to the page (UTC): the document may have
    /// changed since, whatever the page reported last. Invalid when none went since the page was
    /// loaded.
    const QDateTime& LastInput() const { return FLastInput; }

Q_SIGNALS:
    /// New states arrived from the page.
    void StatesChanged();
    /// The document changed (typing, a command) since the last report.
    void Changed();
    /// The page refused a paste or drop of `Length` characters (over kMaxPasteLength).
    void PasteRefused(qint64 Length);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Asks the page for its states (no wait) and polls on for a while.
    void RefreshStates();
    void AskStates();
    void ApplyStates(const QVariantMap& States);
    void NoteInput();

    TDesignStates FStates;
    int FWaitTimeout = 10000;
    bool FLost = false;
    bool FRefreshing = false;
    /// A wait for this page's answer ran out, or a state request has had no answer for longer than
    /// WaitTimeout (FAsked): the page stopped answering.
    bool FUnanswered = false;
    QElapsedTimer FAsked;
    bool FOverwrite = false;
    QDateTime FLastInput;
    /// Counts the renderer's ends, so a wait notices one that happened while it waited.
    int FRendererEnds = 0;
    QTimer FPoll;
    /// Ticks left before the poll stops; every wake gives it kPollTicks more.
    int FPollTicks = 0;
    static constexpr int kPollMs = 250;
    static constexpr int kPollTicks = 8;
};
