/*
 * Edits the font, size and colours of four panel kinds and the font of the tree views, copying
 * values between controls and a settings object. A kind's number links three parallel tables: the
 * captions in kGroups, the widgets in Panels and the field pointers from Records, so one loop body
 * serves the four kinds. UpdatePanelPropChoices loads the controls from Properties, and ApplyTo
 * writes them to the object its caller passes. The constructor loads nothing, so
 * UpdatePanelPropChoices has to run before the controls show real settings. OK and Cancel only
 * close the dialog, while Apply hands over to the parent preferences dialog.
 */
#include "mainwindow/widgets/prefs/PrefsPanelProps.h"

#include "mainwindow/widgets/prefs/PrefsControls.h"
#include "mainwindow/widgets/prefs/PrefsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The size that stands at list index 0. Applying adds it back to the index, so index 4 is written
// as 4 + 6 = 10; filling, selecting and applying must use the same value.
constexpr int kFirstPanelFontSize = 6;

struct TGroup
{
    const char* Caption;
    // Ends the object names of the group's controls, as in TxtSizeVL.
    const char* Suffix;
    int LastSize;
};
// Rows stand in TPanelKind order, since the constructor reads them by the kind's number. A row
// left out would still compile, leaving null strings and a last size of 0.
constexpr TGroup kGroups[TDlgPrefs_PanelProps::kPanelKinds] = {
    {"Bible Panel", "Bible", 20},
    {"Books and Dictionaries Panel", "Book", 30},
    {"Commentary Panel", "Cmty", 30},
    {"Search Results and Verse List Panels", "VL", 30},
};

// Pointers into one settings object, not copies: writing through them changes that object, and
// they are valid only as long as it lives.
struct TPanelRecord
{
    QString* Font;
    int* Size;
    TColor* Text;
    TColor* Background;
    bool* UseDefault;
    // Null for the book and commentary panels, so it has to be tested before use.
    TColor* NoteColumn;
};

// Brings the four view records of `p` into one shape, in TPanelKind order. `p` has to be
// non-const, because the addresses are kept as pointers to writable fields.
template <class TProps> std::array<TPanelRecord, TDlgPrefs_PanelProps::kPanelKinds> Records(TProps& p)
{
    auto* b = &p.BibleViewProperties;
    auto* k = &p.BookViewProperties;
    auto* c = &p.CommentaryViewProperties;
    auto* v = &p.VerseListViewProperties;
    return {{
        {&b->MainFont, &b->MainSize, &b->TextColor, &b->BackgroundColor, &b->UseDefaultFont,
         &b->NoteColumnColor},
        {&k->MainFont, &k->MainSize, &k->TextColor, &k->BackgroundColor, &k->UseDefaultFont, nullptr},
        {&c->MainFont, &c->MainSize, &c->TextColor, &c->BackgroundColor, &c->UseDefaultFont, nullptr},
        {&v->MainFont, &v->MainSize, &v->TextColor, &v->BackgroundColor, &v->UseDefaultFont,
         &v->NoteColumnColor},
    }};
}

} // namespace

TDlgPrefs_PanelProps::TDlgPrefs_PanelProps(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPrefs_PanelProps"));
    setWindowTitle(QStringLiteral("Set Individual Panel Fonts and Colors"));
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < kPanelKinds; ++i) {
        const QString suffix = QString::fromLatin1(kGroups[i].Suffix);
        // Created without a parent: adding the group to the dialog's layout makes it a child of
        // the dialog, and the grid does the same for the controls inside the group. Qt then
        // deletes them together with the dialog.
        auto* group = new QGroupBox(QString::fromUtf8(kGroups[i].Caption));
        auto* grid = new QGridLayout(group);
        TPanelControls& c = Panels[std::size_t(i)];
        c.Font = new QFontComboBox;
        c.Font->setObjectName(QStringLiteral("FC") + (i == pkCommentary ? QStringLiteral("Cmty") : suffix));
        c.TextColor = new TPrefsColorBox;
        c.TextColor->setObjectName(QStringLiteral("TxtClr") + suffix);
        c.TextColor->SetDefaultColor(clWindowText);
        c.Size = new QComboBox;
        c.Size->setObjectName(QStringLiteral("TxtSize") + suffix);
        FillSizeList(c.Size, kFirstPanelFontSize, kGroups[i].LastSize);
        c.Background = new TPrefsColorBox;
        c.Background->setObjectName(QStringLiteral("BkgClr") + suffix);
        c.Background->SetDefaultColor(clWindow);
        c.UseDefaults = new QCheckBox(QStringLiteral("Use Defaults"));
        c.UseDefaults->setObjectName(QStringLiteral("CBDefs") + suffix);
        grid->addWidget(new QLabel(QStringLiteral("Font:")), 0, 0);
        grid->addWidget(c.Font, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Size:")), 0, 2);
        grid->addWidget(c.Size, 0, 3);
        grid->addWidget(c.UseDefaults, 0, 4);
        grid->addWidget(new QLabel(QStringLiteral("Text Color:")), 1, 0);
        grid->addWidget(c.TextColor, 1, 1, Qt::AlignLeft);
        grid->addWidget(new QLabel(QStringLiteral("Background:")), 1, 2);
        grid->addWidget(c.Background, 1, 3, Qt::AlignLeft);
        layout->addWidget(group);
        // The signal comes from setChecked as well as from a click, but only when the state
        // changes.
        connect(c.UseDefaults, &QCheckBox::toggled, this, [this] { UpdateEnabledSelections(); });
    }
    auto* trees = new QGroupBox(QStringLiteral("Treeviews and Module Selector Tool"));
    auto* treeGrid = new QGridLayout(trees);
    FCTreeviews = new QFontComboBox;
    FCTreeviews->setObjectName(QStringLiteral("FCTreeviews"));
    TxtSizeTreeviews = new QComboBox;
    TxtSizeTreeviews->setObjectName(QStringLiteral("TxtSizeTreeviews"));
    FillSizeList(TxtSizeTreeviews, kFirstPanelFontSize, 30);
    treeGrid->addWidget(new QLabel(QStringLiteral("Font:")), 0, 0);
    treeGrid->addWidget(FCTreeviews, 0, 1);
    treeGrid->addWidget(new QLabel(QStringLiteral("Size:")), 0, 2);
    treeGrid->addWidget(TxtSizeTreeviews, 0, 3);
    treeGrid->setColumnStretch(4, 1);
    layout->addWidget(trees);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // An ApplyRole button raises neither accepted nor rejected, so it needs its own clicked
    // connection and leaves the dialog open.
    ButtonApply = buttons->addButton(QStringLiteral("Apply"), QDialogButtonBox::ApplyRole);
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ButtonApply, &QPushButton::clicked, this, [this] {
        // With no parent, or one of another type, the cast gives null and Apply does nothing.
        if (auto* prefs = qobject_cast<TDlgPrefs*>(parentWidget()))
            prefs->ApplyPanelPropChanges();
    });
}

