#pragma once

// The page script of the browser view, and the values that cross into it and out of it.

#include "platform/widgets/BrowserView.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

/// `text` as a JavaScript string literal.
QString JsString(const QString& text);
/// `texts` as a JavaScript array of string literals.
QString JsStringArray(const QStringList& texts);
/// A mouse report of the page script.
TBrowserHit HitFromMap(const QVariantMap& m);
/// qwebchannel.js from the web channel's resources followed by our page script.
const QString& PageScriptSource();
