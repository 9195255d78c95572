/*
 * Gives the shared path of the help's contents page its storage.
 */
#include "mainwindow/state/ApplicationInfo.h"

QString HelpFile;
