/*
 * Builds the program's default settings and holds the helpers that convert colours, manage
 * reference sets and spread a default font over the views. Defaults come in layers: the
 * constructor sets what needs no environment, DefaultProperties adds fonts and dates, and
 * InitializeProperties stores the result in the global Properties before reading the installed
 * library version over it. Colours are kept with red in the low byte and are swapped wherever an
 * RGB value is needed.
 */
#include "modules/settings/QVProperties.h"

#include "modules/settings/CustomScale.h"
#include "modules/settings/DefaultSearchRanges.h"
#include "platform/SettingsStore.h"

#include <QDate>
#include <QFileInfo>

#include <limits>

namespace {

/// The default markup colours in the stored colour form ($00BBGGRR).
constexpr TColor kDefaultMarkupColors[] = {0xFFFF82, 0xFFA2A2, 0xFF8760, 0x91FF91, 0x66CCCC,
                                           0x6FFFFF, 0xCCCC99, 0x66CCFF, 0xA4A4FF, 0xFF8DD2};

// Commas separate the items, so the parts of one range are joined by semicolons, as in "Jos-Jg;
// 1Sa-2Ki".
const QString kPredefinedBibleSearchRanges =
    QStringLiteral("[Law (Pentateuch)] Ge-De,[History] Jos-Es,[Poetry] Job-Song,[Major Prophets] "
                   "Isa-Da,[Minor Prophets] Ho-Mal,"
                   "[Gospels] Mt-Joh,[Church History] Ac,[Pauline Epistles] Ro-Phm,[General Epistles] "
                   "Heb-Jude,[Revelation] Re,-,"
                   "[Moses] Ge-De,[Former Prophets] Jos-Jg; 1Sa-2Ki,[Latter Prophets] Isa-Jer; Eze; Ho-Mal,"
                   "[Writings] Ru; 1Ch-Song; La; Da");

TDateTime Today()
{
    return DateTimeFromDate(QDate::currentDate());
}

} // namespace

// The constructor reads kPredefinedBibleSearchRanges during static initialization, so this
// definition must stay below that string.
TQVProperties Properties;

const QString& DefaultPredefinedBibleSearchRanges()
{
    return kPredefinedBibleSearchRanges;
}

