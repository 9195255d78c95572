#pragma once

#include "panels/widgets/FormState.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class TFrameResourceView;
class TViewDialogMenu;

/// The owning panel's request to move to the first result at absolute verse `Verse`.
using TOnVerseListSyncToVerse = std::function<void(QObject* Sender, int Verse)>;

/// "Bible Search Result Information and Statistics": the search report of one results panel at a
/// time, with the list of its headings above it. A click on a heading scrolls the report to it; a
/// click on a book of the report's map moves the owning panel to that book's first result (the
/// panel's sync callback); other links open as in any view.
///
/// One window serves the whole application (FormBibleSearchResultDetails). A panel attaches itself
/// through ShowInfo with two callbacks; the window lets the panel go (its close callback) when
/// another panel takes it over or when it hides. Modeless and on top; its position and size are
/// kept in section "BibleSearchInfoDlg" of the main window's settings.
class TFormBibleSearchResultDetails : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBibleSearchResultDetails(QWidget* parent = nullptr);
    ~TFormBibleSearchResultDetails() override;

    /// Lets the previous panel go, then shows `DisplaySource` (the report HTML) for the panel whose
    /// callbacks these are, `InfoCaption` above it and `AHeadings` in the headings list. With a
    /// `ScrollToID` the report scrolls that element to the top once loaded and takes the focus;
    /// without, the headings list takes it.
    void ShowInfo(const QString& DisplaySource, std::function<void(QObject*)> OnDlgClose,
                  TOnVerseListSyncToVerse OnSyncToVerse, const QString& InfoCaption,
                  const QStringList& AHeadings, const QString& ScrollToID);

    /// The view's custom link handler: an "activeverselist" program link goes to the sync callback
    /// (`Handled` set); any other link is left to the view.
    void CustomLinkClick(QObject* Sender, const QString& URL, bool& Handled);
    /// Scrolls the report to the selected heading.
    void ListBox1Click();

    TFrameResourceView* View() const { return FrameResourceView1; }
    QLabel* LabelSearchInfoCaption() const { return FLabelSearchInfoCaption; }
    QListWidget* ListBox1() const { return FListBox1; }
    QPushButton* ButtonDone() const { return FButtonDone; }
    QMenu* PopupMenu1() const { return FPopupMenu1; }
    QAction* ActionCopy() const { return FActionCopy; }
    QAction* ActionSelectAll() const { return FActionSelectAll; }
    QAction* ActionPrint() const { return FActionPrint; }
    /// Enables Copy while the view has a selection and Print while a printer is installed; the
    /// idle handler runs it.
    void UpdateActions();

protected:
    void showEvent(QShowEvent* event) override;
    /// FormHide: keeps the position, empties the view and lets the panel go.
    void hideEvent(QHideEvent* event) override;

private:
    TFrameResourceView* FrameResourceView1 = nullptr;
    QLabel* FLabelSearchInfoCaption = nullptr;
    QListWidget* FListBox1 = nullptr;
    QPushButton* FButtonDone = nullptr;
    QMenu* FPopupMenu1 = nullptr;
    QAction* FActionCopy = nullptr;
    QAction* FActionSelectAll = nullptr;
    QAction* FActionPrint = nullptr;
    TViewDialogMenu* FViewMenu = nullptr;
    /// The attached panel's callbacks; empty while no panel is attached.
    std::function<void(QObject*)> FOnAttachedDlgClose;
    TOnVerseListSyncToVerse FOnSyncToVerse;
    TFormState FFormState;
    bool FStateRestored = false;
};

/// The one report window of the application, created on first use (top-level, no parent). It is
/// deleted when the application is about to quit (its browser must go before the engine does).
TFormBibleSearchResultDetails* FormBibleSearchResultDetails();
/// Deletes the report window now if it exists (the next FormBibleSearchResultDetails makes a new
/// one); for owners that end without the application's quit, such as tests.
void FreeFormBibleSearchResultDetails();
