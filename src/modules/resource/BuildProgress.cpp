/*
 * Holds the one definition of the program-wide progress pointer.
 */
#include "modules/resource/BuildProgress.h"

TBuildProgress* FormImportProgress = nullptr;
