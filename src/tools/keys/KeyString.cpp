/*
 * Turns a key string into ordered press and release events. KeyStringTokens cuts the string,
 * ParseKeyToken reads each piece into modifier flags and a name or character, and SendKeyToken
 * looks a character up in the layout and reports the events to the sink. Tokens share no state, so
 * modifiers pressed for one are released before the next. The window search at the end is
 * independent of this path.
 */
#include "tools/keys/KeyString.h"

#include <algorithm>

namespace {

bool TakeFirst(QString& Text, QChar Sign)
{
    // Takes out one occurrence and leaves later ones to be typed: "{^^}" becomes Ctrl with the
    // character "^".
    const qsizetype At = Text.indexOf(Sign);
    if (At < 0)
        return false;
    Text.remove(At, 1);
    return true;
}

/// A bracketed name or a braced group needs its closing partner after the opening character.
bool IsWrapped(const QString& Token, QChar Open, QChar Close)
{
    // The size test comes first because front() and back() need a non-empty string.
    return Token.size() >= 2 && Token.front() == Open && Token.back() == Close;
}

/// The length in UTF-16 units of the character at `At` (a surrogate pair is one character).
qsizetype CharLength(const QString& Text, qsizetype At)
{
    return Text.at(At).isHighSurrogate() && At + 1 < Text.size() && Text.at(At + 1).isLowSurrogate() ? 2 : 1;
}

char32_t FirstCharacter(const QString& Text)
{
    // Needs non-empty text, since CharLength reads the first unit. Taking both halves of a
    // surrogate pair yields one code point.
    const QList<uint> Points = Text.left(CharLength(Text, 0)).toUcs4();
    return Points.isEmpty() ? 0 : char32_t(Points.front());
}

// Must be called twice with the same flags, first down and then up, or a modifier stays pressed.
void SendModifiers(IKeySink& Sink, bool Shift, bool AltGr, bool Alt, bool Ctrl, bool Down)
{
    if (Shift)
        Sink.Modifier(TKeyModifier::kmShift, Down);
    if (AltGr)
        Sink.Modifier(TKeyModifier::kmAltGr, Down);
    if (Alt)
        Sink.Modifier(TKeyModifier::kmAlt, Down);
    if (Ctrl)
        Sink.Modifier(TKeyModifier::kmCtrl, Down);
}

} // namespace

TKeyLayout::TKeyLayout(const std::vector<Entry>& Entries)
{
    for (const Entry& E : Entries)
        Add(E.Character, E.Key);
}

void TKeyLayout::Add(char32_t Character, TLayoutKey Key)
{
    // QHash::insert would replace an existing value, so this test is what makes the first entry
    // win.
    if (!FKeys.contains(Character))
        FKeys.insert(Character, Key);
}

std::optional<TLayoutKey> TKeyLayout::Find(char32_t Character) const
{
    const auto It = FKeys.constFind(Character);
    if (It == FKeys.constEnd())
        return std::nullopt;
    return *It;
}

