// A user commentary note of about 15 MB with 215,000 references in the commentary panel, on the
// offscreen platform over the default library's KJV. The note is written in the editor's code view as
// paragraphs of "#Gen 1:1#"-style references and saved as the editor saves it (references wrapped in
// reference tags, SaveEntry into a user commentary made here); John 3:17 and John 3:18 hold one such
// note each, John 3:16 a short one.
// - Build: the panel's page of the note built, by phase: the entry's text read from the module
//   (`read_ms`), its module links converted (`convert_ms`), the entry page built (`page_ms`).
// - AfterShortPage: from LoadEntryTextByVerse (John 3:18), with John 3:16's note shown, until the view
//   reports the document ready; `build_ms` is the part until the page is handed to the view.
// - AfterLongPage: the same from John 3:17's long note.
// - InNewPanel: a new panel (a new view, as after a restart) shows the note, from its first command
//   until its document is ready.
// Median of 5. Target: a few seconds at most.
//
// The KJV is read from the build's library folder (ORRINDEL_LIBRARY overrides it); without it the
// program says so and measures nothing.
#include "BenchEnvironment.h"
#include "ViewBenchPages.h"
#include "WindowBenchMain.h"
#include "editor/html/InsertVerseText.h"
#include "editor/import/EntryTextConversions.h"
#include "fixtures/FakeMainServices.h"
#include "modules/bible/QVBibleModule.h"
#include "modules/references/QVParseRefs.h"
#include "modules/references/VerseLinkRegex.h"
#include "modules/resource/ModuleBuildProcs.h"
#include "modules/resource/QVDictionaryModule.h"
#include "modules/settings/QVProperties.h"
#include "modules/widgets/QVPropertiesUI.h"
#include "platform/Exception.h"
#include "panels/widgets/CommentView.h"
#include "render/html/EntryPage.h"
#include "render/links/LinkConversion.h"
#include "render/widgets/FrameResourceView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kReferences = 215000;
constexpr int kReferencesPerParagraph = 5;

/// The note as typed in the code view: paragraphs of references to verses spread over the Bible.
QString BigNoteSource(const TQVBibleModule& kjv, int seed)
{
    QString text;
    text.reserve(qsizetype(kReferences) * 60);
    for (int i = 0; i < kReferences; ++i) {
        if (i % kReferencesPerParagraph == 0)
            text += QStringLiteral("<p>Read ");
        int book = 0, chapter = 0, verse = 0;
        kjv.GetReference((i * 7919 + seed) % 31102 + 1, book, chapter, verse);
        text += QStringLiteral("#%1 %2:%3# with the other words around it here, ")
                    .arg(kjv.BookName(book, false))
                    .arg(chapter)
                    .arg(verse);
        if (i % kReferencesPerParagraph == kReferencesPerParagraph - 1)
            text += QStringLiteral("and more.</p>\r\n");
    }
    return text + QStringLiteral("<p>The end of the long note.</p>");
}

/// The default library's KJV and commentary, a user commentary with the notes, and a shown window
/// with one commentary panel on the user commentary; made once and kept for every repetition.
struct TBigNoteFixture
{
    explicit TBigNoteFixture(const QDir& dir)
    {
        Kjv = std::make_unique<TQVBibleModule>(dir.filePath(QStringLiteral("Modules/KJV.qv5bible")));
        Main.FBibles = {Kjv.get()};
        Main.FKJVBible = Kjv.get();
        Properties = DefaultProperties(CurrentPropertiesEnvironment());
        InitReferenceParser(Kjv.get());

        const QString folder = Folder.path() + QLatin1Char('/');
        if (!CreateUserEditableCommentary(QStringLiteral("My Notes"), QStringLiteral("MyN"), folder, Kjv.get()))
            throw Exception(QStringLiteral("The user commentary cannot be made in %1").arg(folder));
        Notes = std::make_unique<TQVCommentaryModule>(folder + QStringLiteral("MyN.qv5cmty"));
        const std::unique_ptr<TVerseLinkRegex> recognizer = CreateEditorVerseLinkRegex(*Kjv);
        QString stored;
        for (int verse : {17, 18}) {
            stored = WrapVerseReferences(BigNoteSource(*Kjv, verse), *recognizer);
            Notes->SaveEntry(stored, John3(verse), Kjv.get());
        }
        StoredChars = stored.size();
        Notes->SaveEntry(QStringLiteral("<p>A short note on #John 3:16#.</p>"), John3(16), Kjv.get());
        Main.FCommentaries = {Notes.get()};

        auto* layout = new QVBoxLayout(&Window);
        layout->setContentsMargins(0, 0, 0, 0);
        Panel = NewPanel(&Window);
        layout->addWidget(Panel);
        Main.FFrameComment = Panel;
        Window.resize(760, 560);
        Window.show();
        Panel->LoadModuleAndEntryByVerse(0, John3(16), false, 0, 0);
        WaitReady({Panel->FrameResourceView1}); // the engine's start-up is not part of the figures
    }
    ~TBigNoteFixture() { InitReferenceParser(nullptr); }

