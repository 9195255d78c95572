#pragma once

class QString;

/// Marks that the program was asked to end from outside (the system shutting down, the desktop's
/// logout, `kill`). From then on nobody is there to answer a question: a close that would ask takes
/// the answer that keeps the user's work, and what would be told in a message box goes to standard
/// error (`ReportUnattended`), since a box would keep the program running until someone answers it.
/// The mark stays until the program ends (tests that run many windows in one process clear it with
/// `On` false). User-interface thread only.
void SetUnattendedEnd(bool On = true);
/// The program was asked to end from outside (`SetUnattendedEnd`).
bool UnattendedEnd();
/// Writes `Text` to standard error as one line, after the program's name.
void ReportUnattended(const QString& Text);
