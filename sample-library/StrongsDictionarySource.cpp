/*
 * Collects the headwords of the SWORD Strong's dictionaries into parallel lists indexed by number.
 * ReadNumberedEntries walks a module and keeps its raw entries by number, ParseStrongsEntry takes
 * the word, transliteration and pronunciation out of each, and BuildStrongsData lays them out and
 * derives the 7-bit and unpointed forms from the word. ReadStrongsData runs this chain for both
 * languages.
 */
#include "StrongsDictionarySource.h"

#include "OsisToModuleMarkup.h"
#include "TeiToHtml.h"
#include "modules/strongs/StrongsTranscription.h"
#include "modules/words/QVParseWords.h"

#include <QRegularExpression>

#include <swmgr.h>
#include <swmodule.h>

namespace {

/// Text of an element without its inner tags, entities decoded, white space collapsed.
QString ElementText(QStringView inner)
{
    static const QRegularExpression tag(u"<[^>]*>"_qs);
    QString text = inner.toString();
    // Tags go before entities are decoded; the other way round, a written &lt; would become a
    // bracket that the pattern could take for the start of a tag.
    text.remove(tag);
    return DecodeXmlEntities(text).simplified();
}

/// One list of the Strong's data file: entry n-1 from `make` of the headword of number n, empty
/// for numbers without one.
template <class F> QStringList ListOf(const std::map<int, TStrongsHeadword>& heads, int highest, F make)
{
    QStringList list;
    list.reserve(highest);
    for (int n = 1; n <= highest; ++n) {
        const auto it = heads.find(n);
        // Gaps must be filled to keep number n at index n-1: with heads for 1 and 3 only, the list
        // has three items and the second is empty.
        list.append(it == heads.end() ? QString() : make(it->second));
    }
    return list;
}

int HighestNumber(const std::map<int, TStrongsHeadword>& heads)
{
    // The map is ordered by key, so its last element holds the highest number.
    return heads.empty() ? 0 : heads.rbegin()->first;
}

std::map<int, TStrongsHeadword> ReadDictionary(sword::SWMgr& manager, const QString& moduleName)
{
    std::map<int, TStrongsHeadword> heads;
    // The entries arrive in ascending order, so the end is always the right hint and each
    // insertion is cheap.
    for (const auto& [number, raw] : ReadNumberedEntries(manager, moduleName))
        heads.emplace_hint(heads.end(), number, ParseStrongsEntry(raw));
    return heads;
}

} // namespace

std::map<int, QString> ReadNumberedEntries(sword::SWMgr& manager, const QString& moduleName)
{
    // The manager owns the module, so it is not deleted here and must not be used after the
    // manager is gone.
    sword::SWModule* module = manager.getModule(moduleName.toUtf8().constData());
    if (!module)
        throw EStrongsDictionaryError(u"The SWORD module %1 is not installed."_qs.arg(moduleName));
    std::map<int, QString> entries;
    // Stepping past the last entry sets the module's error, which popError returns and clears;
    // that ends the loop.
    for (module->setPosition(sword::TOP); !module->popError(); module->increment()) {
        bool isNumber = false;
        // Leading zeros do not matter: a key "00042" reads as 42. Keys that are not numbers leave
        // isNumber false.
        const int number = QString::fromUtf8(module->getKeyText()).toInt(&isNumber);
        if (isNumber && number >= 1 && number <= kMaxStrongsNumber)
            entries.emplace(number, QString::fromUtf8(module->getRawEntry())); // keeps the first
    }
    if (entries.empty())
        throw EStrongsDictionaryError(u"The SWORD module %1 has no numbered entries."_qs.arg(moduleName));
    return entries;
}

TStrongsHeadword ParseStrongsEntry(const QString& raw)
{
    // The back reference ties the end tag to the name that opened it, the lazy group stops at the
    // first such end tag, and the option lets the content run over line breaks.
    static const QRegularExpression element(uR"re(<(orth|pron)(\s[^>]*)?>(.*?)</\1>)re"_qs,
                                            QRegularExpression::DotMatchesEverythingOption);
    TStrongsHeadword head;
    // Flags record that an element was seen, even if its text was empty; testing the fields for
    // emptiness would let a later element fill them.
    bool haveWord = false;
    bool haveTransliteration = false;
    bool havePronunciation = false;
    for (const QRegularExpressionMatch& m : element.globalMatch(raw)) {
        const QString type = TeiAttribute(m.capturedView(2), u"type");
        if (m.capturedView(1) == u"pron") {
            if (!havePronunciation)
                head.Pronunciation = ElementText(m.capturedView(3));
            havePronunciation = true;
        } else if (type.isEmpty()) {
            if (!haveWord)
                head.Word = ElementText(m.capturedView(3));
            haveWord = true;
        } else if (type == u"trans") {
            if (!haveTransliteration)
                head.Transliteration = ElementText(m.capturedView(3));
            haveTransliteration = true;
        }
    }
    return head;
}

TStrongsDataContent BuildStrongsData(const std::map<int, TStrongsHeadword>& greek,
                                     const std::map<int, TStrongsHeadword>& hebrew)
{
    TStrongsDataContent content;
    content.MaxGreekNumber = HighestNumber(greek);
    content.MaxHebrewNumber = HighestNumber(hebrew);
    // Each language has its own length, shared by all its lists, so one index reads the same
    // number in each of them.
    const int g = content.MaxGreekNumber;
    const int h = content.MaxHebrewNumber;
    auto& lists = content.Lists;
    lists[slGreekWordsU] = ListOf(greek, g, [](const TStrongsHeadword& e) { return e.Word; });
    lists[slGreekWords7bit] =
        ListOf(greek, g, [](const TStrongsHeadword& e) { return GreekWordTo7bit(e.Word); });
    lists[slGreekTranslit] = ListOf(greek, g, [](const TStrongsHeadword& e) { return e.Transliteration; });
    lists[slGreekPron] = ListOf(greek, g, [](const TStrongsHeadword& e) { return e.Pronunciation; });
    lists[slHebrewWordsU] = ListOf(hebrew, h, [](const TStrongsHeadword& e) { return e.Word; });
    lists[slHebrewWordsU_NoPoints] =
        ListOf(hebrew, h, [](const TStrongsHeadword& e) { return StripHebrewPoints(e.Word); });
    lists[slHebrewWords7bit] =
        ListOf(hebrew, h, [](const TStrongsHeadword& e) { return HebrewWordTo7bit(e.Word); });
    lists[slHebrewTransit] = ListOf(hebrew, h, [](const TStrongsHeadword& e) { return e.Transliteration; });
    lists[slHebrewPron] = ListOf(hebrew, h, [](const TStrongsHeadword& e) { return e.Pronunciation; });
    return content;
}

TStrongsDataContent ReadStrongsData()
{
    // One manager for both: setting one up reads every module configuration.
    sword::SWMgr manager;
    // An error from either dictionary passes through to the caller, so no content is returned with
    // just one language.
    return BuildStrongsData(ReadDictionary(manager, u"StrongsGreek"_qs),
                            ReadDictionary(manager, u"StrongsHebrew"_qs));
}
