#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

/// Colours the HTML source in the editor's code mode: tags green italic, known element names navy
/// bold, unknown ones red, script and style element names purple bold, comments olive italic,
/// attribute names green, attribute values gray, the angle brackets blue bold and character
/// references fuchsia. A comment or a tag may run over several lines.
class THtmlHighlighter : public QSyntaxHighlighter
{
public:
    explicit THtmlHighlighter(QTextDocument* parent);

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat FTag, FElement, FUnknownElement, FScriptElement, FComment, FAttribute, FValue, FBracket,
        FSpecial;
};
