/*
 * Rescues the custom layouts when their settings file opened as damaged. One function builds a
 * two-part message, what is wrong and what could be read, while it tries to rename the file. If
 * the rename fails, saving is switched off and nothing more is written; if it works, the store's
 * readable contents are written to a new file. The store must already be open, since its damage
 * flags decide everything.
 */
#include "mainwindow/state/CustomLayoutRecovery.h"

#include "platform/AtomicFileWriter.h"
#include "platform/FileKind.h"
#include "platform/SettingsStore.h"

#include <QDir>

#include <utility>
#include <vector>

QString SetAsideDamagedLayoutFile(TSettingsStore& Store)
{
    if (!Store.Damaged())
        return QString();
    const QString fileName = Store.FileName();
    const QString name = QDir::toNativeSeparators(fileName);
    const QString limit = FileSizeText(kMaxSettingsFileSize);
    QString damaged = QStringLiteral("The custom layout file %1 is damaged.").arg(name);
    QString read = QStringLiteral("the custom layouts that could be read from it are used.");
    // An oversized file replaces both halves of the message, because nothing was read from it that
    // could be used.
    if (Store.TooLarge()) {
        WarnFileNotRead(QStringLiteral("custom layout file"), fileName,
                        QStringLiteral("it is larger than %1").arg(limit));
        damaged = QStringLiteral("The custom layout file %1 is larger than %2 and is treated as damaged.")
                      .arg(name, limit);
        read = QStringLiteral("no custom layout could be read from it.");
    }
    // This reason stands when the store does not save, because SetFileAside is then not called and
    // nothing replaces it.
    QString why = QStringLiteral("it is read-only");
    const QString aside =
        Store.Saving() ? SetFileAside(fileName, QStringLiteral(".corrupt"), &why) : QString();
    if (aside.isEmpty()) {
        // Left as it is: a save would replace it with what little could be read.
        Store.StopSaving();
        return damaged +
               QStringLiteral(" It could not be set aside (%1), so changes to the layouts are not saved; %2")
                   .arg(why, read);
    }
    QString message =
        damaged + QStringLiteral(" It was set aside as %1; %2").arg(QDir::toNativeSeparators(aside), read);
    // What could be read goes into a new file now: a run that changes no layout would write none, and
    // the next start would find the layouts gone.
    try {
        TSettingsUpdate update(Store);
        // The values are copied to memory first, because the loop below erases the very sections
        // they are read from.
        std::vector<std::pair<QString, std::vector<std::pair<QString, QString>>>> sections;
        for (const QString& section : Store.ReadSections())
            sections.emplace_back(section, Store.ReadSectionValues(section));
        for (const auto& [section, values] : sections)
            Store.EraseSection(section);
        for (const auto& [section, values] : sections)
            for (const auto& [key, value] : values)
                Store.WriteString(section, key, value);
        update.Commit();
    } catch (const Exception& e) {
        // A failed write does not undo the rename, so the message still names the file set aside
        // and adds the error.
        message += QLatin1Char(' ') + e.Message();
    }
    return message;
}
