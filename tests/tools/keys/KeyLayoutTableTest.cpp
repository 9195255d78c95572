// The keyboard layout read from a table of key codes and keysyms, as the X server gives it, and the
// key strings typed with it.
#include "tools/keys/KeyLayoutTable.h"
#include "RecordingKeySink.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

/// Part of a German keyboard as the X server reports it (evdev key codes): Y and Z change places,
/// "@" and "€" need AltGr, the digits' Shift level holds "!" and '"'; a Unicode keysym on a spare key.
std::vector<TKeysymRow> GermanRows()
{
    return {
        {10, {XK_1, XK_exclam, XK_onesuperior, XK_exclamdown}},
        {11, {XK_2, XK_quotedbl, XK_twosuperior, 0}},
        {24, {XK_q, XK_Q, XK_at, 0}},
        {26, {XK_e, XK_E, XK_EuroSign, 0}},
        {29, {XK_z, XK_Z, 0, 0}},
        {52, {XK_y, XK_Y, 0, 0}},
        {55, {XK_v, XK_V, 0, 0}},
        {37, {XK_Control_L, 0, 0, 0}},
        {36, {XK_Return, 0, 0, 0}},
        {87, {XK_KP_1, XK_KP_End, 0, 0}},
        {65, {XK_space, 0, 0, 0}},
        {200, {0x01000000 + 0x05D0, 0, 0, 0}}, // Hebrew alef as a Unicode keysym
        // "1" again on a higher key code at a higher level: the plain key above wins.
        {201, {0, XK_1, 0, 0}},
    };
}

TEST(KeyLayoutTableTest, ReadsTheLayoutFromKeysyms)
{
    const TKeyLayout layout = KeyLayoutFromKeysyms(GermanRows());
    struct Case
    {
        char32_t Character;
        int KeyCode;
        int Level;
    };
    const Case cases[] = {
        {U'z', 29, 0}, {U'Y', 52, 1}, {U'!', 10, 1}, {U'"', 11, 1}, {U'@', 24, 2}, {U'€', 26, 2},
        {U'¹', 10, 2}, {U'¡', 10, 3}, {U'1', 10, 0}, {U' ', 65, 0}, {U'א', 200, 0},
    };
    for (const Case& c : cases) {
        const auto key = layout.Find(c.Character);
        ASSERT_TRUE(key) << std::uint32_t(c.Character);
        EXPECT_EQ(*key, (TLayoutKey{c.KeyCode, c.Level})) << std::uint32_t(c.Character);
    }
    // Keypad and function keysyms type no character of their own.
    for (const char32_t missing : {U'x', U'\r', char32_t(XK_KP_1), U'£'})
        EXPECT_FALSE(layout.Find(missing)) << std::uint32_t(missing);
}

TEST(KeyLayoutTableTest, ConvertsBetweenKeysymsAndCharacters)
{
    struct Case
    {
        std::uint32_t Keysym;
        char32_t Character;
    };
    const Case cases[] = {
        {XK_a, U'a'},           {XK_asciitilde, U'~'}, {XK_nobreakspace, 0xA0}, {XK_ydiaeresis, U'ÿ'},
        {XK_EuroSign, U'€'},    {0x01000000 + 0x1D11E, U'𝄞'}, {XK_Return, 0},    {XK_F1, 0},
        {XK_dead_acute, 0},     {0x7E1, 0}, // an old Greek keysym: reached through a spare key
        {0x01000000 + 0xD800, 0}, {0x01000000 + 0x110000, 0}, {0x1F, 0}, {0x7F, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeysymCharacter(c.Keysym), c.Character) << std::hex << c.Keysym;
    // A spare key gets the keysym that types the character back.
    for (const char32_t character : {U'v', U'é', U'€', U'α', U'𝄞'})
        EXPECT_EQ(KeysymCharacter(CharacterKeysym(character)), character) << std::uint32_t(character);
}

TEST(KeyLayoutTableTest, NamesKeysOfTheDesktop)
{
    struct Case
    {
        const char* Name;
        std::uint32_t Keysym;
        int Button;
    };
    const Case cases[] = {
        {"Return", XK_Return, 0}, {"Back", XK_BackSpace, 0}, {"Menu", XK_Alt_L, 0},
        {"NumPad0", XK_KP_0, 0},  {"NumPad9", XK_KP_9, 0},   {"F1", XK_F1, 0},
        {"F24", XK_F24, 0},       {"Scroll", XK_Scroll_Lock, 0}, {"SnapShot", XK_Print, 0},
        {"LButton", 0, 1},        {"RButton", 0, 3},          {"MButton", 0, 2},
    };
    for (const Case& c : cases) {
        const auto code = FindNamedKey(QString::fromLatin1(c.Name));
        ASSERT_TRUE(code) << c.Name;
        EXPECT_EQ(NamedKeyKeysym(*code), c.Keysym) << c.Name;
        EXPECT_EQ(NamedKeyButton(*code), c.Button) << c.Name;
    }
    // Every named key reaches the desktop as a key or a button.
    for (const TNamedKey& key : NamedKeys())
        EXPECT_TRUE(NamedKeyKeysym(key.Code) != 0 || NamedKeyButton(key.Code) != 0) << key.Name;
}

TEST(KeyLayoutTableTest, TypesKeyStringsWithTheLayoutRead)
{
    const TKeyLayout layout = KeyLayoutFromKeysyms(GermanRows());
    struct Case
    {
        const char* Keys;
        const char* Events;
    };
    // On this layout "z" is the key where a US keyboard has "y": the key code follows the character.
    const Case cases[] = {
        {"{^v}", "C+ k55+ k55- C- |"},
        {"{^z}", "C+ k29+ k29- C- |"},
        {"Y@\"", "S+ k52+ k52- S- | G+ k24+ k24- G- | S+ k11+ k11- S- |"},
        {"{^[Return]}", "C+ n0D+ n0D- C- |"},
    };
    for (const Case& c : cases) {
        TRecordingSink sink;
        SendKeyString(QString::fromUtf8(c.Keys), layout, sink);
        EXPECT_EQ(sink.Events.join(u' '), QString::fromLatin1(c.Events)) << c.Keys;
    }
}

TEST(KeyLayoutTableTest, ListsTheCharactersAKeyStringTypes)
{
    struct Case
    {
        const char* Keys;
        std::u32string Characters;
    };
    const Case cases[] = {
        {"{^v}", U"v"},
        {"Hi![Return]{&[F4]}vv", U"Hi!v"},
        {"{^}[nonsense]", U""},
        {"a[b{^€}", U"a[b€"},
        {"𝄞x", U"𝄞x"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> got = KeyStringCharacters(QString::fromUtf8(c.Keys));
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.Characters) << c.Keys;
    }
}

} // namespace
