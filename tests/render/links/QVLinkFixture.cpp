// The small library of the link tests (see QVLinkFixture.h).
#include "render/links/QVLinkFixture.h"

#include "fixtures/BibleFixture.h"
#include "fixtures/CanonBible.h"
#include "modules/bible/BibleModuleWriter.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "platform/StringList.h"
#include "render/html/MainServices.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace LinkFixture {

// Owns the modules and the folder their files lie in. Members are destroyed in reverse order, so
// Dir must stay first: the modules then go before the folder is removed.
struct TLibrary
{
    QTemporaryDir Dir;
    std::unique_ptr<TQVBibleModule> Kjv;
    std::unique_ptr<TQVBibleModule> Other;
    std::unique_ptr<TQVCommentaryModule> Cmt;
    std::unique_ptr<TQVDictionaryModule> Dict;
    std::unique_ptr<TQVDictionaryModule> Dict2;
    std::unique_ptr<TQVDictionaryModule> GLex;
    std::unique_ptr<TQVDictionaryModule> HLex;

    // Gives each title a one-paragraph text repeating it, attached to the list item as its object.
    static TStringList Entries(const QStringList& titles)
    {
        TStringList list;
        for (const QString& t : titles)
            list.AddObject(t, QVariant(QStringLiteral("<p>") + t + QStringLiteral("</p>")));
        return list;
    }

    // Writes the file and opens it again, so tests work on a module as read from disk. The title
    // is also the file name and must differ between Bibles.
    std::unique_ptr<TQVBibleModule> WriteBible(const QString& shortTitle, int books)
    {
        TBibleModuleSource source = CanonBible::Source(books);
        source.ShortTitle = shortTitle;
        const QString path = QDir(Dir.path()).filePath(shortTitle + QStringLiteral(".qv6bible"));
        WriteBibleModule(path, source);
        return std::make_unique<TQVBibleModule>(path);
    }

    // Returns what the module constructors open. It hands over Kjv, which therefore has to be
    // built before the first call.
    QString Build(bool commentary, const QStringList& titles, const QString& shortTitle)
    {
        return BuildResourceModule(commentary, Entries(titles), shortTitle, shortTitle,
                                   QStringLiteral("USER"), QString(), false, kHashSeedUserModule, Dir.path(),
                                   Kjv.get(), nullptr, 5);
    }

    /// The titles "1" to `count`: the entries of a lexicon.
    static QStringList Numbers(int count)
    {
        QStringList numbers;
        // Counting starts at 1 while entries count from 0, so Strong's number 26 is entry 25.
        for (int i = 1; i <= count; ++i)
            numbers << QString::number(i);
        return numbers;
    }

    // The order matters: the KJV comes first, then the reference parser that is set to it, then
    // the commentary, whose title is a verse reference.
    TLibrary()
    {
        Kjv = WriteBible(QStringLiteral("KJV"), 66);
        Other = WriteBible(QStringLiteral("Other"), 1);
        InitReferenceParser(Kjv.get());
        Cmt = std::make_unique<TQVCommentaryModule>(
            Build(true, {QStringLiteral("Joh 3:16")}, QStringLiteral("Cmt")));
        // Here "#2" belongs to the title, whereas Dict2 has a bare "Abraham". The pair lets the
        // link tests tell a title from an anchor.
        Dict = std::make_unique<TQVDictionaryModule>(
            Build(false, {QStringLiteral("Abraham#2"), QStringLiteral("Faith")}, QStringLiteral("Dict")));
        Dict2 = std::make_unique<TQVDictionaryModule>(
            Build(false, {QStringLiteral("Abraham")}, QStringLiteral("Dict2")));
        GLex = std::make_unique<TQVDictionaryModule>(Build(false, Numbers(30), QStringLiteral("GLex")));
        HLex = std::make_unique<TQVDictionaryModule>(Build(false, Numbers(200), QStringLiteral("HLex")));
    }
};

TLibrary& Library()
{
    // Built on the first call and shared afterwards, so the files are written once. The accessors
    // below return pointers the library goes on owning.
    static TLibrary library;
    return library;
}

TQVBibleModule* Kjv()
{
    return Library().Kjv.get();
}
int Verse(int b, int c, int v)
{
    return Kjv()->GetVerseNum(b, c, v);
}
TQVBibleModule* OtherBible()
{
    return Library().Other.get();
}
TQVCommentaryModule* Commentary()
{
    return Library().Cmt.get();
}
TQVDictionaryModule* Book()
{
    return Library().Dict.get();
}
TQVDictionaryModule* Book2()
{
    return Library().Dict2.get();
}
TQVDictionaryModule* GreekLexicon()
{
    return Library().GLex.get();
}
TQVDictionaryModule* HebrewLexicon()
{
    return Library().HLex.get();
}

} // namespace LinkFixture
