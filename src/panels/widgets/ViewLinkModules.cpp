/*
 * Hands the panel's commentaries, dictionaries and lexicons on to the view that LinkView returns;
 * only the two lexicon pointers are also kept here, for the panel's own use.
 */
#include "panels/widgets/ViewLinkModules.h"

#include "render/widgets/FrameResourceView.h"

void TViewLinkModules::ReInitilializeCmtDct(const TQVCommentaryModuleArray& AllCommentaries,
                                            const TQVDictionaryModuleArray& AllDictionaries)
{
    LinkView().SetCommentaryModules(AllCommentaries);
    LinkView().SetDictionaryModules(AllDictionaries);
}

void TViewLinkModules::SetLexicons(TQVDictionaryModule* NHebLex, TQVDictionaryModule* NGrkLex)
{
    HebLex = NHebLex;
    GrkLex = NGrkLex;
    LinkView().SetHebrewLex(NHebLex);
    LinkView().SetGreekLex(NGrkLex);
}
