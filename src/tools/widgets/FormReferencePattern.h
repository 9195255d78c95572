#pragma once

#include "modules/common/QVModuleCommonTypes.h"
#include "tools/search/ReferencePatterns.h"

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class TGridPopupMenu;
class TQVBibleModule;

/// "Reference Pattern Search": finds verses by the shape of their references within a scope (the
/// whole Bible, a testament, a book or a typed passage) and hands them to `OnLoadVerseList`. Kept for
/// the life of its owner; the scope and the numbers keep their values between showings.
class TFormReferencePattern : public QDialog
{
    Q_OBJECT

public:
    explicit TFormReferencePattern(QWidget* parent = nullptr);
    ~TFormReferencePattern() override;

    TQVBibleModule* Bible() const { return FBible; }
    /// Sets the Bible whose numbering and book names are used and rebuilds the "Book" menu.
    void SetBible(TQVBibleModule* Bible);

    /// Shows the dialog modally: OK after a "Go" that found verses, else Cancel. Raises "Bible module
    /// not assigned" without a Bible.
    int Execute();

    /// Shows found verses: the verses, the panel caption, the description and the Bible.
    std::function<void(const TVerseList& Verses, const QString& PanelCaption, const QString& Desc,
                       TQVBibleModule* Bible)>
        OnLoadVerseList;
    /// A random position 0..Bound-1 for the random pattern; the system's generator unless replaced.
    std::function<int(int Bound)> Random;

    /// The scope, one range of absolute verses.
    TVerseRange Scope() const { return FScope; }
    void SetScope(TVerseRange Scope);
    /// The scope's readable form (long book names, whole books as names).
    QString ScopeText() const;

    /// One pattern row: its number boxes (the second only for chapter:verse) and its "Go".
    struct TPatternRow
    {
        TReferencePattern Pattern;
        QSpinBox* Number = nullptr;
        QSpinBox* Verse = nullptr;
        QPushButton* Go = nullptr;
    };
    const QList<TPatternRow>& Rows() const { return FRows; }
    const TPatternRow& Row(TReferencePattern Pattern) const;

    QPushButton* ButtonScope = nullptr;
    QMenu* ScopeMenu = nullptr;
    QMenu* BookMenu = nullptr;
    TGridPopupMenu* BookGrid = nullptr;
    QAction* ActionCustomScope = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonHelp = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Go(const TPatternRow& Row);
    void UpdateScopeCaption();
    void PromptCustomScope();

    TQVBibleModule* FBible = nullptr;
    TVerseRange FScope = kScopeEntireBible;
    QList<TPatternRow> FRows;
    QString FLastCustomScope;
};
