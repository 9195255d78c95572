/*
 * Lets a test drive code that reports to the main window without having one. Events such as a
 * double click are appended to `Calls` in the order they arrive, and the test compares those
 * lines. The module getters add no line; they hand back whatever the test put in the public
 * fields. The object has to exist before the code under test uses `Main`.
 */
#pragma once

// A main window for tests of the HTML view: records every call as one line of text.

#include "render/MainServices.h"

#include <QString>
#include <QStringList>

#include <vector>

class TFakeMainServices : public TMainServices
{
public:
    // The constructor sets the shared `Main` and the destructor sets it to null, not to an earlier
    // value. Use one fake at a time.
    TFakeMainServices() { Main = this; }
    ~TFakeMainServices() override { Main = nullptr; }

    void BibleVerseTagDoubleClicked(int verseNum, bool fromWidget) override
    {
        // The flag is written as a number: verse 16 from the widget gives
        // "BibleVerseTagDoubleClicked 16 1".
        Calls << QStringLiteral("BibleVerseTagDoubleClicked %1 %2").arg(verseNum).arg(fromWidget);
    }
    void BibleWordDoubleClicked(const QString& clickedWord) override
    {
        Calls << QStringLiteral("BibleWordDoubleClicked ") + clickedWord;
    }
    void ResourceWordDoubleClicked(const QString& clickedWord) override
    {
        Calls << QStringLiteral("ResourceWordDoubleClicked ") + clickedWord;
    }
    void SetFrameBibleVerse(int verse) override
    {
        Calls << QStringLiteral("SetFrameBibleVerse %1").arg(verse);
    }

    const std::vector<TQVBibleModule*>& Bibles() const override { return FBibles; }
    const std::vector<TQVCommentaryModule*>& Commentaries() const override { return FCommentaries; }
    const std::vector<TQVDictionaryModule*>& Dictionaries() const override { return FDictionaries; }
    TQVBibleModule* KJVBible() const override { return FKJVBible; }
    TQVBibleModule* KJVSLBible() const override { return FKJVSLBible; }
    TQVDictionaryModule* HebLex() const override { return FHebLex; }
    TQVDictionaryModule* GrkLex() const override { return FGrkLex; }
    TQVBibleModule* CurrentBible() const override { return FCurrentBible; }
    TQVCommentaryModule* CurrentCommentary() const override { return FCurrentCommentary; }
    TQVDictionaryModule* CurrentDictionary() const override { return FCurrentDictionary; }

    QStringList Calls;
    // What the module getters return; tests fill them in.
    std::vector<TQVBibleModule*> FBibles;
    std::vector<TQVCommentaryModule*> FCommentaries;
    std::vector<TQVDictionaryModule*> FDictionaries;
    // Null until a test sets it. The fake deletes no module, so the test keeps them alive.
    TQVBibleModule* FKJVBible = nullptr;
    TQVBibleModule* FKJVSLBible = nullptr;
    TQVDictionaryModule* FHebLex = nullptr;
    TQVDictionaryModule* FGrkLex = nullptr;
    TQVBibleModule* FCurrentBible = nullptr;
    TQVCommentaryModule* FCurrentCommentary = nullptr;
    TQVDictionaryModule* FCurrentDictionary = nullptr;
};
