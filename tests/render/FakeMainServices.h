#pragma once

// A main window for tests of the HTML view: records every call as one line of text.

#include "render/MainServices.h"

#include <QString>
#include <QStringList>

class TFakeMainServices : public TMainServices
{
public:
    TFakeMainServices() { Main = this; }
    ~TFakeMainServices() override { Main = nullptr; }

    void BibleVerseTagDoubleClicked(int verseNum, bool fromWidget) override
    {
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

    QStringList Calls;
};
