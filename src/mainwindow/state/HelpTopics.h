#pragma once

// The help: HTML pages in the folder "help" beside the program, and which page (or place on a page)
// each help context of the program opens. Every help context number a window, dialog or message of
// the program passes to ShowHelpContext has a row in kHelpTopics.

#include <QString>

#include <span>
#include <vector>

/// The help folder's name; it lies in the program folder.
inline constexpr const char* kHelpFolderName = "help";
/// The contents page, in the help folder; help context 0 opens it.
inline constexpr const char* kHelpContentsPage = "index.html";
/// The index of topics, in the help folder.
inline constexpr const char* kHelpIndexPage = "topics.html";

// Help contexts of the main window's areas and of the windows without a Help button, which F1 opens
// (the dialogs' own contexts are defined beside their code).
inline constexpr int kHelpContextMainWindow = 1100;
inline constexpr int kHelpContextToolbars = 1105;
inline constexpr int kHelpContextHelpMenu = 1107;
inline constexpr int kHelpContextBiblePanel = 1110;
inline constexpr int kHelpContextUserMarkup = 1115;
inline constexpr int kHelpContextBooksPanel = 1120;
inline constexpr int kHelpContextLibraryContents = 1125;
inline constexpr int kHelpContextReferenceLinks = 1127;
inline constexpr int kHelpContextCommentariesPanel = 1130;
inline constexpr int kHelpContextVerseLists = 1140;
inline constexpr int kHelpContextSearchStatistics = 1145;
inline constexpr int kHelpContextResultsPanels = 1150;
inline constexpr int kHelpContextModuleChooser = 1170;
inline constexpr int kHelpContextImageViewer = 1180;
inline constexpr int kHelpContextHelpWindow = 1190;
inline constexpr int kHelpContextWordList = 1255;
inline constexpr int kHelpContextSearchRanges = 1257;
inline constexpr int kHelpContextDisplayVerses = 1375;
inline constexpr int kHelpContextCopyEntryRange = 1475;
inline constexpr int kHelpContextModuleImport = 1520;
inline constexpr int kHelpContextPeekwellOptions = 1620;
inline constexpr int kHelpContextSaveLayout = 1655;

/// A help context and the page it opens: a file of the help folder, with "#" and an anchor of that page
/// when the topic is a part of it.
struct THelpTopic
{
    int Context;
    const char* Page;
};

/// Every help context of the program with its page, in ascending order of context.
std::span<const THelpTopic> HelpTopics();

/// The page of `Context` ("file.html" or "file.html#anchor"); the contents page for 0 and for a context
/// without a row (which the table's test rules out).
QString HelpTopicPage(int Context);

/// The file part of a page reference ("bible-panel.html#tabs" -> "bible-panel.html").
QString HelpPageFile(const QString& Page);

/// One line of the help window's contents tree: a link of the contents page's list.
struct THelpContentsItem
{
    int Level = 0; ///< 0 for the outermost list, 1 for a list inside it, ...
    QString Title; ///< the link's text, tags removed, character references resolved
    QString Page;  ///< the link's target as written ("file.html" or "file.html#anchor")

    bool operator==(const THelpContentsItem&) const = default;
};

/// The links of the contents page's list (the first <ul> element with class "contents" and the lists
/// inside it), in document order with their nesting depth. Links outside it are not part of the tree.
std::vector<THelpContentsItem> ParseHelpContents(const QString& Html);
