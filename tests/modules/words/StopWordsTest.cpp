/*
 * Checks the shared stop word list, its use together with StemWord, and the loader beneath it.
 * StopWords() hands out one list that is sorted and ignores case, and callers look up the stem of
 * a lowered word in it. LoadStopWords is also run on a missing source and on a small file written
 * here.
 */
#include "modules/words/QVParseWords.h"
#include "modules/words/QVStemmer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(StopWords, TheResourceHoldsThe119Words)
{
    const TStringList* stopWords = StopWords();
    ASSERT_NE(stopWords, nullptr);
    EXPECT_EQ(stopWords, StopWords()) << "loaded once";
    EXPECT_TRUE(stopWords->Sorted());
    EXPECT_FALSE(stopWords->CaseSensitive());
    // Compares the full text in sorted order, so an added, lost or misplaced word shows up here as
    // well as in the count.
    EXPECT_EQ(
        stopWords->CommaText(),
        u"a,able,about,across,after,all,almost,also,am,among,an,and,any,are,as,at,be,because,been,but,"
        u"by,can,cannot,could,dear,did,do,does,either,else,ever,every,for,from,get,got,had,has,have,he,"
        u"her,hers,him,his,how,however,i,if,in,into,is,it,its,just,least,let,like,likely,may,me,might,"
        u"most,must,my,neither,no,nor,not,of,off,often,on,only,or,other,our,own,rather,said,say,says,"
        u"she,should,since,so,some,than,that,the,their,them,then,there,these,they,this,tis,to,too,twas,"
        u"us,wants,was,we,were,what,when,where,which,while,who,whom,why,will,with,would,yet,you,your"_qs);
    EXPECT_EQ(stopWords->Count(), 119);
    EXPECT_GE(stopWords->IndexOf(u"THE"_qs), 0);
    EXPECT_LT(stopWords->IndexOf(u"God"_qs), 0);
}

TEST(StopWords, CallersDropStemmedWordsFoundInTheList)
{
    const TStringList* stopWords = StopWords();
    ASSERT_NE(stopWords, nullptr);
    QStringList kept;
    // "Having" stems to "have", which is in the list, so it is dropped although "having" itself is
    // not listed.
    for (const QString& word : {u"Having"_qs, u"created"_qs, u"Which"_qs, u"heavens"_qs})
        if (stopWords->IndexOf(StemWord(word.toLower())) < 0)
            kept << StemWord(word.toLower());
    EXPECT_EQ(kept, (QStringList{u"creat"_qs, u"heaven"_qs}));
}

TEST(StopWords, LoaderReadsCrLfTextAndReportsAMissingSource)
{
    EXPECT_EQ(LoadStopWords(u":/NO-SUCH-RESOURCE"_qs), nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(u"words.txt"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The byte E9 must be read as é, the blank line skipped, and "and" treated as a duplicate of
    // the earlier "And", whose spelling is kept.
    file.write("yet\r\nAnd\r\n\r\nand\r\ncaf\xe9\r\n");
    file.close();
    const auto list = LoadStopWords(file.fileName());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ToQStringList(), (QStringList{u"And"_qs, u"café"_qs, u"yet"_qs}));
}

} // namespace
