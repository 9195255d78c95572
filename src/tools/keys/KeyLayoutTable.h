#pragma once

// From the X keyboard's keysyms to the key sender's terms: which character a keysym types, the
// keyboard layout read from a table of key codes and their keysyms, and the keysym of each named key.
// Headless: the desktop layer reads the table from the X server and hands it over.

#include "tools/keys/KeyString.h"

#include <array>
#include <cstdint>
#include <vector>

/// One key code of the current layout group and the keysyms of its four levels (plain, Shift, AltGr,
/// Shift+AltGr); 0 (NoSymbol) where a level has none.
struct TKeysymRow
{
    int KeyCode = 0;
    std::array<std::uint32_t, 4> Levels{};
};

/// The character a keysym types; 0 for a keysym that types none (function keys, modifiers, dead keys)
/// or one of the old national keysym sets, which the sender reaches through a spare key instead.
char32_t KeysymCharacter(std::uint32_t Keysym);
/// The keysym that types `Character`: the Latin-1 keysym below U+0100, else the Unicode keysym.
std::uint32_t CharacterKeysym(char32_t Character);

/// The layout of `Rows`: every character at its lowest level, and among keys at the same level the
/// lowest key code.
TKeyLayout KeyLayoutFromKeysyms(const std::vector<TKeysymRow>& Rows);

/// The keysym of a named key's code (`NamedKeys`); 0 for the mouse buttons and codes without a key.
std::uint32_t NamedKeyKeysym(std::uint8_t Code);
/// The mouse button (1 left, 2 middle, 3 right) of a named key's code; 0 for any other code.
int NamedKeyButton(std::uint8_t Code);
/// The keysym of each modifier's left-hand key (AltGr: the third-level chooser).
std::uint32_t ModifierKeysym(TKeyModifier Modifier);

/// The characters a key string types, each once, in the order they first occur.
std::vector<char32_t> KeyStringCharacters(const QString& Keys);
