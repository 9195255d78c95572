#pragma once

#include "modules/common/QVModuleCommonTypes.h"

#include <QString>

#include <memory>

class TMain;

/// The tool windows and dialogs of the main window that the link dispatch and the Go To Verse actions
/// open: the topic and verse guide window, the image viewer, the Copy Verses dialog used as a plain
/// reference prompt and the reference-sets dialog. They belong to the
/// tools above the main window; the program gets them through `TMainStartupEnvironment::ToolWindows`
/// (the main window's own when the environment brings none). User-interface thread only.
class TMainToolWindows
{
public:
    virtual ~TMainToolWindows() = default;

    /// Puts `Text` into the topic edit of the topic and verse guide window, shows the window (not
    /// modally) and looks the text up at once (ShowTopicGuideFor).
    virtual void ShowTopicGuideFor(const QString& Text) = 0;
    /// The image viewer shows the image named `Entry`; false when it does not know it (SelectImage).
    virtual bool SelectImage(const QString& Entry) = 0;
    /// "Display Verse(s)": the Copy Verses dialog, captioned "Display Verse(s)" with its help button,
    /// formatting button, version list and Bible-text label hidden, runs modally and shows them again
    /// afterwards (also when it fails). The ranges the user confirmed (absolute verses); empty when
    /// cancelled.
    virtual TVerseRangeList PromptDisplayVerses() = 0;
    /// Runs the reference-sets dialog (TFormUserSets.Execute).
    virtual void DefineReferenceSets() = 0;
};

/// The program's own tool windows, reached through `Owner`; they live as long as the main window.
std::shared_ptr<TMainToolWindows> MakeMainToolWindows(TMain& Owner);
