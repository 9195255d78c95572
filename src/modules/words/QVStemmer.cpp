#include "modules/words/QVStemmer.h"

#include "platform/AsciiChars.h"
#include "platform/Windows1252.h"

#include <QByteArray>

#include <cstring>
#include <string_view>

namespace {

/// Porter's stemmer over one 8-bit buffer b[0..k]. Every step only shortens the word or puts back
/// fewer letters than an earlier step removed, so it never writes past the original length.
class TPorterStemmer
{
public:
    explicit TPorterStemmer(QByteArray& word) : b(word.data()), k(int(word.size()) - 1) {}

    /// Runs the steps and returns the stem's length.
    int Stem()
    {
        if (k < 2)
            return k + 1;
        Step1a();
        Step1b();
        // A word that step 1b cut down to one letter (or none) has no stem left for the later steps,
        // which read the letter before the last.
        if (k < 1)
            return k + 1;
        Step1c();
        Step2();
        Step3();
        Step4();
        Step5();
        return k + 1;
    }

private:
    static bool IsVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

    /// A "y" is a vowel after a letter other than a, e, i, o, u.
    bool Vowel(int i) const
    {
        if (IsVowelLetter(b[i]))
            return true;
        return b[i] == 'y' && i > 0 && !IsVowelLetter(b[i - 1]);
    }

    /// The measure of b[0..last]: the number of vowel-to-consonant transitions, counted up to 2.
    int Measure(int last) const
    {
        int n = 0;
        bool previousVowel = false;
        for (int i = 0; i <= last && n < 2; ++i) {
            const bool vowel = Vowel(i);
            if (previousVowel && !vowel)
                ++n;
            previousVowel = vowel;
        }
        return n;
    }

    bool VowelInStem(int last) const
    {
        for (int i = 0; i <= last; ++i)
            if (Vowel(i))
                return true;
        return false;
    }

    bool DoubleConsonant(int i) const { return i >= 1 && b[i] == b[i - 1] && !Vowel(i); }

    /// Consonant-vowel-consonant ending at i, the last consonant not w, x or y.
    bool Cvc(int i) const
    {
        if (i < 2 || Vowel(i) || !Vowel(i - 1) || Vowel(i - 2))
            return false;
        return b[i] != 'w' && b[i] != 'x' && b[i] != 'y';
    }

    /// True when b[0..k] ends with `s`; then j is the end of the stem before it.
    bool Ends(std::string_view s)
    {
        const int length = int(s.size());
        if (length > k + 1 || std::memcmp(b + k - length + 1, s.data(), s.size()) != 0)
            return false;
        j = k - length;
        return true;
    }

    /// Replaces the ending after j by `s`.
    void SetTo(std::string_view s)
    {
        std::memcpy(b + j + 1, s.data(), s.size());
        k = j + int(s.size());
    }

    /// The rule "ending -> s when m > 0" after a successful Ends.
    void Replace(std::string_view s)
    {
        if (Measure(j) > 0)
            SetTo(s);
    }

    /// Tries the rules of one group in order; the first ending that fits finishes the group.
    void ReplaceFirst(std::initializer_list<std::pair<std::string_view, std::string_view>> rules)
    {
        for (const auto& [ending, replacement] : rules)
            if (Ends(ending)) {
                Replace(replacement);
                return;
            }
    }

    void Step1a()
    {
        if (b[k] != 's')
            return;
        if (k + 1 >= 5 && Ends("sses"))
            k -= 2;
        else if (k + 1 >= 4 && Ends("ies"))
            k -= 2;
        else if (b[k - 1] != 's')
            --k;
    }

    /// Removes the ending (stem end j) when the stem holds a vowel, then tidies the stem's end.
    bool RemoveAfterVowel(std::string_view ending)
    {
        if (!Ends(ending) || !VowelInStem(j))
            return false;
        k = j;
        FinishStep1b();
        return true;
    }

    void Step1b()
    {
        switch (b[k - 1]) {
        case 'e':
            if (Ends("eed")) {
                if (Measure(j) > 0)
                    SetTo("ee");
            } else {
                RemoveAfterVowel("ed");
            }
            break;
        case 'n':
            RemoveAfterVowel("ing");
            break;
        case 's':
            if (Ends("eest")) {
                if (Measure(j) > 0)
                    SetTo("ee");
            } else if (!RemoveAfterVowel("est")) {
                RemoveAfterVowel("edst");
            }
            break;
        case 't':
            if (Ends("eeth")) {
                if (Measure(j) > 0)
                    SetTo("ee");
            } else {
                RemoveAfterVowel("eth");
            }
            break;
        case 'l':
            if (Ends("ingly")) {
                k = j;
                FinishStep1b();
            }
            break;
        default:
            break;
        }
    }

