#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TModuleServices;
class TVerseLinkRegex;

/// "Insert Verse References": references typed by the user, shown as recognised while they type
/// (long book names), and given back in the standard form with short book names. The editor owns
/// it; the text stays from one use to the next.
class TFormInsertVerseRefs : public QDialog
{
    Q_OBJECT

public:
    TFormInsertVerseRefs(TModuleServices& Modules, QWidget* parent);
    ~TFormInsertVerseRefs() override;

    /// The references typed, trimmed.
    QString RefsEntered() const;
    /// Sets the typed references and selects them.
    void SetRefsEntered(const QString& Value);
    /// The recognised references with short book names; empty when there are none.
    QString StandardizedRefs() const;

    QLineEdit* EditRefs = nullptr;
    QLabel* LabelPreview = nullptr;
    QPushButton* ButtonOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// The preview and "OK" from the typed text.
    void UpdatePreview();

    /// Made over the main window's KJV when the dialog is made; none without the KJV.
    std::unique_ptr<TVerseLinkRegex> VerseParser;
};
