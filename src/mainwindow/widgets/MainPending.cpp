#include "mainwindow/widgets/MainPending.h"

#include "mainwindow/state/IdleStartup.h"
#include "mainwindow/widgets/Main.h"
#include "mainwindow/widgets/MainStartupForms.h"

namespace {

/// Neither form exists, so the first idle turn offers none.
class TPendingStartupForms final : public TMainStartupForms
{
public:
    bool HasUpdateReminder() const override { return false; }
    int ShowUpdateReminder(const QString&) override { return kModalResultCancel; }
    bool HasWelcome() const override { return false; }
    int ShowWelcome() override { return kModalResultCancel; }
};

} // namespace

std::shared_ptr<TMainStartupForms> MakePendingStartupForms()
{
    return std::make_shared<TPendingStartupForms>();
}
