/*
 * Builds in memory the complete source of a fifteen-verse Bible, ready for the module writer. The
 * verses are listed first, and the three indexes are then derived from them in one walk, a verse's
 * place in the list giving its number. In each verse the Strong's markers and footnotes are read
 * before the markup is stripped from a working copy, and what is left fills the word index. A
 * changed text therefore updates the indexes by itself, but an added or moved verse shifts the
 * numbers that tests expect. Each call returns a new source, which the caller may alter before
 * writing it.
 */
#pragma once

// The Bible of the search tests: a small module made by the module writer, with word, Strong's and
// footnote indexes built from its own text as the library builder builds them.

#include "modules/bible/BibleModuleFormat.h"
#include "modules/bible/BibleModuleWriter.h"
#include "modules/bible/BibleVerseMarkup.h"
#include "modules/words/QVParseWords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace SearchBibleFixture {

// Each marker character stands before a number of exactly five digits, padded with zeros. The
// index loop below tells the two apart by character code: 2 gives the letter H, 3 gives G.
inline const QString H = QString(QChar(2));
inline const QString G = QString(QChar(3));

// Verse numbers of the fixture:
//  1- 5 Genesis 1:1-5      6- 8 Genesis 2:1-3
//  9-14 Matthew 1:1-6 (9 without text)     15 Malachi 1:1 (Hebrew with points)
inline TBibleModuleSource SearchBibleSource()
{
    // The last field is true for each verse made here. The ninth verse, which has no text, is
    // written out in full instead, with a null string and false.
    auto v = [](int book, int chapter, int verse, const QString& text) {
        return TBibleVerseSource{book, chapter, verse, text, true};
    };
    TBibleModuleSource s;
    s.Title = u"Search Test Bible"_qs;
    s.ShortTitle = u"STB"_qs;
    // The book numbers in the verses count from 1 into these lists, so Malachi, listed last, is
    // book 3 and follows Matthew.
    s.LongBookNames = {u"Genesis"_qs, u"Matthew"_qs, u"Malachi"_qs};
    s.ShortBookNames = {u"Gen"_qs, u"Mat"_qs, u"Mal"_qs};
    s.Verses = {
        v(1, 1, 1,
          u"In the beginning"_qs + H + u"07225 God"_qs + H + u"00430 created"_qs + H +
              u"01254 [the] heaven and the earth."_qs),
        v(1, 1, 2, u"And the earth was without form {Or, waste} and void."_qs),
        v(1, 1, 3, u"And God said, Let there be light: and there was light."_qs),
        v(1, 1, 4, u"And God saw the light, that it was good."_qs),
        v(1, 1, 5, u"The LORD is my shepherd; the Lord's house is holy."_qs),
        v(1, 2, 1, u"<<A psalm of love.>> I love the LORD, because he loved me."_qs),
        v(1, 2, 2, u"He that loveth not knoweth not God; for God is love."_qs),
        v(1, 2, 3, u"Thus the heavens and the earth were finished, and the other gods."_qs),
        TBibleVerseSource{2, 1, 1, QString(), false},
        v(2, 1, 2, u"Jesus said, +r/Blessed are the poor: for theirs is the kingdom of heaven.-r/"_qs),
        v(2, 1, 3, u"+r/Mercy unto you,-r/ and peace, faith and hope."_qs),
        v(2, 1, 4, u"And now abideth faith, hope, charity"_qs + G + u"00026 these three."_qs),
        v(2, 1, 5, u"Say abc and abc again, \u00C9den."_qs),
        v(2, 1, 6, u"Then abcd ended in loving kindness."_qs),
        v(3, 1, 1,
          u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA \u05D1\u05BC\u05B8\u05E8\u05B8\u05D0"_qs),
    };
    s.Encoding = TBibleTextEncoding::Utf16;
    // These flags are set by hand and not derived from the verses, so a change of markup in the
    // texts must be matched here.
    s.StrongsAvailable = true;
    s.RedLetter = true;
    s.HasItalics = true;
    s.HasFootnotes = true;

    // The indexes, built from the text as the library builder does: words of the plain text (a
    // possessive also under the plain word), "H"/"G" numbers of the markers, words of footnotes.
    std::map<QString, std::set<std::uint16_t>> words, strongs, footnotes;
    // The maps sort their keys, so these lists keep the order in which words first appear: new
    // words of verse 2 follow those of verse 1.
    std::vector<QString> wordOrder, footnoteOrder;
    // The count must come before index[word], which creates the entry and would make each word
    // look known. The set takes a verse once per word, so "abc", twice in verse 13, is filed there
    // once.
    auto add = [](std::map<QString, std::set<std::uint16_t>>& index, std::vector<QString>& order,
                  const QString& word, int verse) {
        if (!index.count(word))
            order.push_back(word);
        index[word].insert(std::uint16_t(verse));
    };
    for (std::size_t i = 0; i < s.Verses.size(); ++i) {
        const int verse = int(i) + 1;
        // A copy, so that stripping the markup below leaves the stored verse as it was.
        QString text = s.Verses[i].Text;
        // The bound keeps five characters after a marker within the text, and an empty verse skips
        // the loop. Reading the digits as a number drops the padding: 07225 in verse 1 is filed as
        // H7225.
        for (qsizetype at = 0; at + 5 < text.size(); ++at)
            if (text[at] == QChar(2) || text[at] == QChar(3))
                strongs[(text[at] == QChar(2) ? u"H"_qs : u"G"_qs) +
                        QString::number(text.mid(at + 1, 5).toInt())]
                    .insert(std::uint16_t(verse));
        // Each opening brace needs its closing one, as the length of the note is counted between
        // them. Verse 2 yields "Or, waste", whose words go to the footnote index alone.
        for (qsizetype open = text.indexOf(u'{'); open >= 0; open = text.indexOf(u'{', open + 1)) {
            QStringList noteWords;
            TQVParsedStringLocations locations;
            SplitTextIntoWords(text.mid(open + 1, text.indexOf(u'}', open) - open - 1), WordSeparators,
                               noteWords, locations, false, true);
            for (const QString& w : noteWords)
                add(footnotes, footnoteOrder, w, verse);
        }
        // The markup goes only now, since the two loops above need the markers and braces still in
        // place.
        RemoveStrongsMarkers(text);
        RemoveRedLetterMarkers(text);
        RemoveFootnotes(text);
        QStringList textWords;
        TQVParsedStringLocations locations;
        SplitTextIntoWords(text, WordSeparators, textWords, locations, false, true);
        for (const QString& w : textWords) {
            add(words, wordOrder, w, verse);
            // The possessive keeps its own entry too: "Lord's" in verse 5 is filed whole and again
            // without its last two characters.
            if (w.endsWith(u"'s"_qs))
                add(words, wordOrder, w.chopped(2), verse);
        }
    }
    // Each word in the order list must be a key of the index, or at() throws; add keeps to this by
    // filling both together. The verses come from a set, so they are ascending and free of
    // duplicates.
    auto entries = [](const std::map<QString, std::set<std::uint16_t>>& index,
                      const std::vector<QString>& order) {
        std::vector<TBibleIndexEntry> list;
        for (const QString& w : order) {
            const std::set<std::uint16_t>& verses = index.at(w);
            list.push_back({w, std::vector<std::uint16_t>(verses.begin(), verses.end())});
        }
        return list;
    };
    s.Words = entries(words, wordOrder);
    s.FootnoteWords = entries(footnotes, footnoteOrder);
    // Strong's numbers take the order of their map, which compares them as text: G26, H1254, H430,
    // H7225.
    std::vector<QString> strongsOrder;
    for (const auto& [number, verses] : strongs)
        strongsOrder.push_back(number);
    s.StrongsNumbers = entries(strongs, strongsOrder);
    return s;
}

} // namespace SearchBibleFixture
