#include "tools/keys/KeyString.h"
#include "RecordingKeySink.h"

#include <gtest/gtest.h>

namespace {

/// A made-up layout unlike the common national ones: "!" is plain and "1" needs Shift, braces share
/// keys with brackets, "@" needs AltGr and "€" Shift+AltGr.
TKeyLayout TestLayout()
{
    return TKeyLayout(
        {
            {U'a', {30, 0}}, {U'A', {30, 1}}, {U'b', {31, 0}}, {U'B', {31, 1}}, {U'h', {32, 0}},
            {U'H', {32, 1}}, {U'i', {33, 0}}, {U'I', {33, 1}}, {U'v', {34, 0}}, {U'V', {34, 1}},
            {U'!', {10, 0}}, {U'1', {10, 1}}, {U'@', {11, 2}}, {U'€', {12, 3}}, {U'[', {13, 0}},
            {U'{', {13, 1}}, {U']', {14, 0}}, {U'}', {14, 1}}, {U'^', {15, 0}}, {U'&', {16, 1}},
            {U'𝄞', {90, 0}}, {U'a', {99, 0}}, // a second key for "a" is ignored: the first entry wins
        });
}

TEST(KeyStringTest, SendsTheEventsOfEachToken)
{
    struct Case
    {
        const char* Keys;
        const char* Events;
    };
    const Case Cases[] = {
        {"{^v}", "C+ k34+ k34- C- |"},
        {"{^[Return]}", "C+ n0D+ n0D- C- |"},
        {"[ rEtUrN ]", "n0D+ n0D- |"},
        // Capitals and punctuation take the level the layout gives them, not a fixed national rewrite.
        {"Hi!1", "S+ k32+ k32- S- | k33+ k33- | k10+ k10- | S+ k10+ k10- S- |"},
        {"a{&[F4]}b[Tab]", "k30+ k30- | A+ n73+ n73- A- | k31+ k31- | n09+ n09- |"},
        {"[NumPad9][Scroll][F24]", "n69+ n69- | n91+ n91- | n87+ n87- |"},
        // Unknown names and characters the layout lacks send no key; the group's modifiers still go.
        {"[Nonsense]x", "| |"},
        {"{^[Nonsense]}", "C+ C- |"},
        {"{&x}", "A+ A- |"},
        {"{^}{}", "C+ C- | |"},
        // Each sign counts once and anywhere in the group; the order of pressing is fixed.
        {"{^&!v}", "S+ A+ C+ k34+ k34- S- A- C- |"},
        {"{v^}", "C+ k34+ k34- C- |"},
        {"{^^}", "C+ k15+ k15- C- |"},
        {"{!V}", "S+ k34+ k34- S- |"},
        {"{!&}", "S+ A+ S- A- |"},
        {"@€", "G+ k11+ k11- G- | S+ G+ k12+ k12- S- G- |"},
        {"{^@}", "G+ C+ k11+ k11- G- C- |"},
        // Unclosed brackets are typed as themselves, and the scan goes on after them.
        {"a[b", "k30+ k30- | k13+ k13- | k31+ k31- |"},
        {"{^v", "S+ k13+ k13- S- | k15+ k15- | k34+ k34- |"},
        {"]}", "k14+ k14- | S+ k14+ k14- S- |"},
        {"{[}{{}", "k13+ k13- | S+ k13+ k13- S- |"},
        // A bracket inside a group belongs to it; an unclosed one there is the group's character.
        {"{&[Return}]", "A+ k13+ k13- A- | k14+ k14- |"},
        // A character outside the basic plane is one token, not two halves.
        {"𝄞a", "k90+ k90- | k30+ k30- |"},
        {"", ""},
    };
    const TKeyLayout Layout = TestLayout();
    for (const Case& C : Cases) {
        TRecordingSink Sink;
        SendKeyString(QString::fromUtf8(C.Keys), Layout, Sink);
        EXPECT_EQ(Sink.Events.join(u' ').toStdString(), C.Events) << C.Keys;
    }
}

TEST(KeyStringTest, CutsTokensAtTheirClosingPartner)
{
    EXPECT_EQ(KeyStringTokens(QStringLiteral("{a[b]c}[x]y{[z")),
              QStringList({"{a[b]c}", "[x]", "y", "{", "[", "z"}));
}

TEST(KeyStringTest, NameTableHoldsTheVirtualKeyCodes)
{
    struct Case
    {
        const char* Name;
        int Code;
    };
    const Case Cases[] = {{"LButton", 0x01}, {"Back", 0x08},    {"Escape", 0x1B}, {"Help", 0x2F},
                          {"NumPad0", 0x60}, {"Divide", 0x6F},  {"F1", 0x70},     {"F24", 0x87},
                          {"NumLock", 0x90}, {" scroll ", 0x91}};
    for (const Case& C : Cases)
        EXPECT_EQ(FindNamedKey(QString::fromLatin1(C.Name)), std::optional<std::uint8_t>(C.Code)) << C.Name;
    EXPECT_EQ(FindNamedKey(QStringLiteral("F25")), std::nullopt);
    EXPECT_EQ(NamedKeys().size(), 72u);
}

} // namespace

TEST(KeyStringTest, TitleTextNamesTheTopmostWindowWhoseTitleHoldsIt)
{
    const QStringList Titles = {QStringLiteral("Orrindel"), QStringLiteral("Notes - Editor"),
                                QStringLiteral("NOTES - mail"), QStringLiteral("Straße")};
    struct Case
    {
        const char* Text;
        int Window;
    };
    const Case Cases[] = {
        {"notes", 1},    // case-insensitive; the first from the top wins
        {"- MAIL", 2},   // any part of the title
        {"STRASSE", -1}, // lower-casing, not folding
        {"straße", 3},
        {"", -1}, // an empty text names no window, not the topmost
        {"Orrindel 6", -1},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(FindWindowByTitle(Titles, QString::fromUtf8(C.Text)), C.Window) << C.Text;

    // Only the first 255 characters of a title are read, and the topmost window and 1000 below it.
    const QString longTitle = QString(kMaxTitleLength, u'x') + QStringLiteral("tail");
    EXPECT_EQ(FindWindowByTitle({longTitle}, QStringLiteral("tail")), -1);
    EXPECT_EQ(FindWindowByTitle({longTitle}, QStringLiteral("xx")), 0);
    QStringList many(kMaxTitleSearchWindows + 2, QStringLiteral("other"));
    many[kMaxTitleSearchWindows] = QStringLiteral("last looked at");
    many[kMaxTitleSearchWindows + 1] = QStringLiteral("beyond");
    EXPECT_EQ(FindWindowByTitle(many, QStringLiteral("last looked")), kMaxTitleSearchWindows);
    EXPECT_EQ(FindWindowByTitle(many, QStringLiteral("beyond")), -1);
}
