/*
 * Passes the text of each lookup to ShowFor() of the matching form, which is obtained for the main
 * window.
 */
#include "tools/widgets/StudyToolsWindows.h"

#include "tools/widgets/FormEnglishStrongs.h"
#include "tools/widgets/TopicGuideForm.h"

void TStudyToolsWindows::TopicGuideLookup(const QString& Text)
{
    TopicGuideFormOf(&FMainWindow).ShowFor(Text);
}

void TStudyToolsWindows::EnglishStrongsIndex(const QString& EnglishWord)
{
    FormEnglishStrongsOf(&FMainWindow).ShowFor(EnglishWord);
}
