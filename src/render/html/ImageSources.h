#pragma once

#include <QString>

/// The module text's image sources made loadable: in every double-quoted src attribute,
/// "{ModuleAssets}" (also URL-encoded, caseless) becomes `assetFolder` when that is not empty,
/// "{qvimagestorepath}" becomes `imageStoreDir`, backslashes become "/" and "%20" a blank.
void RewriteImageSources(QString& html, const QString& assetFolder, const QString& imageStoreDir);
