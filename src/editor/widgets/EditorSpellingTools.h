#pragma once

#include "editor/html/EditorSpelling.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class TEditorForm;

/// A live mark of the design page: where its word lies in the page's plain text.
struct TSpellMark
{
    int Start = 0;
    int Length = 0;
    QString Word;
    bool Repeated = false;
    int SpaceBefore = 0; ///< white space right before the word
};

/// The entry editor's spelling: the spell checker, built on a worker thread when the editor first
/// opens an entry (the dictionary, the KJV's words, the user's custom words and learned suggestions),
/// the live marks of the design page, Check Spelling (F7) and the options. A live pass or F7 that
/// comes while the checker is being built waits for it without holding the window: it runs when the
/// worker hands the checker over. Owned by the editor window; user-interface thread only, except the
/// build itself.
class TEditorSpelling : public QObject
{
    Q_OBJECT

public:
    explicit TEditorSpelling(TEditorForm& Form);
    /// Stops a build still running and waits for its worker to notice (it holds the KJV's words).
    ~TEditorSpelling() override;

    /// Starts building the checker on a worker unless it exists or is being built.
    void Prepare();
    /// The checker is built.
    bool Ready() const { return FChecker != nullptr; }
    /// The live marks of the design page, for the text as it stands (no wait for the page).
    void LiveCheck();
    void CheckSpelling();
    void SpellingSetup();
    const TSpellOptions& Options() const { return FOptions; }

    /// Asks the page for the live mark under `ViewPos` (pixels of the design view) and calls `Done`
    /// with it, or with nothing (no mark there, no checker yet, the page did not answer). No wait.
    void MarkAt(const QPoint& ViewPos, std::function<void(std::optional<TSpellMark>)> Done);
    /// Puts the live-spelling commands for `Mark` into `Menu`: its suggestions, which replace the
    /// word ("Delete Repeated Word" for a repeated one), "Ignore" (this place), "Ignore All" (for the
    /// run), "Add to dictionary", "Change All" (a submenu of the suggestions) and "Spelling..." (the
    /// spelling dialog from this word).
    void AddMarkCommands(QMenu& Menu, const TSpellMark& Mark);

Q_SIGNALS:
    /// The worker handed the checker over.
    void CheckerReady();

private:
    /// Runs `Command` with the checker now, or once the worker has built it.
    void WithChecker(std::function<void(TSpellChecker&)> Command);
    void Adopt();
    void RunCheckDialog(TSpellChecker& Checker);
    /// Replaces the marked word by `Text`: `All`, every whole-word occurrence of it in the page. The
    /// choice is learned.
    void ReplaceMark(const TSpellMark& Mark, const QString& Text, bool All);
    /// Runs a command of the checker that may raise (a custom dictionary or learning file that cannot
    /// be written: the word counts all the same), then marks the page anew.
    void ChangeChecker(const std::function<void(TSpellChecker&)>& Command);

    TEditorForm& FForm;
    TSpellOptions FOptions;
    std::unique_ptr<TSpellChecker> FChecker;
    std::vector<std::function<void(TSpellChecker&)>> FWaiting;
    /// Last, so destroyed first: the load is stopped and its worker done before anything else goes.
    TSpellCheckerBuild FBuilding;
};
