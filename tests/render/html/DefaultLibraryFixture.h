/*
 * Lends tests one set of opened modules and a new fake main window each. SetUpTestSuite opens the
 * files into static members, SetUp hands plain pointers to the fake, and TearDown drops the fake
 * and restores the global Properties. The modules are released after the suite's last test, so
 * they outlive each fake. A change made to a module itself carries over to the next test unless it
 * is undone.
 */
#pragma once

// The default library (built by the target orrindel_default_library) loaded once per test program:
// the KJV, the WEB, the paragraph map, the Strong's data, both lexicons and the commentary, served
// through a fake main window. Tests using it skip when the library has not been built.

#include "fixtures/FakeMainServices.h"
#include "modules/bible/ParagraphMapFile.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/strongs/QVStrongsDataModule.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

class DefaultLibraryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString dir = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR) + QLatin1Char('/');
        // The commentary file stands for the whole library. Without it all members stay null,
        // which SetUp takes as the sign to skip.
        if (!QFileInfo::exists(dir + QStringLiteral("Modules/MHCC.qv5cmty")))
            return;
        FKJV = std::make_unique<TQVBibleModule>(dir + QStringLiteral("Modules/KJV.qv5bible"));
        FWEB = std::make_unique<TQVBibleModule>(dir + QStringLiteral("Modules/WEB.qv5bible"));
        FPMap = std::make_unique<TParagraphMap>(ReadParagraphMap(dir + kParagraphMapFileName));
        FStrongs = std::make_unique<TQVStrongsDataModule>(dir + QStringLiteral("stgdat.qv6"));
        FHebLex = std::make_unique<TQVDictionaryModule>(dir + QStringLiteral("Modules/StrHeb.qv5book"));
        FGrkLex = std::make_unique<TQVDictionaryModule>(dir + QStringLiteral("Modules/StrGrk.qv5book"));
        FCommentary = std::make_unique<TQVCommentaryModule>(dir + QStringLiteral("Modules/MHCC.qv5cmty"));
        // A plain pointer into FStrongs, so TearDownTestSuite clears it before the module is
        // destroyed.
        SharedStrongsData = FStrongs.get();
    }
    static void TearDownTestSuite()
    {
        SharedStrongsData = nullptr;
        FCommentary.reset();
        FGrkLex.reset();
        FHebLex.reset();
        FStrongs.reset();
        FPMap.reset();
        FWEB.reset();
        FKJV.reset();
    }

    void SetUp() override
    {
        // The skip returns from SetUp at once, but GoogleTest still runs TearDown, which therefore
        // repeats the check.
        if (!FKJV)
            GTEST_SKIP() << "no default library (build the target orrindel_default_library)";
        // A copy of the global settings, so that a test may change options freely.
        FSavedProperties = Properties;
        FMain = std::make_unique<TFakeMainServices>();
        FMain->FBibles = {FKJV.get(), FWEB.get()};
        FMain->FCommentaries = {FCommentary.get()};
        FMain->FDictionaries = {FHebLex.get(), FGrkLex.get()};
        FMain->FKJVBible = FKJV.get();
        FMain->FCurrentBible = FKJV.get();
        FMain->FHebLex = FHebLex.get();
        FMain->FGrkLex = FGrkLex.get();
        FMain->FPMap = FPMap.get();
        // The Bible is shared, so Strong's numbers are switched off before and after each test.
        FKJV->SetShowStrongs(false);
    }
    void TearDown() override
    {
        if (!FKJV)
            return;
        FMain.reset();
        FKJV->SetShowStrongs(false);
        Properties = FSavedProperties;
    }

    /// Absolute KJV verse of book, chapter, verse.
    static int V(int book, int chapter, int verse) { return FKJV->GetVerseNum(book, chapter, verse); }

    // Inline, so the header can be included in several sources without a separate definition.
    inline static std::unique_ptr<TQVBibleModule> FKJV, FWEB;
    inline static std::unique_ptr<TParagraphMap> FPMap;
    inline static std::unique_ptr<TQVStrongsDataModule> FStrongs;
    inline static std::unique_ptr<TQVDictionaryModule> FHebLex, FGrkLex;
    inline static std::unique_ptr<TQVCommentaryModule> FCommentary;
    std::unique_ptr<TFakeMainServices> FMain;
    TQVProperties FSavedProperties;
};

// Book numbers count from 1, as V expects them.
inline constexpr int kGenesis = 1, kExodus = 2, kPsalms = 19, kJohn = 43;