std::uint32_t ColorToRgbValue(TColor color)
{
    const auto bgr = static_cast<std::uint32_t>(color);
    // Swaps the lowest and third bytes, keeps the middle one and drops the top byte: 0xFFFF82
    // becomes 0x82FFFF.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

TColor RgbValueToColor(std::uint32_t rgb)
{
    // The same swap of red and blue, in the other direction.
    return static_cast<TColor>(ColorToRgbValue(static_cast<TColor>(rgb & 0xFFFFFF)));
}

QString ColorToHtmlHex(TColor color)
{
    // Padding to six digits keeps leading zeros, so 0xFF0000 (blue) gives "0000FF". No "#" is
    // added.
    return QStringLiteral("%1").arg(ColorToRgbValue(color), 6, 16, QLatin1Char('0')).toUpper();
}

TStringList SettingsCommaList(bool sorted)
{
    TStringList list;
    list.SetStrictDelimiter(true);
    list.SetSorted(sorted);
    return list;
}

TStringList NewReferenceSetList()
{
    return SettingsCommaList(true);
}

TStringList ReferenceSetMembers(const TStringList& referenceSets, int index)
{
    const QVariant object = referenceSets.Objects(index);
    // A set without a stored list yields an empty sorted one. The result is a separate value, so
    // changes to it must go back through SetReferenceSetMembers.
    return object.canConvert<TStringList>() ? object.value<TStringList>() : NewReferenceSetList();
}

void SetReferenceSetMembers(TStringList& referenceSets, int index, const TStringList& members)
{
    referenceSets.SetObjects(index, QVariant::fromValue(members));
}

TQVProperties::TQVProperties()
{
    HiddenTabs.SetDelimitedText(kDefaultHiddenTabs.join(QLatin1Char(',')));
    EditorVerseParseExclusionList.SetDelimitedText(QStringLiteral("is,number"));
    PredefinedBibleSearchRanges.SetDelimitedText(kPredefinedBibleSearchRanges);
    // Adds sixteen entries, "ColorA=FFFFFF" to "ColorP=FFFFFF".
    for (char letter = 'A'; letter <= 'P'; ++letter)
        CustomColors.Add(QStringLiteral("Color%1=FFFFFF").arg(QLatin1Char(letter)));

    // The whole Bible view is copied first and then adjusted; copying later would undo the
    // settings below.
    VerseListViewProperties = BibleViewProperties;
    VerseListViewProperties.ShowParaMarks = false;
    VerseListViewProperties.LinkCommentaries = false;
    VerseListViewProperties.LinkDictionaries = false;
    VerseListViewProperties.ShowEditLinks = false;
    VerseListViewProperties.ShowFootnotes = false;
    VerseListViewProperties.ShowUserHighlights = false;
    VerseListViewProperties.UseDefaultFont = true;

    // Gives each bookmark an empty title, so that every index below kBookmarkCount exists.
    for (int i = 0; i < kBookmarkCount; ++i)
        BookmarkTitles.Add(QString());
    FavoriteModuleWidgets[0] = {true, 5, QStringLiteral("TSK")};
    FavoriteModuleWidgets[1] = {true, 1, QString()};
    FavoriteModuleWidgets[2] = {true, 2, QString()};
    ReferenceSets.SetStrictDelimiter(true);
    ReferenceSets.SetSorted(true);
    MarkupColors = GetDefaultMarkupColors();
}

TQVProperties DefaultProperties(const TPropertiesEnvironment& environment)
{
    TQVProperties p;
    const QString font =
        SelectDefaultUIFontName(environment.InstalledFontFamilies, environment.SystemFontFamily);
    p.DefaultFont.MainFont = font;
    // The font goes in whatever UseDefaultFont says, unlike in ApplyDefaultFont. These two views
    // take only name and size here, whereas the resource views below also take the default
    // colours.
    for (TPropertiesBibleView* view : {&p.BibleViewProperties, &p.VerseListViewProperties}) {
        view->MainFont = font;
        view->MainSize = p.DefaultFont.MainSize;
    }
    for (TPropertiesResourceView* view : {&p.BookViewProperties, &p.CommentaryViewProperties}) {
        view->MainFont = font;
        view->MainSize = p.DefaultFont.MainSize;
        view->BackgroundColor = p.DefaultFont.BackgroundColor;
        view->TextColor = p.DefaultFont.TextColor;
    }
    p.TreeviewProperties.FontName = font;
    p.ToolTipFontName = font;
    p.RzTabsFont = font;
    p.LastDPI = ScreenPixelsPerInch();
    // A zero date in the environment means none was given, and the current date is used.
    p.LastUpdateCheckDate = environment.Today != 0 ? environment.Today : Today();
    return p;
}

void InitializeProperties(const TPropertiesEnvironment& environment)
{
    // This replaces the whole global object, so the library version has to be read afterwards or
    // it would be lost.
    Properties = DefaultProperties(environment);
    const QString machineSettings = MachineSettingsFileName();
    if (!machineSettings.isEmpty())
        ReadInstalledLibraryVersion(machineSettings, Properties);
}

QString SelectDefaultUIFontName(const QStringList& installedFontFamilies, const QString& systemFontFamily)
{
    const QString verdana = QStringLiteral("Verdana");
    // The first preferred family that is installed wins, whatever its case, and is returned in the
    // spelling used here: an installed "arial" gives "Arial". Without a match the system font is
    // used, and Verdana, installed or not, when that name is empty.
    for (const QString& preferred :
         {QStringLiteral("Segoe UI"), QStringLiteral("Arial Unicode MS"), QStringLiteral("Arial"), verdana}) {
        if (installedFontFamilies.contains(preferred, Qt::CaseInsensitive))
            return preferred;
    }
    return systemFontFamily.isEmpty() ? verdana : systemFontFamily;
}

TMarkupColorList GetDefaultMarkupColors()
{
    TMarkupColorList list;
    for (TColor color : kDefaultMarkupColors)
        list.push_back(static_cast<std::int32_t>(ColorToRgbValue(color)));
    return list;
}

void ApplyDefaultFont(const QString& fontName, int size, TColor backgroundColor, TColor textColor,
                      TColor footnotesColor, TColor strongsLinkColor, TColor commentLinkColor,
                      TColor dictLinkColor, TColor linkColor, TColor keyHilightColor, TQVProperties& props)
{
    props.DefaultFont.MainFont = fontName;
    props.DefaultFont.MainSize = size;
    props.DefaultFont.BackgroundColor = backgroundColor;
    props.DefaultFont.TextColor = textColor;
    for (TPropertiesBibleView* view : {&props.BibleViewProperties, &props.VerseListViewProperties}) {
        // A view with its own font keeps its font, text and background colours; the footnote and
        // link colours below are set for every view.
        if (view->UseDefaultFont) {
            view->MainFont = fontName;
            view->MainSize = size;
            view->BackgroundColor = backgroundColor;
            view->TextColor = textColor;
            // The note column has no colour parameter of its own and follows the background.
            view->NoteColumnColor = backgroundColor;
        }
        view->FootnotesColor = footnotesColor;
        view->StrongsLinkColor = strongsLinkColor;
        view->CommentLinkColor = commentLinkColor;
        view->DictLinkColor = dictLinkColor;
    }
    for (TPropertiesResourceView* view : {&props.BookViewProperties, &props.CommentaryViewProperties}) {
        if (view->UseDefaultFont) {
            view->MainFont = fontName;
            view->MainSize = size;
            view->BackgroundColor = backgroundColor;
            view->TextColor = textColor;
        }
        view->LinkColor = linkColor;
    }
    props.KeyHilightColor = keyHilightColor;
}

void ReadInstalledLibraryVersion(const QString& machineSettingsFile, TQVProperties& props)
{
    // Without such a file the version already in `props` stays as it is.
    if (machineSettingsFile.isEmpty() || !QFileInfo(machineSettingsFile).isFile())
        return;
    try {
        const TSettingsStore machine(machineSettingsFile, TSettingsFileFormat::sffPlainIni);
        // The current value serves as the default, so a missing key changes nothing. Errors are
        // caught per key, so an unreadable Major does not keep Minor from being read.
        auto read = [&](const char* key, std::uint16_t& value) {
            try {
                const int number =
                    machine.ReadInteger(kSectionInstalledLibraryVersion, QLatin1String(key), value);
                // Numbers that do not fit 16 bits are ignored, since the cast would wrap them:
                // 70000 would become 4464.
                if (number >= 0 && number <= std::numeric_limits<std::uint16_t>::max())
                    value = static_cast<std::uint16_t>(number);
            } catch (const ESettingsValueError&) {
                // an unreadable value is skipped like a missing one
            }
        };
        read("Major", props.InstalledLibraryVersion.Major);
        read("Minor", props.InstalledLibraryVersion.Minor);
    } catch (const ESettingsFileError&) {
        // a machine-wide file that cannot be read is skipped, as a key that cannot be opened
    }
}

void FreeReferenceSets(TQVProperties& props)
{
    // The member lists are held as values in the items' objects, so clearing the items drops them
    // too.
    props.ReferenceSets.Clear();
}
