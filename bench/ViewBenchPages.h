#pragma once

// Shared by the benchmarks that show pages in the HTML view (offscreen): the 100-verse page, waiting
// for views to be ready, and the measure of a page handed over until its document is ready.

#include "render/widgets/FrameResourceView.h"
#include "render/widgets/ViewStylesUI.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QString>

#include <benchmark/benchmark.h>

#include <vector>

/// The Bible style block the view pages of the benchmarks begin with.
inline QString BenchBibleStyles()
{
    return BuildViewStyleSheet(0xFFFFFF, 0x000000, 0xFF0000, 11, QStringLiteral("DejaVu Sans"), true);
}

/// A verse page of 100 rows as verse pages are laid out: verse tag cell, text, margin.
inline QString HundredVersePage()
{
    static const char* const words[] = {"And",  "the",  "word", "of",     "the", "LORD",
                                        "came", "unto", "him",  "saying", "go",  "forth",
                                        "into", "all",  "the",  "land",   "and", "speak"};
    QString html = BenchBibleStyles();
    html += QStringLiteral("<table>");
    for (int v = 1; v <= 100; ++v) {
        QString text;
        for (int w = 0; w < 28; ++w)
            text += QLatin1String(words[(v * 7 + w) % 18]) + QLatin1Char(' ');
        html +=
            QStringLiteral("<tr id='Zqvbidvctnr%1'><td class='Cqvbcvtag' id='Yqvbidvttd%1'><div "
                           "class='GqvbcvtagDiv'><a id='Xqvbidvt%1' href='activeverselist:%1'><b>Gen 1:%1</b>"
                           "</a></div></td><td><!--qvcopyon-->%2<!--qvcopyoff--></td><td "
                           "class='Eqvtblvsmargin'><a href='cmty/Gen1.%1'>[c]</a></td></tr>")
                .arg(v)
                .arg(text);
    }
    return html + QStringLiteral("</table>");
}

/// Runs the event loop (idle turns included) until every view's document is ready.
inline void WaitReady(const std::vector<TFrameResourceView*>& views)
{
    const auto ready = [&] {
        for (const TFrameResourceView* view : views)
            if (!view->DocumentReady())
                return false;
        return true;
    };
    while (!ready())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

/// From handing `page` to a view (SetSource) in an 800 x 600 window until the view reports the
/// document ready (loaded on the next idle turn, complete, redraw back on). Each iteration hands
/// over a page that differs from the last, as a new chapter would; the engine's start-up is not
/// part of the figure. Needs the application object.
inline void MeasurePageToDocumentComplete(benchmark::State& state, const QString& page)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* view = new TFrameResourceView(&window);
    layout->addWidget(view);
    window.resize(800, 600);
    window.show();
    view->SetSource(page);
    WaitReady({view});
    int serial = 0;
    for (auto _ : state) {
        view->SetSource(page + QStringLiteral("<!--%1-->").arg(++serial));
        WaitReady({view});
    }
    state.counters["chars"] = double(page.size());
}
