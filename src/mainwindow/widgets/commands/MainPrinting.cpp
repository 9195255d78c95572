#include "mainwindow/widgets/commands/MainPrinting.h"

#include "render/widgets/HtmlPrinter.h"
#include "render/widgets/ViewPrinting.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace {

/// "*.*" matches every name where the filters come from; here it would miss names without a dot.
QString LocalPattern(const QString& Pattern)
{
    return Pattern == QLatin1String("*.*") ? QStringLiteral("*") : Pattern;
}

/// The patterns of a name filter "Description (p1 p2)"; empty when it lists none.
QStringList NameFilterPatterns(const QString& NameFilter)
{
    static const QRegularExpression trailing(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = trailing.match(NameFilter);
    if (!match.hasMatch())
        return {};
    return match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

QStringList SaveDialogNameFilters(const QString& Filter)
{
    static const QRegularExpression patternList(QStringLiteral("\\s*\\([^()]*\\*[^()]*\\)\\s*$"));
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (const QString p = LocalPattern(pattern.trimmed()); !p.isEmpty() && !patterns.contains(p))
                patterns << p;
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // The description's own list of patterns is for reading; the dialog matches names by the
        // list after it, so that list is the one the patterns make.
        QString description = parts[i].trimmed();
        description.remove(patternList);
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return filters;
}

QString SaveDialogSuffix(const QString& NameFilter, const QString& DefaultExt)
{
    QString fallback = DefaultExt;
    while (fallback.startsWith(QLatin1Char('.')))
        fallback.remove(0, 1);
    static const QRegularExpression plain(QStringLiteral("^\\*\\.([^*?.\\[\\]]+)$"));
    const QStringList patterns = NameFilterPatterns(NameFilter);
    // A type that lists the default extension keeps it ("HTML Files" and "html"); another type with a
    // plain extension of its own takes that one, so that a text export is not named ".html".
    if (!fallback.isEmpty() && patterns.contains(QStringLiteral("*.") + fallback, Qt::CaseInsensitive))
        return fallback;
    if (!patterns.isEmpty())
        if (const QRegularExpressionMatch match = plain.match(patterns.front()); match.hasMatch())
            return match.captured(1);
    return fallback;
}

TMainPrinting::TMainPrinting(QWidget& Owner)
    : FOwner(Owner), FSaveFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
}

TMainPrinting::~TMainPrinting() = default;

void TMainPrinting::DoPrint(const QString& HTML)
{
    if (!FHtmlPrinter)
        FHtmlPrinter = std::make_unique<THtmlPrinter>();
    if (QPrinter* printer = Printer ? Printer() : nullptr) {
        FHtmlPrinter->PrintTo(HTML, printer, Printed);
        return;
    }
    FHtmlPrinter->DoPrint(HTML, &FOwner);
}

bool TMainPrinting::NoPrinterInstalled() const
{
    return ::NoPrinterInstalled();
}

TSaveDialogAnswer TMainPrinting::ExecuteSaveDialog(const TSaveDialogRequest& Request)
{
    const QStringList filters = SaveDialogNameFilters(Request.Filter);
    QFileDialog dialog(&FOwner, Request.Title);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !Request.OverwritePrompt);
    if (QDir(FSaveFolder).exists())
        dialog.setDirectory(FSaveFolder);
    if (!Request.FileName.isEmpty())
        dialog.selectFile(Request.FileName);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const QString first = filters[std::clamp(Request.FilterIndex, 1, int(filters.size())) - 1];
        dialog.selectNameFilter(first);
        dialog.setDefaultSuffix(SaveDialogSuffix(first, Request.DefaultExt));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &Request](const QString& f) {
            dialog.setDefaultSuffix(SaveDialogSuffix(f, Request.DefaultExt));
        });
    } else {
        dialog.setDefaultSuffix(SaveDialogSuffix(QString(), Request.DefaultExt));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return TSaveDialogAnswer();
    TSaveDialogAnswer answer;
    answer.Accepted = true;
    answer.FileName = dialog.selectedFiles().front();
    answer.FilterIndex = filters.isEmpty() ? 0 : int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    FSaveFolder = QFileInfo(answer.FileName).absolutePath();
    return answer;
}
