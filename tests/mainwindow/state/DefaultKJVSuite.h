#pragma once

// The default library's KJV (ORRINDEL_DEFAULT_KJV), opened once per suite with the shared reference
// parser built over it; the cases skip without it.

#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

class TDefaultKJVSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const QString path = QStringLiteral(ORRINDEL_DEFAULT_KJV);
        if (QFileInfo::exists(path)) {
            FKJV = std::make_unique<TQVBibleModule>(path);
            InitReferenceParser(FKJV.get());
        }
    }
    static void TearDownTestSuite()
    {
        InitReferenceParser(nullptr);
        FKJV.reset();
    }
    void SetUp() override
    {
        if (!FKJV)
            GTEST_SKIP() << "no KJV module (build orrindel_default_library)";
    }

    static int V(int book, int chapter, int verse) { return FKJV->GetVerseNum(book, chapter, verse); }

    static inline std::unique_ptr<TQVBibleModule> FKJV;
};