    void FinishStep1b()
    {
        if (k < 2)
            return;
        if (Ends("at") || Ends("bl") || Ends("iz")) {
            b[++k] = 'e';
        } else if (DoubleConsonant(k)) {
            if (b[k] != 'l' && b[k] != 's' && b[k] != 'z')
                --k;
        } else if (Measure(k) == 1 && Cvc(k)) {
            b[++k] = 'e';
        }
    }

    void Step1c()
    {
        if (b[k] == 'y' && VowelInStem(k - 1))
            b[k] = 'i';
    }

    void Step2()
    {
        switch (b[k - 1]) {
        case 'a':
            ReplaceFirst({{"ational", "ate"}, {"tional", "tion"}});
            break;
        case 'c':
            ReplaceFirst({{"enci", "ence"}, {"anci", "ance"}});
            break;
        case 'e':
            ReplaceFirst({{"izer", "ize"}});
            break;
        case 'g':
            ReplaceFirst({{"logi", "log"}});
            break;
        case 'l':
            ReplaceFirst({{"bli", "ble"}, {"alli", "al"}, {"entli", "ent"}, {"eli", "e"}, {"ousli", "ou"}});
            break;
        case 'o':
            ReplaceFirst({{"ization", "ize"}, {"ation", "ate"}, {"ator", "ate"}});
            break;
        case 's':
            ReplaceFirst({{"alism", "al"}, {"iveness", "ive"}, {"fulness", "ful"}, {"ousness", "ous"}});
            break;
        case 't':
            ReplaceFirst({{"aliti", "al"}, {"iviti", "ive"}, {"biliti", "ble"}});
            break;
        default:
            break;
        }
    }

    void Step3()
    {
        switch (b[k]) {
        case 'e':
            ReplaceFirst({{"icate", "ic"}, {"ative", ""}, {"alize", "al"}});
            break;
        case 'i':
            ReplaceFirst({{"iciti", "ic"}});
            break;
        case 'l':
            ReplaceFirst({{"ful", ""}, {"ical", "ic"}});
            break;
        case 's':
            ReplaceFirst({{"ness", ""}});
            break;
        default:
            break;
        }
    }

    /// Step 4 finds the first ending of the group that fits; it is dropped when m > 1.
    bool EndsWithOneOf(std::initializer_list<std::string_view> endings)
    {
        for (std::string_view ending : endings)
            if (Ends(ending))
                return true;
        return false;
    }

    void Step4()
    {
        bool found = false;
        switch (b[k]) {
        case 'c':
            found = Ends("ic");
            break;
        case 'e':
            found = EndsWithOneOf({"ate", "able", "ible", "ive", "ize", "ance", "ence"});
            break;
        case 'i':
            found = Ends("iti");
            break;
        case 'l':
            found = Ends("al");
            break;
        case 'm':
            found = Ends("ism");
            break;
        case 'n':
            found = Ends("ion") && j >= 0 && (b[j] == 's' || b[j] == 't');
            break;
        case 'r':
            found = Ends("er");
            break;
        case 's':
            found = Ends("ous");
            break;
        case 't':
            found = EndsWithOneOf({"ant", "ement", "ment", "ent"});
            break;
        case 'u':
            found = Ends("ou");
            break;
        default:
            break;
        }
        if (found && Measure(j) > 1)
            k = j;
    }

    void Step5()
    {
        if (b[k] == 'e') {
            const int m = Measure(k - 1);
            if (m > 1 || (m == 1 && !Cvc(k - 1)))
                --k;
        }
        if (k >= 1 && b[k] == 'l' && b[k - 1] == 'l' && Measure(k) > 1)
            --k;
    }

    char* b;
    int k;
    int j = 0;
};

} // namespace

QString StemWord(const QString& word)
{
    if (word.isEmpty())
        return QString();
    QByteArray bytes = EncodeWindows1252(AsciiLower(word));
    const int length = TPorterStemmer(bytes).Stem();
    return DecodeWindows1252(bytes.constData(), length);
}
