#pragma once

// The small library of the link tests, built once per process by our own writers (see
// QVLinkFixture.cpp): the canon test Bible titled "KJV" (short book names "Gen", "Joh", ...), a
// commentary "Cmt" with an entry on John 3:16, a book "Dict" with the titles "Abraham#2" and
// "Faith", a book "Dict2" with "Abraham", a Greek lexicon "GLex" with 30 entries and a Hebrew lexicon
// "HLex" with 200. A second Bible "Other" holds Genesis only. The modules live as long as the process.

class TQVBibleModule;
class TQVCommentaryModule;
class TQVDictionaryModule;

namespace LinkFixture {

TQVBibleModule* Kjv();
/// The number of book `b`, chapter `c`, verse `v` in Kjv().
int Verse(int b, int c, int v);
TQVBibleModule* OtherBible();
TQVCommentaryModule* Commentary();
TQVDictionaryModule* Book();
TQVDictionaryModule* Book2();
TQVDictionaryModule* GreekLexicon();
TQVDictionaryModule* HebrewLexicon();

} // namespace LinkFixture
