#include "modules/BuildProgress.h"

TBuildProgress* FormImportProgress = nullptr;
