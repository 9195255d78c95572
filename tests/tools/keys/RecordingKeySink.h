#pragma once

// A key sink that writes down the events it receives, for the tests of the key-string language.

#include "tools/keys/KeyString.h"

#include <QStringList>

/// Writes every event as a word: "S+" / "G+" / "A+" / "C+" for Shift, AltGr, Alt and Ctrl, "k30+" for a
/// layout key code, "n0D+" for a named key's code, "|" after each token ("-" for key up).
class TRecordingSink : public IKeySink
{
public:
    QStringList Events;

    void Modifier(TKeyModifier Modifier, bool Down) override
    {
        static const char* const Names[] = {"S", "G", "A", "C"};
        Add(QString::fromLatin1(Names[int(Modifier)]), Down);
    }
    void NamedKey(std::uint8_t Code, bool Down) override
    {
        Add(u'n' + QString::number(Code, 16).rightJustified(2, u'0').toUpper(), Down);
    }
    void LayoutKey(int KeyCode, bool Down) override { Add(QStringLiteral("k%1").arg(KeyCode), Down); }
    void TokenDone() override { Events.append(QStringLiteral("|")); }

private:
    void Add(const QString& Key, bool Down) { Events.append(Key + (Down ? u'+' : u'-')); }
};