const std::vector<TNamedKey>& NamedKeys()
{
    // Built on the first call and kept until the program ends, so references to the table stay
    // valid.
    static const std::vector<TNamedKey> Keys = [] {
        std::vector<TNamedKey> K = {
            {"LButton", 0x01}, {"RButton", 0x02},  {"Cancel", 0x03},  {"MButton", 0x04}, {"Back", 0x08},
            {"Tab", 0x09},     {"Clear", 0x0C},    {"Return", 0x0D},  {"Shift", 0x10},   {"Control", 0x11},
            {"Menu", 0x12},    {"Pause", 0x13},    {"Capital", 0x14}, {"Escape", 0x1B},  {"Space", 0x20},
            {"Prior", 0x21},   {"Next", 0x22},     {"End", 0x23},     {"Home", 0x24},    {"Left", 0x25},
            {"Up", 0x26},      {"Right", 0x27},    {"Down", 0x28},    {"Select", 0x29},  {"Print", 0x2A},
            {"Execute", 0x2B}, {"SnapShot", 0x2C}, {"Insert", 0x2D},  {"Delete", 0x2E},  {"Help", 0x2F},
        };
        static const char* const NumPads[] = {"NumPad0", "NumPad1", "NumPad2", "NumPad3", "NumPad4",
                                              "NumPad5", "NumPad6", "NumPad7", "NumPad8", "NumPad9"};
        // The codes run on from the first: "NumPad7" is 0x60 + 7 = 0x67, and below "F4" is 0x70 +
        // 3 = 0x73.
        for (int I = 0; I < 10; ++I)
            K.push_back({NumPads[I], std::uint8_t(0x60 + I)});
        K.insert(K.end(), {{"Multiply", 0x6A},
                           {"Add", 0x6B},
                           {"Separator", 0x6C},
                           {"Subtract", 0x6D},
                           {"Decimal", 0x6E},
                           {"Divide", 0x6F}});
        static const char* const Functions[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                                "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                                "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
        for (int I = 0; I < 24; ++I)
            K.push_back({Functions[I], std::uint8_t(0x70 + I)});
        K.insert(K.end(), {{"NumLock", 0x90}, {"Scroll", 0x91}});
        return K;
    }();
    return Keys;
}

std::optional<std::uint8_t> FindNamedKey(const QString& Name)
{
    // Trims the ends only; a space inside the name still prevents a match.
    const QString Wanted = Name.trimmed();
    for (const TNamedKey& Key : NamedKeys())
        if (Wanted.compare(QLatin1String(Key.Name), Qt::CaseInsensitive) == 0)
            return Key.Code;
    return std::nullopt;
}

QStringList KeyStringTokens(const QString& Keys)
{
    QStringList Tokens;
    qsizetype At = 0;
    while (At < Keys.size()) {
        const QChar C = Keys.at(At);
        // Stays -1 for an ordinary character and for an opening sign without a partner; both then
        // become a token of one character.
        qsizetype End = -1;
        if (C == u'[')
            End = Keys.indexOf(u']', At + 1);
        else if (C == u'{')
            End = Keys.indexOf(u'}', At + 1);
        // In "a[Tab]{^[F4]}" the tokens are "a", "[Tab]" (5 units) and "{^[F4]}" (7 units). The
        // length is at least 1, so the loop moves on each time.
        const qsizetype Length = End >= 0 ? End - At + 1 : CharLength(Keys, At);
        Tokens.append(Keys.mid(At, Length));
        At += Length;
    }
    return Tokens;
}

TKeyToken ParseKeyToken(const QString& Token)
{
    TKeyToken Result;
    QString Rest = Token;
    // Signs are modifiers only inside a group; a bare "^" token skips this and is typed as a
    // character.
    if (IsWrapped(Token, u'{', u'}')) {
        Rest = Token.mid(1, Token.size() - 2);
        // The signs are removed before the name or character is read, so their order and place in
        // the group do not matter.
        Result.Shift = TakeFirst(Rest, u'!');
        Result.Alt = TakeFirst(Rest, u'&');
        Result.Ctrl = TakeFirst(Rest, u'^');
    }
    const qsizetype Open = Rest.indexOf(u'[');
    const qsizetype Close = Open >= 0 ? Rest.indexOf(u']', Open + 1) : -1;
    // Without a closing bracket the "[" is an ordinary character, so "{^[}" is Ctrl with "[".
    if (Close >= 0) {
        Result.HasName = true;
        Result.Named = FindNamedKey(Rest.mid(Open + 1, Close - Open - 1));
    } else if (!Rest.isEmpty()) {
        // Further characters are dropped: "{^ab}" keeps only the "a".
        Result.Character = FirstCharacter(Rest);
    }
    return Result;
}

void SendKeyToken(const QString& Token, const TKeyLayout& Layout, IKeySink& Sink)
{
    if (Token.isEmpty())
        return;
    const TKeyToken Parsed = ParseKeyToken(Token);
    std::optional<TLayoutKey> Key;
    if (!Parsed.HasName && Parsed.Character != 0)
        Key = Layout.Find(Parsed.Character);

    const int Level = Key ? Key->Level : 0;
    // The level is read as two bits, 1 for Shift and 2 for AltGr, so level 3 holds both. A group's
    // own Shift merges with the level's and is pressed once.
    const bool Shift = Parsed.Shift || (Level & 1) != 0;
    const bool AltGr = (Level & 2) != 0;
    SendModifiers(Sink, Shift, AltGr, Parsed.Alt, Parsed.Ctrl, true);
    // Key is looked up only for tokens without a name, so at most one of these branches has a key
    // to send.
    if (Parsed.Named) {
        Sink.NamedKey(*Parsed.Named, true);
        Sink.NamedKey(*Parsed.Named, false);
    } else if (Key) {
        Sink.LayoutKey(Key->KeyCode, true);
        Sink.LayoutKey(Key->KeyCode, false);
    }
    SendModifiers(Sink, Shift, AltGr, Parsed.Alt, Parsed.Ctrl, false);
}

void SendKeyString(const QString& Keys, const TKeyLayout& Layout, IKeySink& Sink)
{
    for (const QString& Token : KeyStringTokens(Keys)) {
        SendKeyToken(Token, Layout, Sink);
        Sink.TokenDone();
    }
}

int FindWindowByTitle(const QStringList& Titles, const QString& Text)
{
    // Every title contains the empty string, so without this test the topmost window would be
    // chosen.
    if (Text.isEmpty())
        return -1;
    const QString wanted = Text.toLower();
    // One is added because the limit counts the windows below the topmost: 1,001 titles at most.
    // The minimum is taken before the cast, so a huge list cannot overflow int.
    const int count = int(std::min<qsizetype>(Titles.size(), kMaxTitleSearchWindows + 1));
    // Each title is cut before it is compared, so a match running past the cut is not found.
    for (int i = 0; i < count; ++i)
        if (Titles[i].left(kMaxTitleLength).toLower().contains(wanted))
            return i;
    return -1;
}
