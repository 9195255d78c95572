#pragma once

#include <QString>

/// What the HTML view and the panels need of the main window. The main window implements it and
/// sets `Main` when it is created; tests install a fake. Calls come from the user-interface thread.
class TMainServices
{
public:
    virtual ~TMainServices() = default;

    /// A verse number was double-clicked in Bible text (or its verse widget clicked, `fromWidget`):
    /// writes the verse's reference into the go-to-verse edit and, as the settings ask, performs
    /// the configured verse action. `verseNum` is an absolute verse number.
    virtual void BibleVerseTagDoubleClicked(int verseNum, bool fromWidget) = 0;
    /// A word was double-clicked in Bible text: looked up as the word double-click setting asks.
    virtual void BibleWordDoubleClicked(const QString& clickedWord) = 0;
    /// A word was double-clicked in book, commentary or other text: may go to the topic guide.
    virtual void ResourceWordDoubleClicked(const QString& clickedWord) = 0;
    /// The main Bible panel (FrameBible) shows the absolute verse `verse`.
    virtual void SetFrameBibleVerse(int verse) = 0;
};

/// The main window's services; null until the main window exists (and in tests without a fake).
inline TMainServices* Main = nullptr;
