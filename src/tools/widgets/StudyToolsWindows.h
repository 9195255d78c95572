#pragma once

#include "render/html/StudyTools.h"

class QWidget;

/// The study tools' windows that the panels open: the topic and verse guide and the English-Strong's
/// index, both tool windows of `MainWindow`. Chapter audio is left to a derived class.
class TStudyToolsWindows : public TStudyTools
{
public:
    explicit TStudyToolsWindows(QWidget& MainWindow) : FMainWindow(MainWindow) {}

    void TopicGuideLookup(const QString& Text) override;
    void EnglishStrongsIndex(const QString& EnglishWord) override;

protected:
    QWidget& FMainWindow;
};
