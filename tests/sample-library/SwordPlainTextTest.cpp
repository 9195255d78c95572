// Every verse of the default library's Bibles, as the program's Bible reader serves it, against the
// SWORD library's own plain-text rendering of the module it was converted from. Both sides are
// brought to one form by the normalisations below, each a representation choice and no fault; any
// other difference fails, with the first verses that differ.

#include "DefaultLibrary.h"
#include "modules/bible/QVBibleModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <sstream>

namespace {

constexpr int kShownDifferences = 10;

constexpr QChar kPilcrow = QChar(0x00B6);
constexpr QChar kRightSingleQuote = QChar(0x2019);

QString DefaultLibraryPath(const char* relative)
{
    return QDir(QStringLiteral(ORRINDEL_DEFAULT_LIBRARY_DIR)).filePath(QString::fromLatin1(relative));
}

/// SWORD's plain text of a verse in the form ours is compared in.
QString NormaliseSword(QString text)
{
    // Our converter writes the typographic apostrophe as "'", one character for searches and indexes.
    text.replace(kRightSingleQuote, u'\'');
    // Paragraph starts live in the paragraph map, not in our verse text.
    text.remove(kPilcrow);
    // "\nd" and "\+nd*" are remnants of another markup language in the KJV's source, passed through by
    // SWORD as text; our converter drops them.
    static const QRegularExpression formattingRemnant(uR"(\\\+?nd\*?)"_qs);
    text.remove(formattingRemnant);
    // Literal brackets stand only inside supplied words ("[but]"), where our supplied-word pair cannot
    // nest another; the pairs of ours are dropped likewise (see OurLiteral).
    text.remove(u'[');
    text.remove(u']');
    // SWORD keeps the line breaks and indentation of the source's poetry as blanks.
    return text.simplified();
}

/// A stretch of our text without markup but for supplied-word marks, which this removes.
QString OurLiteral(QStringView text)
{
    // "[" "]" mark supplied words (italics), which SWORD's plain text does not show.
    QString literal = text.toString();
    literal.remove(u'[');
    literal.remove(u']');
    return literal;
}

/// A verse of ours (pre- and post-scripts and footnotes kept, other markup removed) as a pattern that
/// SWORD's normalised text must match whole. Also gives, in `plain`, the verse with every optional
/// part left out, which matches in most verses without a pattern.
QString OurPattern(const QString& verse, QString& plain)
{
    // The blanks of our text are single already but for those a removed marker left.
    const QString text = verse.simplified();
    QString pattern;
    plain.clear();
    const auto literal = [&](QStringView part) {
        const QString piece = OurLiteral(part);
        pattern += QRegularExpression::escape(piece);
        plain += piece;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype note = text.indexOf(u'{', i);
        const qsizetype script = text.indexOf(u"<<", i);
        if (note < 0 && script < 0) {
            literal(QStringView(text).mid(i));
            break;
        }
        const bool isNote = note >= 0 && (script < 0 || note < script);
        const QString openMark = isNote ? u"{"_qs : u"<<"_qs;
        const QString closeMark = isNote ? u"}"_qs : u">>"_qs;
        qsizetype at = isNote ? note : script;
        // An unclosed mark runs to the end of the text, as the reader's passes take it.
        const qsizetype close = text.indexOf(closeMark, at + openMark.size());
        const qsizetype closeAt = close < 0 ? text.size() : close;
        qsizetype end = close < 0 ? text.size() : close + closeMark.size();
        const QString inside = text.mid(at + openMark.size(), closeAt - at - openMark.size());
        while (at > i && text[at - 1] == u' ')
            --at;
        literal(QStringView(text).mid(i, at - i));
        if (isNote) {
            // Footnotes are off on both sides. SWORD drops a note with nothing in its place, so where
            // the source has no blank beside it the words meet ("Godcreated"); ours keeps them apart.
            while (end < text.size() && text[end] == u' ')
                ++end;
            pattern += u" ?"_qs;
            plain += u' ';
        } else {
            // SWORD keeps a psalm's title and a speaker's label within a verse in its text, but not a
            // chapter's heading, a speaker's label before a verse or a letter's subscription; ours
            // keeps them all as pre- or post-scripts. So each may be missing on SWORD's side.
            // Before any text it takes the blank after it, else the blank before it.
            QString insidePlain;
            const QString part = OurPattern(inside, insidePlain);
            if (plain.isEmpty()) {
                pattern += u"(?:"_qs + part + u" )?"_qs;
                while (end < text.size() && text[end] == u' ')
                    ++end;
            } else {
                pattern += u"(?: "_qs + part + u")?"_qs;
            }
        }
        i = end;
    }
    plain = plain.simplified();
    return pattern;
}

struct TEdition
{
    const char* Name;
    const char* ModulePath;  ///< in the default library
    const char* SwordModule; ///< the SWORD module it was converted from
};

void PrintTo(const TEdition& edition, std::ostream* out)
{
    *out << edition.Name;
}

class SwordPlainText : public testing::TestWithParam<TEdition>
{
};

TEST_P(SwordPlainText, EveryVerseAgreesWithSwordsOwnRendering)
{
    const TEdition& edition = GetParam();
    const QString swordModule = QString::fromLatin1(edition.SwordModule);
    if (!SwordModuleInstalled(swordModule))
        GTEST_SKIP() << "The SWORD module " << edition.SwordModule
                     << " is not installed (scripts/setup installs it); nothing compared.";
    const TQVBibleModule ours(DefaultLibraryPath(edition.ModulePath));
    const TSwordBible sword = ReadSwordBible(swordModule, TSwordText::SwordPlain);
    ASSERT_EQ(int(sword.Verses.size()), ours.NumberOfVerses());

    int differences = 0;
    std::ostringstream shown;
    for (int verse = 1; verse <= ours.NumberOfVerses(); ++verse) {
        // Strong's numbers and red-letter marks removed as in every plain reading; footnotes and
        // pre- and post-scripts kept so that the comparison knows where they stood.
        QString text = ours.GetVerseText(verse, false, true, false, false, false, false);
        // The reader's text for a verse the module lacks; SWORD gives nothing there.
        if (text == u"-")
            text.clear();
        const QString theirs = NormaliseSword(sword.Verses[std::size_t(verse - 1)].Text);
        QString plain;
        const QString pattern = OurPattern(text, plain);
        if (plain == theirs ||
            QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(theirs).hasMatch())
            continue;
        if (++differences <= kShownDifferences)
            shown << ours.ReadableVerseRef(verse, false).toStdString() << "\n  ours:  " << plain.toStdString()
                  << "\n  SWORD: " << theirs.toStdString() << '\n';
    }
    EXPECT_EQ(differences, 0) << "verses of " << edition.ModulePath << " that differ from "
                              << edition.SwordModule << "; the first ones:\n"
                              << shown.str();
}

const TEdition kEditions[] = {
    {"KJV", kKJVModulePath, kKJVSwordModule},
    {"WEB", kWEBModulePath, kWEBSwordModule},
};

INSTANTIATE_TEST_SUITE_P(DefaultLibrary, SwordPlainText, testing::ValuesIn(kEditions),
                         [](const testing::TestParamInfo<TEdition>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
