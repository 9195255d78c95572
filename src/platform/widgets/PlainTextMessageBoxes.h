#pragma once

/// Makes every message box of the application that does not choose a text format itself show its
/// text as plain text: messages quote links, file names and module texts, which must never be read
/// as markup (a picture tag in a link would otherwise size the box past the screen). Installs one
/// application-wide filter on the first call; later calls do nothing. Needs the application object.
void InstallPlainTextMessageBoxes();
