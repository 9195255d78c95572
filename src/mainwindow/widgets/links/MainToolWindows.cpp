/*
 * Supplies the main window's own tool windows behind the TMainToolWindows interface. Each method
 * finds its form or helper through the main window at the time of the call, so no window pointer
 * is stored here.
 */
#include "mainwindow/widgets/links/MainToolWindows.h"

#include "mainwindow/widgets/commands/MainCopying.h"
#include "mainwindow/widgets/commands/MainImages.h"
#include "mainwindow/widgets/window/Main.h"
#include "tools/widgets/FormUserSets.h"
#include "tools/widgets/TopicGuideForm.h"

namespace {

class TOwnToolWindows final : public TMainToolWindows
{
public:
    explicit TOwnToolWindows(TMain& Owner) : FOwner(Owner) {}
    void ShowTopicGuideFor(const QString& Text) override { TopicGuideFormOf(&FOwner).ShowFor(Text); }
    bool SelectImage(const QString& Entry) override { return FOwner.Images().SelectImage(Entry); }
    TVerseRangeList PromptDisplayVerses() override { return FOwner.Copying().PromptDisplayVerses(); }
    void DefineReferenceSets() override { FormUserSetsOf(&FOwner).Execute(); }

private:
    TMain& FOwner;
};

} // namespace

std::shared_ptr<TMainToolWindows> MakeMainToolWindows(TMain& Owner)
{
    // The shared pointer owns this small forwarding object but not Owner, which must outlive it.
    return std::make_shared<TOwnToolWindows>(Owner);
}
