#include "panels/widgets/FormState.h"

#include "platform/SettingsStore.h"
#include "render/html/MainServices.h"

#include <QWidget>

#include <algorithm>

namespace {

const QString kKeyLeft = QStringLiteral("Left");
const QString kKeyTop = QStringLiteral("Top");
const QString kKeyWidth = QStringLiteral("Width");
const QString kKeyHeight = QStringLiteral("Height");

TSettingsStore* Prefs()
{
    return Main ? Main->RzRegIniFilePrefs() : nullptr;
}

} // namespace

TFormState::TFormState(QWidget& Form, const QString& Section, bool KeepSize)
    : FForm(Form), FSection(Section), FKeepSize(KeepSize)
{
}

bool TFormState::Restore()
{
    TSettingsStore* prefs = Prefs();
    if (!prefs || !prefs->ValueExists(FSection, kKeyLeft) || !prefs->ValueExists(FSection, kKeyTop))
        return false;
    if (FKeepSize && prefs->ValueExists(FSection, kKeyWidth) && prefs->ValueExists(FSection, kKeyHeight)) {
        const QSize minimum = FForm.minimumSize();
        FForm.resize(std::max(prefs->ReadInteger(FSection, kKeyWidth, 0), minimum.width()),
                     std::max(prefs->ReadInteger(FSection, kKeyHeight, 0), minimum.height()));
    }
    FForm.move(prefs->ReadInteger(FSection, kKeyLeft, 0), prefs->ReadInteger(FSection, kKeyTop, 0));
    return true;
}

void TFormState::Save() const
{
    TSettingsStore* prefs = Prefs();
    if (!prefs)
        return;
    TSettingsUpdate update(*prefs);
    // Top-level position in desktop coordinates: where move() puts the frame.
    prefs->WriteInteger(FSection, kKeyLeft, FForm.x());
    prefs->WriteInteger(FSection, kKeyTop, FForm.y());
    if (FKeepSize) {
        prefs->WriteInteger(FSection, kKeyWidth, FForm.width());
        prefs->WriteInteger(FSection, kKeyHeight, FForm.height());
    }
    update.Commit();
}
