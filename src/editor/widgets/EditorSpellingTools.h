#pragma once

#include "editor/html/EditorSpelling.h"

#include <QObject>

#include <functional>
#include <future>
#include <memory>
#include <vector>

class TEditorForm;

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
    /// Waits for a build still running (it holds the KJV's words).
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

Q_SIGNALS:
    /// The worker handed the checker over.
    void CheckerReady();

private:
    /// Runs `Command` with the checker now, or once the worker has built it.
    void WithChecker(std::function<void(TSpellChecker&)> Command);
    void Adopt();
    void RunCheckDialog(TSpellChecker& Checker);

    TEditorForm& FForm;
    TSpellOptions FOptions;
    std::unique_ptr<TSpellChecker> FChecker;
    std::future<std::unique_ptr<TSpellChecker>> FBuilding;
    std::vector<std::function<void(TSpellChecker&)>> FWaiting;
};
