#pragma once
// The main window's title: the project, then the current file, each name once.

#include <QString>

namespace veltrane::hosteditor {

// project: the project file's name part, empty without a project; file: the current file's
// name part, empty without one; marks: what its tab shows besides the name ("*", " (read-only)").
// The project file itself, when current, is named once.
QString WindowTitle(const QString& project, const QString& file, const QString& marks);

}  // namespace veltrane::hosteditor