    TFrameCommentView* NewPanel(QWidget* parent)
    {
        auto* panel = new TFrameCommentView(parent);
        panel->Initialize(Main.FCommentaries);
        return panel;
    }

    /// 0-based verse of John 3:n.
    int John3(int verse) const { return Kjv->GetVerseNum(43, 3, verse) - 1; }

    std::unique_ptr<TQVBibleModule> Kjv;
    QTemporaryDir Folder;
    std::unique_ptr<TQVCommentaryModule> Notes;
    qsizetype StoredChars = 0;
    TFakeMainServices Main;
    QWidget Window;
    TFrameCommentView* Panel = nullptr;
};

double MsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void Build(benchmark::State& state, TBigNoteFixture& fixture)
{
    const int verse = fixture.John3(18);
    double readMs = 0, convertMs = 0, pageMs = 0;
    qsizetype pageChars = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QString text = fixture.Notes->GetEntryText(verse);
        readMs = MsSince(timer);
        ConvertModuleLinks(text, *fixture.Notes);
        convertMs = MsSince(timer) - readMs;
        TEntryPageRequest request;
        request.Text = std::move(text);
        request.Title = EntryPageTitle(fixture.Notes->Title(), QStringLiteral("John 3:18"));
        TEntryPageContext context;
        context.KJVBible = fixture.Kjv.get();
        const TEntryPage page = BuildEntryPage(request, context);
        pageMs = MsSince(timer) - readMs - convertMs;
        pageChars = page.Html.size();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["stored_chars"] = double(fixture.StoredChars);
    state.counters["page_chars"] = double(pageChars);
    state.counters["read_ms"] = readMs;
    state.counters["convert_ms"] = convertMs;
    state.counters["page_ms"] = pageMs;
}

/// John 3:18's note shown after `before`'s (not timed), until its document is ready.
void ToDocumentReady(benchmark::State& state, TBigNoteFixture& fixture, int before)
{
    TFrameResourceView* view = fixture.Panel->FrameResourceView1;
    double buildMs = 0;
    for (auto _ : state) {
        fixture.Panel->LoadEntryTextByVerse(fixture.John3(before));
        WaitReady({view});
        QElapsedTimer timer;
        timer.start();
        fixture.Panel->LoadEntryTextByVerse(fixture.John3(18));
        buildMs = MsSince(timer);
        WaitReady({view});
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["page_chars"] = double(view->DocumentSource().size());
    state.counters["build_ms"] = buildMs;
}

void InNewPanel(benchmark::State& state, TBigNoteFixture& fixture)
{
    for (auto _ : state) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        QElapsedTimer timer;
        timer.start();
        TFrameCommentView* panel = fixture.NewPanel(&window);
        layout->addWidget(panel);
        window.resize(760, 560);
        window.show();
        panel->LoadModuleAndEntryByVerse(0, fixture.John3(18), false, 0, 0);
        WaitReady({panel->FrameResourceView1});
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return RunWindowBenchmarks<TBigNoteFixture>(
        argc, argv, ORRINDEL_DEFAULT_LIBRARY_DIR, 5,
        {{"CommentaryBigNote/Build", Build},
         {"CommentaryBigNote/AfterShortPage",
          [](benchmark::State& state, TBigNoteFixture& fixture) { ToDocumentReady(state, fixture, 16); }},
         {"CommentaryBigNote/AfterLongPage",
          [](benchmark::State& state, TBigNoteFixture& fixture) { ToDocumentReady(state, fixture, 17); }},
         {"CommentaryBigNote/InNewPanel", InNewPanel}});
}