void TDlgPrefs_PanelProps::UpdatePanelPropChoices()
{
    const auto records = Records(Properties);
    for (int i = 0; i < kPanelKinds; ++i) {
        const TPanelRecord& r = records[std::size_t(i)];
        TPanelControls& c = Panels[std::size_t(i)];
        c.Font->setCurrentFont(QFont(*r.Font));
        c.TextColor->SetColor(*r.Text);
        c.Background->SetColor(*r.Background);
        SelectSize(c.Size, *r.Size, kFirstPanelFontSize);
        c.UseDefaults->setChecked(*r.UseDefault);
    }
    FCTreeviews->setCurrentFont(QFont(Properties.TreeviewProperties.FontName));
    SelectSize(TxtSizeTreeviews, Properties.TreeviewProperties.FontSize, kFirstPanelFontSize);
    // Called explicitly because a box whose state did not change above sent no toggled signal.
    UpdateEnabledSelections();
}

void TDlgPrefs_PanelProps::UpdateEnabledSelections()
{
    // The list type is spelled out because the pointers have different types, from which none
    // could be deduced. Disabled controls keep their values, so clearing the box makes them usable
    // again unchanged.
    for (TPanelControls& c : Panels)
        for (QWidget* w : std::initializer_list<QWidget*>{c.Font, c.TextColor, c.Size, c.Background})
            w->setEnabled(!c.UseDefaults->isChecked());
}

void TDlgPrefs_PanelProps::ApplyTo(TQVProperties& Props) const
{
    // The records point into `Props`, so the dialog itself stays const. `Props.DefaultFont` must
    // already hold the wanted values, since panels on defaults copy from it below.
    const auto records = Records(Props);
    for (int i = 0; i < kPanelKinds; ++i) {
        const TPanelRecord& r = records[std::size_t(i)];
        const TPanelControls& c = Panels[std::size_t(i)];
        *r.UseDefault = c.UseDefaults->isChecked();
        // A panel on defaults gets its own copy of the default font, size and colours, which
        // replaces its earlier values. With a default size of 12 the panel's record stores 12 too,
        // and that copy does not follow later changes of the default by itself.
        if (*r.UseDefault) {
            *r.Font = Props.DefaultFont.MainFont;
            *r.Size = Props.DefaultFont.MainSize;
            *r.Text = Props.DefaultFont.TextColor;
            *r.Background = Props.DefaultFont.BackgroundColor;
        } else {
            *r.Font = c.Font->currentFont().family();
            // A size the list cannot show (a Bible size above 20) stays as it is.
            if (c.Size->currentIndex() >= 0)
                *r.Size = c.Size->currentIndex() + kFirstPanelFontSize;
            *r.Text = c.TextColor->Color();
            *r.Background = c.Background->Color();
        }
        // Placed after both branches so that it takes the final background, whichever source that
        // came from.
        if (r.NoteColumn)
            *r.NoteColumn = *r.Background;
    }
    Props.TreeviewProperties.FontName = FCTreeviews->currentFont().family();
    // Index -1 means no selection; without this test it would be stored as -1 + 6 = 5.
    if (TxtSizeTreeviews->currentIndex() >= 0)
        Props.TreeviewProperties.FontSize = TxtSizeTreeviews->currentIndex() + kFirstPanelFontSize;
}
