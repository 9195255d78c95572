/*
 * Translates between X keysyms, characters and the key sender's codes, without touching the X
 * server. KeyLayoutFromKeysyms passes each row's keysyms through KeysymCharacter and files the
 * results in a TKeyLayout, where the first key filed for a character stays. The named-key, button
 * and modifier functions are fixed lookups that answer 0 when nothing fits. KeyStringCharacters
 * relies on the key-string tokeniser and parser, so it sees the same characters that sending the
 * string would type.
 */
#include "tools/keys/KeyLayoutTable.h"

#include <QSet>

#include <algorithm>

// Only the keysym numbers: nothing of the X library is linked here.
#define XK_MISCELLANY
#define XK_LATIN1
#define XK_XKB_KEYS
#include <X11/keysymdef.h>

namespace {

/// Keysyms from 0x01000100 on carry the code point in their lower bits.
constexpr std::uint32_t kUnicodeKeysyms = 0x01000000;
/// The one keysym outside Latin-1 that common layouts type instead of its Unicode keysym.
constexpr std::uint32_t kEuroSign = 0x20AC;

} // namespace

char32_t KeysymCharacter(std::uint32_t Keysym)
{
    // Latin-1 keysyms equal their code points; the gap from 0x7F to 0x9F holds control codes,
    // which are no typed characters.
    if ((Keysym >= 0x20 && Keysym <= 0x7E) || (Keysym >= 0xA0 && Keysym <= 0xFF))
        return char32_t(Keysym);
    if (Keysym == kEuroSign)
        return U'€';
    // For example, 0x010003A9 less the base gives U+03A9.
    if (Keysym >= kUnicodeKeysyms + 0x100 && Keysym <= kUnicodeKeysyms + 0x10FFFF) {
        const char32_t Point = Keysym - kUnicodeKeysyms;
        // Surrogate values are halves of UTF-16 pairs, not characters, so they count as none.
        return Point >= 0xD800 && Point <= 0xDFFF ? 0 : Point;
    }
    return 0;
}

std::uint32_t CharacterKeysym(char32_t Character)
{
    if ((Character >= 0x20 && Character <= 0x7E) || (Character >= 0xA0 && Character <= 0xFF))
        return Character;
    // The euro goes out as 0x010020AC, not as 0x20AC; KeysymCharacter reads both back as the same
    // character.
    return kUnicodeKeysyms + Character;
}

TKeyLayout KeyLayoutFromKeysyms(const std::vector<TKeysymRow>& Rows)
{
    std::vector<const TKeysymRow*> ByCode;
    for (const TKeysymRow& Row : Rows)
        ByCode.push_back(&Row);
    // Sorts pointers, so the caller's rows keep their order; rows with equal key codes stay in the
    // order given.
    std::stable_sort(ByCode.begin(), ByCode.end(),
                     [](const TKeysymRow* A, const TKeysymRow* B) { return A->KeyCode < B->KeyCode; });
    // Add ignores a character it already has, so the loop order decides: one found at level 1 of
    // key 10 and level 0 of key 50 is typed with key 50.
    TKeyLayout Layout;
    // Level by level, so that a character reachable without Shift or AltGr is typed that way.
    for (int Level = 0; Level < 4; ++Level)
        for (const TKeysymRow* Row : ByCode)
            if (const char32_t Character = KeysymCharacter(Row->Levels[std::size_t(Level)]))
                Layout.Add(Character, {Row->KeyCode, Level});
    return Layout;
}

std::uint32_t NamedKeyKeysym(std::uint8_t Code)
{
    // Keypad digits have consecutive keysyms: 0x65 gives XK_KP_0 + 5.
    if (Code >= 0x60 && Code <= 0x69)
        return XK_KP_0 + (Code - 0x60);
    if (Code >= 0x70 && Code <= 0x87)
        return XK_F1 + (Code - 0x70);
    struct TRow
    {
        std::uint8_t Code;
        std::uint32_t Keysym;
    };
    // The codes 0x2A and 0x2C share XK_Print.
    static const TRow Table[] = {
        {0x03, XK_Cancel},      {0x08, XK_BackSpace},   {0x09, XK_Tab},         {0x0C, XK_Clear},
        {0x0D, XK_Return},      {0x10, XK_Shift_L},     {0x11, XK_Control_L},   {0x12, XK_Alt_L},
        {0x13, XK_Pause},       {0x14, XK_Caps_Lock},   {0x1B, XK_Escape},      {0x20, XK_space},
        {0x21, XK_Prior},       {0x22, XK_Next},        {0x23, XK_End},         {0x24, XK_Home},
        {0x25, XK_Left},        {0x26, XK_Up},          {0x27, XK_Right},       {0x28, XK_Down},
        {0x29, XK_Select},      {0x2A, XK_Print},       {0x2B, XK_Execute},     {0x2C, XK_Print},
        {0x2D, XK_Insert},      {0x2E, XK_Delete},      {0x2F, XK_Help},        {0x6A, XK_KP_Multiply},
        {0x6B, XK_KP_Add},      {0x6C, XK_KP_Separator}, {0x6D, XK_KP_Subtract}, {0x6E, XK_KP_Decimal},
        {0x6F, XK_KP_Divide},   {0x90, XK_Num_Lock},    {0x91, XK_Scroll_Lock},
    };
    for (const TRow& Row : Table)
        if (Row.Code == Code)
            return Row.Keysym;
    return 0;
}

int NamedKeyButton(std::uint8_t Code)
{
    // X counts the middle button as 2 and the right one as 3, hence the crossed order.
    switch (Code) {
    case 0x01:
        return 1;
    case 0x02:
        return 3;
    case 0x04:
        return 2;
    default:
        return 0;
    }
}

std::uint32_t ModifierKeysym(TKeyModifier Modifier)
{
    switch (Modifier) {
    case TKeyModifier::kmShift:
        return XK_Shift_L;
    case TKeyModifier::kmAltGr:
        return XK_ISO_Level3_Shift;
    case TKeyModifier::kmAlt:
        return XK_Alt_L;
    case TKeyModifier::kmCtrl:
        return XK_Control_L;
    }
    return 0;
}

std::vector<char32_t> KeyStringCharacters(const QString& Keys)
{
    std::vector<char32_t> Characters;
    QSet<char32_t> Seen;
    for (const QString& Token : KeyStringTokens(Keys)) {
        const TKeyToken Parsed = ParseKeyToken(Token);
        // Names and empty groups add nothing: "aB[Tab]a{^B}" gives a, B.
        if (!Parsed.HasName && Parsed.Character != 0 && !Seen.contains(Parsed.Character)) {
            Seen.insert(Parsed.Character);
            Characters.push_back(Parsed.Character);
        }
    }
    return Characters;
}
