#pragma once

// Tests over the default library's KJV (target orrindel_default_library; they skip without it),
// opened once per test program.

#include "modules/bible/QVBibleModule.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

class DefaultKJVTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString path = QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR "/Modules/KJV.qv5bible");
        if (!FKJV && QFileInfo::exists(path))
            FKJV = std::make_unique<TQVBibleModule>(path);
    }
    void SetUp() override
    {
        if (!FKJV)
            GTEST_SKIP() << "no default library (build the target orrindel_default_library)";
    }
    static int Verse(int book, int chapter, int verse) { return FKJV->GetVerseNum(book, chapter, verse); }
    static inline std::unique_ptr<TQVBibleModule> FKJV;
};
