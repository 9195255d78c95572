#pragma once

// The key-string language of the key sender: ordinary characters, key names in square brackets
// ("[Return]") and groups in braces that hold modifier signs and one key ("{^v}" is Ctrl+V). Headless:
// the string becomes key events for a sink; the sink that synthesises them on the desktop, and any
// pause between tokens, live elsewhere. Also the choice of the window a title text names.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

/// The modifiers a key event can hold down, in the order they are pressed and released.
enum class TKeyModifier
{
    kmShift,
    kmAltGr, ///< the third-level chooser of the keyboard layout
    kmAlt,
    kmCtrl,
};

/// Where a character sits on the keyboard: its key and the level (0 plain, 1 Shift, 2 AltGr,
/// 3 Shift+AltGr) that gives the character.
struct TLayoutKey
{
    int KeyCode = 0;
    int Level = 0;

    bool operator==(const TLayoutKey&) const = default;
};

/// The keyboard layout a key string is typed with: the key and level of each character. The sender
/// reads the desktop's current layout into one; tests make their own.
class TKeyLayout
{
public:
    struct Entry
    {
        char32_t Character = 0;
        TLayoutKey Key;
    };

    TKeyLayout() = default;
    /// The first entry of a character wins, as a layout's lowest level does.
    explicit TKeyLayout(const std::vector<Entry>& Entries);

    void Add(char32_t Character, TLayoutKey Key);
    /// No key when the layout does not have the character.
    std::optional<TLayoutKey> Find(char32_t Character) const;

private:
    QHash<char32_t, TLayoutKey> FKeys;
};

/// One key of the name table ("Return", "F4"): the virtual-key code of the same name.
struct TNamedKey
{
    const char* Name = nullptr;
    std::uint8_t Code = 0;
};

/// The 72 named keys, from "LButton" (0x01) to "Scroll" (0x91).
const std::vector<TNamedKey>& NamedKeys();
/// The code of a key name, compared without regard to case and surrounding spaces.
std::optional<std::uint8_t> FindNamedKey(const QString& Name);

/// Receives the key events of a key string in order.
class IKeySink
{
public:
    virtual ~IKeySink() = default;
    virtual void Modifier(TKeyModifier Modifier, bool Down) = 0;
    /// A key of the name table, by its code.
    virtual void NamedKey(std::uint8_t Code, bool Down) = 0;
    /// A character's key, by the layout's key code.
    virtual void LayoutKey(int KeyCode, bool Down) = 0;
    /// After each token: the place for the sender's delay and for letting the program's events run.
    virtual void TokenDone() = 0;
};

/// Cuts a key string into tokens, left to right: "[" up to the next "]", "{" up to the next "}" (with
/// any brackets inside), any other character alone. A "[" or "{" without a closing partner later in
/// the string is a token of its own and is typed as that character.
QStringList KeyStringTokens(const QString& Keys);

/// What one token asks for: a group's modifier signs, then a key name in square brackets or one
/// character.
struct TKeyToken
{
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
    /// The token holds a name in square brackets; `Named` is its code, empty for an unknown name.
    bool HasName = false;
    std::optional<std::uint8_t> Named;
    /// The character to type when the token holds no name; 0 for none (an empty group).
    char32_t Character = 0;
};

/// Reads one token of `KeyStringTokens`.
TKeyToken ParseKeyToken(const QString& Token);

/// Sends one token. A group ("{...}") takes out the first "^" (Ctrl), "!" (Shift) and "&" (Alt); the
/// rest is a name in square brackets or a character (its first one counts). A character is typed with
/// the layout's key and the modifiers of its level; one the layout lacks, like an unknown name, sends
/// no key, while a group's modifiers are still pressed and released.
void SendKeyToken(const QString& Token, const TKeyLayout& Layout, IKeySink& Sink);

/// Sends every token of `Keys`, each followed by `TokenDone`.
void SendKeyString(const QString& Keys, const TKeyLayout& Layout, IKeySink& Sink);

/// How many windows below the topmost one the title search looks at.
inline constexpr int kMaxTitleSearchWindows = 1000;
/// How much of a window's title the search reads.
inline constexpr int kMaxTitleLength = 255;

/// The window that a title text names, from `Titles` (the top-level windows' titles, topmost first):
/// the index of the first whose title (its first kMaxTitleLength characters) holds `Text` without
/// regard to case, among the topmost window and at most kMaxTitleSearchWindows below it. -1 when none
/// does, and always for an empty text.
int FindWindowByTitle(const QStringList& Titles, const QString& Text);
