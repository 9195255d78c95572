#pragma once

#include "modules/resource/QVDictionaryModule.h"

class TFrameResourceView;

/// What the Bible and results panels keep alike for their view: the commentaries and books of its
/// margin links and the Strong's lexicons its links open, which the main window hands the panel. The
/// modules belong to the main window; the view refers to them until it is given others.
///
/// A second base of the panel (which gives its view through LinkView). User-interface thread only.
class TViewLinkModules
{
public:
    /// New commentary and book lists for the view's margin links.
    void ReInitilializeCmtDct(const TQVCommentaryModuleArray& AllCommentaries,
                              const TQVDictionaryModuleArray& AllDictionaries);
    /// The Hebrew and Greek lexicons of the view's Strong's links.
    void SetLexicons(TQVDictionaryModule* NHebLex, TQVDictionaryModule* NGrkLex);

protected:
    TViewLinkModules() = default;
    ~TViewLinkModules() = default;

    /// The panel's view.
    virtual TFrameResourceView& LinkView() const = 0;

    TQVDictionaryModule* GrkLex = nullptr;
    TQVDictionaryModule* HebLex = nullptr;
};
